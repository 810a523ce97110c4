// The running program on the window manager's workspaces: the grid's desktops are the
// manager's workspaces under managers that have them, and nothing is lost whatever ends.
#include "ProgramGrid.h"
#include "ProgramSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

namespace {

using Card = std::vector<std::uint32_t>;

const std::string kGrid =
    "[Interface]\r\nShowToolBar=0\r\nShowStatusBar=0\r\nShowMenu=0\r\n[Position]\r\nPredefined=0\r\nLeft=500\r\nTop=100\r\n"
    "Width=400\r\nHeight=500\r\n";

// Runs a command on the session's display; its exit status.
int RunOn(ProgramSession& s, const std::vector<std::string>& argv)
{
    ChildProcess p(argv, s.X().Env());
    return p.Wait(20000);
}

// Desktop n of the 2 x 3 grid filling the client area, in client coordinates.
TRect Cell(ProgramSession& s, int n)
{
    const TRect c = s.Client();
    const int w = c.Width() / 2;
    const int h = c.Height() / 3;
    return TRect{(n % 2) * w, (n / 2) * h, (n % 2 + 1) * w, (n / 2 + 1) * h};
}
TPoint CellCentre(ProgramSession& s, int n)
{
    const TRect r = Cell(s, n);
    return s.ClientToRoot((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}
// The inside of a cell, where miniatures are drawn (white) and the outline (blue when current) is not.
TRect Inside(ProgramSession& s, int n)
{
    const TRect r = Cell(s, n);
    return TRect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3};
}
bool IsCurrentCell(ProgramSession& s, int n)
{
    return s.HasPixel(Cell(s, n), 0x0000FF);
}
bool HasState(XProbe& probe, xcb_window_t w, const char* state)
{
    const auto states = probe.Card32(w, "_NET_WM_STATE");
    return states && std::count(states->begin(), states->end(), probe.Atom(state)) > 0;
}
Card Desktop(XProbe& probe, xcb_window_t w)
{
    return probe.Card32(w, "_NET_WM_DESKTOP").value_or(Card{});
}
// Reachable through the manager: managed, on a workspace, in the task bar and not minimised.
bool Reachable(XProbe& probe, xcb_window_t w)
{
    const auto state = probe.Card32(w, "WM_STATE");
    return state && !state->empty() && (*state)[0] != 0 && Desktop(probe, w).size() == 1 &&
           !HasState(probe, w, "_NET_WM_STATE_SKIP_TASKBAR") && !HasState(probe, w, "_NET_WM_STATE_HIDDEN");
}

std::string Describe(XProbe& probe, xcb_window_t w)
{
    std::string out = "desktop";
    for (std::uint32_t d : Desktop(probe, w))
        out += " " + std::to_string(d);
    const auto state = probe.Card32(w, "WM_STATE");
    out += state && !state->empty() ? ", WM_STATE " + std::to_string((*state)[0]) : ", no WM_STATE";
    out += HasState(probe, w, "_NET_WM_STATE_HIDDEN") ? ", minimised" : "";
    out += HasState(probe, w, "_NET_WM_STATE_SKIP_TASKBAR") ? ", out of the task bar" : "";
    return out;
}

// Opens windows and waits until the program shows them in the first desktop.
std::vector<xcb_window_t> Open(ProgramSession& s, ChildProcess& tool, const std::vector<std::string>& args)
{
    auto ids = s.X().StartTool(args, tool);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return s.Probe().Viewable(w); });
    }));
    // White in a window that was never painted is no miniature: the grid's current outline
    // tells that the program has painted it.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        return s.HasPixel(TRect{0, 0, s.Client().Width(), s.Client().Height()}, 0x0000FF) && s.HasPixel(Inside(s, 0), 0xFFFFFF);
    })) << "no miniature in the first desktop";
    return ids;
}

class Workspaces : public ::testing::TestWithParam<XWm> {};

