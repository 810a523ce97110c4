// Reading and replacing files in one piece when the path holds something hostile or odd: FIFOs,
// devices, folders, links, files too long, files made read-only, and the leftovers of a writer
// that was killed half-way.

#include "settings/Cloptions.h"
#include "settings/WholeFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What a test puts at the path before it is read or written.
enum class TThing { Fifo, LinkToDevZero, LinkToDevUrandom, DevNull, Folder, Oversized, DanglingLink, LinkToFile };

// The names end up both in failure messages and as the suffix of generated test names, where
// GoogleTest accepts letters, digits and underscores and wants no duplicates.
const char* Name(TThing t)
{
    switch (t) {
    case TThing::Fifo: return "Fifo";
    case TThing::LinkToDevZero: return "LinkToDevZero";
    case TThing::LinkToDevUrandom: return "LinkToDevUrandom";
    case TThing::DevNull: return "DevNull";
    case TThing::Folder: return "Folder";
    case TThing::Oversized: return "Oversized";
    case TThing::DanglingLink: return "DanglingLink";
    case TThing::LinkToFile: return "LinkToFile";
    }
    return "?";
}

// Makes the thing at path; "other.txt" beside it is the file a link leads to.
void Make(TThing thing, const TempDir& dir, const std::string& path)
{
    // The ASSERT macros return from the function they stand in, so they need this one to return
    // void, and a failure here ends Make but not the test calling it.
    switch (thing) {
    case TThing::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
        break;
    case TThing::LinkToDevZero:
        fs::create_symlink("/dev/zero", path);
        break;
    case TThing::LinkToDevUrandom:
        fs::create_symlink("/dev/urandom", path);
        break;
    case TThing::DevNull:
        fs::create_symlink("/dev/null", path);
        break;
    case TThing::Folder:
        fs::create_directory(path);
        break;
    case TThing::Oversized: {
        // A sparse file one byte longer than the limit costs no disk space.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The limit is passed by the smallest step, so this file must be refused while
        // FileOfExactlyTheLimitIsRead covers the size one below. The cast comes before the
        // addition so that the sum is made as an off_t.
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxWholeFileBytes) + 1), 0);
        ::close(fd);
        break;
    }
    case TThing::DanglingLink:
        // A relative target is resolved against the folder of the link, so a write that followed
        // it would create the file inside the temporary folder, where a test can look for it.
        fs::create_symlink("missing-target.txt", path);
        break;
    case TThing::LinkToFile:
        WriteBytes(dir.File("other.txt"), "someone else's file\n");
        fs::create_symlink("other.txt", path);
        break;
    }
}

// What the path holds: its type as lstat sees it, with its size and a link's target.
std::string Describe(const std::string& path)
{
    // With stat instead of lstat a link would be described by its target, and a save that put a
    // plain file in place of the link could go unnoticed.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISDIR(st.st_mode))
        return "folder";
    // Size stands in for content here: a 20-byte file replaced by "new\n" turns from "file of 20
    // bytes" into "file of 4 bytes", but a rewrite of equal length would look the same.
    return "file of " + std::to_string(st.st_size) + " bytes";
}

// Reads path on a thread of its own; a read that does not end in time is reported and then
// released by a writer on the FIFO, so that the test ends either way.
TFileText ReadWithin(const std::string& path, bool& finished)
{
    // The launch policy forces a real thread; without it the call could be deferred until get()
    // and wait_for would never report ready. The lambda holds its own copy of the path.
    auto read = std::async(std::launch::async, [path] { return ReadWholeFile(path); });
    finished = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished) {
        // Opening a FIFO for reading waits for a writer, so this open lets a stuck reader go on,
        // and the close gives it end of file. O_NONBLOCK makes the open fail at once when nobody
        // is reading, instead of hanging the test too.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    return read.get();
}

