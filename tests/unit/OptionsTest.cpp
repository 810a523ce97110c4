/*
 * Checks the defaults of a settings object and the functions that read it through the global
 * Options: mouse button roles, grid size and whether a window may be moved. DesktopFixture puts a
 * fresh TOptions into Options and a simulated window table into ws_ for each test, so what one
 * test changes does not reach the next. The movability rule is driven by a table: each MovableCase
 * fills the list of unmovable windows, adds one window and compares the answer.
 */
#include "DesktopFixture.h"

#include "desktops/model/Clvdesktop.h"

#include <gtest/gtest.h>

namespace {

using OptionsDefaults = DesktopFixture;

// The fixture's settings path does not exist, so these are the values a user without a settings
// file gets. A changed default has to be changed here too.
TEST_F(OptionsDefaults, NewObjectHoldsEveryDefault)
{
    const TOptions& o = *Options;
    EXPECT_EQ(o.Cols, 2);
    EXPECT_EQ(o.Rows, 3);
    EXPECT_EQ(o.Left, 0);
    EXPECT_EQ(o.Top, 0);
    EXPECT_EQ(o.Width, 100);
    EXPECT_EQ(o.Height, 200);
    EXPECT_EQ(o.RefreshInterval, 300);
    EXPECT_TRUE(o.ShowToolBar);
    EXPECT_TRUE(o.ShowStatusBar);
    EXPECT_TRUE(o.ShowMenu);
    EXPECT_TRUE(o.ShowTitle);
    EXPECT_TRUE(o.ShowInTaskBar);
    EXPECT_TRUE(o.StayOnTop);
    EXPECT_TRUE(o.ShowInSystemTray);
    EXPECT_FALSE(o.Sizeble);
    EXPECT_FALSE(o.MouseInvert);
    EXPECT_TRUE(o.HintsEnabled);
    EXPECT_EQ(o.HintsInterval, 500);
    EXPECT_EQ(o.ColorVDesktopHint, -2147483624);
    EXPECT_EQ(o.ColorVWindowHint, -2147483624);
    EXPECT_TRUE(o.SimpleDraw);
    EXPECT_EQ(o.VDesktopBackground, 14737632);
    EXPECT_EQ(o.VWindowBackground, 16777215);
    EXPECT_EQ(o.VWindowRectangle, 0);
    EXPECT_EQ(o.NonActiveVDesktopRectagle, 0);
    EXPECT_EQ(o.ActiveVDesktopRectagle, 16711680);
    EXPECT_TRUE(o.Predefined);
    EXPECT_EQ(o.KindPredefined, 1);
    EXPECT_FALSE(o.AutoHideEnabled);
    EXPECT_EQ(o.Bound, 2);
    EXPECT_EQ(o.HideDelay, 3000);
    EXPECT_EQ(o.VisibleWhenHide, 4);
    // An ASSERT, because the next line follows the pointer.
    ASSERT_NE(o.UnmovableWindows, nullptr);
    EXPECT_EQ(o.UnmovableWindows->Count(), 0u);
    // The two button roles are read without going through Options, yet must agree with MouseInvert
    // being false.
    EXPECT_EQ(DesktopSwitchButton, ssLeft);
    EXPECT_EQ(WindowDragButton, ssRight);
}

// The flag and both roles must change together, and switching back must restore the starting state
// exactly.
TEST_F(OptionsDefaults, SetMouseInvertSwapsTheButtonsBothWays)
{
    Options->SetMouseInvert(true);
    EXPECT_TRUE(Options->MouseInvert);
    EXPECT_EQ(DesktopSwitchButton, ssRight);
    EXPECT_EQ(WindowDragButton, ssLeft);
    Options->SetMouseInvert(false);
    EXPECT_FALSE(Options->MouseInvert);
    EXPECT_EQ(DesktopSwitchButton, ssLeft);
    EXPECT_EQ(WindowDragButton, ssRight);
}

// The first clear meets an empty list and must leave it usable for the additions that follow.
TEST_F(OptionsDefaults, ClearUnmovableWindowsEmptiesTheList)
{
    Options->ClearUnmovableWindows();
    EXPECT_EQ(Options->UnmovableWindows->Count(), 0u);
    AddUnmovable("a", "");
    AddUnmovable("a", "");  // duplicates are kept
    AddUnmovable("", "b");
    EXPECT_EQ(Options->UnmovableWindows->Count(), 3u);
    Options->ClearUnmovableWindows();
    EXPECT_EQ(Options->UnmovableWindows->Count(), 0u);
}

TEST_F(OptionsDefaults, GridDimensionsAreHeldToOneToTwenty)
{
    // Values below 1 give 1 and values above 20 give 20, so 0 and -5 both become 1 while 21 and
    // 1000000 become 20. The smallest int is written as a subtraction because 2147483648 does not
    // fit an int.
    const struct {
        int cols, rows, gridCols, gridRows;
    } cases[] = {{2, 3, 2, 3}, {0, -5, 1, 1}, {21, 1000000, 20, 20}, {-2147483647 - 1, 20, 1, 20}};
    for (const auto& c : cases) {
        Options->Cols = c.cols;
        Options->Rows = c.rows;
        EXPECT_EQ(GridCols(), c.gridCols) << c.cols;
        EXPECT_EQ(GridRows(), c.gridRows) << c.rows;
        // The settings keep what they hold.
        EXPECT_EQ(Options->Cols, c.cols);
    }
}

// One row of the table: items holds (title, class) pairs, where an empty part accepts anything.
// The name becomes part of the test's name, so it must be unique and free of blanks.
struct MovableCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> items;
    std::string title;
    std::string cls;
    bool movable;
};