TEST_P(Workspaces, TheGridFollowsSwitchesAndMovesMadeElsewhere)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGrid);
    ASSERT_TRUE(s.Start());
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Card32(s.Probe().Root(), "_NET_NUMBER_OF_DESKTOPS") == Card{6}; }));
    EXPECT_EQ(s.Probe().Card32(s.Probe().Root(), "_NET_DESKTOP_LAYOUT"), (Card{0, 2, 3, 0}));
    ChildProcess tool;
    const auto ids = Open(s, tool, {"-n", "2", "--geometry", "300x200+60+80"});
    ASSERT_TRUE(IsCurrentCell(s, 0));

    ASSERT_EQ(RunOn(s, {"wmctrl", "-s", "3"}), 0);
    EXPECT_TRUE(XProbe::WaitFor([&] { return IsCurrentCell(s, 3) && !IsCurrentCell(s, 0); }));
    EXPECT_TRUE(s.Probe().Viewable(s.MainWindow())) << "the program's window is on every workspace";
    for (xcb_window_t w : ids)
        ASSERT_EQ(RunOn(s, {"wmctrl", "-i", "-r", Hex(w), "-t", "4"}), 0);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.HasPixel(Inside(s, 4), 0xFFFFFF) && !s.HasPixel(Inside(s, 0), 0xFFFFFF); }));
}

TEST_P(Workspaces, AClickSwitchesAndADropMovesThroughTheManager)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGrid);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    // Beside the program's window, so that no manager's raise on a switch puts it over the grid.
    const auto ids = Open(s, tool, {"-n", "1", "--geometry", "400x300+20+20", "--user-position"});
    const TPoint one = CellCentre(s, 1);
    ASSERT_TRUE(s.Click(one.X, one.Y));
    EXPECT_TRUE(XProbe::WaitFor([&] {
        return s.Probe().Card32(s.Probe().Root(), "_NET_CURRENT_DESKTOP") == Card{1} && !s.Probe().Viewable(ids[0]);
    }));
    EXPECT_TRUE(XProbe::WaitFor([&] { return IsCurrentCell(s, 1); })) << "main window " << Describe(s.Probe(), s.MainWindow());
    const TPoint zero = CellCentre(s, 0);
    ASSERT_TRUE(s.Click(zero.X, zero.Y));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(ids[0]); }));

    // A drop of the miniature (dragged with the right button) on desktop 5 puts the window on workspace 5.
    const TRect first = Cell(s, 0);
    const TPoint on = s.ClientToRoot(first.Width() / 5, first.Height() / 5);
    const TPoint five = CellCentre(s, 5);
    ASSERT_TRUE(s.XDoTool({"mousemove", std::to_string(on.X), std::to_string(on.Y), "mousedown", "3", "sleep", "0.3",
                           "mousemove", std::to_string(five.X), std::to_string(five.Y), "sleep", "0.3", "mouseup", "3"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return Desktop(s.Probe(), ids[0]) == Card{5} && !s.Probe().Viewable(ids[0]); }));
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.HasPixel(Inside(s, 5), 0xFFFFFF) && !s.HasPixel(Inside(s, 0), 0xFFFFFF); }));
    EXPECT_TRUE(Reachable(s.Probe(), ids[0]));
}

TEST_P(Workspaces, EndingBringsEveryWindowToTheWorkspaceShownAndGivesBackStickyUnmovables)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGrid + "[UnmovableWindows]\r\nItem0=Clock 1\r\nItem1=\r\n");
    ASSERT_TRUE(s.Start());
    ChildProcess tool, clock;
    const auto ids = Open(s, tool, {"-n", "3", "--geometry", "300x200+60+80"});
    const auto fixed = s.X().StartTool({"-n", "1", "--title", "Clock", "--geometry", "100x100+0+0"}, clock);
    EXPECT_TRUE(XProbe::WaitFor([&] { return Desktop(s.Probe(), fixed[0]) == Card{0xFFFFFFFF}; })) << "unmovable: on every workspace";
    ASSERT_EQ(RunOn(s, {"wmctrl", "-i", "-r", Hex(ids[0]), "-t", "2"}), 0);
    ASSERT_EQ(RunOn(s, {"wmctrl", "-i", "-r", Hex(ids[1]), "-t", "5"}), 0);
    ASSERT_EQ(RunOn(s, {"wmctrl", "-s", "3"}), 0);
    ASSERT_TRUE(XProbe::WaitFor([&] { return IsCurrentCell(s, 3) && s.HasPixel(Inside(s, 5), 0xFFFFFF); }));
    s.Signal(SIGTERM);
    EXPECT_EQ(s.Wait(), 0);
    for (xcb_window_t w : {ids[0], ids[1], ids[2], fixed[0]})
        EXPECT_TRUE(XProbe::WaitFor([&] { return Desktop(s.Probe(), w) == Card{3} && s.Probe().Viewable(w) && Reachable(s.Probe(), w); }))
            << "window " << Hex(w);
}

