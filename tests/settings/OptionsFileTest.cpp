/*
 * Checks the settings object as a whole: what it loads from a file, and which bytes Save puts
 * back. Making a TOptions loads its file at once, and a missing file gives the defaults. Most
 * tests therefore write bytes or save one object, then load a second one from the same path and
 * compare fields and list items. The mouse-button roles are globals shared by all settings
 * objects, so the order in which objects are made matters when they are checked. The last group
 * makes the folder unwritable and expects Save to raise and leave the old file whole.
 */
#include "settings/Cloptions.h"
#include "settings/FileNames.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Every field of the settings with its name, for comparisons that say which field differs.
std::vector<std::pair<std::string, std::int64_t>> Fields(const TOptions& o)
{
    // The names are those of the members, not of the keys in the file: HintsEnabled is stored as
    // Enabled in [Hints], and AutoHideEnabled as Enabled in [AutoHide]. A new setting must be
    // added here to be compared at all.
    return {
        {"Cols", o.Cols},
        {"Rows", o.Rows},
        {"Left", o.Left},
        {"Top", o.Top},
        {"Width", o.Width},
        {"Height", o.Height},
        {"RefreshInterval", o.RefreshInterval},
        {"ShowToolBar", o.ShowToolBar},
        {"ShowStatusBar", o.ShowStatusBar},
        {"ShowMenu", o.ShowMenu},
        {"ShowTitle", o.ShowTitle},
        {"ShowInTaskBar", o.ShowInTaskBar},
        {"StayOnTop", o.StayOnTop},
        {"ShowInSystemTray", o.ShowInSystemTray},
        {"Sizeble", o.Sizeble},
        {"MouseInvert", o.MouseInvert},
        {"HintsEnabled", o.HintsEnabled},
        {"HintsInterval", o.HintsInterval},
        {"ColorVDesktopHint", o.ColorVDesktopHint},
        {"ColorVWindowHint", o.ColorVWindowHint},
        {"SimpleDraw", o.SimpleDraw},
        {"VDesktopBackground", o.VDesktopBackground},
        {"VWindowBackground", o.VWindowBackground},
        {"VWindowRectangle", o.VWindowRectangle},
        {"NonActiveVDesktopRectagle", o.NonActiveVDesktopRectagle},
        {"ActiveVDesktopRectagle", o.ActiveVDesktopRectagle},
        {"Predefined", o.Predefined},
        {"KindPredefined", o.KindPredefined},
        {"AutoHideEnabled", o.AutoHideEnabled},
        {"Bound", o.Bound},
        {"HideDelay", o.HideDelay},
        {"VisibleWhenHide", o.VisibleWhenHide},
    };
}

using TItems = std::vector<std::pair<std::string, std::string>>;

// Copies title and class of each item in list order, so comparisons notice a changed order, a lost
// duplicate or a swapped pair.
TItems Items(const TOptions& o)
{
    TItems items;
    for (const TUnmovabeWindowsListItem* item : *o.UnmovableWindows)
        items.emplace_back(item->Title, item->Class);
    return items;
}

void SetItems(TOptions& o, const TItems& items)
{
    // Cleared first, so the list ends up holding exactly the given items, whatever the file had
    // supplied.
    o.ClearUnmovableWindows();
    for (const auto& [title, cls] : items)
        o.UnmovableWindows->Add(new TUnmovabeWindowsListItem(title, cls));
}

