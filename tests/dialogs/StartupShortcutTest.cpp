// Start at login: the autostart folder, the entry's presence, its creation and removal at the
// dialog's two moments, and the quoting of its Exec key, under a private HOME and XDG_CONFIG_HOME.

#include "dialogs/StartupShortcut.h"
#include "settings/FileNames.h"
#include "settings/TempDir.h"
#include "support/DesktopEntryText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets or unsets one environment variable for the life of the object.
class ScopedEnv {
public:
    // Takes the variable over in two steps, remembering the old state and then setting the new
    // one. Objects for the same name may nest, as when a test overrides the fixture's value: the
    // inner one goes first and puts the outer one's value back.
    ScopedEnv(const char* name, const char* value) : FName(name)
    {
        // The old value is copied before the change, because the pointer from getenv may no longer
        // be valid once setenv or unsetenv has run.
        if (const char* old = std::getenv(name))
            FOld = old;
        // A null value removes the variable, while "" sets it to an empty string. The folder tests
        // need both states.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    // A copy would restore the variable a second time, possibly after someone else has changed it,
    // so copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. The callers here pass string
    // literals.
    const char* FName;
    // Without a value the variable was unset before, which is not the same as having been set to
    // an empty string.
    std::optional<std::string> FOld;
};

// The names in folder, sorted; empty when it does not exist.
std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload a missing folder gives an end iterator, so the loop runs zero
    // times instead of throwing. The walk is recursive: entries of subfolders appear with their
    // path relative to folder.
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        names.push_back(fs::relative(e.path(), folder).string());
    // Directory order is unspecified, so only a sorted list can be compared with an expected one.
    std::sort(names.begin(), names.end());
    return names;
}

// A private HOME and XDG_CONFIG_HOME (both inside one temporary folder) and a private working
// folder, so that nothing of the user running the tests is touched.
class StartupShortcutTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration: the temporary folder, the two
    // paths built from it, then the two variables that take their text from those paths. Moving
    // the ScopedEnv members above the strings would read strings not yet constructed. Only home
    // and cwd are created. The config folder is left out on purpose, since several tests check
    // whether the code under test creates it.
    StartupShortcutTest()
        : FHome(Dir.File("home")), FConfig(Dir.File("config")), FHomeEnv("HOME", FHome.c_str()),
          FConfigEnv("XDG_CONFIG_HOME", FConfig.c_str())
    {
        fs::create_directories(FHome);
        // The old working folder has to be read before the switch below, or the destructor would
        // have nothing to go back to.
        FOldCwd = fs::current_path();
        fs::create_directories(Dir.File("cwd"));
        fs::current_path(Dir.File("cwd"));
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time Dir goes away.
    ~StartupShortcutTest() override { fs::current_path(FOldCwd); }

    std::string Folder() const { return FConfig + "/autostart"; }
    std::string Entry() const { return Folder() + "/Vexilon.desktop"; }

    // Declared first and therefore destroyed last, after the variables that point into it have
    // been restored.
    TempDir Dir;
    std::string FHome;
    std::string FConfig;

private:
    ScopedEnv FHomeEnv;
    ScopedEnv FConfigEnv;
    fs::path FOldCwd;
};

