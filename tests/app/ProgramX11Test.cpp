// The real program on private X servers, with and without a window manager.

#include "ProgramGrid.h"
#include "ProgramSession.h"
#include "WriteCounter.h"
#include "XTestUtil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

struct WmCase {
    const char* name;
    bool wm;
};

const auto kWmCases = ::testing::Values(WmCase{"Openbox", true}, WmCase{"NoWindowManager", false});

std::string CaseName(const ::testing::TestParamInfo<WmCase>& info)
{
    return info.param.name;
}

bool PingAndWait(ProgramSession& s, xcb_window_t w, int timeoutMs);

std::string Utf8Property(XProbe& probe, xcb_window_t w, const char* name)
{
    xcb_connection_t* c = probe.Conn();
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, probe.Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string value;
    if (r && r->format == 8)
        value.assign(static_cast<const char*>(xcb_get_property_value(r)), static_cast<std::size_t>(xcb_get_property_value_length(r)));
    std::free(r);
    return value;
}

bool HasState(XProbe& probe, xcb_window_t w, const char* state)
{
    const auto states = probe.Card32(w, "_NET_WM_STATE");
    const xcb_atom_t atom = probe.Atom(state);
    return states && std::find(states->begin(), states->end(), atom) != states->end();
}

class Placement : public ::testing::TestWithParam<WmCase> {};

TEST_P(Placement, WithoutASettingsFileTheOuterRectangleIs100By200InTheTopRightCorner)
{
    ProgramSession s(GetParam().wm);
    ASSERT_TRUE(s.Start());
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer() == TRect{924, 0, 1024, 200}; }))
        << "outer " << s.Outer().Left << "," << s.Outer().Top << " " << s.Outer().Width() << "x" << s.Outer().Height();
}

INSTANTIATE_TEST_SUITE_P(X, Placement, kWmCases, CaseName);

TEST(Pinned, MaximizedAndRestoredTenTimesItIsEachTimeWholeOnTheScreenAtTheTopRightCorner)
{
    // No settings file: the predefined position, kind 1, for a window of 100 x 200.
    ProgramSession s(true);
    ASSERT_TRUE(s.Start());
    const TRect pinned{924, 0, 1024, 200};
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Outer() == pinned; })) << testing::PrintToString(s.Outer());
    // Whatever size the window manager gives it, the placement puts its top-right corner at the
    // screen's and keeps all of it on the screen.
    auto placed = [&] {
        const TRect r = s.Outer();
        return r.Right == 1024 && r.Top == 0 && r.Left >= 0 && r.Bottom <= 768 && r.Width() > 0;
    };
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("maximized " + std::to_string(i + 1) + " times");
        ASSERT_TRUE(s.Probe().Maximize(s.MainWindow()));
        EXPECT_TRUE(XProbe::WaitFor([&] { return placed() && s.Outer().Width() > 100; }))
            << "maximized: " << testing::PrintToString(s.Outer());
        ASSERT_TRUE(s.Probe().Maximize(s.MainWindow(), false));
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer() == pinned; }))
            << "restored: " << testing::PrintToString(s.Outer());
    }
}

struct ScaleCase {
    const char* name;
    bool wm;
    const char* scale;  // QT_SCALE_FACTOR
    int kind;           // KindPredefined
};

class ScaledPlacement : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledPlacement, TheWindowStandsWhereTheRuleSaysInScreenPixelsAndFullyOnTheScreen)
{
    const ScaleCase& c = GetParam();
    ProgramSession s(c.wm, 1600, 1200);
    s.AddEnv(std::string("QT_SCALE_FACTOR=") + c.scale);
    s.WriteSettings("[Position]\r\nPredefined=1\r\nKindPredefined=" + std::to_string(c.kind) + "\r\n");
    ASSERT_TRUE(s.Start());
    // Left and Top as the rule computes them from the outer size the window has (no task bar here).
    const auto expected = [&](const TRect& o) {
        const int w = o.Width();
        const int h = o.Height();
        switch (c.kind) {
        case 1:
            return TRect{1600 - w, 0, 1600, h};
        case 4:
            return TRect{(1600 - w) / 2, 1200 - h, (1600 - w) / 2 + w, 1200};
        default:
            return TRect{0, (1200 - h) / 2, w, (1200 - h) / 2 + h};
        }
    };
    // Exact at scale 1; else a logical pixel spans more than one of the screen's, so the window may
    // stand a pixel off where the frame's width is odd, never off the screen.
    const int slack = std::string(c.scale) == "1" ? 0 : 1;
    const auto near = [&](const TRect& a, const TRect& b) {
        return std::abs(a.Left - b.Left) <= slack && std::abs(a.Top - b.Top) <= slack && a.Width() == b.Width() && a.Height() == b.Height();
    };
    EXPECT_TRUE(XProbe::WaitFor([&] { return near(s.Outer(), expected(s.Outer())); }, 8000))
        << "outer " << s.Outer().Left << "," << s.Outer().Top << " " << s.Outer().Width() << "x" << s.Outer().Height();
    const TRect o = s.Outer();
    EXPECT_GE(o.Left, 0);
    EXPECT_GE(o.Top, 0);
    EXPECT_LE(o.Right, 1600);
    EXPECT_LE(o.Bottom, 1200);
    // The outer size in screen pixels follows the settings' 100 x 200, not the scale.
    EXPECT_LE(std::abs(o.Width() - 100), 4) << o.Width();
    EXPECT_LE(std::abs(o.Height() - 200), 4) << o.Height();
}