// The file Save writes from the defaults, without the unmovable-windows section.
const std::string kDefaultFile =
    "[Interface]\r\n"
    "Cols=2\r\n"
    "Rows=3\r\n"
    "RefreshInterval=300\r\n"
    "ShowToolBar=1\r\n"
    "ShowStatusBar=1\r\n"
    "ShowMenu=1\r\n"
    "ShowTitle=1\r\n"
    "ShowInTaskBar=1\r\n"
    "StayOnTop=1\r\n"
    "ShowInSystemTray=1\r\n"
    "Sizeble=0\r\n"
    "MouseInvert=0\r\n"
    "SimpleDraw=1\r\n"
    "[Hints]\r\n"
    "Enabled=1\r\n"
    "Interval=500\r\n"
    "ColorVDesktopHint=-2147483624\r\n"
    "ColorVWindowHint=-2147483624\r\n"
    "[Position]\r\n"
    "Left=0\r\n"
    "Top=0\r\n"
    "Width=100\r\n"
    "Height=200\r\n"
    "Predefined=1\r\n"
    "KindPredefined=1\r\n"
    "[Colors]\r\n"
    "VDesktopBackground=14737632\r\n"
    "VWindowBackground=16777215\r\n"
    "VWindowRectangle=0\r\n"
    "NonActiveVDesktopRectagle=0\r\n"
    "ActiveVDesktopRectagle=16711680\r\n"
    "[AutoHide]\r\n"
    "Enabled=0\r\n"
    "Bound=2\r\n"
    "HideDelay=3000\r\n"
    "VisibleWhenHide=4\r\n";

class OptionsFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.Path().empty()); }

    // Settings loaded from a file holding the given bytes.
    std::unique_ptr<TOptions> LoadFrom(const std::string& bytes)
    {
        // The file must be complete before the constructor runs, because that is where it is
        // loaded.
        WriteBytes(path, bytes);
        return std::make_unique<TOptions>(path);
    }

    TempDir dir;
    std::string path = dir.File("vexilon.ini");
};

TEST_F(OptionsFileTest, NoFileGivesTheDefaultsAndTheFirstSaveWritesThemAll)
{
    TOptions fresh(path);
    // Settings over a second missing file give the defaults to compare with, so the test does not
    // repeat them all here.
    const TOptions reference(dir.File("never-written.ini"));
    EXPECT_EQ(Fields(fresh), Fields(reference));
    EXPECT_EQ(fresh.Cols, 2);
    EXPECT_EQ(fresh.ColorVDesktopHint, -2147483624);
    EXPECT_EQ(fresh.UnmovableWindows->Count(), 0u);
    // These are globals, not members; with MouseInvert off the left button switches desktops and
    // the right one drags windows.
    EXPECT_EQ(DesktopSwitchButton, ssLeft);
    EXPECT_EQ(WindowDragButton, ssRight);
    EXPECT_FALSE(std::filesystem::exists(path)) << "loading creates no file";

    fresh.Save();
    EXPECT_EQ(ReadBytes(path), kDefaultFile);
}

TEST_F(OptionsFileTest, FirstSaveWithItemsAddsTheirSectionLast)
{
    TOptions options(path);
    SetItems(options, {{"first title", ""}, {"", "second class"}});
    options.Save();
    // Empty titles and classes still get their lines. The section is read back by position, so a
    // left-out line would shift each later value by one.
    EXPECT_EQ(ReadBytes(path), kDefaultFile +
                                   "[UnmovableWindows]\r\n"
                                   "Item1Title=first title\r\n"
                                   "Item1Class=\r\n"
                                   "Item2Title=\r\n"
                                   "Item2Class=second class\r\n");
}

