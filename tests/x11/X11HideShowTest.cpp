// Hiding and showing foreign windows on a real X server, with and without a window manager:
// what comes back, what stays where it was, and that nothing stays hidden when Vexilon dies.
#include "XSession.h"
#include "XTestUtil.h"

#include "desktops/model/Clvdesktop.h"
#include "desktops/model/Clvwindow.h"
#include "settings/Cloptions.h"
#include "winsys/SimWindowSystem.h"
#include "winsys/x11/X11WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Wm { None, Openbox };

std::string WmName(const ::testing::TestParamInfo<Wm>& info)
{
    return info.param == Wm::None ? "NoWm" : "Openbox";
}

// A desktop of the program's own on the backend, with default settings, while it lives.
struct DesktopOn {
    explicit DesktopOn(WindowSystem& ws) : scope(ws), previous(Options) { Options = &options; }
    ~DesktopOn()
    {
        desktop.ClearWindows();
        Options = previous;
    }
    DesktopOn(const DesktopOn&) = delete;
    DesktopOn& operator=(const DesktopOn&) = delete;
    ScopedWindowSystem scope;
    TOptions options{"/nonexistent/vexilon-x11-test.ini"};
    TOptions* previous;
    TVDesktop desktop{0, 0};
};

class X11HideShow : public ::testing::TestWithParam<Wm> {
protected:
    void SetUp() override
    {
        FWithWm = GetParam() == Wm::Openbox;
        FSession = std::make_unique<XSession>(FWithWm);
    }
    XProbe& Probe() { return FSession->Probe(); }
    std::unique_ptr<X11WindowSystem> Backend()
    {
        auto ws = X11WindowSystem::Connect(FSession->Display().c_str());
        EXPECT_TRUE(ws);
        return ws;
    }
    // True when the window is on the screen and, under a window manager, managed in a frame.
    bool OnScreen(xcb_window_t w)
    {
        if (!Probe().Viewable(w))
            return false;
        if (!FWithWm)
            return true;
        return Probe().TopOf(w) != w && WmState(w) == 1;
    }
    // OnScreen, with nothing left of the hiding: in the task bar (the manager's client list).
    bool Shown(xcb_window_t w)
    {
        return OnScreen(w) && !HasState(w, "_NET_WM_STATE_SKIP_TASKBAR") && (!FWithWm || InClientList(w));
    }
    // True when the window is off the screen and, under a window manager, let go of by it:
    // out of its frame and out of its client list, which task bars show.
    bool Gone(xcb_window_t w)
    {
        if (Probe().MapState(w) != XCB_MAP_STATE_UNMAPPED)
            return false;
        if (!FWithWm)
            return true;
        return Probe().TopOf(w) == w && WmState(w) <= 0 && !InClientList(w);
    }
    bool InClientList(xcb_window_t w)
    {
        auto list = Probe().Card32(Probe().Root(), "_NET_CLIENT_LIST");
        return list && std::count(list->begin(), list->end(), w) > 0;
    }
    int WmState(xcb_window_t w)
    {
        auto state = Probe().Card32(w, "WM_STATE");
        return state && !state->empty() ? static_cast<int>((*state)[0]) : -1;
    }
    bool HasState(xcb_window_t w, const std::string& atom)
    {
        auto s = Probe().Card32(w, "_NET_WM_STATE");
        return s && std::count(s->begin(), s->end(), Probe().Atom(atom)) > 0;
    }
    xcb_window_t Open(XProbe::WindowSpec spec)
    {
        const xcb_window_t w = Probe().Create(spec);
        EXPECT_TRUE(XProbe::WaitFor([&] { return Shown(w); }));
        return w;
    }
    // Handles the backend's events until the window is off the screen and let go of.
    bool WaitGone(X11WindowSystem& ws, xcb_window_t w)
    {
        return XProbe::WaitFor([&] {
            ws.Sync();
            return Gone(w);
        });
    }
    // Handles the backend's events until the window is back and nothing of the hiding is left.
    bool WaitShown(X11WindowSystem& ws, xcb_window_t w)
    {
        return XProbe::WaitFor([&] {
            ws.Sync();
            return Shown(w) && !ws.ShowPending();
        });
    }
    // Keeps the window manager stopped (busy, as far as anyone can tell) while it lives.
    struct PausedWm {
        explicit PausedWm(ChildProcess& wm) : FWm(wm) { FWm.Signal(SIGSTOP); }
        ~PausedWm() { FWm.Signal(SIGCONT); }
        ChildProcess& FWm;
    };
    bool HasMaximized(xcb_window_t w)
    {
        return HasState(w, "_NET_WM_STATE_MAXIMIZED_VERT") && HasState(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    std::unique_ptr<XSession> FSession;
    bool FWithWm = false;
};

}  // namespace

TEST_P(X11HideShow, ShowKeepsPositionSizeMaximizedStateAndFocus)
{
    const xcb_window_t focused = Open({.title = "focused", .rect = {600, 400, 900, 600}});
    const xcb_window_t plain = Open({.title = "plain", .rect = {130, 90, 450, 330}});
    const xcb_window_t maxed = Open({.title = "maximized", .rect = {300, 200, 500, 400}});
    if (FWithWm) {
        ASSERT_TRUE(Probe().Maximize(maxed));
        // The state is announced before the frame has its new size.
        ASSERT_TRUE(XProbe::WaitFor([&] { return Probe().OuterRect(maxed).Width() == 1024; }));
    } else {
        const std::uint32_t mode = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(Probe().Conn(), focused, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        Probe().SetCard32(maxed, "_NET_WM_STATE", "ATOM",
                          {Probe().Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Probe().Atom("_NET_WM_STATE_MAXIMIZED_HORZ")});
    }
    Probe().Focus(focused);
    ASSERT_EQ(Probe().FocusWindow(), focused);
    const TRect plainRect = Probe().OuterRect(plain);
    const TRect maxedRect = Probe().OuterRect(maxed);
    ASSERT_TRUE(HasMaximized(maxed));

    auto ws = Backend();
    EXPECT_EQ(Rect(*ws, plain), plainRect);
    EXPECT_TRUE(ws->ShowWindow(HWND(plain), SW_HIDE));
    EXPECT_TRUE(ws->ShowWindow(HWND(maxed), SW_HIDE));
    // Hidden at once as far as the program is concerned, before the server has done it.
    EXPECT_FALSE(ws->IsWindowVisible(HWND(plain)));
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Gone(plain) && Gone(maxed);
    }));
    if (FWithWm) {
        // Let go of by the window manager, so out of its task bar too.
        EXPECT_FALSE(InClientList(plain));
        EXPECT_FALSE(InClientList(maxed));
    }
    // Hidden windows keep the rectangle they had on the screen.
    EXPECT_EQ(Rect(*ws, plain), plainRect);
    EXPECT_EQ(Rect(*ws, maxed), maxedRect);
    EXPECT_FALSE(ws->IsWindowVisible(HWND(maxed)));
    // Hiding what is hidden changes nothing.
    EXPECT_FALSE(ws->ShowWindow(HWND(plain), SW_HIDE));

    ws->ShowWindow(HWND(plain), SW_SHOWNA);
    ws->ShowWindow(HWND(maxed), SW_SHOWNA);
    EXPECT_TRUE(ws->IsWindowVisible(HWND(plain)));
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Shown(plain) && Shown(maxed) && !ws->ShowPending();
    }));
    EXPECT_EQ(Probe().OuterRect(plain), plainRect);
    EXPECT_EQ(Probe().OuterRect(maxed), maxedRect);
    EXPECT_EQ(Rect(*ws, plain), plainRect);
    EXPECT_TRUE(HasMaximized(maxed));
    EXPECT_EQ(Probe().FocusWindow(), focused);
    // What the recipe changed on the way is put back: no position flag, no user time, back
    // in the task bar (Shown checks the last).
    EXPECT_FALSE(Probe().Card32(plain, "WM_NORMAL_HINTS"));
    EXPECT_FALSE(Probe().Card32(plain, "_NET_WM_USER_TIME"));
    // Showing what is shown changes nothing.
    ws->ShowWindow(HWND(plain), SW_SHOWNA);
    ws->Sync();
    EXPECT_TRUE(Shown(plain));
}

