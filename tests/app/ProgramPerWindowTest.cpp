// The running program switching desktops window by window: under a window manager without
// workspaces of its own (twm) and with none at all; and what both ways share, on openbox's
// workspaces too.

#include "ProgramGrid.h"
#include "ProgramSession.h"

#include <gtest/gtest.h>

#include "winsys/x11/XcbReply.h"

#include <csignal>
#include <cstdio>

namespace {

using Card = std::vector<std::uint32_t>;

// Desktop n of the grid of 2 x 3 cells, in client coordinates, and the root point at its middle.
TRect Cell(ProgramSession& s, int n)
{
    return GridCell(s, 2, 3, n);
}
TPoint Centre(ProgramSession& s, int n)
{
    return CellCentre(s, n % 2, n / 2);
}
bool HasMiniature(ProgramSession& s, int n)
{
    return s.HasPixel(InsideOf(Cell(s, n)), 0xFFFFFF);
}

// On the screen as the user left it: viewable, and in the normal state where a manager keeps one.
bool Shown(ProgramSession& s, xcb_window_t w)
{
    const auto state = s.Probe().Card32(w, "WM_STATE");
    return s.Probe().Viewable(w) && (!state || state->empty() || (*state)[0] == 1);
}

std::string Describe(ProgramSession& s, xcb_window_t w)
{
    const auto state = s.Probe().Card32(w, "WM_STATE");
    return Hex(w) + (s.Probe().Viewable(w) ? " viewable" : " not viewable") +
           (state && !state->empty() ? ", WM_STATE " + std::to_string((*state)[0]) : ", no WM_STATE");
}

// One window of a tool of its own, at a place of the screen that no other window of the test covers.
xcb_window_t OpenAt(ProgramSession& s, ChildProcess& tool, const std::string& title, const std::string& geometry)
{
    const auto ids = s.X().StartTool({"-n", "1", "--title", title, "--geometry", geometry, "--user-position"}, tool);
    EXPECT_EQ(ids.size(), 1u);
    if (ids.size() != 1)
        return XCB_NONE;
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(ids[0]); })) << title;
    return ids[0];
}

// Clicks desktop n and waits until the windows of `shown` are on the screen and those of `hidden` are not.
::testing::AssertionResult SwitchTo(ProgramSession& s, int n, const std::vector<xcb_window_t>& shown,
                                    const std::vector<xcb_window_t>& hidden)
{
    const TPoint at = Centre(s, n);
    if (!s.Click(at.X, at.Y))
        return ::testing::AssertionFailure() << "no click";
    const bool done = XProbe::WaitFor([&] {
        return std::all_of(shown.begin(), shown.end(), [&](xcb_window_t w) { return Shown(s, w); }) &&
               std::none_of(hidden.begin(), hidden.end(), [&](xcb_window_t w) { return s.Probe().Viewable(w); });
    });
    if (done)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "after the click on desktop " << n << ":";
    for (xcb_window_t w : shown)
        failure << " shown? " << Describe(s, w) << ";";
    for (xcb_window_t w : hidden)
        failure << " hidden? " << Describe(s, w) << ";";
    return failure;
}

class PerWindow : public ::testing::TestWithParam<XWm> {};

TEST_P(PerWindow, AClickHidesTheDesktopsWindowsButTheProgramsAndUnmovableOnesAndShowsThemBackWhereTheyWere)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGridOnly + "[UnmovableWindows]\r\nItem0=Clock 1\r\nItem1=\r\n");
    ASSERT_TRUE(s.Start());
    ChildProcess tool, clockTool;
    const auto windows = OpenWindows(s, tool, 2);
    ASSERT_EQ(windows.size(), 2u);
    const xcb_window_t clock = OpenAt(s, clockTool, "Clock", "100x100+20+600");
    std::vector<TRect> before;
    for (xcb_window_t w : windows)
        before.push_back(s.Probe().OuterRect(w));

    EXPECT_TRUE(SwitchTo(s, 1, {s.MainWindow(), clock}, windows));
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 0) && !HasMiniature(s, 1); })) << "the windows stay listed on desktop 1";
    EXPECT_TRUE(SwitchTo(s, 0, {windows[0], windows[1], s.MainWindow(), clock}, {}));
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().OuterRect(windows[i]) == before[i]; }))
            << "window " << i << " at " << testing::PrintToString(s.Probe().OuterRect(windows[i]));
}