INSTANTIATE_TEST_SUITE_P(Wm, Workspaces, ::testing::Values(XWm::Openbox, XWm::Icewm, XWm::Fluxbox), Name);

// How many desktops show a miniature (white) inside their cell.
int CellsWithMiniatures(ProgramSession& s)
{
    int n = 0;
    for (int cell = 0; cell < 6; ++cell)
        n += s.HasPixel(Inside(s, cell), 0xFFFFFF) ? 1 : 0;
    return n;
}

// A window of another desktop that another program brings on the screen ends up on one
// desktop only, the one shown: on workspaces and window by window.
class Activated : public ::testing::TestWithParam<XWm> {};

TEST_P(Activated, AWindowOfAnotherDesktopBroughtOnTheScreenIsOnOneDesktopOnly)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGrid);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto ids = Open(s, tool, {"-n", "1", "--geometry", "300x200+40+40", "--user-position"});
    const TPoint one = CellCentre(s, 1);
    ASSERT_TRUE(s.Click(one.X, one.Y));
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(ids[0]) && IsCurrentCell(s, 1); }));
    if (GetParam() == XWm::None || GetParam() == XWm::Twm)
        ASSERT_TRUE(s.XDoTool({"windowmap", Hex(ids[0])}));  // its own program, or another, maps it
    else
        ASSERT_EQ(RunOn(s, {"wmctrl", "-i", "-a", Hex(ids[0])}), 0);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(ids[0]); }));
    // Listed once: its miniature is in one cell, the current one, whichever the manager chose.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        if (CellsWithMiniatures(s) != 1)
            return false;
        for (int cell = 0; cell < 6; ++cell)
            if (s.HasPixel(Inside(s, cell), 0xFFFFFF))
                return IsCurrentCell(s, cell);
        return false;
    }));
    EXPECT_FALSE(HasState(s.Probe(), ids[0], "_NET_WM_STATE_SKIP_TASKBAR"));
}

INSTANTIATE_TEST_SUITE_P(Wm, Activated, ::testing::Values(XWm::Openbox, XWm::Icewm, XWm::Fluxbox, XWm::Twm, XWm::None), Name);

// A stand-in for a window manager that has two workspaces and takes no request for more.
TEST(WorkspacesRefused, TheGridSwitchesWindowByWindowInstead)
{
    ProgramSession s(XWm::None);
    XProbe& p = s.Probe();
    ActAsRefusingManager(p, 2);
    s.WriteSettings(kGrid);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    // Taken into the first desktop only once the program gave up waiting for the count.
    const auto ids = Open(s, tool, {"-n", "2", "--geometry", "300x200+60+80"});
    const TPoint one = CellCentre(s, 1);
    ASSERT_TRUE(s.Click(one.X, one.Y));
    EXPECT_TRUE(XProbe::WaitFor([&] { return !p.Viewable(ids[0]) && !p.Viewable(ids[1]); })) << "hidden by the program itself";
    EXPECT_EQ(p.Card32(p.Root(), "_NET_CURRENT_DESKTOP"), Card{0});
    const TPoint zero = CellCentre(s, 0);
    ASSERT_TRUE(s.Click(zero.X, zero.Y));
    EXPECT_TRUE(XProbe::WaitFor([&] { return p.Viewable(ids[0]) && p.Viewable(ids[1]); }));
}