// The grid's first cell as rows of characters: o outline, w a miniature's inside, . the desktop.
std::vector<std::string> FirstCellPicture(const char* scale)
{
    ProgramSession s(false);
    s.AddEnv(std::string("QT_SCALE_FACTOR=") + scale);
    s.WriteSettings(kGridOnly);
    EXPECT_TRUE(s.Start());
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Client().Width() == 400 && s.Client().Height() == 500; }))
        << s.Client().Width() << "x" << s.Client().Height();
    ChildProcess tool;
    OpenWindows(s, tool, 1);
    std::vector<std::string> rows;
    for (int y = 1; y < 160; y += 3) {
        std::string row;
        for (int x = 1; x < 199; ++x) {
            const TRect px{x, y, x + 1, y + 1};
            row += s.HasPixel(px, 0x000000) ? 'o' : s.HasPixel(px, 0xFFFFFF) ? 'w' : s.HasPixel(px, 0xE0E0E0) ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ScaledGrid, MiniaturesStandOnTheScreensOwnPixelsAtEveryScale)
{
    // The same window in the same 400 x 500 grid: at twice Qt's scale the picture is made in the
    // screen's pixels all the same, so it is the very picture of scale 1 (a picture made in
    // logical pixels would show only even edges and outlines 2 pixels wide).
    const auto one = FirstCellPicture("1");
    const auto two = FirstCellPicture("2");
    ASSERT_EQ(one.size(), two.size());
    int outlined = 0;
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(two[i], one[i]) << "row " << 1 + 3 * i;
        outlined += one[i].find("ow") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(outlined, 10) << "the miniature is in the picture";
}

INSTANTIATE_TEST_SUITE_P(X, ScaledPlacement,
                         ::testing::Values(ScaleCase{"Scale1TopRight", false, "1", 1}, ScaleCase{"Scale15TopRight", false, "1.5", 1},
                                           ScaleCase{"Scale2TopRight", false, "2", 1}, ScaleCase{"Scale2BottomOpenbox", true, "2", 4},
                                           ScaleCase{"Scale15LeftOpenbox", true, "1.5", 6},
                                           ScaleCase{"Scale2TopRightOpenbox", true, "2", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class Switching : public ::testing::TestWithParam<WmCase> {};

TEST_P(Switching, AnotherCellHidesTheFirstDesktopsWindowsAndTheFirstShowsThemWhereTheyWere)
{
    ProgramSession s(GetParam().wm);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 2);
    ASSERT_EQ(windows.size(), 2u);
    std::vector<TRect> before;
    for (xcb_window_t w : windows)
        before.push_back(s.Probe().OuterRect(w));

    const TPoint other = CellCentre(s, 1, 0);
    s.Click(other.X, other.Y);
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(windows[0]) && !s.Probe().Viewable(windows[1]); }));
    EXPECT_TRUE(s.Probe().Viewable(s.MainWindow())) << "the program's own window stays";

    const TPoint first = CellCentre(s, 0, 0);
    s.Click(first.X, first.Y);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(windows[0]) && s.Probe().Viewable(windows[1]); }));
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().OuterRect(windows[i]) == before[i]; })) << "window " << i;
}

INSTANTIATE_TEST_SUITE_P(X, Switching, kWmCases, CaseName);

class Keyboard : public ::testing::TestWithParam<WmCase> {};

TEST_P(Keyboard, ArrowsEnterAndDigitsSwitchAndEscapeEndsADragWithoutAMove)
{
    ProgramSession s(GetParam().wm);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 1);
    ASSERT_EQ(windows.size(), 1u);
    const xcb_window_t w = windows[0];
    // A click on the current desktop gives the window the focus and switches nothing.
    const TPoint first = CellCentre(s, 0, 0);
    ASSERT_TRUE(s.XDoTool({"mousemove", std::to_string(first.X), std::to_string(first.Y - 40), "click", "1"}));
    if (!GetParam().wm) {
        // Without a window manager nothing moves the focus on a click.
        ASSERT_TRUE(s.XDoTool({"windowfocus", "--sync", std::to_string(s.MainWindow())}));
    }
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().TopOf(s.Probe().FocusWindow()) == s.Probe().TopOf(s.MainWindow()); }));
    ASSERT_TRUE(s.Probe().Viewable(w));

    ASSERT_TRUE(s.Keys({"Right", "Down", "Return"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(w); })) << "switched to desktop (1, 1)";
    ASSERT_TRUE(s.Keys({"1"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); })) << "back on desktop 1";
    ASSERT_TRUE(s.Keys({"5"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(w); })) << "on desktop 5";
    ASSERT_TRUE(s.Keys({"Up", "Up", "Left", "space"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); })) << "Space on desktop (0, 0)";

    // The miniature dragged towards another desktop, Escape, and the button let go there.
    const TRect c = s.Client();
    // The grid shows the miniature again once it has repainted after the switch.
    std::optional<TPoint> inside;
    ASSERT_TRUE(XProbe::WaitFor([&] {
        inside = s.FindPixel(TRect{2, 2, c.Width() / 2 - 2, c.Height() / 3 - 2}, 0xFFFFFF);
        return inside.has_value();
    })) << "the miniature is in the first cell";
    const TPoint mini = s.ClientToRoot(inside->X, inside->Y);
    const TPoint other = CellCentre(s, 1, 0);
    ASSERT_TRUE(s.XDoTool({"mousemove", std::to_string(mini.X), std::to_string(mini.Y), "mousedown", "3", "sleep", "0.2", "mousemove",
                           std::to_string(other.X), std::to_string(other.Y), "sleep", "0.2"}));
    ASSERT_TRUE(s.Keys({"Escape"}));
    ASSERT_TRUE(s.XDoTool({"mousemove", std::to_string(other.X + 2), std::to_string(other.Y + 2), "mouseup", "3"}));
    // Had the drop moved it, the window would be hidden now and shown on desktop 2.
    ASSERT_TRUE(s.Keys({"2"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(w); })) << "the window stayed on desktop 1";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_FALSE(s.Probe().Viewable(w)) << "and stays hidden while desktop 2 is shown";
    ASSERT_TRUE(s.Keys({"1"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); }));
}