TEST_P(X11HideShow, AWindowItsProgramUnmappedStaysUnmappedThroughASwitch)
{
    const xcb_window_t w = Open({.title = "withdrawn by its program"});
    auto ws = Backend();
    DesktopOn on(*ws);
    TVDesktop& desktop = on.desktop;
    desktop.Refresh();
    ASSERT_EQ(desktop.FWindows.size(), 1u);

    // Its program withdraws it after the last refresh: the desktop still lists it.
    Probe().Unmap(w);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !ws->IsWindowVisible(HWND(w)) && (!FWithWm || Probe().TopOf(w) == w);
    })) << "let go of by the window manager";
    // A switch away and back: hiding it does nothing, so showing it must do nothing either.
    desktop.HideWindows();
    desktop.ShowWindows();
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !ws->ShowPending();
    }));
    // Whatever the backend asked of the server and the window manager came before this
    // window's map request: once it is shown, everything before it is done.
    Open({.title = "later"});
    ws->Sync();
    EXPECT_EQ(Probe().MapState(w), XCB_MAP_STATE_UNMAPPED);
    EXPECT_FALSE(ws->IsWindowVisible(HWND(w)));
    EXPECT_FALSE(Probe().Card32(w, "_VEXILON_HIDDEN_BY")) << "not marked as hidden by this program";
    if (FWithWm) {
        EXPECT_EQ(Probe().TopOf(w), w) << "not managed again";
        EXPECT_FALSE(HasState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
    }
}