// Pairs a thing at the path with the errno value that ReadWholeFile must report for it.
struct TSpecialCase {
    TThing Thing;
    int Error;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type; otherwise failures would show the raw bytes of the struct.
void PrintTo(const TSpecialCase& c, std::ostream* os)
{
    *os << Name(c.Thing);
}

class SpecialFileTest : public testing::TestWithParam<TSpecialCase> {
protected:
    // Without a folder the path would become "/vexilon.ini" in the root; a fatal failure in SetUp
    // keeps the test body from running and touching it.
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    // Must be declared before path, whose initializer calls it: members are initialized in
    // declaration order.
    TempDir dir;
    std::string path = dir.File("vexilon.ini");
};

TEST_P(SpecialFileTest, ReadsAsMissingAtOnce)
{
    Make(GetParam().Thing, dir, path);
    bool finished = false;
    const TFileText file = ReadWithin(path, finished);
    // Stops here because a read that had to be released by ReadWithin says nothing about the error
    // code or the text.
    ASSERT_TRUE(finished) << "the read blocked";
    EXPECT_EQ(file.Error, GetParam().Error) << std::strerror(file.Error);
    EXPECT_TRUE(file.Text.empty());
}

// A refused file must not keep the program from starting: loading yields the defaults without
// throwing, and the later save throws and changes nothing at the path.
TEST_P(SpecialFileTest, SettingsAreTheDefaultsAndASaveLeavesItAlone)
{
    Make(GetParam().Thing, dir, path);
    const std::string before = Describe(path);
    auto load = std::async(std::launch::async, [this] { return std::make_unique<TOptions>(path); });
    if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // FAIL returns from the test, and the destructor of a future made by std::async waits for
        // its thread, so a loader stuck on the FIFO has to be released first.
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        FAIL() << "loading the settings blocked";
    }
    const std::unique_ptr<TOptions> options = load.get();
    EXPECT_EQ(options->Cols, 2);
    EXPECT_EQ(options->Width, 100);
    EXPECT_EQ(options->UnmovableWindows->Count(), 0u);

    // Moves the value away from its default of 2, so that the save has a real change to write.
    options->Cols = 5;
    try {
        options->Save();
        ADD_FAILURE() << "the save did not fail";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(Describe(path), before);
    // No temporary file is left: the folder holds the thing and nothing else.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

// The device links expect EINVAL, like the FIFO, which shows that reading follows a link and
// judges what it leads to. DanglingLink and LinkToFile appear in the RefuseLinksTest list instead.
INSTANTIATE_TEST_SUITE_P(Things, SpecialFileTest,
                         testing::Values(TSpecialCase{TThing::Fifo, EINVAL}, TSpecialCase{TThing::LinkToDevZero, EINVAL},
                                         TSpecialCase{TThing::LinkToDevUrandom, EINVAL},
                                         TSpecialCase{TThing::DevNull, EINVAL}, TSpecialCase{TThing::Folder, EISDIR},
                                         TSpecialCase{TThing::Oversized, EFBIG}),
                         [](const testing::TestParamInfo<TSpecialCase>& info) { return std::string(Name(info.param.Thing)); });

TEST(WholeFileTest, FileOfExactlyTheLimitIsRead)
{
    TempDir dir;
    const std::string path = dir.File("big");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaxWholeFileBytes)), 0);
    // The three bytes start at the limit minus 3 and so end exactly at it, leaving the size
    // unchanged. They mark the tail, so a read that lost the last bytes or filled them with zeros
    // would be noticed.
    ASSERT_EQ(::pwrite(fd, "end", 3, static_cast<off_t>(kMaxWholeFileBytes) - 3), 3);
    ::close(fd);
    const TFileText file = ReadWholeFile(path);
    EXPECT_EQ(file.Error, 0);
    // Fatal, because with fewer than three bytes the subtraction below would wrap around and
    // substr would throw.
    ASSERT_EQ(file.Text.size(), kMaxWholeFileBytes);
    EXPECT_EQ(file.Text.substr(file.Text.size() - 3), "end");
}

// ---- a settings file the user may not write ----------------------------------------------------

struct TModeCase {
    const char* Name;
    mode_t Mode;
    // When set, the settings path is a link to real.ini, and the mode belongs to that target.
    bool ThroughLink;
    // Whether the save is expected to succeed; if not, it must throw and leave the bytes as they
    // were.
    bool Replaced;
};

class FileModeTest : public testing::TestWithParam<TModeCase> {};