INSTANTIATE_TEST_SUITE_P(X, Keyboard, kWmCases, CaseName);

// Runs an item of the View submenu of the grid's popup: downs is how far below "Tool bar" it is.
void ViewItem(ProgramSession& s, int downs)
{
    ASSERT_TRUE(s.PressBothButtons(CellCentre(s, 1, 1)));
    ASSERT_TRUE(s.WaitForMenus(1));
    ASSERT_TRUE(s.Keys({"Down", "Right"}));
    ASSERT_TRUE(s.WaitForMenus(2));
    std::vector<std::string> keys(static_cast<std::size_t>(downs), "Down");
    keys.push_back("Return");
    ASSERT_TRUE(s.Keys(keys));
    ASSERT_TRUE(s.WaitForMenus(0));
}

TEST(ViewToggle, StatusBarFromTheGridsPopupIsInTheSettingsFileAtOnce)
{
    ProgramSession s(true);
    s.WriteSettings(GridSettings(true));
    ASSERT_TRUE(s.Start());
    ASSERT_EQ(s.Settings()["Interface"]["ShowStatusBar"], "1");
    // Both buttons over the grid pop up the tray menu: View > Status bar.
    ViewItem(s, 1);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Settings()["Interface"]["ShowStatusBar"] == "0"; }));
    EXPECT_TRUE(s.Probe().Viewable(s.MainWindow())) << "still running";
}

struct EndCase {
    const char* name;
    bool wm;
    int signal;                // 0: the Exit command of the grid's popup
    bool optionsOpen = false;  // the signal comes while the modal Options dialog is open
};

class Ending : public ::testing::TestWithParam<EndCase> {};

TEST_P(Ending, LeavesEveryHiddenWindowVisibleAndWritesTheBounds)
{
    ProgramSession s(GetParam().wm);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 3);
    const TPoint other = CellCentre(s, 1, 2);
    s.Click(other.X, other.Y);
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(windows[0]) && !s.Probe().Viewable(windows[2]); }));
    const TRect outer = s.Outer();

    if (GetParam().optionsOpen) {
        ASSERT_TRUE(s.PressBothButtons(CellCentre(s, 0, 1)));
        ASSERT_TRUE(s.WaitForMenus(1));
        ASSERT_TRUE(s.Keys({"Down", "Down", "Return"})) << "Options, the second item";
        ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(s.Form("FOptions")); }));
    }
    if (GetParam().signal) {
        s.Signal(GetParam().signal);
    } else {
        ASSERT_TRUE(s.PressBothButtons(CellCentre(s, 0, 1)));
        ASSERT_TRUE(s.WaitForMenus(1));
        ASSERT_TRUE(s.Keys({"Up", "Return"})) << "Exit, the last item";
    }
    EXPECT_EQ(s.Wait(), 0);
    for (xcb_window_t w : windows)
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); }));
    auto ini = s.Settings();
    EXPECT_EQ(ini["Position"]["Left"], std::to_string(outer.Left));
    EXPECT_EQ(ini["Position"]["Top"], std::to_string(outer.Top));
    EXPECT_EQ(ini["Position"]["Width"], std::to_string(outer.Width()));
    EXPECT_EQ(ini["Position"]["Height"], std::to_string(outer.Height()));
}

INSTANTIATE_TEST_SUITE_P(X, Ending,
                         ::testing::Values(EndCase{"ExitOpenbox", true, 0}, EndCase{"SigtermOpenbox", true, SIGTERM},
                                           EndCase{"SigtermNoWindowManager", false, SIGTERM}, EndCase{"SighupOpenbox", true, SIGHUP},
                                           EndCase{"SigintNoWindowManager", false, SIGINT},
                                           EndCase{"SigtermWhileOptionsAreOpen", true, SIGTERM, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What keeps the settings file from being written when the session ends the program.
struct UnwritableCase {
    const char* name;
    int signal;
    void (*make)(ProgramSession& s);
};

class EndingWithoutASave : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(EndingWithoutASave, TheSignalEndsTheProgramWithEveryWindowShownAndNoBox)
{
    ProgramSession s(true);
    s.WriteSettings(kGridOnly);
    GetParam().make(s);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 2);
    const TPoint other = CellCentre(s, 1, 2);
    s.Click(other.X, other.Y);
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(windows[0]) && !s.Probe().Viewable(windows[1]); }));
    s.Signal(GetParam().signal);
    EXPECT_EQ(s.Wait(20000), 0) << "the program waits for something";
    for (xcb_window_t w : windows)
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); }));
}