TEST_P(PerWindow, ADroppedMiniatureTakesItsWindowToThatDesktop)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess toolA, toolB;
    const xcb_window_t a = OpenAt(s, toolA, "Dragged", "300x200+40+40");
    const xcb_window_t b = OpenAt(s, toolB, "Staying", "300x200+40+420");
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 0); }));
    // A fifth of the screen's width and height is inside the first window, far from the second.
    const TRect first = Cell(s, 0);
    const TPoint on = s.ClientToRoot(first.Width() / 5, first.Height() / 5);
    const TPoint three = Centre(s, 3);
    ASSERT_TRUE(s.XDoTool({"mousemove", std::to_string(on.X), std::to_string(on.Y), "mousedown", "3", "sleep", "0.3", "mousemove",
                           std::to_string(three.X), std::to_string(three.Y), "sleep", "0.3", "mouseup", "3"}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(a); })) << Describe(s, a);
    EXPECT_TRUE(Shown(s, b)) << Describe(s, b);
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 3) && HasMiniature(s, 0); }));

    EXPECT_TRUE(SwitchTo(s, 3, {a}, {b}));
    EXPECT_TRUE(SwitchTo(s, 0, {b}, {a}));
}

INSTANTIATE_TEST_SUITE_P(Wm, PerWindow, ::testing::Values(XWm::Twm, XWm::None), Name);

// Window by window and on the manager's workspaces alike.
class BothWays : public ::testing::TestWithParam<XWm> {};

TEST_P(BothWays, AWindowOpenedWhileAnotherDesktopIsShownBelongsToThatDesktop)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess toolA, toolB;
    const xcb_window_t a = OpenAt(s, toolA, "First", "300x200+40+40");
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 0); }));
    ASSERT_TRUE(SwitchTo(s, 2, {}, {a}));
    const xcb_window_t b = OpenAt(s, toolB, "Later", "300x200+40+420");
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 2); })) << "the new window is listed on the desktop shown";
    EXPECT_TRUE(Shown(s, b));
    EXPECT_FALSE(s.Probe().Viewable(a));
    if (GetParam() == XWm::Openbox) {
        EXPECT_EQ(s.Probe().Card32(b, "_NET_WM_DESKTOP"), Card{2});
    }

    EXPECT_TRUE(SwitchTo(s, 0, {a}, {b}));
    EXPECT_TRUE(SwitchTo(s, 2, {b}, {a}));
}

TEST_P(BothWays, AnUnmovableWindowStaysOnEveryDesktopUntilItNoLongerMatchesThenBelongsToTheOneShown)
{
    ProgramSession s(GetParam());
    s.WriteSettings(kGridOnly + "[UnmovableWindows]\r\nItem0=Clock 1\r\nItem1=\r\n");
    ASSERT_TRUE(s.Start());
    ChildProcess toolA, clockTool;
    const xcb_window_t a = OpenAt(s, toolA, "Ordinary", "300x200+40+40");
    const xcb_window_t clock = OpenAt(s, clockTool, "Clock", "300x200+40+420");
    const bool workspaces = GetParam() == XWm::Openbox;
    if (workspaces) {
        EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Card32(clock, "_NET_WM_DESKTOP") == Card{0xFFFFFFFF}; }));
    }
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 0); }));
    ASSERT_TRUE(SwitchTo(s, 3, {clock}, {a}));
    ASSERT_TRUE(SwitchTo(s, 0, {clock, a}, {}));
    ASSERT_TRUE(SwitchTo(s, 3, {clock}, {a}));

    // Renamed, it no longer matches the list: it stays where the user sees it, on the desktop shown.
    ASSERT_EQ(XSession::Tell(clockTool, "title 0 Wall"), "ok");
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 3); })) << "listed on the desktop shown";
    if (workspaces) {
        EXPECT_EQ(s.Probe().Card32(clock, "_NET_WM_DESKTOP"), Card{3});
    }
    EXPECT_TRUE(Shown(s, clock));
    EXPECT_TRUE(SwitchTo(s, 0, {a}, {clock}));
    EXPECT_TRUE(SwitchTo(s, 3, {clock}, {a}));
}