TEST_F(OptionsFileTest, EveryFieldAndTheListComeBack)
{
    TOptions saved(path);
    saved.Cols = 7;
    saved.Rows = 20;
    saved.Left = -1920;
    saved.Top = -5;
    // Width and Height take the two ends of the 32-bit range, to show that neither is limited or
    // wrapped on the way.
    saved.Width = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no
    // direct literal of that type.
    saved.Height = -2147483647 - 1;
    saved.RefreshInterval = 1;
    saved.ShowToolBar = false;
    saved.ShowStatusBar = false;
    saved.ShowMenu = false;
    saved.ShowTitle = false;
    saved.ShowInTaskBar = false;
    saved.StayOnTop = false;
    saved.ShowInSystemTray = false;
    saved.Sizeble = true;
    saved.SetMouseInvert(true);
    saved.HintsEnabled = false;
    saved.HintsInterval = 0;
    saved.ColorVDesktopHint = 0x00123456;
    // The constant is above the signed 32-bit range; as a signed pattern it is -2147483633, and so
    // it is stored as a negative number.
    saved.ColorVWindowHint = static_cast<TColor>(0x8000000F);
    saved.SimpleDraw = false;
    saved.VDesktopBackground = 1;
    saved.VWindowBackground = 2;
    saved.VWindowRectangle = 3;
    saved.NonActiveVDesktopRectagle = 4;
    saved.ActiveVDesktopRectagle = 5;
    saved.Predefined = false;
    saved.KindPredefined = 7;
    saved.AutoHideEnabled = true;
    // The lowest value of a signed 8-bit number; 128 would not fit.
    saved.Bound = -128;
    saved.HideDelay = 12345;
    saved.VisibleWhenHide = 0;
    // Unsorted on purpose, with a repeated pair, a pair of two empty strings and items that lack
    // one half, so sorting, merging or dropping items would show.
    const TItems items = {{"B title", "B class"}, {"", "only class"}, {"only title", ""}, {"", ""},
                          {"A title", "A class"}, {"B title", "B class"}, {"Fenster \xC3\xA4", "Klasse"}};
    SetItems(saved, items);
    saved.Save();

    // Every field was changed from its default, so a field that is not saved or not loaded shows.
    const TOptions defaults(dir.File("absent.ini"));
    // Compared by position, which works because both vectors come from the same function and list
    // the fields in the same order.
    const auto savedFields = Fields(saved);
    const auto defaultFields = Fields(defaults);
    for (std::size_t i = 0; i < savedFields.size(); ++i)
        EXPECT_NE(savedFields[i].second, defaultFields[i].second) << savedFields[i].first;

    // Making `defaults` gave the mouse-button roles their defaults again; loading must swap them.
    const TOptions loaded(path);
    EXPECT_EQ(Fields(loaded), savedFields);
    EXPECT_EQ(Items(loaded), items);
    // The roles were left and right after the defaults were made, so finding them swapped proves
    // that the load did it.
    EXPECT_EQ(DesktopSwitchButton, ssRight) << "loading MouseInvert sets the mouse-button roles";
    EXPECT_EQ(WindowDragButton, ssLeft);
}

TEST_F(OptionsFileTest, FileStartingWithAByteOrderMarkReadsWholeAndSavesOneInterfaceSection)
{
    // A file written by the program and saved again by an editor that adds a UTF-8 byte-order mark.
    TOptions saved(path);
    // All thirteen keys of [Interface] get a value other than the default. If the mark hid the
    // first header, the whole section would read as defaults and each field would report it.
    saved.Cols = 5;
    saved.Rows = 4;
    saved.RefreshInterval = 750;
    saved.ShowToolBar = false;
    saved.ShowStatusBar = false;
    saved.ShowMenu = false;
    saved.ShowTitle = false;
    saved.ShowInTaskBar = false;
    saved.StayOnTop = false;
    saved.ShowInSystemTray = false;
    saved.Sizeble = true;
    saved.SetMouseInvert(true);
    saved.SimpleDraw = false;
    saved.Save();
    const std::string written = ReadBytes(path);
    // Searching backwards from position 0 matches only at the start. The header must come first,
    // or the mark added below would not touch it.
    ASSERT_EQ(written.rfind("[Interface]\r\n", 0), 0u) << written;

    const auto loaded = LoadFrom("\xEF\xBB\xBF" + written);
    const auto loadedFields = Fields(*loaded);
    const auto savedFields = Fields(saved);
    for (std::size_t i = 0; i < loadedFields.size(); ++i)
        EXPECT_EQ(loadedFields[i].second, savedFields[i].second) << loadedFields[i].first;

    loaded->Save();
    // An unrecognised first header would make Save append a second [Interface], so equality with
    // the earlier bytes covers both points.
    EXPECT_EQ(ReadBytes(path), written) << "no mark and a single [Interface]";
}

// ---- reading odd values -----------------------------------------------------------------------