INSTANTIATE_TEST_SUITE_P(
    X, EndingWithoutASave,
    ::testing::Values(
        UnwritableCase{"SigtermReadOnlyFile", SIGTERM,
                       [](ProgramSession& s) { std::filesystem::permissions(s.Dir().File("vexilon.ini"), std::filesystem::perms::owner_read); }},
        UnwritableCase{"SigintLinkIntoAMissingFolder", SIGINT,
                       [](ProgramSession& s) {
                           std::filesystem::remove(s.Dir().File("vexilon.ini"));
                           std::filesystem::create_symlink("missing/vexilon.ini", s.Dir().File("vexilon.ini"));
                       }},
        UnwritableCase{"SighupFolderAtThePath", SIGHUP,
                       [](ProgramSession& s) {
                           std::filesystem::remove(s.Dir().File("vexilon.ini"));
                           std::filesystem::create_directory(s.Dir().File("vexilon.ini"));
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LostDisplay, TheSettingsAreSavedWithTheBoundsLastKnown)
{
    ProgramSession s(false);
    s.WriteSettings("[Position]\r\nPredefined=0\r\nLeft=100\r\nTop=100\r\nWidth=300\r\nHeight=400\r\n");
    ASSERT_TRUE(s.Start());
    // Without a window manager the request itself moves and sizes the window.
    XProbe& probe = s.Probe();
    const std::uint32_t values[] = {350, 220, 310, 420};
    xcb_configure_window(probe.Conn(), s.MainWindow(),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(probe.Conn());
    const TRect moved{350, 220, 660, 640};
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Outer() == moved; }));
    ASSERT_TRUE(PingAndWait(s, s.MainWindow(), 20000)) << "the program has seen the move";

    s.X().KillServer();
    EXPECT_NE(s.Wait(20000), -1) << "the program did not end";
    auto ini = s.Settings();
    EXPECT_EQ(ini["Position"]["Left"], "350");
    EXPECT_EQ(ini["Position"]["Top"], "220");
    EXPECT_EQ(ini["Position"]["Width"], "310");
    EXPECT_EQ(ini["Position"]["Height"], "420");
}

// Under a manager with workspaces a killed program hides nothing: the windows stay on their
// workspaces, in the task bar and not minimised, and the manager's own switch shows them.
TEST(Crash, AKilledProgramLeavesEveryWindowOnItsWorkspaceAndReachable)
{
    ProgramSession s(true);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 2);
    ASSERT_EQ(windows.size(), 2u);
    const TPoint other = CellCentre(s, 1, 0);
    s.Click(other.X, other.Y);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        return s.Probe().Card32(s.Probe().Root(), "_NET_CURRENT_DESKTOP") == std::vector<std::uint32_t>{1} &&
               std::none_of(windows.begin(), windows.end(), [&](xcb_window_t w) { return s.Probe().Viewable(w); });
    }));
    s.Signal(SIGKILL);
    s.Wait();
    for (xcb_window_t w : windows) {
        EXPECT_EQ(s.Probe().Card32(w, "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{0});
        EXPECT_FALSE(HasState(s.Probe(), w, "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_FALSE(HasState(s.Probe(), w, "_NET_WM_STATE_HIDDEN"));
    }
    ChildProcess wmctrl({"wmctrl", "-s", "0"}, s.X().Env());
    EXPECT_EQ(wmctrl.Wait(20000), 0);
    for (xcb_window_t w : windows)
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); })) << "window " << w;
}

class AutoHide : public ::testing::TestWithParam<WmCase> {};

TEST_P(AutoHide, HidesAtTheRightEdgeAfterTheDelayAndTheStripBringsItBack)
{
    // openbox keeps a tenth of a program's window on screen (10 pixels of this one): the strip
    // left visible is 12 pixels with it, the default 4 without a window manager.
    const int visible = GetParam().wm ? 12 : 4;
    ProgramSession s(GetParam().wm);
    s.WriteSettings("[AutoHide]\r\nEnabled=1\r\nHideDelay=1000\r\nBound=2\r\nVisibleWhenHide=" + std::to_string(visible) + "\r\n");
    ASSERT_TRUE(s.Start());
    s.MovePointer(100, 500);
    // SW - VisibleWhenHide.
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer().Left == 1024 - visible; }, 8000)) << "left " << s.Outer().Left;
    EXPECT_EQ(s.Outer().Top, 0);
    s.MovePointer(1022, 100);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer().Left == 924; })) << "left " << s.Outer().Left;
    // The pointer stays over the window: it does not hide again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(s.Outer().Left, 924);
}

INSTANTIATE_TEST_SUITE_P(X, AutoHide, kWmCases, CaseName);

// The picture of the main window once it is painted: the grid's background shows (the menu
// bar, the tool bar and the grid are painted together) and two readings agree. 0 when not.
std::size_t PaintedPicture(ProgramSession& s)
{
    constexpr std::uint32_t kGridBackground = 0xE0E0E0;
    std::size_t last = 0;
    std::size_t picture = 0;
    const bool painted = XProbe::WaitFor(
        [&] {
            const TRect c = s.Client();
            if (!s.HasPixel(TRect{0, 0, c.Width(), c.Height()}, kGridBackground))
                return false;
            // 0: the picture could not be read (the window was moving partly off the screen).
            const std::size_t h = s.PictureHash(s.MainWindow());
            const bool stable = h != 0 && h == last;
            last = h;
            picture = h;
            return stable;
        },
        20000);
    return painted ? picture : 0;
}