// The order, topmost first, in which the windows' frames are stacked on the screen.
std::vector<xcb_window_t> StackingOf(XProbe& probe, const std::vector<xcb_window_t>& windows)
{
    std::vector<xcb_window_t> order;
    for (xcb_window_t top : probe.RootChildrenTopFirst())
        for (xcb_window_t w : windows)
            if (probe.TopOf(w) == top)
                order.push_back(w);
    return order;
}

TEST_P(X11HideShow, ASwitchAwayAndBackKeepsTheStackingOrder)
{
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < 4; ++i)
        windows.push_back(Open({.title = "stacked " + std::to_string(i), .rect = {60 + 40 * i, 60 + 30 * i, 360 + 40 * i, 300 + 30 * i}}));
    const std::vector<xcb_window_t> before = StackingOf(Probe(), windows);
    ASSERT_EQ(before.size(), windows.size());
    auto ws = Backend();
    // As a desktop switch does it: in the order of the desktop's list.
    DesktopOn on(*ws);
    TVDesktop& desktop = on.desktop;
    desktop.Refresh();
    ASSERT_EQ(desktop.FWindows.size(), windows.size());
    desktop.HideWindows();
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) { return Gone(w); });
    }));
    desktop.ShowWindows();
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !ws->ShowPending() && std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) { return Shown(w); });
    }));
    EXPECT_EQ(StackingOf(Probe(), windows), before);
}

// What only a window manager's handling of a window let go of can show.
class X11HideShowUnderWm : public X11HideShow {};

TEST_P(X11HideShowUnderWm, ADockWindowIsLetGoOfAndComesBackWhereItWas)
{
    // A window of the dock type, which a window manager treats apart from ordinary ones.
    const xcb_window_t w = Open({.title = "stubborn", .rect = {200, 150, 420, 300}, .type = "DOCK"});
    const TRect before = Probe().OuterRect(w);
    auto ws = Backend();
    EXPECT_TRUE(ws->ShowWindow(HWND(w), SW_HIDE));
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Probe().TopOf(w) == w && Probe().MapState(w) == XCB_MAP_STATE_UNMAPPED;
    }));
    ws->ShowWindow(HWND(w), SW_SHOWNA);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return OnScreen(w) && !ws->ShowPending();
    }));
    EXPECT_EQ(Probe().OuterRect(w), before);
}

TEST_P(X11HideShowUnderWm, AWindowLetGoOfKeepsItsPlaceByThePositionFlagAndGetsItsHintsBack)
{
    // A window without size hints, and one with a minimum size of its own: while it is let
    // go of, its hints say that its position was asked for; once it is back, they are what
    // its program wrote, or none.
    std::vector<std::uint32_t> sized(18, 0);
    sized[0] = 16;  // PMinSize
    sized[5] = 120, sized[6] = 90;
    const std::optional<std::vector<std::uint32_t>> cases[] = {std::nullopt, sized};
    for (const auto& hints : cases) {
        SCOPED_TRACE(hints ? "with size hints" : "without hints");
        const xcb_window_t w =
            Probe().Create({.title = "docked", .rect = {200, 150, 420, 300}, .map = false, .type = "DOCK"});
        if (hints)
            Probe().SetCard32(w, "WM_NORMAL_HINTS", "WM_SIZE_HINTS", *hints);
        Probe().Map(w);
        ASSERT_TRUE(XProbe::WaitFor([&] { return Shown(w); }));
        const TRect before = Probe().OuterRect(w);
        auto ws = Backend();
        ws->ShowWindow(HWND(w), SW_HIDE);
        ASSERT_TRUE(XProbe::WaitFor([&] {
            ws->Sync();
            return Probe().TopOf(w) == w && Probe().MapState(w) == XCB_MAP_STATE_UNMAPPED;
        }));
        std::vector<std::uint32_t> flagged = hints.value_or(std::vector<std::uint32_t>(18, 0));
        flagged[0] |= 1;  // USPosition
        EXPECT_EQ(Probe().Card32(w, "WM_NORMAL_HINTS"), flagged);
        ws->ShowWindow(HWND(w), SW_SHOWNA);
        ASSERT_TRUE(XProbe::WaitFor([&] {
            ws->Sync();
            return Shown(w) && !ws->ShowPending();
        }));
        EXPECT_EQ(Probe().OuterRect(w), before);
        EXPECT_EQ(Probe().Card32(w, "WM_NORMAL_HINTS"), hints);
        Probe().Destroy(w);
    }
}