TEST(StartupFolder, FollowsTheXdgBaseDirectoryRule)
{
    struct Case {
        const char* config;
        const char* home;
        const char* expected;
    };
    // Each row gives the two variables and the folder expected from them. An empty or relative
    // value counts as not set, for HOME as well, and with neither usable the result is "". For
    // HOME "/" the trailing slash goes first, so the answer is "/.config/autostart" and not
    // "//.config/autostart".
    const Case cases[] = {
        {"/x/config", "/x/home", "/x/config/autostart"},      // XDG_CONFIG_HOME wins over HOME
        {"/x/config/", "/x/home", "/x/config/autostart"},     // trailing slash dropped
        {"relative/config", "/x/home", "/x/home/.config/autostart"},  // a relative path is ignored
        {"", "/x/home", "/x/home/.config/autostart"},
        {nullptr, "/x/home/", "/x/home/.config/autostart"},
        {nullptr, "/", "/.config/autostart"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "relative/home", ""},
    };
    for (const Case& c : cases) {
        // Both objects live for one round only, so each row starts from the environment the test
        // began with.
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        ScopedEnv home("HOME", c.home);
        // Streaming a null char pointer is undefined behaviour, hence the replacement text for
        // unset variables.
        EXPECT_EQ(GetStartupFolder(), c.expected)
            << "XDG_CONFIG_HOME=" << (c.config ? c.config : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
    }
    EXPECT_EQ(StartupShortcutPath("/x/config/autostart"), "/x/config/autostart/Vexilon.desktop");
    // An empty folder must give an empty path; plain joining would give "/Vexilon.desktop", a file
    // in the root folder.
    EXPECT_EQ(StartupShortcutPath(""), "");
}

TEST_F(StartupShortcutTest, NoEntryShowsUncheckedAndAnUncheckedApplyDeletesNothing)
{
    fs::create_directories(Folder());
    // A valid entry of another program stands beside ours, to show that neither the presence check
    // nor the removal looks at any other name.
    WriteBytes(Folder() + "/other.desktop", "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
    EXPECT_FALSE(StartupShortcutPresent());

    ApplyStartupShortcut(false);

    EXPECT_EQ(Listing(Folder()), std::vector<std::string>{"other.desktop"});
    EXPECT_FALSE(StartupShortcutPresent());
}

TEST_F(StartupShortcutTest, UncheckedApplyWithoutAFolderCreatesNone)
{
    ApplyStartupShortcut(false);
    // The fixture never creates this folder, so its existence would mean that the unchecked apply
    // had made it.
    EXPECT_FALSE(fs::exists(FConfig));
    EXPECT_FALSE(StartupShortcutPresent());
}

TEST_F(StartupShortcutTest, CheckedApplyWritesTheEntryAndRewritesItForTheCurrentPath)
{
    // The permission checks below mean something only if the apply itself creates both folders.
    ASSERT_FALSE(fs::exists(FConfig));

    ApplyStartupShortcut(true, "/opt/first/vexilon");
    ASSERT_TRUE(StartupShortcutPresent());
    std::string text = ReadBytes(Entry());
    EXPECT_EQ(ExecProgram(text), "/opt/first/vexilon") << text;
    EXPECT_EQ(EntryValue(text, "Type"), "Application");
    EXPECT_EQ(EntryValue(text, "Name"), "Vexilon");
    EXPECT_EQ(EntryValue(text, "Comment"), "Vexilon v3.0");
    EXPECT_EQ(EntryValue(text, "Icon"), "vexilon");
    // The folders created on the way are the user's own.
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(FConfig).permissions() & fs::perms::all, fs::perms::owner_all);

    // The second apply meets an existing entry and has to replace it. The blank in the new path
    // also sends it through the Exec quoting, which ExecProgram undoes again.
    ApplyStartupShortcut(true, "/opt/moved here/vexilon");
    EXPECT_TRUE(StartupShortcutPresent());
    text = ReadBytes(Entry());
    EXPECT_EQ(ExecProgram(text), "/opt/moved here/vexilon") << text;
    // Written whole: no temporary file is left beside the entry.
    EXPECT_EQ(Listing(Folder()), std::vector<std::string>{"Vexilon.desktop"});

    ApplyStartupShortcut(false);
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_FALSE(StartupShortcutPresent());
}

TEST_F(StartupShortcutTest, WithoutATargetTheRunningExecutableIsStarted)
{
    ApplyStartupShortcut(true);
    ASSERT_TRUE(StartupShortcutPresent());
    const std::string self = ExecutableFileName();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(ExecProgram(ReadBytes(Entry())), self);
    // Compares the files themselves, not their names, so it holds although /proc/self/exe is a
    // symbolic link.
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

TEST_F(StartupShortcutTest, AFileThatIsNoDesktopEntryShowsUncheckedAndIsDeletedOnUncheckedApply)
{
    const char* notEntries[] = {
        "",
        "garbage\x01\x02 that is no key file\n",
        "[Desktop Entry]\nType=Application\nName=Vexilon\n",               // no Exec
        "[Desktop Entry]\nName=Vexilon\nExec=/usr/bin/vexilon\n",           // no Type
        "[Desktop Entry]\nType=Application\nExec=\n",                       // empty Exec
        "[Other Group]\nType=Application\nExec=/usr/bin/vexilon\n",         // wrong group
        "[Desktop Entry]\nType=Application\n[Other]\nExec=/usr/bin/vexilon\n",  // Exec outside it
        "Type=Application\nExec=/usr/bin/vexilon\n",                        // no group at all
    };
    fs::create_directories(Folder());
    // Presence needs a readable entry, but removal only a file of that name: each content shows as
    // unchecked and is still deleted. The deletion also clears the way for the next round.
    for (const char* content : notEntries) {
        WriteBytes(Entry(), content);
        EXPECT_FALSE(StartupShortcutPresent()) << content;
        ApplyStartupShortcut(false);
        EXPECT_FALSE(fs::exists(Entry())) << content;
    }

    // A folder of that name is not an entry either, and the unchecked apply leaves it.
    fs::create_directories(Entry());
    EXPECT_FALSE(StartupShortcutPresent());
    ApplyStartupShortcut(false);
    EXPECT_TRUE(fs::is_directory(Entry()));
}

TEST_F(StartupShortcutTest, AnEntryWrittenByHandCountsAsPresent)
{
    fs::create_directories(Folder());
    // Mixes what a hand-edited file may hold: a comment, blank lines, a CR before one line end,
    // blanks around the equals signs and a second group after the main one.
    WriteBytes(Entry(), "# written by hand\n\n[Desktop Entry]\r\nType = Application\nExec = vexilon\n\n[Desktop Action x]\nName=X\n");
    EXPECT_TRUE(StartupShortcutPresent());
}

TEST_F(StartupShortcutTest, XdgConfigHomeWinsOverHome)
{
    // Created directly and not through ApplyStartupShortcut, which would use the config folder
    // while XDG_CONFIG_HOME is set.
    const std::string homeEntry = FHome + "/.config/autostart/Vexilon.desktop";
    ASSERT_TRUE(CreateShortcut("/usr/bin/vexilon", homeEntry, "Vexilon v3.0"));
    EXPECT_FALSE(StartupShortcutPresent());

    ApplyStartupShortcut(true, "/usr/bin/vexilon");
    EXPECT_TRUE(fs::exists(Entry()));
    ApplyStartupShortcut(false);
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_TRUE(fs::exists(homeEntry));

    // With XDG_CONFIG_HOME unset, the entry under HOME is the one.
    ScopedEnv unset("XDG_CONFIG_HOME", nullptr);
    EXPECT_TRUE(StartupShortcutPresent());
    ApplyStartupShortcut(false);
    EXPECT_FALSE(fs::exists(homeEntry));
}

TEST_F(StartupShortcutTest, NoFolderAtAllTouchesNothing)
{
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    ScopedEnv noHome("HOME", nullptr);
    ASSERT_EQ(GetStartupFolder(), "");
    // Taken after the fixture has made home and cwd, so both are in the list. As the working
    // folder lies inside Dir, a file written to a relative path would show up as a difference.
    const std::vector<std::string> before = Listing(Dir.Path());

    EXPECT_FALSE(StartupShortcutPresent());
    ApplyStartupShortcut(true, "/usr/bin/vexilon");
    ApplyStartupShortcut(false);

    EXPECT_EQ(Listing(Dir.Path()), before);  // nothing in the working folder, nothing anywhere here
    EXPECT_FALSE(fs::exists("/Vexilon.desktop"));
    EXPECT_FALSE(fs::exists("/autostart"));
}

TEST_F(StartupShortcutTest, ErrorsOnTheWayAreSwallowed)
{
    // The config folder is a plain file: the entry cannot be written, and nothing breaks.
    WriteBytes(FConfig, "not a folder");
    // No autostart folder can be made below a plain file, so the write must fail. The call reports
    // nothing; the checks after it show that the file is untouched.
    ApplyStartupShortcut(true, "/usr/bin/vexilon");
    EXPECT_FALSE(StartupShortcutPresent());
    ApplyStartupShortcut(false);
    EXPECT_EQ(ReadBytes(FConfig), "not a folder");
}

TEST_F(StartupShortcutTest, AwkwardExecutablePathsRoundTripThroughTheExecQuoting)
{
    const std::string paths[] = {
        "/usr/lib/vexilon/vexilon",
        "/home/ann/my programs/vexilon",
        "/tmp/a \"quoted\" dir/vexilon",
        "/tmp/back\\slash/vexilon",
        "/tmp/$HOME/vexilon",
        "/tmp/100%/vexilon %f",
        "/tmp/`id`/it's;(x)&|<y>*?#~/vexilon",
        "/tmp/  leading and double  blanks \\\\ \\\" end\\",
        "/tmp/Ünïcødé/ヴェクシロン",
    };
    fs::create_directories(Folder());
    for (const std::string& path : paths) {
        ASSERT_TRUE(CreateShortcut(path, Entry(), kStartupShortcutDescription)) << path;
        const std::string text = ReadBytes(Entry());
        EXPECT_EQ(ExecProgram(text), path) << text;
        EXPECT_TRUE(LoadShortcut(Entry())) << text;
        // A second opinion from an outside validator: reading the entry back with our own code
        // would not notice a mistake made alike in writing and reading.
        const auto [status, output] = ValidateDesktopFile(VEXILON_DESKTOP_FILE_VALIDATE, Entry());
        EXPECT_EQ(status, 0) << path << "\n" << text << output;
    }
}

TEST_F(StartupShortcutTest, PathsNoEntryCanHoldAreNotWritten)
{
    // Control characters, then three kinds of broken UTF-8: a byte that never occurs in it, an
    // overlong form of the slash, and a three-byte character cut after two bytes. The empty path
    // comes last.
    const std::string paths[] = {
        std::string("/tmp/new\nline/vexilon"),
        std::string("/tmp/tab\there"),
        std::string("/tmp/bad\xff" "utf8"),
        std::string("/tmp/overlong\xc0\xaf"),
        std::string("/tmp/cut\xe3\x83"),
        std::string(""),
    };
    fs::create_directories(Folder());
    for (const std::string& path : paths) {
        EXPECT_FALSE(CreateShortcut(path, Entry(), kStartupShortcutDescription)) << path;
        // Nothing is deleted between the rounds, so a file left by one path would fail the later
        // ones too.
        EXPECT_FALSE(fs::exists(Entry())) << path;
    }
}

TEST(ExecQuoting, QuotesOnlyWhatNeedsIt)
{
    struct Case {
        const char* argument;
        const char* quoted;
    };
    // Quotes appear only for blanks and special characters, and inside them a quote, backslash,
    // dollar or backtick gets a backslash. A percent sign is doubled with or without quotes:
    // "/100%" becomes /100%% unquoted. An empty argument needs the quotes to exist at all.
    const Case cases[] = {
        {"/usr/bin/vexilon", "/usr/bin/vexilon"},
        {"/a b", "\"/a b\""},
        {"/a\"b", "\"/a\\\"b\""},
        {"/a\\b", "\"/a\\\\b\""},
        {"/a$b`c", "\"/a\\$b\\`c\""},
        {"/100%", "/100%%"},
        {"/a b%", "\"/a b%%\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
    // The general escapes come on top: a backslash doubles again, a leading blank is \s.
    EXPECT_EQ(EscapeDesktopString("\"/a\\\\b\""), "\"/a\\\\\\\\b\"");
    // Just the leading blank is escaped; the one between a and b stays.
    EXPECT_EQ(EscapeDesktopString(" a b"), "\\sa b");
}

}  // namespace