TEST(Captions, CaptionFileChangesTheTitleMenuAndButtonsButNoNumbers)
{
    // The test build reads the dump's pointer file from its own folder.
    ProgramSession s(true, VEXILON_POINTER_PROGRAM);
    s.Dir().Write("Vexilon.tmp", s.Dir().File("dump.txt") + "\n");
    ASSERT_TRUE(s.Start());
    const std::size_t plain = PaintedPicture(s);
    ASSERT_NE(plain, 0u);
    s.Signal(SIGTERM);
    ASSERT_EQ(s.Wait(), 0);

    s.WriteCaptions(u"FMain.Caption=Fen\u00eatre\r\n"
                    u"FMain.NFile.Caption=Fichier\r\n"
                    u"FMain.ActionExit.Caption=Quitter\r\n"
                    u"FMain.ActionOverview.Caption=Vue\r\n"
                    u"FMain.Width=500\r\n"
                    u"FMain.TimerRefresh.Interval=5\r\n");
    ASSERT_TRUE(s.Start());
    EXPECT_TRUE(XProbe::WaitFor([&] { return Utf8Property(s.Probe(), s.MainWindow(), "_NET_WM_NAME") == "Fen\xC3\xAAtre"; }));
    const std::size_t translated = PaintedPicture(s);
    ASSERT_NE(translated, 0u);
    EXPECT_NE(translated, plain) << "the menu bar reads Fichier";
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer().Width() == 100; }))
        << "Width is no string property; outer " << s.Outer().Left << "," << s.Outer().Top << " " << s.Outer().Width()
        << "x" << s.Outer().Height();

    ChildProcess dump({VEXILON_SAVECAPTIONS, "--pointer", s.Dir().File("Vexilon.tmp"), "FMain"}, s.X().Env());
    ASSERT_EQ(dump.Wait(10000), 0);
    const std::string text = TempDir::Read(s.Dir().File("dump.txt"));
    EXPECT_EQ(text.rfind("FMain.Caption=Fen\xC3\xAAtre\n", 0), 0u) << text;
    EXPECT_NE(text.find("FMain.ToolButton2.Caption=Vue\n"), std::string::npos) << "the tool button follows its action";
}

class SaveCaptions : public ::testing::TestWithParam<WmCase> {};

TEST_P(SaveCaptions, TheToolMakesEveryFormWriteItsDump)
{
    ProgramSession s(GetParam().wm, VEXILON_POINTER_PROGRAM);
    s.Dir().Write("Vexilon.tmp", s.Dir().File("dump.txt"));
    ASSERT_TRUE(s.Start());
    // The dialogs are made once the main window's grid is painted.
    for (const char* dialog : {"FOptions", "FAbout", "FListOfRealWindows"})
        ASSERT_TRUE(XProbe::WaitFor([&] { return s.Form(dialog) != XCB_NONE; })) << dialog;
    ChildProcess tool({VEXILON_SAVECAPTIONS, "--pointer", s.Dir().File("Vexilon.tmp")}, s.X().Env());
    ASSERT_EQ(tool.Wait(20000), 0);
    const std::string text = TempDir::Read(s.Dir().File("dump.txt"));
    EXPECT_EQ(text.rfind("FMain.Caption=Vexilon 3.0\nFMain.ToolBar.Caption=ToolBar\nFMain.TBOptions.Caption=Options\n", 0), 0u) << text;
    EXPECT_NE(text.find("FMain.StatusBar.Caption=\nFMain..Caption=\n"), std::string::npos) << "the grid has no name";
    EXPECT_NE(text.find("\nFOptions.Caption=Options\n"), std::string::npos);
    EXPECT_NE(text.find("\nFAbout.LVexilonURL.Caption="), std::string::npos);
    EXPECT_NE(text.find("\nFListOfRealWindows.Caption=List of real windows\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(X, SaveCaptions, kWmCases, CaseName);

TEST(SaveCaptionsTarget, TheToolLeavesALinkPlantedAtTheTargetAlone)
{
    ProgramSession s(false, VEXILON_POINTER_PROGRAM);
    s.Dir().Write("victim.txt", "the victim's file\n");
    std::filesystem::create_symlink(s.Dir().File("victim.txt"), s.Dir().File("dump.txt"));
    s.Dir().Write("Vexilon.tmp", s.Dir().File("dump.txt"));
    ASSERT_TRUE(s.Start());
    ChildProcess tool({VEXILON_SAVECAPTIONS, "--pointer", s.Dir().File("Vexilon.tmp"), "FMain"}, s.X().Env());
    EXPECT_EQ(tool.Wait(20000), 1) << "the tool reports the refusal";
    EXPECT_EQ(TempDir::Read(s.Dir().File("victim.txt")), "the victim's file\n");
    EXPECT_TRUE(std::filesystem::is_symlink(s.Dir().File("dump.txt")));
}

// Pings the program's window and waits for the answer on a connection of its own: the program
// handles X events in order, so the answer means that it has handled every event sent before.
bool PingAndWait(ProgramSession& s, xcb_window_t w, int timeoutMs)
{
    xcb_connection_t* c = xcb_connect(s.X().Display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // The answer goes to the root for the clients that watch its structure.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = s.Probe().Atom("WM_PROTOCOLS");
    const xcb_atom_t ping = s.Probe().Atom("_NET_WM_PING");
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = protocols;
    ev.data.data32[0] = ping;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    ev.data.data32[2] = w;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    bool answered = false;
    XProbe::WaitFor([&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(e);
            answered = answered || ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && cm->type == protocols &&
                                    cm->data.data32[0] == ping && cm->data.data32[2] == w);
            std::free(e);
        }
        return answered;
    }, timeoutMs);
    xcb_disconnect(c);
    return answered;
}

TEST(SaveCaptionsBurst, AHundredThousandMessagesGiveOneDump)
{
    ProgramSession s(false, VEXILON_POINTER_PROGRAM);
    s.Dir().Write("Vexilon.tmp", s.Dir().File("dump.txt"));
    ASSERT_TRUE(s.Start());
    WriteCounter writes(s.Dir().Path().string(), "dump.txt");
    ASSERT_TRUE(writes.Valid());
    XProbe& probe = s.Probe();
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = s.MainWindow();
    ev.type = probe.Atom("WM_SAVECAPTIONS");
    for (int i = 0; i < 100000; ++i)
        xcb_send_event(probe.Conn(), 0, s.MainWindow(), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(probe.Conn());
    // Up to three minutes: on a loaded two-core machine the answer once did not come within one.
    ASSERT_TRUE(PingAndWait(s, s.MainWindow(), 180000)) << "the program does not answer after the burst";
    ASSERT_TRUE(XProbe::WaitFor([&] { return writes.Count() >= 1; }, 20000));
    // One dump; a second one only if the program was kept from its messages for a tenth of a
    // second in the middle of the burst (a machine under heavy load).
    EXPECT_LE(writes.Count(), 2) << "dumps written for the burst";
    EXPECT_EQ(TempDir::Read(s.Dir().File("dump.txt")).rfind("FMain.Caption=Vexilon 3.0\n", 0), 0u);
}

TEST(Frame, TaskBarAndStayOnTopSettingsReachTheWindowManager)
{
    ProgramSession s(true);
    s.WriteSettings("[Interface]\r\nShowInTaskBar=0\r\nStayOnTop=1\r\n");
    ASSERT_TRUE(s.Start());
    const xcb_window_t w = s.MainWindow();
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasState(s.Probe(), w, "_NET_WM_STATE_SKIP_TASKBAR"); }));
    EXPECT_TRUE(HasState(s.Probe(), w, "_NET_WM_STATE_ABOVE"));
}