TEST_P(X11HideShowUnderWm, ABusyWindowManagerIsWaitedForAndPutsTheWindowBackWhereItWas)
{
    const xcb_window_t w = Open({.title = "patient", .rect = {100, 100, 400, 300}});
    const TRect before = Probe().OuterRect(w);
    auto ws = Backend();
    // Busy for longer than a second while each request waits: the hiding and the showing
    // are done once it gets to them, and what was changed for the showing waits for it too.
    auto busyWhile = [&](auto request) {
        PausedWm paused(FSession->WindowManager());
        request();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        while (std::chrono::steady_clock::now() < until) {
            ws->Sync();
            usleep(20000);
        }
        EXPECT_TRUE(ws->ShowPending() || Probe().TopOf(w) != w);
    };
    busyWhile([&] { ws->ShowWindow(HWND(w), SW_HIDE); });
    EXPECT_TRUE(WaitGone(*ws, w));
    busyWhile([&] { ws->ShowWindow(HWND(w), SW_SHOWNA); });
    EXPECT_TRUE(WaitShown(*ws, w));
    EXPECT_EQ(Probe().OuterRect(w), before);
    EXPECT_FALSE(Probe().Card32(w, "WM_NORMAL_HINTS"));
}

TEST_P(X11HideShowUnderWm, HiddenAgainBeforeTheManagerTookItBackIsHiddenAndComesBackLater)
{
    const xcb_window_t w = Open({.title = "back and forth", .rect = {120, 110, 420, 330}});
    const TRect before = Probe().OuterRect(w);
    auto ws = Backend();
    ws->ShowWindow(HWND(w), SW_HIDE);
    ASSERT_TRUE(WaitGone(*ws, w));
    {
        // Shown and hidden again before the window manager has handled the showing.
        PausedWm paused(FSession->WindowManager());
        ws->ShowWindow(HWND(w), SW_SHOWNA);
        ws->Sync();
        ws->ShowWindow(HWND(w), SW_HIDE);
        ws->Sync();
    }
    EXPECT_TRUE(WaitGone(*ws, w));
    // Whatever the manager does with the two requests, it has done once it frames a window
    // mapped after them.
    Open({.title = "later"});
    ws->Sync();
    EXPECT_TRUE(Gone(w));
    EXPECT_FALSE(ws->IsWindowVisible(HWND(w)));
    ws->ShowWindow(HWND(w), SW_SHOWNA);
    EXPECT_TRUE(WaitShown(*ws, w));
    EXPECT_EQ(Probe().OuterRect(w), before);
}

TEST_P(X11HideShow, UserTimeAndHintsOfTheWindowAreKept)
{
    const xcb_window_t w = Probe().Create({.title = "hinted", .rect = {140, 120, 440, 320}, .map = false});
    std::vector<std::uint32_t> hints(18, 0);
    hints[0] = 16 | 32;  // PMinSize | PMaxSize
    hints[5] = 100, hints[6] = 80, hints[7] = 2000, hints[8] = 2000;
    Probe().SetCard32(w, "WM_NORMAL_HINTS", "WM_SIZE_HINTS", hints);
    Probe().SetCard32(w, "_NET_WM_USER_TIME", "CARDINAL", {4242});
    Probe().Map(w);
    ASSERT_TRUE(XProbe::WaitFor([&] { return Shown(w); }));
    const TRect before = Probe().OuterRect(w);
    auto ws = Backend();
    ws->ShowWindow(HWND(w), SW_HIDE);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Gone(w);
    }));
    ws->ShowWindow(HWND(w), SW_SHOWNA);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Shown(w) && !ws->ShowPending();
    }));
    EXPECT_EQ(Probe().OuterRect(w), before);
    EXPECT_EQ(Probe().Card32(w, "WM_NORMAL_HINTS"), hints);
    EXPECT_EQ(Probe().Card32(w, "_NET_WM_USER_TIME"), (std::vector<std::uint32_t>{4242}));
}

TEST_P(X11HideShow, WindowClosedWhileHiddenFailsQuietly)
{
    const xcb_window_t doomed = Open({.title = "doomed"});
    const xcb_window_t other = Open({.title = "other", .rect = {500, 300, 700, 500}});
    auto ws = Backend();
    ws->ShowWindow(HWND(doomed), SW_HIDE);
    Probe().Destroy(doomed);
    ws->Sync();
    EXPECT_FALSE(ws->ShowWindow(HWND(doomed), SW_SHOWNA));
    EXPECT_FALSE(ws->ShowWindow(HWND(doomed), SW_HIDE));
    EXPECT_FALSE(ws->IsWindowVisible(HWND(doomed)));
    EXPECT_EQ(Rect(*ws, doomed), TRect{});
    EXPECT_EQ(Title(*ws, doomed), "");
    EXPECT_EQ(ClassName(*ws, doomed), "");
    // Requests on a window that vanished between the table and the server: errors, ignored.
    const xcb_window_t racer = Open({.title = "racer"});
    ws->Sync();
    Probe().Destroy(racer);
    ws->ShowWindow(HWND(racer), SW_HIDE);
    ws->ShowWindow(HWND(racer), SW_SHOWNA);
    ws->Sync();
    // The connection still works.
    ws->ShowWindow(HWND(other), SW_HIDE);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Gone(other);
    }));
}