TEST_P(FileModeTest, ReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    const std::string real = dir.File("real.ini");
    const std::string path = GetParam().ThroughLink ? dir.File("vexilon.ini") : real;
    const std::string before = "[Interface]\r\nCols=4\r\n";
    WriteBytes(real, before);
    // Done after writing, since a read-only file could not be opened for writing by an ordinary
    // user, and by chmod because the mode given at creation would be cut down by the umask.
    ASSERT_EQ(::chmod(real.c_str(), GetParam().Mode), 0);
    if (GetParam().ThroughLink)
        fs::create_symlink("real.ini", path);

    TOptions options(path);
    // The default is 2, so a 4 can only have come from the file.
    ASSERT_EQ(options.Cols, 4) << "a read-only file is still read";
    options.Cols = 6;
    if (GetParam().Replaced) {
        ASSERT_NO_THROW(options.Save());
        // A fresh object reads the value back from disk, through the link where there is one.
        EXPECT_EQ(TOptions(path).Cols, 6);
    } else {
        try {
            options.Save();
            ADD_FAILURE() << "the save did not fail";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
        }
        EXPECT_EQ(ReadBytes(real), before);
    }
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask drops the file type bits, leaving 0644 of 0100644. The check holds for both
    // outcomes: a replaced file has to keep the mode of the old one.
    EXPECT_EQ(st.st_mode & 07777, GetParam().Mode);
    // Two entries are real.ini and the link to it; one more would be a temporary file left by the
    // save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), GetParam().ThroughLink ? 2 : 1);
}

// In 0466 the owner may only read although everyone else may write. For the owner the system looks
// at the owner's bits alone, so the save must fail there too.
INSTANTIATE_TEST_SUITE_P(Modes, FileModeTest,
                         testing::Values(TModeCase{"ReadOnlyForAll", 0444, false, false},
                                         TModeCase{"ReadOnlyForItsOwner", 0400, false, false},
                                         TModeCase{"WritableOnlyByOthers", 0466, false, false},
                                         TModeCase{"ReadOnlyThroughALink", 0444, true, false},
                                         TModeCase{"WritableByItsOwner", 0644, false, true},
                                         TModeCase{"WritableThroughALink", 0600, true, true}),
                         [](const testing::TestParamInfo<TModeCase>& info) { return std::string(info.param.Name); });

// ---- a path someone else may have chosen -------------------------------------------------------

struct TRefuseCase {
    TThing Thing;
};

void PrintTo(const TRefuseCase& c, std::ostream* os)
{
    *os << Name(c.Thing);
}

class RefuseLinksTest : public testing::TestWithParam<TRefuseCase> {};

// With TLinkPolicy::Refuse a link is not followed, not even to an ordinary file: the call returns
// false, and both the path and what it points to stay as they were.
TEST_P(RefuseLinksTest, LeavesAnythingButARegularFileOfItsOwnAlone)
{
    TempDir dir;
    const std::string path = dir.File("dump.txt");
    Make(GetParam().Thing, dir, path);
    const std::string before = Describe(path);
    EXPECT_FALSE(ReplaceWholeFile(path, "new\n", TLinkPolicy::Refuse));
    EXPECT_EQ(Describe(path), before);
    // Describe sees only the link itself, so a write that went through it to the target has to be
    // looked for separately.
    if (GetParam().Thing == TThing::LinkToFile) {
        EXPECT_EQ(ReadBytes(dir.File("other.txt")), "someone else's file\n");
    }
    if (GetParam().Thing == TThing::DanglingLink) {
        EXPECT_FALSE(fs::exists(dir.File("missing-target.txt"))) << "nothing is created where the link points";
    }
}

INSTANTIATE_TEST_SUITE_P(Things, RefuseLinksTest,
                         testing::Values(TRefuseCase{TThing::LinkToFile}, TRefuseCase{TThing::DanglingLink},
                                         TRefuseCase{TThing::LinkToDevZero}, TRefuseCase{TThing::Folder},
                                         TRefuseCase{TThing::Fifo}),
                         [](const testing::TestParamInfo<TRefuseCase>& info) { return std::string(Name(info.param.Thing)); });