struct ValueCase {
    const char* name;
    const char* file;
    // A name from Fields, so a member name and not the key used in the file.
    const char* field;
    std::int64_t expected;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionsValueTest : public OptionsFileTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(OptionsValueTest, ReadsAs)
{
    const auto options = LoadFrom(GetParam().file);
    for (const auto& [name, value] : Fields(*options))
        if (name == GetParam().field) {
            EXPECT_EQ(value, GetParam().expected);
            // Leaves at the first match; the failure below is reached only when a table row names
            // a field that does not exist.
            return;
        }
    FAIL() << "no field " << GetParam().field;
}

// KindPredefined and Bound keep only the low eight bits, read as signed: 258 is 256 + 2 and gives
// 2, while 255 gives -1. A word such as yes is tested on a setting that defaults to true and on
// one that defaults to false, to show that the default decides. Cols=0 is taken as it is, without
// a lower limit.
INSTANTIATE_TEST_SUITE_P(
    Values, OptionsValueTest,
    testing::Values(ValueCase{"BoolWordIsDefault", "[Interface]\nShowMenu=yes\n", "ShowMenu", 1},
                    ValueCase{"BoolWordIsDefaultFalse", "[Interface]\nSizeble=yes\n", "Sizeble", 0},
                    ValueCase{"BoolTwoIsTrue", "[Interface]\nShowMenu=2\nSizeble=2\n", "Sizeble", 1},
                    ValueCase{"BoolZeroIsFalse", "[Interface]\nShowMenu=0\n", "ShowMenu", 0},
                    ValueCase{"BoolNegativeIsTrue", "[AutoHide]\nEnabled=-1\n", "AutoHideEnabled", 1},
                    ValueCase{"ColsHex", "[Interface]\nCols=0x10\n", "Cols", 16},
                    ValueCase{"ColsDollar", "[Interface]\nCols=$10\n", "Cols", 16},
                    ValueCase{"ColsFraction", "[Interface]\nCols=1.5\n", "Cols", 2},
                    ValueCase{"ColsNotLimited", "[Interface]\nCols=0\n", "Cols", 0},
                    ValueCase{"ColsEmpty", "[Interface]\nCols=\n", "Cols", 2},
                    ValueCase{"ColsQuoted", "[Interface]\nCols=\"5\"\n", "Cols", 5},
                    ValueCase{"ColorHexSystem", "[Hints]\nColorVWindowHint=0x80000018\n", "ColorVWindowHint",
                              -2147483624},
                    ValueCase{"KindPredefined258", "[Position]\nKindPredefined=258\n", "KindPredefined", 2},
                    ValueCase{"KindPredefined255", "[Position]\nKindPredefined=255\n", "KindPredefined", -1},
                    ValueCase{"BoundMinusOne", "[AutoHide]\nBound=-1\n", "Bound", -1},
                    ValueCase{"SectionAndKeyInOtherCase", "[interface]\ncols=9\n", "Cols", 9},
                    ValueCase{"HintsEnabledIsNotAutoHide", "[AutoHide]\nEnabled=0\n[Hints]\nEnabled=0\n",
                              "AutoHideEnabled", 0},
                    ValueCase{"AutoHideEnabledIsNotHints", "[AutoHide]\nEnabled=1\n", "HintsEnabled", 1},
                    ValueCase{"KeyInWrongSection", "[Hints]\nCols=9\n", "Cols", 2}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsFileTest, EightBitValueIsWrittenBackAsRead)
{
    auto options = LoadFrom("[AutoHide]\r\nBound=-1\r\n[Position]\r\nKindPredefined=258\r\n");
    options->Save();
    const std::string text = ReadBytes(path);
    // The line ends on both sides make this match a whole line, so neither a longer number nor a
    // longer key name can pass for it.
    EXPECT_NE(text.find("\r\nBound=-1\r\n"), std::string::npos) << text;
    // The narrowed value is what gets saved; the 258 from the file is not kept.
    EXPECT_NE(text.find("\r\nKindPredefined=2\r\n"), std::string::npos) << text;
}

// ---- the unmovable-windows section ------------------------------------------------------------

struct ListCase {
    const char* name;
    const char* section;  // the lines after [UnmovableWindows]
    TItems expected;
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class UnmovableSectionTest : public OptionsFileTest, public testing::WithParamInterface<ListCase> {};

// The section's keys are taken two at a time in file order, the first as title and the second as
// class. Their names play no part in this.
TEST_P(UnmovableSectionTest, PairsKeysByPosition)
{
    const auto options = LoadFrom(std::string("[Interface]\r\nCols=2\r\n[UnmovableWindows]\r\n") + GetParam().section);
    EXPECT_EQ(Items(*options), GetParam().expected);
}

// Keys Item1Title=a, Item2Title=b, Item2Class=c give the pairs (a, b) and (c, empty): a missing
// class moves all later values up by one. An odd last key becomes a title with an empty class.
// Comments, blank lines and lines without an equals sign do not count as positions.
INSTANTIATE_TEST_SUITE_P(
    Sections, UnmovableSectionTest,
    testing::Values(
        ListCase{"InOrder", "Item1Title=t1\nItem1Class=c1\nItem2Title=t2\nItem2Class=c2\n", {{"t1", "c1"}, {"t2", "c2"}}},
        ListCase{"ClassBeforeTitle", "Item1Class=c\nItem1Title=t\n", {{"c", "t"}}},
        ListCase{"OtherNames", "a=1\nb=2\nc=3\nd=4\n", {{"1", "2"}, {"3", "4"}}},
        ListCase{"GapInNumbers", "Item1Title=a\nItem1Class=b\nItem7Title=c\nItem7Class=d\n", {{"a", "b"}, {"c", "d"}}},
        ListCase{"TitleWithoutClassShifts", "Item1Title=a\nItem2Title=b\nItem2Class=c\n", {{"a", "b"}, {"c", ""}}},
        ListCase{"OddLastKeyIsTitle", "Item1Title=a\n", {{"a", ""}}},
        ListCase{"EmptyValues", "Item1Title=\nItem1Class=\n", {{"", ""}}},
        ListCase{"CommentsAndBlanksSkipped", "; x\n\nItem1Title=a\nnot a key\nItem1Class=b\n", {{"a", "b"}}},
        ListCase{"NameInOtherCase", "ITEM1TITLE=a\nitem1class=b\n", {{"a", "b"}}},
        ListCase{"Empty", "", {}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsFileTest, UnusedLinesSurviveASave)
{
    // Uses LF line ends, a lower-case key with blanks and names the program does not know, none of
    // which a save may trip over.
    const std::string handWritten =
        "; Vexilon settings, edited by hand\n"
        "[Interface]\n"
        "cols = 4\n"
        "Theme=dark\n"
        "\n"
        "[UnmovableWindows]\n"
        "Item1Title=old\n"
        "; keep this note\n"
        "Item1Class=old class\n"
        "[Mine]\n"
        "Anything=goes\n";
    auto options = LoadFrom(handWritten);
    EXPECT_EQ(options->Cols, 4);
    options->Cols = 5;
    SetItems(*options, {{"new", ""}});
    options->Save();

    // The other keys of [Interface] join it after its last key; the other sections follow at the end.
    const std::size_t afterCols = kDefaultFile.find("Rows=");
    const std::size_t hints = kDefaultFile.find("[Hints]");
    std::string expected = "; Vexilon settings, edited by hand\r\n"
                           "[Interface]\r\n"
                           "cols=5\r\n"
                           "Theme=dark\r\n";
    // From Rows up to the [Hints] header these are the keys that the file lacked. They go after
    // Theme, the last key present, and before the blank line.
    expected += kDefaultFile.substr(afterCols, hints - afterCols);
    // The old list header and its two keys are gone, but the blank line and the note stay and now
    // belong to [Interface].
    expected += "\r\n"
                "; keep this note\r\n"
                "[Mine]\r\n"
                "Anything=goes\r\n";
    expected += kDefaultFile.substr(hints);
    // The list section is removed and written anew, so it moves from the middle of the file to its
    // end.
    expected += "[UnmovableWindows]\r\nItem1Title=new\r\nItem1Class=\r\n";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST_F(OptionsFileTest, FiveThousandItemsComeBackAfterASave)
{
    // Far more key names than a listing of 16384 bytes holds (10,000 keys of 13 to 14 bytes).
    TOptions options(path);
    // Every seventh item has an empty class, so 714 gaps are spread through the list; if one were
    // lost, all items after it would be paired wrongly.
    TItems items;
    for (int i = 1; i <= 5000; ++i)
        items.emplace_back("Title of window " + std::to_string(i), i % 7 == 0 ? "" : "Class" + std::to_string(i));
    SetItems(options, items);
    options.Save();
    const TOptions reloaded(path);
    EXPECT_EQ(Items(reloaded), items);
    EXPECT_EQ(Fields(reloaded), Fields(options));
}

TEST_F(OptionsFileTest, EmptyListRemovesTheSection)
{
    auto options = LoadFrom("[UnmovableWindows]\r\nItem1Title=a\r\nItem1Class=b\r\n[Other]\r\nK=v\r\n");
    // Makes sure there was an item to remove; otherwise the checks below would hold without Save
    // doing anything.
    ASSERT_EQ(options->UnmovableWindows->Count(), 1u);
    options->ClearUnmovableWindows();
    options->Save();
    const std::string text = ReadBytes(path);
    EXPECT_EQ(text.find("UnmovableWindows"), std::string::npos) << text;
    EXPECT_EQ(text.find("Item1"), std::string::npos) << text;
    // With the section removed from the top, the foreign section is now the first thing in the
    // file, unchanged.
    EXPECT_EQ(text.rfind("[Other]\r\nK=v\r\n", 0), 0u) << text;
    EXPECT_EQ(TOptions(path).UnmovableWindows->Count(), 0u);
}

TEST_F(OptionsFileTest, SavingTwiceChangesNothing)
{
    // The list stands in the middle and [Interface] last, so the first save has real moving to do
    // before the second is asked to change nothing.
    auto options = LoadFrom("[X]\r\nY=1\r\n[UnmovableWindows]\r\nA=1\r\nB=2\r\n[Interface]\r\nRows=4\r\n");
    options->Save();
    const std::string first = ReadBytes(path);
    // Loads the saved file into a new object, so the second save depends on what was read and not
    // on what the first object remembered.
    TOptions(path).Save();
    EXPECT_EQ(ReadBytes(path), first);
}

// ---- values that must not change on the way ---------------------------------------------------

TEST_F(OptionsFileTest, TitlesWithBlanksAndQuotesComeBackUnchanged)
{
    // Each value begins or ends with a blank, tab or quote, which the reader would strip if Save
    // did not add quotes around it.
    const TItems items = {{" a ", "\"x\""}, {"'single'", " "}, {"\"", "tab\t"}, {"ends with \"", "'"}};
    TOptions saved(path);
    SetItems(saved, items);
    saved.Save();
    EXPECT_EQ(Items(TOptions(path)), items);
}

TEST_F(OptionsFileTest, TitleWithLineBreaksCannotAddKeysOrSections)
{
    TOptions saved(path);
    // Written as they are, these strings would open a second [Interface] section and add the keys
    // of another item.
    SetItems(saved, {{"evil\r\n[Interface]\r\nCols=19", "class\nItem2Title=x\rItem2Class=y"}});
    saved.Save();

    const TOptions loaded(path);
    EXPECT_EQ(loaded.Cols, 2);
    // Each carriage return and each line feed becomes one blank, so a CRLF pair leaves two and a
    // single one leaves one.
    EXPECT_EQ(Items(loaded), (TItems{{"evil  [Interface]  Cols=19", "class Item2Title=x Item2Class=y"}}));
    const std::string text = ReadBytes(path);
    // Three lines more than the defaults: the section header, one title and one class.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(kDefaultFile.begin(), kDefaultFile.end(), '\n') + 3);
}

TEST_F(OptionsFileTest, DefaultFileIsBesideTheExecutable)
{
    const std::string exe = ExecutableFileName();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(TOptions::DefaultFileName(), ChangeFileExt(exe, ".ini"));
    // Cuts both paths after their last slash, so only the folders are compared.
    EXPECT_EQ(TOptions::DefaultFileName().substr(0, exe.rfind('/') + 1), exe.substr(0, exe.rfind('/') + 1));
    EXPECT_TRUE(TOptions::DefaultFileName().ends_with(".ini"));
}

// ---- a save that cannot be written ------------------------------------------------------------

enum class TFailure { ReadOnly, Full };

// Runs each test on a small file system of its own, which can be made read-only or filled up
// without touching the rest of the machine.
class SaveFailureTest : public testing::TestWithParam<TFailure> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        // Mounting needs rights that an ordinary user lacks, so the test is skipped there instead
        // of failing. The 256k limit keeps the filling short.
        if (::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                         << "); a failed write needs a read-only or full file system, and root ignores "
                            "folder permissions";
        mounted = true;
    }
    void TearDown() override
    {
        // TearDown also runs after a skip, when there is nothing to unmount. The detach works even
        // while a file is open, and it comes before dir is destroyed.
        if (mounted)
            ::umount2(dir.Path().c_str(), MNT_DETACH);
    }

    // Makes every further write to the folder fail.
    void BreakFolder()
    {
        if (GetParam() == TFailure::ReadOnly) {
            // A read-only mount stops root as well, which folder permissions would not.
            ASSERT_EQ(::mount(nullptr, dir.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                << std::strerror(errno);
            return;
        }
        const int fd = ::open(dir.File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'f');
        // Writes blocks until no more bytes are taken; a block accepted only in part still counts
        // as progress.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // Saved at once, because close may change errno.
        const int error = errno;
        ::close(fd);
        // Proves that the writing ended because the space ran out and not for some other reason.
        ASSERT_EQ(error, ENOSPC);
    }

    TempDir dir;
    std::string path = dir.File("vexilon.ini");
    bool mounted = false;
};

TEST_P(SaveFailureTest, RaisesAndLeavesTheOldFileWhole)
{
    // Writing the old file and loading it must both come before the folder is broken, as the file
    // could not be made afterwards.
    WriteBytes(path, "; mine\r\n[Interface]\r\nCols=4\r\n[UnmovableWindows]\r\nItem1Title=t\r\nItem1Class=c\r\n");
    const std::string before = ReadBytes(path);
    TOptions options(path);
    ASSERT_EQ(options.Cols, 4);
    BreakFolder();

    options.Cols = 6;
    // The long title makes the new text far larger than the old file, so a partly written file
    // would differ plainly.
    SetItems(options, {{std::string(3000, 'x'), "c1"}, {"t2", "c2"}});
    try {
        options.Save();
        FAIL() << "Save did not fail";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    // Writing straight into the old file could cut it short before the error came, so equal bytes
    // show that it was not touched.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(options.Cols, 6) << "the settings in memory stay as they are";
    EXPECT_EQ(options.UnmovableWindows->Count(), 2u);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    // Folder entries come in no fixed order.
    std::sort(names.begin(), names.end());
    // The filler is the test's own file and exists only in the full case.
    const std::vector<std::string> expected =
        GetParam() == TFailure::Full ? std::vector<std::string>{"filler", "vexilon.ini"}
                                     : std::vector<std::string>{"vexilon.ini"};
    EXPECT_EQ(names, expected) << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveFailureTest, testing::Values(TFailure::ReadOnly, TFailure::Full),
                         [](const testing::TestParamInfo<TFailure>& info) {
                             return info.param == TFailure::ReadOnly ? "ReadOnly" : "Full";
                         });

}  // namespace