TEST_P(X11HideShow, WindowShownByItsOwnProgramIsNoLongerHidden)
{
    ChildProcess tool;
    const auto ids = FSession->StartTool({"-n", "1"}, tool);
    const xcb_window_t w = ids.at(0);
    ASSERT_TRUE(XProbe::WaitFor([&] { return Shown(w); }));
    auto ws = Backend();
    ws->ShowWindow(HWND(w), SW_HIDE);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Gone(w);
    }));
    EXPECT_EQ(XSession::Tell(tool, "map 0"), "ok");
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return ws->IsWindowVisible(HWND(w)) != FALSE;
    }));
    EXPECT_EQ(Rect(*ws, w), Probe().OuterRect(w));
}

TEST_P(X11HideShow, KilledHiderLeavesNoWindowHidden)
{
    ChildProcess tool;
    const auto ids = FSession->StartTool({"-n", "5", "--title", "victim"}, tool);
    ASSERT_EQ(ids.size(), 5u);
    ASSERT_TRUE(XProbe::WaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return Shown(w); }); }));
    if (FWithWm) {
        // A maximized window comes back maximized too: its state is written back as soon as
        // the window manager has let go of it.
        ASSERT_TRUE(Probe().Maximize(ids[0]));
        ASSERT_TRUE(XProbe::WaitFor([&] { return Probe().OuterRect(ids[0]) == TRect{0, 0, 1024, 768}; }))
            << testing::PrintToString(Probe().OuterRect(ids[0]));
    }
    std::vector<TRect> before;
    for (xcb_window_t w : ids)
        before.push_back(Probe().OuterRect(w));

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const std::string display = FSession->Display();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The hider: hides every window, says so, and waits to be killed.
        close(ready[0]);
        auto ws = X11WindowSystem::Connect(display.c_str());
        if (!ws)
            _exit(1);
        for (xcb_window_t w : ids)
            ws->ShowWindow(HWND(w), SW_HIDE);
        ws->Sync();
        const char c = 'h';
        if (write(ready[1], &c, 1) != 1)
            _exit(1);
        for (;;) {
            pollfd p{xcb_get_file_descriptor(ws->Connection()), POLLIN, 0};
            poll(&p, 1, 100);
            ws->ProcessPendingEvents();
        }
    }
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    EXPECT_TRUE(XProbe::WaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return Gone(w); }); }));
    if (FWithWm) {
        EXPECT_TRUE(XProbe::WaitFor([&] { return HasMaximized(ids[0]); }));
    }

    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The server maps every window of the dead hider's save-set; the window manager takes
    // that as a window to manage, with nothing left to undo: in the task bar, maximized as it
    // was, where it was.
    EXPECT_TRUE(XProbe::WaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return Shown(w); }); }));
    if (FWithWm) {
        EXPECT_TRUE(XProbe::WaitFor([&] { return HasMaximized(ids[0]); }));
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_TRUE(XProbe::WaitFor([&] { return Probe().OuterRect(ids[i]) == before[i]; }))
            << "window " << i << ": " << testing::PrintToString(Probe().OuterRect(ids[i])) << ", was "
            << testing::PrintToString(before[i]);
}

// A hider in a process of its own, doing one thing at each command and waiting for the next,
// so that the test decides what its backend has seen when it dies.
class Hider {
public:
    enum Command : char {
        HideAll = 'h',    // hides every window and waits until the server has done it
        ShowFirst = 's',  // shows the first window again, handling no event
        WaitBack = 'b',   // handles events until the first window is back
        Catch = 'y',      // handles every event so far, and has the server handle what that sent
        End = 'q',        // ends cleanly at once, without handling an event
    };
    Hider(const std::string& display, const std::vector<xcb_window_t>& ids)
    {
        int toChild[2];
        int toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(toChild[1]);
            close(toParent[0]);
            Run(display, ids, toChild[0], toParent[1]);
        }
        close(toChild[0]);
        close(toParent[1]);
        FOut = toChild[1];
        FIn = toParent[0];
        if (pid > 0)
            FProcess = ChildProcess::Adopt(pid);
    }
    ~Hider()
    {
        close(FOut);
        close(FIn);
    }
    Hider(const Hider&) = delete;
    Hider& operator=(const Hider&) = delete;
    // Has the hider do one thing; true once it says it is done.
    bool Do(Command c)
    {
        char answer = 0;
        return write(FOut, &c, 1) == 1 && read(FIn, &answer, 1) == 1 && answer == c;
    }
    ChildProcess& Process() { return FProcess; }