// Killed at any moment after a click, with many windows, the program leaves every window
// on its workspace, managed, in the task bar and not minimised.
TEST(WorkspacesKilled, AtRandomMomentsAfterAClickWith500WindowsNothingIsLost)
{
    ProgramSession s(XWm::Openbox);
    s.WriteSettings(kGrid);
    ChildProcess tool;
    const auto ids = s.X().StartTool({"-n", "500", "--geometry", "200x150+50+60"}, tool);
    ASSERT_TRUE(XProbe::WaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return Desktop(s.Probe(), w) == Card{0}; }); }, 60000));
    std::mt19937 random(12);
    for (int run = 0; run < 10; ++run) {
        ASSERT_TRUE(s.Start()) << "run " << run;
        const TPoint to = CellCentre(s, 1 + run % 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a refresh tick or so: the grid knows the windows
        ASSERT_TRUE(s.Click(to.X, to.Y));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(random)));
        s.Signal(SIGKILL);
        s.Wait();
        ASSERT_EQ(RunOn(s, {"wmctrl", "-s", "0"}), 0);
        for (xcb_window_t w : ids)
            ASSERT_TRUE(XProbe::WaitFor([&] { return Reachable(s.Probe(), w) && Desktop(s.Probe(), w) == Card{0}; }))
                << "run " << run << " window " << Hex(w) << " " << Describe(s.Probe(), w);
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(ids.front()) && s.Probe().Viewable(ids.back()); }));
    }
}

// The window manager restarted, replaced by another instance, or by twm while windows are on
// other workspaces: no window is lost, and after the program ends every one is on the screen.
enum class Change { Restart, Replace, Twm };

class ManagerChange : public ::testing::TestWithParam<Change> {};

TEST_P(ManagerChange, LeavesEveryWindowReachable)
{
    ProgramSession s(XWm::Openbox);
    s.WriteSettings(kGrid);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto ids = Open(s, tool, {"-n", "3", "--geometry", "300x200+60+80"});
    ASSERT_EQ(RunOn(s, {"wmctrl", "-i", "-r", Hex(ids[0]), "-t", "2"}), 0);
    ASSERT_EQ(RunOn(s, {"wmctrl", "-i", "-r", Hex(ids[1]), "-t", "4"}), 0);
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.HasPixel(Inside(s, 4), 0xFFFFFF); }));
    switch (GetParam()) {
    case Change::Restart:
        ASSERT_EQ(RunOn(s, {"openbox", "--restart"}), 0);
        break;
    case Change::Replace:
        s.X().StartWindowManager(XWm::Openbox, {"--replace"});
        break;
    case Change::Twm:
        s.X().WindowManager().Stop();
        s.X().StartWindowManager(XWm::Twm);
        break;
    }
    if (GetParam() != Change::Twm) {
        // Still on their workspaces, and the grid still switches to them.
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().WindowManagerReady() && Desktop(s.Probe(), ids[1]) == Card{4}; }, 20000));
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.HasPixel(Inside(s, 4), 0xFFFFFF); }));
        const TPoint four = CellCentre(s, 4);
        EXPECT_TRUE(XProbe::WaitFor([&] {
            s.Click(four.X, four.Y);
            return XProbe::WaitFor([&] { return s.Probe().Viewable(ids[1]); }, 1000);
        }, 15000));
    }
    EXPECT_TRUE(s.Probe().Viewable(s.MainWindow()) || GetParam() != Change::Twm);
    s.Signal(SIGTERM);
    EXPECT_EQ(s.Wait(), 0);
    for (xcb_window_t w : ids) {
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w); }, 10000)) << "window " << Hex(w);
        EXPECT_FALSE(HasState(s.Probe(), w, "_NET_WM_STATE_SKIP_TASKBAR"));
        EXPECT_FALSE(HasState(s.Probe(), w, "_NET_WM_STATE_HIDDEN"));
    }
}

INSTANTIATE_TEST_SUITE_P(Openbox, ManagerChange, ::testing::Values(Change::Restart, Change::Replace, Change::Twm),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return std::string(info.param == Change::Restart ? "Restart" : info.param == Change::Replace ? "Replace" : "Twm");
                         });

}  // namespace