// The counterpart of the refusals: the same policy lets a missing file be created, and then lets
// the file made by the first call be replaced by the second.
TEST(RefuseLinks, WritesAMissingFileAndReplacesItsOwn)
{
    TempDir dir;
    const std::string path = dir.File("dump.txt");
    ASSERT_TRUE(ReplaceWholeFile(path, "first\n", TLinkPolicy::Refuse));
    EXPECT_EQ(ReadBytes(path), "first\n");
    ASSERT_TRUE(ReplaceWholeFile(path, "second\n", TLinkPolicy::Refuse));
    EXPECT_EQ(ReadBytes(path), "second\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
}

TEST(RefuseLinks, FileOfAnotherUserIsLeftAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only an administrator can give a file to another user";
    TempDir dir;
    const std::string path = dir.File("dump.txt");
    WriteBytes(path, "theirs\n");
    // Everybody may write to the file, so a refusal has to come from its owner and not from its
    // permission bits.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << std::strerror(errno);
    EXPECT_FALSE(ReplaceWholeFile(path, "new\n", TLinkPolicy::Refuse));
    EXPECT_EQ(ReadBytes(path), "theirs\n");
}

// ---- leftovers of a killed save ----------------------------------------------------------------

// The temporary files beside the settings file.
std::vector<std::string> Temporaries(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // The leading dot keeps vexilon.ini itself out; a name such as ".vexilon.ini.12.34.tmp"
        // matches.
        if (name.starts_with(".vexilon.ini.") && name.ends_with(".tmp"))
            names.push_back(name);
    }
    return names;
}

// The number of a process that has ended and was reaped.
pid_t DeadPid()
{
    // The child leaves by _exit, which skips the exit handlers and stdio buffers it inherited from
    // the test process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child stays in the process table as a zombie, and its
    // number would still count as in use.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(StaleTemporaries, ASaveKilledHalfWayLeavesNothingAfterTheNextStart)
{
    TempDir dir;
    const std::string path = dir.File("vexilon.ini");
    // The 5 << 20 semicolons, 5,242,880 bytes, make a save last long enough to be caught in the
    // middle. Both texts have the same length and differ only in the digit after Cols.
    const std::string oldText = "[Interface]\r\nCols=4\r\n" + std::string(5 << 20, ';') + "\r\n";
    const std::string newText = "[Interface]\r\nCols=5\r\n" + std::string(5 << 20, ';') + "\r\n";
    WriteBytes(path, oldText);

    // A writer that saves over and over is killed until one of its temporary files is left.
    for (int attempt = 0; attempt < 50 && Temporaries(dir).empty(); ++attempt) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        // The child stays in this loop until it is killed, so it never returns into the test
        // runner.
        if (writer == 0) {
            for (;;)
                ReplaceWholeFile(path, newText);
        }
        // Polls every millisecond for a temporary file to show up. The save may still finish
        // between the sighting and the kill, which is why the outer loop makes up to 50 attempts.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Temporaries(dir).empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(writer, SIGKILL);
        // Reaping the writer matters for the check below: its number has to belong to no process
        // when the settings are loaded.
        int status = 0;
        ::waitpid(writer, &status, 0);
    }
    ASSERT_EQ(Temporaries(dir).size(), 1u) << "no save was caught half-way";

    // Constructing the options is all it takes to clear the leftover; no save is needed.
    const TOptions options(path);
    EXPECT_TRUE(Temporaries(dir).empty());
    // The kill may come before or after a first completed save, so either value is right, but
    // never a mixture of the two texts.
    EXPECT_TRUE(options.Cols == 4 || options.Cols == 5);
    const std::string now = ReadBytes(path);
    EXPECT_TRUE(now == oldText || now == newText) << "the file is whole";
}

struct TLeftoverCase {
    const char* Name;
    // The file's name; PID stands for the writer's process number.
    std::string FileName;
    // Selects the number put in place of PID: a child that was already reaped, this process, or
    // its parent, which is still running. None goes with names that hold no PID.
    enum TWriter { Dead, Self, Alive, None } Writer;
    enum TKind { File, Folder, Link } Kind;
    // Zero leaves the modification time as it was at creation.
    int AgeSeconds;
    bool Removed;
};

class StaleTemporaryCase : public testing::TestWithParam<TLeftoverCase> {};