private:
    [[noreturn]] static void Run(const std::string& display, const std::vector<xcb_window_t>& ids, int in, int out)
    {
        auto ws = X11WindowSystem::Connect(display.c_str(), false);
        if (!ws)
            _exit(1);
        char c = 0;
        while (read(in, &c, 1) == 1) {
            if (c == HideAll) {
                for (xcb_window_t w : ids)
                    ws->ShowWindow(HWND(w), SW_HIDE);
                ws->Sync();
            } else if (c == ShowFirst) {
                ws->ShowWindow(HWND(ids[0]), SW_SHOWNA);
            } else if (c == WaitBack) {
                if (!XProbe::WaitFor([&] {
                        ws->Sync();
                        return ws->IsOnScreen(HWND(ids[0])) && !ws->ShowPending();
                    }))
                    _exit(1);
            } else if (c == Catch) {
                ws->Sync();
                ws->Sync();
            } else if (c == End) {
                ws.reset();
            }
            if (write(out, &c, 1) != 1 || c == End)
                _exit(0);
        }
        _exit(0);
    }
    int FOut = -1;
    int FIn = -1;
    ChildProcess FProcess;
};

// When its end comes, how much the hider has seen of the withdrawal.
enum class HiderEnd { KilledAfterSeeingIt, KilledSeeingBackAndWithdrawalAtOnce, EndedBeforeSeeingIt };

const char* HiderEndName(HiderEnd end)
{
    switch (end) {
    case HiderEnd::KilledAfterSeeingIt: return "killed after seeing the window back, then withdrawn";
    case HiderEnd::KilledSeeingBackAndWithdrawalAtOnce: return "killed after seeing the map and the withdrawal at once";
    case HiderEnd::EndedBeforeSeeingIt: return "ended cleanly before seeing the withdrawal";
    }
    return "";
}

TEST_P(X11HideShow, AWindowShownAgainAndThenWithdrawnByItsProgramStaysSoWhenTheHiderEnds)
{
    for (HiderEnd end : {HiderEnd::KilledAfterSeeingIt, HiderEnd::KilledSeeingBackAndWithdrawalAtOnce,
                         HiderEnd::EndedBeforeSeeingIt}) {
        SCOPED_TRACE(HiderEndName(end));
        ChildProcess tool;
        const auto ids = FSession->StartTool({"-n", "3", "--title", "withdrawn later"}, tool);
        ASSERT_EQ(ids.size(), 3u);
        const xcb_window_t first = ids[0];
        ASSERT_TRUE(XProbe::WaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return Shown(w); }); }));
        Hider hider(FSession->Display(), ids);
        ASSERT_TRUE(hider.Do(Hider::HideAll));
        ASSERT_TRUE(XProbe::WaitFor([&] { return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return Gone(w); }); }));
        ASSERT_TRUE(hider.Do(Hider::ShowFirst));
        if (end == HiderEnd::KilledSeeingBackAndWithdrawalAtOnce)
            ASSERT_TRUE(XProbe::WaitFor([&] { return OnScreen(first); }));
        else
            ASSERT_TRUE(hider.Do(Hider::WaitBack));
        // Its own program withdraws it (and the window manager lets go of it).
        EXPECT_EQ(XSession::Tell(tool, "unmap 0"), "ok");
        ASSERT_TRUE(XProbe::WaitFor([&] { return Gone(first); }));
        if (end == HiderEnd::EndedBeforeSeeingIt) {
            ASSERT_TRUE(hider.Do(Hider::End));
            EXPECT_EQ(hider.Process().Wait(15000), 0);
        } else {
            ASSERT_TRUE(hider.Do(Hider::Catch));
            hider.Process().Signal(SIGKILL);
            hider.Process().Wait(15000);
        }
        // The windows still hidden come back; the withdrawn one is not mapped by the server
        // (any map of that end came before this new window's).
        EXPECT_TRUE(XProbe::WaitFor([&] { return Shown(ids[1]) && Shown(ids[2]); }));
        Open({.title = "later"});
        EXPECT_EQ(Probe().MapState(first), XCB_MAP_STATE_UNMAPPED);
        EXPECT_TRUE(Gone(first));
    }
}

// Under twm (a window manager without workspaces) a switch withdraws the windows, and twm
// manages them anew when they are shown: with its default settings too, which place a window
// without a position of its own by a click of the user, each comes back at once where it
// was, as large as it was, in the stacking order it had, with its own size hints.
class X11HideShowTwm : public ::testing::TestWithParam<bool> {};

