/*
 * Checks how a form writes the captions of itself and its controls to a file that a pointer file
 * names. Point stores the target's path in Vexilon.tmp, in the folder held by
 * gTestCaptionPointerDirectory. A WM_SAVECAPTIONS message only marks the dump as pending, and it
 * is written once the event loop runs, so those tests need WaitFor. WMSaveCaptions writes before
 * it returns and needs no waiting. The parameterised test places something unsuitable at the
 * target and expects it to stay as it was.
 */
#include "TempDir.h"
#include "TestCaptionPointer.h"
#include "TestForm.h"
#include "WriteCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// Runs the event loop until condition holds or timeoutMs passed; returns the condition.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before any event is handled, so one that already holds returns at
    // once with the queue untouched.
    while (!condition() && t.elapsed() < timeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

class CaptionDump : public ::testing::Test {
protected:
    // The form member is built before SetUp runs, so the folder has to be looked up at the time of
    // the dump.
    void SetUp() override { gTestCaptionPointerDirectory = dir.Path().string(); }
    // The setting is global and outlives the fixture, so it is turned to a folder that does not
    // exist, where a later test's form finds no pointer file.
    void TearDown() override { gTestCaptionPointerDirectory = "/nonexistent-vexilon-test"; }

    void Point(const std::string& text) { dir.Write("Vexilon.tmp", text); }

    TempDir dir;
    TFTest form;
};

TEST_F(CaptionDump, WritesTheFormThenEveryControlDepthFirstParentsBeforeChildren)
{
    // A plain QWidget has no component name and no caption, yet it gets its line: the bare
    // FTest..Caption= at the end.
    auto* foreign = new QWidget;
    form.InsertControl(foreign, alNone);
    Point(dir.File("dump.txt") + "\n");
    form.Perform(WM_SAVECAPTIONS);
    ASSERT_TRUE(WaitFor([this] { return !form.SaveCaptionsPending(); }));
    EXPECT_EQ(TempDir::Read(dir.File("dump.txt")),
              "FTest.Caption=Test form\n"
              "FTest.Label1.Caption=First\n"
              "FTest.Panel1.Caption=Outer\n"
              "FTest.Panel2.Caption=Inner\n"
              "FTest.Label2.Caption=Deep\n"
              "FTest.Button1.Caption=Press\n"
              "FTest.Pages.Caption=\n"
              "FTest.Page1.Caption=One\n"
              "FTest.Edit1.Caption=typed\n"
              "FTest..Caption=no name\n"
              "FTest..Caption=\n");
}

TEST_F(CaptionDump, TextIsUtf8AndOnlyTheFirstWordOfThePointerFileCounts)
{
    form.Label1->SetCaption(QString::fromUtf8("Fen\xC3\xAAtre"));
    // The leading spaces are skipped and the path ends at the next space, so a target's path
    // cannot contain one.
    Point("  " + dir.File("first.txt") + " " + dir.File("second.txt"));
    form.WMSaveCaptions();
    const std::string dump = TempDir::Read(dir.File("first.txt"));
    EXPECT_NE(dump.find("FTest.Label1.Caption=Fen\xC3\xAAtre\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("second.txt")));
}

TEST_F(CaptionDump, TruncatesAnOlderDump)
{
    Point(dir.File("dump.txt"));
    // Far longer than the new dump, which has no x of its own: any x found afterwards is a remnant
    // of the old file.
    dir.Write("dump.txt", std::string(10000, 'x'));
    form.WMSaveCaptions();
    EXPECT_EQ(TempDir::Read(dir.File("dump.txt")).find('x'), std::string::npos);
}

TEST_F(CaptionDump, MissingOrEmptyPointerFileOrUnwritableTargetWritesNothing)
{
    // Three cases in a row: no pointer file yet, one of blanks only, and one whose target lies in
    // a missing folder, which must not be created.
    form.WMSaveCaptions();
    Point("   \n");
    form.WMSaveCaptions();
    Point(dir.File("no-such-folder/dump.txt"));
    form.WMSaveCaptions();
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
    // Counting every entry of the folder also catches a file written under an unexpected name.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "only the pointer file";
}

TEST_F(CaptionDump, ABurstOfMessagesWritesTheDumpOnceWhenItEnds)
{
    Point(dir.File("dump.txt"));
    WriteCounter writes(dir.Path().string(), "dump.txt");
    ASSERT_TRUE(writes.Valid());
    // No events are handled inside this loop, so a dump found right after it would have been
    // written by Perform itself.
    for (int i = 0; i < 100000; ++i)
        form.Perform(WM_SAVECAPTIONS);
    EXPECT_FALSE(std::filesystem::exists(dir.File("dump.txt"))) << "written while the messages still came";
    EXPECT_TRUE(form.SaveCaptionsPending());
    ASSERT_TRUE(WaitFor([this] { return !form.SaveCaptionsPending(); }));
    EXPECT_EQ(writes.Count(), 1);
    // rfind with position 0 can match only at the start, so this tests the beginning of the file.
    EXPECT_EQ(TempDir::Read(dir.File("dump.txt")).rfind("FTest.Caption=Test form\n", 0), 0u);

    // A later message writes it again.
    form.Perform(WM_SAVECAPTIONS);
    // Waits for the count, which proves a second write, where the pending flag would only show
    // that nothing is waiting.
    ASSERT_TRUE(WaitFor([&] { return writes.Count() == 2; }));
}

// What someone else may have put at the dump's target before the message came.
struct HostileTarget {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and are handed the
    // folder and the path.
    void (*make)(const TempDir& dir, const std::string& target);
    bool administratorOnly;
};

class CaptionDumpTarget : public CaptionDump, public ::testing::WithParamInterface<HostileTarget> {};

// What the path holds: its type as lstat sees it, with its size and a link's target.
std::string Describe(const std::string& path)
{
    struct stat st {};
    // lstat looks at a link itself where stat would follow it, so a link replaced by a file of the
    // same content is noticed.
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode))
        return "link to " + std::filesystem::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISDIR(st.st_mode))
        return "folder";
    return "file of " + std::to_string(st.st_size) + " bytes owned by " + std::to_string(st.st_uid);
}