TEST_P(StaleTemporaryCase, RemovedOnlyWhenItsWriterIsGone)
{
    const TLeftoverCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.File("vexilon.ini");
    WriteBytes(path, "[Interface]\r\nCols=4\r\n");
    std::string name = c.FileName;
    if (const auto at = name.find("PID"); at != std::string::npos) {
        // With process number 4321, ".vexilon.ini.PID.1.tmp" becomes ".vexilon.ini.4321.1.tmp";
        // the 3 below is the length of the placeholder.
        const pid_t pid = c.Writer == TLeftoverCase::Dead ? DeadPid() : c.Writer == TLeftoverCase::Self ? ::getpid() : ::getppid();
        name.replace(at, 3, std::to_string(pid));
    }
    const std::string leftover = dir.File(name);
    switch (c.Kind) {
    case TLeftoverCase::File:
        WriteBytes(leftover, "half a file");
        break;
    case TLeftoverCase::Folder:
        fs::create_directory(leftover);
        break;
    case TLeftoverCase::Link:
        WriteBytes(dir.File("other.txt"), "keep");
        fs::create_symlink("other.txt", leftover);
        break;
    }
    if (c.AgeSeconds > 0) {
        // Despite its name this is a moment in the past: an age of 7200 gives the time two hours
        // ago. It serves as both access and modification time, and lutimes would set them on a
        // link itself, not on its target.
        const timeval now{static_cast<time_t>(std::time(nullptr) - c.AgeSeconds), 0};
        const timeval times[2] = {now, now};
        ASSERT_EQ(::lutimes(leftover.c_str(), times), 0);
    }

    const TOptions options(path);
    EXPECT_EQ(options.Cols, 4);
    // symlink_status does not follow links, so a leftover link is judged by its own presence.
    EXPECT_EQ(fs::exists(fs::symlink_status(leftover)), !c.Removed);
    if (c.Kind == TLeftoverCase::Link) {
        EXPECT_EQ(ReadBytes(dir.File("other.txt")), "keep");
    }
}

// Where the name carries a process number, the writer decides: gone means removed, running means
// kept. Without one, age decides: 60 seconds is kept, 7200 is removed. The number 99999999999 is
// too large for a 32-bit pid_t, and such a file is kept, as are folders, links and names of
// another pattern even when the writer is gone.
INSTANTIATE_TEST_SUITE_P(
    Leftovers, StaleTemporaryCase,
    testing::Values(
        TLeftoverCase{"WriterGone", ".vexilon.ini.PID.123456.tmp", TLeftoverCase::Dead, TLeftoverCase::File, 0, true},
        TLeftoverCase{"WriterIsThisProcess", ".vexilon.ini.PID.123456.tmp", TLeftoverCase::Self, TLeftoverCase::File, 0, false},
        TLeftoverCase{"WriterStillRuns", ".vexilon.ini.PID.123456.tmp", TLeftoverCase::Alive, TLeftoverCase::File, 0, false},
        TLeftoverCase{"NoSuchProcessNumber", ".vexilon.ini.99999999999.1.tmp", TLeftoverCase::None, TLeftoverCase::File, 0, false},
        TLeftoverCase{"FolderOfThatName", ".vexilon.ini.PID.1.tmp", TLeftoverCase::Dead, TLeftoverCase::Folder, 0, false},
        TLeftoverCase{"LinkOfThatName", ".vexilon.ini.PID.1.tmp", TLeftoverCase::Dead, TLeftoverCase::Link, 0, false},
        TLeftoverCase{"AnotherFilesTemporary", ".other.ini.PID.1.tmp", TLeftoverCase::Dead, TLeftoverCase::File, 0, false},
        TLeftoverCase{"NotOurNaming", ".vexilon.ini.PID.x1.tmp", TLeftoverCase::Dead, TLeftoverCase::File, 0, false},
        TLeftoverCase{"WithoutWriterRecent", ".vexilon.ini.123456.tmp", TLeftoverCase::None, TLeftoverCase::File, 60, false},
        TLeftoverCase{"WithoutWriterTwoHoursOld", ".vexilon.ini.123456.tmp", TLeftoverCase::None, TLeftoverCase::File, 7200, true}),
    [](const testing::TestParamInfo<TLeftoverCase>& info) { return std::string(info.param.Name); });

}  // namespace