// Kills the process when it is still there at the end of the time given, unless ended first.
class KillAfter {
public:
    KillAfter(ChildProcess& process, std::chrono::seconds limit)
        : FThread([this, &process, limit] {
              std::unique_lock<std::mutex> lock(FMutex);
              if (!FEnded.wait_for(lock, limit, [this] { return FStop; }))
                  process.Signal(SIGKILL);
          })
    {
    }
    ~KillAfter()
    {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FEnded.notify_one();
        FThread.join();
    }
    KillAfter(const KillAfter&) = delete;
    KillAfter& operator=(const KillAfter&) = delete;

private:
    std::mutex FMutex;
    std::condition_variable FEnded;
    bool FStop = false;
    std::thread FThread;  // last: starts once the rest is there
};

TEST_P(X11HideShowTwm, ASwitchAwayAndBackKeepsPlaceSizeStackingAndHints)
{
    const bool defaultSettings = GetParam();
    XSession s(XWm::None);
    if (defaultSettings) {
        if (!std::ifstream("/etc/X11/twm/system.twmrc"))
            GTEST_SKIP() << "twm's default settings are not installed";
        s.StartWindowManager(XWm::Twm, {"-f", "/etc/X11/twm/system.twmrc"});
    } else {
        s.StartWindowManager(XWm::Twm);
    }
    // Waiting for a click to place a window, twm holds the server: ended then, it lets go,
    // and the test fails instead of hanging.
    KillAfter limit(s.WindowManager(), std::chrono::seconds(40));
    XProbe& p = s.Probe();
    std::vector<xcb_window_t> windows;
    std::vector<std::optional<std::vector<std::uint32_t>>> hints;
    for (int i = 0; i < 4; ++i) {
        // Placed where it asks; then its program drops the flag (or, the last one, keeps a
        // minimum size of its own).
        const xcb_window_t w = p.Create({.title = "twm " + std::to_string(i),
                                         .rect = {80 + 60 * i, 70 + 50 * i, 380 + 60 * i, 300 + 50 * i},
                                         .map = false,
                                         .userPosition = true});
        p.Map(w);
        ASSERT_TRUE(XProbe::WaitFor([&] { return p.Viewable(w) && p.TopOf(w) != w; }));
        std::vector<std::uint32_t> own(18, 0);
        if (i == 3)
            own[0] = 16, own[5] = 120, own[6] = 90;  // PMinSize
        p.SetCard32(w, "WM_NORMAL_HINTS", "WM_SIZE_HINTS", own);
        windows.push_back(w);
        hints.push_back(own);
    }
    p.Sync();
    const std::vector<xcb_window_t> before = StackingOf(p, windows);
    std::vector<TRect> rects;
    for (xcb_window_t w : windows)
        rects.push_back(p.OuterRect(w));

    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    DesktopOn on(*ws);
    TVDesktop& desktop = on.desktop;
    desktop.Refresh();
    ASSERT_EQ(desktop.FWindows.size(), windows.size());
    desktop.HideWindows();
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) {
            return p.MapState(w) == XCB_MAP_STATE_UNMAPPED && p.TopOf(w) == w;
        });
    })) << "let go of by twm";
    desktop.ShowWindows();
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !ws->ShowPending() && std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) {
            return p.Viewable(w) && p.TopOf(w) != w;
        });
    })) << "managed again without a click";
    EXPECT_EQ(StackingOf(p, windows), before);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(p.OuterRect(windows[i]), rects[i]) << "window " << i;
        EXPECT_EQ(p.Card32(windows[i], "WM_NORMAL_HINTS"), hints[i]) << "window " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, X11HideShowTwm, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Default" : "Tests"; });