TEST(Frame, SwitchingTaskBarAndStayOnTopReachesTheShownWindowAtOnce)
{
    ProgramSession s(true);
    s.WriteSettings(GridSettings());
    ASSERT_TRUE(s.Start());
    const xcb_window_t w = s.MainWindow();
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasState(s.Probe(), w, "_NET_WM_STATE_ABOVE"); }));
    EXPECT_FALSE(HasState(s.Probe(), w, "_NET_WM_STATE_SKIP_TASKBAR"));
    // The disabled "Sizeble" is passed over: tray, task bar, stay on top are 4, 5 and 6 below.
    ViewItem(s, 5);
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasState(s.Probe(), w, "_NET_WM_STATE_SKIP_TASKBAR"); }));
    // The window manager may see the change before the file is replaced.
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Settings()["Interface"]["ShowInTaskBar"] == "0"; }));
    ViewItem(s, 6);
    EXPECT_TRUE(XProbe::WaitFor([&] { return !HasState(s.Probe(), w, "_NET_WM_STATE_ABOVE"); }));
    // The window manager may see the change before the file is replaced.
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Settings()["Interface"]["StayOnTop"] == "0"; }));
    EXPECT_TRUE(HasState(s.Probe(), w, "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST(Frame, SwitchingTheTitleOffAndOnKeepsTheOuterRectangle)
{
    ProgramSession s(true);
    s.WriteSettings(GridSettings());
    ASSERT_TRUE(s.Start());
    const TRect outer{500, 100, 900, 600};
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Outer() == outer; }));
    ASSERT_NE(s.Client(), outer);
    ViewItem(s, 3);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Client() == outer && s.Outer() == outer; }))
        << "client " << s.Client().Left << "," << s.Client().Top << " " << s.Client().Width() << "x" << s.Client().Height();
    // The window manager may see the change before the file is replaced.
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Settings()["Interface"]["ShowTitle"] == "0"; }));
    ViewItem(s, 3);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer() == outer && s.Client() != outer; }))
        << "outer " << s.Outer().Left << "," << s.Outer().Top << " " << s.Outer().Width() << "x" << s.Outer().Height();
}

class NoTitle : public ::testing::TestWithParam<WmCase> {};

TEST_P(NoTitle, WithSizebleTheBareWindowKeepsASizingBorder)
{
    ProgramSession s(GetParam().wm);
    s.WriteSettings("[Interface]\r\nShowTitle=0\r\nSizeble=1\r\n"
                    "[Position]\r\nPredefined=0\r\nLeft=300\r\nTop=200\r\nWidth=200\r\nHeight=300\r\n");
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Outer() == TRect{300, 200, 500, 500}; }))
        << "outer " << s.Outer().Left << "," << s.Outer().Top << " " << s.Outer().Width() << "x" << s.Outer().Height();
    EXPECT_EQ(s.Client(), s.Outer()) << "no decorations";
    // A drag on the right border makes the window wider.
    ASSERT_TRUE(s.Drag(TPoint{498, 350}, TPoint{560, 350}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Outer().Width() > 240; })) << "width " << s.Outer().Width();
    EXPECT_EQ(s.Outer().Left, 300);
}

INSTANTIATE_TEST_SUITE_P(X, NoTitle, kWmCases, CaseName);

}  // namespace