TEST_P(CaptionDumpTarget, IsLeftAloneWithOneLineOnStandardError)
{
    if (GetParam().administratorOnly && geteuid() != 0)
        GTEST_SKIP() << "only an administrator can give a file to another user";
    const std::string target = dir.File("dump.txt");
    // The file the LinkToAFile row leads to. Writing through the link would change it although the
    // link itself stayed the same.
    dir.Write("victim.txt", "the victim's file\n");
    GetParam().make(dir, target);
    const std::string before = Describe(target);
    Point(target);
    testing::internal::CaptureStderr();
    form.WMSaveCaptions();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Describe(target), before);
    EXPECT_EQ(TempDir::Read(dir.File("victim.txt")), "the victim's file\n");
    // The DanglingLink row leads here, and opening that link to create a file would bring this one
    // into being.
    EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere.txt")));
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(target), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CaptionDumpTarget,
    ::testing::Values(
        HostileTarget{"LinkToAFile", [](const TempDir& d, const std::string& t) { std::filesystem::create_symlink(d.File("victim.txt"), t); }, false},
        HostileTarget{"DanglingLink", [](const TempDir& d, const std::string& t) { std::filesystem::create_symlink(d.File("elsewhere.txt"), t); }, false},
        HostileTarget{"Folder", [](const TempDir&, const std::string& t) { std::filesystem::create_directory(t); }, false},
        HostileTarget{"Fifo", [](const TempDir&, const std::string& t) { ASSERT_EQ(mkfifo(t.c_str(), 0666), 0); }, false},
        HostileTarget{"AnotherUsersFile",
                      [](const TempDir& d, const std::string& t) {
                          d.Write("dump.txt", "theirs\n");
                          // Everyone may write the file, so its permission bits give no reason to
                          // refuse it and the owner has to be what decides.
                          ASSERT_EQ(chmod(t.c_str(), 0666), 0);
                          ASSERT_EQ(chown(t.c_str(), 65534, 65534), 0);
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