class MovabilityTest : public DesktopFixture, public ::testing::WithParamInterface<MovableCase> {};

// A window is unmovable as soon as one item matches both its title and its class; the fixture is
// built anew for each row, so no items carry over.
TEST_P(MovabilityTest, Rule)
{
    const MovableCase& c = GetParam();
    for (const auto& [t, k] : c.items)
        AddUnmovable(t, k);
    const HWND w = ws_.Add(c.title, c.cls, {0, 0, 10, 10});
    EXPECT_EQ(IsWindowMovable(w), c.movable);
}

// 1027 bytes. The window's title is compared as cut to 1023, so an item holding the whole text
// misses and one holding just the 1023 x's matches.
const std::string kLongTitle = std::string(1023, 'x') + "tail";

// Matching is exact: prefixes, other case and trailing blanks all miss. In SecondItemMatches the
// first item fails on the class and the second still decides, so a miss must not end the search.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovabilityTest,
    ::testing::Values(
        MovableCase{"EmptyListMovesEverything", {}, "Panel", "Shell_TrayWnd", true},
        MovableCase{"ClassOnlyMatchesAnyTitle", {{"", "Pad"}}, "Anything", "Pad", false},
        MovableCase{"ClassOnlyOtherClass", {{"", "Pad"}}, "Anything", "Pads", true},
        MovableCase{"TitleOnlyMatchesAnyClass", {{"Editor", ""}}, "Editor", "Whatever", false},
        MovableCase{"TitleAndClassOtherClass", {{"Editor", "Pad"}}, "Editor", "Other", true},
        MovableCase{"TitleAndClassBoth", {{"Editor", "Pad"}}, "Editor", "Pad", false},
        MovableCase{"SecondItemMatches", {{"Editor", "Pad"}, {"", "Other"}}, "Editor", "Other", false},
        MovableCase{"BothEmptyMatchesAll", {{"", ""}}, "", "", false},
        MovableCase{"PrefixDoesNotMatch", {{"Edit", ""}}, "Editor", "Pad", true},
        MovableCase{"CaseDiffers", {{"editor", ""}}, "Editor", "Pad", true},
        MovableCase{"BlanksAreNotTrimmed", {{"Editor ", ""}}, "Editor", "Pad", true},
        MovableCase{"LongTitleFullDoesNotMatch", {{kLongTitle, ""}}, kLongTitle, "Pad", true},
        MovableCase{"LongTitleCutMatches", {{kLongTitle.substr(0, 1023), ""}}, kLongTitle, "Pad", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Once closed, the window reads as having an empty title and class, so the "Pad" item no longer
// matches and it counts as movable. An item with both parts empty matches even then.
TEST_F(OptionsDefaults, ClosedWindowHasEmptyTitleAndClass)
{
    AddUnmovable("", "Pad");
    const HWND w = ws_.Add("Editor", "Pad", {});
    EXPECT_FALSE(IsWindowMovable(w));
    ws_.Close(w);
    EXPECT_TRUE(IsWindowMovable(w));
    AddUnmovable("", "");
    EXPECT_FALSE(IsWindowMovable(w));
}

}  // namespace