INSTANTIATE_TEST_SUITE_P(Wm, BothWays, ::testing::Values(XWm::Openbox, XWm::Twm, XWm::None), Name);

// A window its own program or the user put on every workspace stays on the screen at every switch
// and in no desktop's list.
TEST(StickyWindow, OnEveryWorkspaceItIsInNoDesktopAndStaysAtEverySwitch)
{
    ProgramSession s(XWm::Openbox);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess toolA, toolSticky;
    const xcb_window_t a = OpenAt(s, toolA, "Ordinary", "300x200+40+40");
    const xcb_window_t sticky = OpenAt(s, toolSticky, "Everywhere", "300x200+40+420");
    // Put on every workspace by another pager (openbox has no sticky state of its own).
    ASSERT_TRUE(s.XDoTool({"set_desktop_for_window", Hex(sticky), "-1"}));
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().Card32(sticky, "_NET_WM_DESKTOP") == Card{0xFFFFFFFF}; }))
        << testing::PrintToString(s.Probe().Card32(sticky, "_NET_WM_DESKTOP"));
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 0); }));
    ASSERT_TRUE(SwitchTo(s, 1, {sticky}, {a}));
    // Over a few refresh ticks the desktop shown stays empty: the sticky window is listed nowhere.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    bool listed = false;
    while (!listed && std::chrono::steady_clock::now() < end) {
        listed = HasMiniature(s, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(listed) << "the sticky window is drawn on the desktop shown";
    EXPECT_TRUE(SwitchTo(s, 0, {sticky, a}, {}));
    // Only the ordinary window is drawn: the first cell's miniature is in its upper half.
    const TRect first = Cell(s, 0);
    EXPECT_FALSE(s.HasPixel(TRect{first.Left + 3, first.Top + first.Height() * 3 / 5, first.Right - 3, first.Bottom - 3}, 0xFFFFFF))
        << "the sticky window is drawn on the first desktop";
}

// However the program ends, every window it hid is on the screen again: a clean ending shows
// them, a killed program's watchdog and the server's save-set do.
struct EndCase {
    XWm wm;
    int signal;
};

class PerWindowEnding : public ::testing::TestWithParam<EndCase> {};

TEST_P(PerWindowEnding, EveryWindowHiddenOnOtherDesktopsIsOnTheScreenAgain)
{
    ProgramSession s(GetParam().wm);
    s.WriteSettings(kGridOnly);
    ASSERT_TRUE(s.Start());
    ChildProcess toolA, toolB;
    const xcb_window_t a = OpenAt(s, toolA, "On the first", "300x200+40+40");
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 0); }));
    const TRect rectA = s.Probe().OuterRect(a);
    ASSERT_TRUE(SwitchTo(s, 2, {}, {a}));
    const xcb_window_t b = OpenAt(s, toolB, "On the third", "300x200+40+420");
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasMiniature(s, 2); }));
    const TRect rectB = s.Probe().OuterRect(b);
    ASSERT_TRUE(SwitchTo(s, 5, {}, {a, b}));

    s.Signal(GetParam().signal);
    const int status = s.Wait();
    if (GetParam().signal != SIGKILL) {
        EXPECT_EQ(status, 0);
    }
    for (xcb_window_t w : {a, b})
        EXPECT_TRUE(XProbe::WaitFor([&] { return Shown(s, w); })) << Describe(s, w);
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().OuterRect(a) == rectA && s.Probe().OuterRect(b) == rectB; }))
        << "where they were: " << testing::PrintToString(rectA) << " " << testing::PrintToString(rectB) << ", are "
        << testing::PrintToString(s.Probe().OuterRect(a)) << " " << testing::PrintToString(s.Probe().OuterRect(b));
}