namespace {

// How many of a program file's sections are debug information (.debug_*), as readelf lists them;
// -1 when readelf fails.
int DebugSections(const std::string& file)
{
    ChildProcess readelf = ChildProcess::WithPipes({"readelf", "-S", "-W", file});
    int debug = 0;
    int lines = 0;
    while (const auto line = readelf.ReadLine(10000)) {
        ++lines;
        debug += line->find(" .debug_") != std::string::npos;
    }
    return readelf.Wait(10000) == 0 && lines > 0 ? debug : -1;
}

TEST(Install, InstalledProgramsAreStrippedAndTheBuildTreeKeepsItsDebugInformation)
{
    TempDir prefix;
    ChildProcess install({VEXILON_CMAKE, "--install", VEXILON_BINARY_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.Wait(60000), 0);
    EXPECT_EQ(DebugSections(prefix.File("lib/vexilon/vexilon")), 0);
    EXPECT_EQ(DebugSections(prefix.File("bin/vexilon-savecaptions")), 0);
    if (VEXILON_BUILD_HAS_DEBUG_INFO) {
        EXPECT_GT(DebugSections(VEXILON_PROGRAM), 0) << "the program in the build tree";
    }
}

TEST(Install, TheLinkInBinRunsTheProgramWhichKeepsItsSettingsBesideTheRealExecutable)
{
    TempDir prefix;
    ChildProcess install({VEXILON_CMAKE, "--install", VEXILON_BINARY_DIR, "--prefix", prefix.Path().string()});
    ASSERT_EQ(install.Wait(60000), 0);
    const std::string link = prefix.File("bin/vexilon");
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    ASSERT_TRUE(std::filesystem::exists(prefix.File("lib/vexilon/Vexilon.html")));
    ASSERT_TRUE(std::filesystem::exists(prefix.File("bin/vexilon-savecaptions")));

    XSession x(false);
    ChildProcess program({link}, x.Env());
    // Its window is shown; closed as the session ends, it saves its settings beside the real executable.
    ASSERT_TRUE(XProbe::WaitFor([&] {
        for (xcb_window_t w : x.Probe().RootChildrenTopFirst())
            if (x.Probe().Viewable(w))
                return true;
        return false;
    }));
    program.Signal(SIGTERM);
    ASSERT_EQ(program.Wait(10000), 0);
    EXPECT_TRUE(std::filesystem::exists(prefix.File("lib/vexilon/vexilon.ini")));
    EXPECT_FALSE(std::filesystem::exists(prefix.File("bin/vexilon.ini")));
}

}  // namespace

namespace {

// True while a form's client keeps the size for a while after the window manager framed it.
::testing::AssertionResult KeepsClientSize(ProgramSession& s, xcb_window_t form, int width, int height)
{
    auto size = [&] {
        const TRect c = s.ClientOf(form);
        return std::pair{c.Width(), c.Height()};
    };
    const bool framed = XProbe::WaitFor([&] {
        const TRect outer = s.Probe().OuterRect(form);
        return s.Probe().Viewable(form) && outer.Height() > s.ClientOf(form).Height() && size() == std::pair{width, height};
    });
    // The form settles its frame in the first seconds: the client must not lose a strip then.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (framed && std::chrono::steady_clock::now() < end) {
        if (size() != std::pair{width, height})
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto [w, h] = size();
    if (w == width && h == height && framed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "client " << w << " x " << h << (framed ? "" : " (never framed)");
}

}  // namespace

TEST(Forms, TheAboutBoxShowsItsDesignedClientSizeUnderOpenbox)
{
    ProgramSession s(true);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    // The grid's popup: View, Options, Help > (Home page, Overview, About).
    ASSERT_TRUE(s.PressBothButtons(CellCentre(s, 0, 1)));
    ASSERT_TRUE(s.WaitForMenus(1));
    ASSERT_TRUE(s.Keys({"Down", "Down", "Down", "Right"}));
    ASSERT_TRUE(s.WaitForMenus(2));
    ASSERT_TRUE(s.Keys({"Down", "Down", "Return"}));
    xcb_window_t about = XCB_NONE;
    ASSERT_TRUE(XProbe::WaitFor([&] { return (about = s.Form("FAbout")) != XCB_NONE && s.Probe().Viewable(about); }));
    EXPECT_TRUE(KeepsClientSize(s, about, 484, 293));
}

TEST(Forms, TheOptionsDialogShowsItsDesignedClientSizeUnderOpenbox)
{
    ProgramSession s(true);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    const xcb_window_t options = OpenOptions(s);
    EXPECT_TRUE(KeepsClientSize(s, options, 580, 330));
}


TEST(OptionsDialog, ANewGridWithNoShowsEveryHiddenWindowAndTheGridIsThreeByTwo)
{
    ProgramSession s(true);
    s.WriteSettings(kGridAtTheLeft + "Predefined=0\r\n");
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 2);
    const TPoint other = CellCentre(s, 1, 2);
    s.Click(other.X, other.Y);
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(windows[0]) && !s.Probe().Viewable(windows[1]); }));

    const xcb_window_t options = OpenOptions(s, 1, 2);
    // The keyboard starts in the column count; the row count is the next field.
    ASSERT_TRUE(s.Keys({"ctrl+a", "3", "Tab", "ctrl+a", "2"}));
    ClickIn(s, options, kOkX, kOkY);
    // The dimension question takes the focus; "n" is its No.
    ASSERT_TRUE(XProbe::WaitFor([&] {
        const xcb_window_t f = s.Probe().FocusWindow();
        return f != XCB_NONE && f != options && f != s.MainWindow();
    }));
    ASSERT_TRUE(s.Keys({"n"}));
    EXPECT_TRUE(XProbe::WaitFor([&] {
        auto ini = s.Settings();
        return ini["Interface"]["Cols"] == "3" && ini["Interface"]["Rows"] == "2";
    }));
    for (xcb_window_t w : windows)
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); })) << "shown again by the new grid";
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(options); }));
    // The current desktop's blue frame now ends a third of the way across and half the way down.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        const TRect c = s.Client();
        const int x = c.Width() / 3;
        const int y = c.Height() / 2;
        return s.HasPixel(TRect{x - 3, c.Height() / 4 - 3, x + 1, c.Height() / 4 + 3}, 0x0000FF) &&
               s.HasPixel(TRect{c.Width() / 6 - 3, y - 3, c.Width() / 6 + 3, y + 1}, 0x0000FF);
    }));
}