// Under twm, a window brought back by a switch that the user then iconifies stays an icon
// when the hider is killed: mapped by the server, it would be opened again.
TEST(X11HideShowTwmIconified, AWindowIconifiedAfterASwitchStaysIconifiedWhenTheHiderIsKilled)
{
    XSession s(XWm::None);
    s.StartWindowManager(XWm::Twm);
    KillAfter limit(s.WindowManager(), std::chrono::seconds(40));
    XProbe& p = s.Probe();
    const xcb_window_t w = p.Create({.title = "iconified later", .rect = {80, 70, 380, 300}, .map = false, .userPosition = true});
    p.Map(w);
    ASSERT_TRUE(XProbe::WaitFor([&] { return p.Viewable(w) && p.TopOf(w) != w; }));
    Hider hider(s.Display(), {w});
    ASSERT_TRUE(hider.Do(Hider::HideAll));
    ASSERT_TRUE(XProbe::WaitFor([&] { return p.MapState(w) == XCB_MAP_STATE_UNMAPPED && p.TopOf(w) == w; }));
    ASSERT_TRUE(hider.Do(Hider::ShowFirst));
    ASSERT_TRUE(hider.Do(Hider::WaitBack));
    ASSERT_TRUE(XProbe::WaitFor([&] { return p.Viewable(w) && p.TopOf(w) != w; }));

    // The iconify request of the standard (WM_CHANGE_STATE to IconicState), as a task bar sends it.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = p.Atom("WM_CHANGE_STATE");
    ev.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
    xcb_send_event(p.Conn(), 0, p.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    p.Sync();
    const auto iconic = [&] {
        auto state = p.Card32(w, "WM_STATE");
        return state && !state->empty() && (*state)[0] == XCB_ICCCM_WM_STATE_ICONIC &&
               p.MapState(w) == XCB_MAP_STATE_UNMAPPED;
    };
    ASSERT_TRUE(XProbe::WaitFor(iconic));
    ASSERT_TRUE(hider.Do(Hider::Catch));
    hider.Process().Signal(SIGKILL);
    hider.Process().Wait(15000);

    // Any map of the hider's end reached twm before this new window's.
    const xcb_window_t later = p.Create({.title = "later", .rect = {500, 400, 700, 600}, .map = false, .userPosition = true});
    p.Map(later);
    ASSERT_TRUE(XProbe::WaitFor([&] { return p.Viewable(later) && p.TopOf(later) != later; }));
    EXPECT_TRUE(iconic());
}

// A window manager that announces itself and frames nothing (as the stand-in for one that
// refuses the count does): a window shown again is back once the server has mapped it, with
// its own size hints and user time, and not left waiting for a manager that never takes it.
TEST(X11HideShowUnframed, AWindowShownIsBackOnceMappedWithWhatItsProgramWrote)
{
    XSession s(XWm::None);
    XProbe& p = s.Probe();
    const xcb_window_t check = p.Create({.title = "announces itself", .rect = {0, 0, 1, 1}, .map = false});
    p.SetCard32(check, "_NET_SUPPORTING_WM_CHECK", "WINDOW", {check});
    p.SetCard32(p.Root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW", {check});
    const xcb_window_t w = p.Create({.title = "unframed", .rect = {140, 120, 440, 320}, .map = false});
    p.SetCard32(w, "_NET_WM_USER_TIME", "CARDINAL", {4242});
    p.Map(w);
    ASSERT_TRUE(XProbe::WaitFor([&] { return p.Viewable(w); }));
    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    ASSERT_TRUE(ws->WindowManagerPresent());
    ws->ShowWindow(HWND(w), SW_HIDE);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return p.MapState(w) == XCB_MAP_STATE_UNMAPPED;
    }));
    ws->ShowWindow(HWND(w), SW_SHOWNA);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return p.Viewable(w) && !ws->ShowPending();
    }));
    EXPECT_FALSE(p.Card32(w, "WM_NORMAL_HINTS"));
    EXPECT_EQ(p.Card32(w, "_NET_WM_USER_TIME"), (std::vector<std::uint32_t>{4242}));
    EXPECT_EQ(p.OuterRect(w), (TRect{140, 120, 440, 320}));
}

TEST(X11Xterm, RealProgramHidesAndComesBackUnderOpenbox)
{
    if (!ProgramInPath("xterm"))
        GTEST_SKIP() << "xterm is not installed";
    XSession s(true);
    ChildProcess xterm({"xterm", "-T", "xterm under test", "-geometry", "60x10+120+90"}, s.Env());
    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    xcb_window_t w = XCB_NONE;
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        for (xcb_window_t id : Enumerate(*ws))
            if (ClassName(*ws, id) == "XTerm" && ws->IsWindowVisible(HWND(id)))
                w = id;
        return w != XCB_NONE;
    }, 20000));
    EXPECT_EQ(Title(*ws, w), "xterm under test");
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(w) && s.Probe().TopOf(w) != w; }));
    const TRect before = s.Probe().OuterRect(w);
    EXPECT_EQ(Rect(*ws, w), before);
    ws->ShowWindow(HWND(w), SW_HIDE);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !s.Probe().Viewable(w);
    }));
    EXPECT_EQ(Rect(*ws, w), before);
    ws->ShowWindow(HWND(w), SW_SHOWNA);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return s.Probe().Viewable(w) && s.Probe().TopOf(w) != w && !ws->ShowPending();
    }));
    EXPECT_EQ(s.Probe().OuterRect(w), before);
    EXPECT_TRUE(ws->IsWindowVisible(HWND(w)));
}

INSTANTIATE_TEST_SUITE_P(Wm, X11HideShow, ::testing::Values(Wm::None, Wm::Openbox), WmName);
INSTANTIATE_TEST_SUITE_P(Wm, X11HideShowUnderWm, ::testing::Values(Wm::Openbox), WmName);