INSTANTIATE_TEST_SUITE_P(Wm, PerWindowEnding,
                         ::testing::Values(EndCase{XWm::Twm, SIGTERM}, EndCase{XWm::Twm, SIGINT}, EndCase{XWm::Twm, SIGKILL},
                                           EndCase{XWm::None, SIGKILL}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             const int sig = info.param.signal;
                             return std::string(XWmName(info.param.wm)) +
                                    (sig == SIGTERM ? "Sigterm" : sig == SIGINT ? "Sigint" : "Sigkill");
                         });

// A stand-in for a window manager with two workspaces that takes no request for more, or openbox, which
// takes the count: the program says once on its status bar that it switches window by window.
struct RefusalCase {
    const char* name;
    bool refuses;
};

class StatusOnRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The columns of the status bar's panel that hold text (dark pixels), from the first to the last; 0 when none.
int TextSpan(ProgramSession& s)
{
    const TRect c = s.Client();
    const TRect r{4, c.Height() - 19 + 5, c.Width() - 4, c.Height() - 3};
    xcb_connection_t* conn = s.Probe().Conn();
    XcbReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        conn,
        xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, s.MainWindow(), static_cast<std::int16_t>(r.Left),
                      static_cast<std::int16_t>(r.Top), static_cast<std::uint16_t>(r.Width()), static_cast<std::uint16_t>(r.Height()), ~0u),
        nullptr));
    if (!image || image->depth < 24)
        return 0;
    const auto* px = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const int n = xcb_get_image_data_length(image.get()) / 4;
    int first = -1;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = px[i];
        if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60) {
            const int x = i % r.Width();
            first = first < 0 ? x : std::min(first, x);
            last = std::max(last, x);
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

TEST_P(StatusOnRefusal, TheStatusBarSaysSoWhenTheManagerGivesTooFewWorkspaces)
{
    ProgramSession s(GetParam().refuses ? XWm::None : XWm::Openbox);
    XProbe& p = s.Probe();
    if (GetParam().refuses)
        ActAsRefusingManager(p, 2);
    // The pointer away from the grid: moving over it would put a window's title on the status bar.
    ASSERT_TRUE(s.MovePointer(10, 700));
    s.WriteSettings(GridSettings(true));
    ASSERT_TRUE(s.Start());
    // Laid out: the grid ends above the bar, whose lowest row is its white edge.
    ASSERT_TRUE(XProbe::WaitFor([&] {
        const TRect c = s.Client();
        const int x1 = c.Width() / 4;
        const int x3 = c.Width() * 3 / 4;
        return c.Width() > 100 && s.HasPixel(TRect{x1, c.Height() - 20, x1 + 1, c.Height() - 19}, 0x000000) &&
               s.HasPixel(TRect{x1, c.Height() - 1, x1 + 1, c.Height()}, 0xFFFFFF) &&
               s.HasPixel(TRect{x3, c.Height() - 1, x3 + 1, c.Height()}, 0xFFFFFF);
    })) << "client " << testing::PrintToString(s.Client());
    if (GetParam().refuses) {
        // The message fills most of the bar's panel once the program has waited a second for the count.
        const int panel = s.Client().Width() - 8;
        EXPECT_TRUE(XProbe::WaitFor([&] { return TextSpan(s) > panel * 3 / 4; })) << "text over " << TextSpan(s) << " of " << panel << " pixels";
    } else {
        ASSERT_TRUE(XProbe::WaitFor([&] { return p.Card32(p.Root(), "_NET_NUMBER_OF_DESKTOPS") == Card{6}; }));
        // Twice the time the program gives the manager: the bar stays empty.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        int span = 0;
        while (span == 0 && std::chrono::steady_clock::now() < end) {
            span = TextSpan(s);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_EQ(span, 0) << "text over " << span << " pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Wm, StatusOnRefusal,
                         ::testing::Values(RefusalCase{"StandInWithTwoWorkspaces", true}, RefusalCase{"OpenboxTakesTheCount", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