TEST(OptionsDialog, CustomPositionLetsTheWindowStayWhereItWasMoved)
{
    ProgramSession s(true);
    s.WriteSettings(kGridAtTheLeft + "Predefined=1\r\nKindPredefined=7\r\n");
    ASSERT_TRUE(s.Start());
    const xcb_window_t options = OpenOptions(s);
    // Backwards from the first page: Auto-hide, then Position; then its "Custom position".
    ASSERT_TRUE(s.Keys({"ctrl+shift+Tab", "ctrl+shift+Tab"}));
    ClickIn(s, options, 60, 25 + 16);
    ClickIn(s, options, kOkX, kOkY);
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Settings()["Position"]["Predefined"] == "0"; }));
    ASSERT_TRUE(s.XDoTool({"windowmove", std::to_string(s.MainWindow()), "300", "200"}));
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Outer().Left >= 250; }));
    const TRect moved = s.Outer();
    // The predefined placement ran once a second: three of its ticks leave the window alone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
    while (std::chrono::steady_clock::now() < end && s.Outer().Left == moved.Left && s.Outer().Top == moved.Top)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(s.Outer().Left, moved.Left);
    EXPECT_EQ(s.Outer().Top, moved.Top);
}

TEST(UnmovableWindows, AWindowPickedInTheDialogStaysOnEveryDesktop)
{
    ProgramSession s(true);
    s.WriteSettings(kGridAtTheLeft + "Predefined=0\r\n");
    ASSERT_TRUE(s.Start());
    ChildProcess pinnedTool;
    ChildProcess ordinaryTool;
    const auto pinned = s.X().StartTool({"--title", "Pinned clock", "--class", "PinnedClock", "--geometry", "200x100+300+500"}, pinnedTool);
    const auto ordinary = s.X().StartTool({"--title", "Ordinary", "--geometry", "200x100+600+500"}, ordinaryTool);
    ASSERT_EQ(pinned.size(), 1u);
    ASSERT_EQ(ordinary.size(), 1u);
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(pinned[0]) && s.Probe().Viewable(ordinary[0]); }));

    const xcb_window_t options = OpenOptions(s);
    // The second page; its tool bar's first button drops down "Select from list...".
    ASSERT_TRUE(s.Keys({"ctrl+Tab"}));
    ClickIn(s, options, 40, 25 + 232 + 11);
    ASSERT_TRUE(s.WaitForMenus(1));
    ASSERT_TRUE(s.Keys({"Down", "Return"}));
    xcb_window_t picker = XCB_NONE;
    ASSERT_TRUE(XProbe::WaitFor([&] {
        picker = s.Form("FListOfRealWindows");
        return picker != XCB_NONE && s.Probe().Viewable(picker) && s.Probe().FocusWindow() == picker;
    }));
    // The picker stays above the options (a window of the program made sticky by a request
    // after it showed was raised above it by openbox).
    EXPECT_TRUE(XProbe::WaitFor([&] {
        const xcb_window_t pickerFrame = s.Probe().TopOf(picker);
        const xcb_window_t optionsFrame = s.Probe().TopOf(options);
        for (xcb_window_t w : s.Probe().RootChildrenTopFirst()) {
            if (w == pickerFrame)
                return true;
            if (w == optionsFrame)
                return false;
        }
        return false;
    }));
    // The title lookup under the first column, then OK (client size 336 x 313). The tool numbers
    // its windows' titles: "Pinned clock 1".
    ClickIn(s, picker, 60, 313 - 72 + 6 + 10);
    ASSERT_TRUE(s.XDoTool({"type", "pinned"}));
    ClickIn(s, picker, 336 - 166 + 37, 313 - 72 + 38 + 12);
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(picker) && s.Probe().FocusWindow() == options; }));
    ClickIn(s, options, kOkX, kOkY);
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Settings()["UnmovableWindows"]["Item1Title"] == "Pinned clock 1"; }));
    EXPECT_EQ(s.Settings()["UnmovableWindows"]["Item1Class"], "PinnedClock");
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(options); }));

    // A few refresh ticks take the ordinary window into the first desktop.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const TPoint other = CellCentre(s, 1, 2);
    ASSERT_TRUE(s.Click(other.X, other.Y));
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(ordinary[0]); }));
    EXPECT_TRUE(s.Probe().Viewable(pinned[0])) << "the picked window stays on the screen";
    const TPoint first = CellCentre(s, 0, 0);
    ASSERT_TRUE(s.Click(first.X, first.Y));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(ordinary[0]); }));
    EXPECT_TRUE(s.Probe().Viewable(pinned[0]));
}
