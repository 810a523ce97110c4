// The X11 backend against a real Xvfb, for 10, 100 and 1000 windows of vexilon-windows:
//  - one refresh of the current desktop (enumeration, visibility, movability, rectangles)
//    with the table current, and after a burst of changes (every window retitled), with the
//    number of X requests each refresh sent;
//  - hiding N windows and showing them again until the server (and, under openbox, the
//    window manager) has done it, and openbox's own workspace switch for the same windows;
//  - side by side in one run: a switch on the manager's workspaces through the backend and
//    by a bare client sending the same message; a drop (a window moved to another
//    workspace) the same two ways; the grid's idle refresh on workspaces; and, without a
//    window manager, hiding and showing through the backend against bare unmap and map;
//  - the first walk of a new connection under openbox, as at start-up, with its requests and
//    what one request costs the server.
#include "XSession.h"
#include "XTestUtil.h"

#include "desktops/grid/CLVDesktops.h"
#include "desktops/model/Clvdesktop.h"
#include "winsys/WorkspaceSystem.h"
#include "winsys/SimWindowSystem.h"
#include "winsys/x11/X11WindowSystem.h"
#include "winsys/x11/XcbReply.h"
#include "settings/Cloptions.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <poll.h>

namespace {

// One X session with N windows of the tool and a backend connected to it.
struct Scene {
    std::unique_ptr<XSession> session;
    ChildProcess tool;
    std::vector<xcb_window_t> windows;
    std::unique_ptr<X11WindowSystem> ws;
};

Scene& SceneFor(int n, bool withWm, bool animateIconify = true)
{
    static std::map<std::tuple<int, bool, bool>, std::unique_ptr<Scene>> scenes;
    auto& slot = scenes[{n, withWm, animateIconify}];
    if (!slot) {
        slot = std::make_unique<Scene>();
        slot->session = std::make_unique<XSession>(withWm, 1024, 768, animateIconify);
        slot->windows = slot->session->StartTool({"-n", std::to_string(n), "--title", "bench"}, slot->tool);
        slot->ws = X11WindowSystem::Connect(slot->session->Display().c_str());
        // Under a window manager: wait until it has framed every window.
        XProbe::WaitFor([&] {
            slot->ws->Sync();
            for (xcb_window_t w : slot->windows)
                if (!slot->ws->IsWindowVisible(HWND(w)) || slot->session->Probe().TopOf(w) == w)
                    return !withWm;
            return true;
        }, 60000);
    }
    return *slot;
}

// The sequence number the connection's next request gets (sending a no-operation to learn it).
unsigned NextSequence(xcb_connection_t* c)
{
    return xcb_no_operation(c).sequence + 1;
}

// Waits for the connection's socket, at most timeoutMs.
void WaitReadable(xcb_connection_t* c, int timeoutMs)
{
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, timeoutMs);
}

TOptions& BenchOptions()
{
    static TOptions options("/nonexistent/vexilon-bench.ini");
    Options = &options;
    return options;
}

void RefreshOnce(TVDesktop& desktop, std::int64_t& area)
{
    desktop.Refresh();
    for (TVWindow* w : desktop.FWindows) {
        const TRect r = w->GetRect();
        area += r.Width() * r.Height();
    }
}

void BM_RefreshIdle(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), false);
    BenchOptions();
    ScopedWindowSystem scope(*scene.ws);
    TVDesktop desktop(0, 0);
    scene.ws->Sync();
    std::int64_t area = 0;
    unsigned requests = 0;
    for (auto _ : state) {
        const unsigned before = NextSequence(scene.ws->Connection());
        RefreshOnce(desktop, area);
        requests += NextSequence(scene.ws->Connection()) - before - 1;
    }
    benchmark::DoNotOptimize(area);
    state.counters["windows"] = static_cast<double>(desktop.FWindows.size());
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
    desktop.ClearWindows();
}

// The first walk under openbox, as at start-up: a new connection reads every window, with
// the number of requests it sent; beside it, what one request costs on its own on the same
// server (the root's children's attributes asked for all at once, then one request and its
// answer at a time). The walk's time is about its requests times the first of these: the
// server's work per request, not waiting for answers, is what a start with many windows
// waits for.
void BM_FirstWalkOpenbox(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), true);
    std::int64_t requests = 0;
    for (auto _ : state) {
        std::unique_ptr<X11WindowSystem> ws = X11WindowSystem::Connect(scene.session->Display().c_str(), false);
        state.PauseTiming();
        if (!ws) {
            state.SkipWithError("no connection");
            break;
        }
        requests += NextSequence(ws->Connection()) - 1;
        ws.reset();
        state.ResumeTiming();
    }
    xcb_connection_t* conn = scene.ws->Connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn, xcb_query_tree(conn, root), nullptr));
    std::vector<xcb_window_t> tops;
    if (tree)
        tops.assign(xcb_query_tree_children(tree.get()), xcb_query_tree_children(tree.get()) + xcb_query_tree_children_length(tree.get()));
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (int pass = 0; pass < 5; ++pass)
        for (xcb_window_t w : tops)
            cookies.push_back(xcb_get_window_attributes(conn, w));
    for (const auto& c : cookies)
        XcbReply<xcb_get_window_attributes_reply_t>(xcb_get_window_attributes_reply(conn, c, nullptr));
    const auto t1 = std::chrono::steady_clock::now();
    constexpr int kRoundTrips = 500;
    for (int i = 0; i < kRoundTrips; ++i)
        XcbReply<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    const auto t2 = std::chrono::steady_clock::now();
    const auto us = [](auto d) { return std::chrono::duration<double, std::micro>(d).count(); };
    state.counters["requests"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kAvgIterations);
    state.counters["us_per_request"] = cookies.empty() ? 0.0 : us(t1 - t0) / static_cast<double>(cookies.size());
    state.counters["us_per_round_trip"] = us(t2 - t1) / kRoundTrips;
}

// The backend's share of a refresh: the same calls on the window system, without the desktop.
void BM_EnumerateIdle(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), false);
    X11WindowSystem& ws = *scene.ws;
    ws.Sync();
    std::int64_t sum = 0;
    unsigned requests = 0;
    for (auto _ : state) {
        const unsigned before = NextSequence(ws.Connection());
        for (xcb_window_t w : Enumerate(ws)) {
            char buf[1024];
            if (!ws.IsOwnWindow(HWND(w)) && !ws.IsShellWindow(HWND(w)) && ws.IsWindowVisible(HWND(w))) {
                sum += ws.GetWindowTextA(HWND(w), buf, sizeof buf) + ws.GetClassNameA(HWND(w), buf, sizeof buf);
                TRect r;
                ws.GetWindowRect(HWND(w), &r);
                sum += r.Width();
            }
        }
        requests += NextSequence(ws.Connection()) - before - 1;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}

void BM_RefreshAfterBurst(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), false);
    BenchOptions();
    ScopedWindowSystem scope(*scene.ws);
    TVDesktop desktop(0, 0);
    std::int64_t area = 0;
    unsigned requests = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every window retitled; the tool answers once the server has done it, so the
        // events are on their way to the backend.
        XSession::Tell(scene.tool, "retitle burst " + std::to_string(++round));
        WaitReadable(scene.ws->Connection(), 100);
        state.ResumeTiming();
        const unsigned before = NextSequence(scene.ws->Connection());
        RefreshOnce(desktop, area);
        requests += NextSequence(scene.ws->Connection()) - before - 1;
    }
    benchmark::DoNotOptimize(area);
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
    desktop.ClearWindows();
}

// Handles events until the server shows (or no longer shows) every window, as the backend's
// table has it from the server's events, and no show is pending. No round trip per window.
void WaitUntil(X11WindowSystem& ws, const std::vector<xcb_window_t>& windows, bool shown)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        ws.ProcessPendingEvents();
        bool done = !ws.ShowPending();
        for (std::size_t i = 0; done && i < windows.size(); ++i)
            done = ws.IsOnScreen(HWND(windows[i])) == shown;
        if (done)
            return;
        WaitReadable(ws.Connection(), 5);
    }
}

void HideShow(benchmark::State& state, bool withWm)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), withWm);
    X11WindowSystem& ws = *scene.ws;
    double hideSeconds = 0;
    double showSeconds = 0;
    double hideRequests = 0;
    double showRequests = 0;
    xcb_connection_t* conn = ws.Connection();
    for (auto _ : state) {
        // Hidden once no window is on the screen any more (under openbox: once it has let
        // go of them).
        const auto t0 = std::chrono::steady_clock::now();
        const unsigned s0 = NextSequence(conn);
        for (xcb_window_t w : scene.windows)
            ws.ShowWindow(HWND(w), SW_HIDE);
        xcb_flush(ws.Connection());
        WaitUntil(ws, scene.windows, false);
        const auto t1 = std::chrono::steady_clock::now();
        const unsigned s1 = NextSequence(conn);
        // Shown once every window is on the screen again where it was, and the window
        // manager has it back.
        for (xcb_window_t w : scene.windows)
            ws.ShowWindow(HWND(w), SW_SHOWNA);
        xcb_flush(ws.Connection());
        WaitUntil(ws, scene.windows, true);
        const auto t2 = std::chrono::steady_clock::now();
        const unsigned s2 = NextSequence(conn);
        hideSeconds += std::chrono::duration<double>(t1 - t0).count();
        showSeconds += std::chrono::duration<double>(t2 - t1).count();
        hideRequests += s1 - s0 - 1;  // the no-operations that read the numbers not counted
        showRequests += s2 - s1 - 1;
        state.PauseTiming();
        // Settled before the next round: no window left in the middle of anything.
        XProbe::WaitFor([&] {
            ws.Sync();
            return !ws.ShowPending();
        }, 60000);
        state.ResumeTiming();
    }
    state.counters["hide_ms"] = benchmark::Counter(hideSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["show_ms"] = benchmark::Counter(showSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["hide_requests"] = benchmark::Counter(hideRequests, benchmark::Counter::kAvgIterations);
    state.counters["show_requests"] = benchmark::Counter(showRequests, benchmark::Counter::kAvgIterations);
}

void BM_HideShowNoWm(benchmark::State& state)
{
    HideShow(state, false);
}

void BM_HideShowOpenbox(benchmark::State& state)
{
    HideShow(state, true);
}

// openbox's own switch of workspaces with the same windows, for comparison.
void BM_OpenboxWorkspaceSwitch(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), true);
    XProbe& probe = scene.session->Probe();
    auto switchTo = [&](std::uint32_t desktop) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = probe.Root();
        ev.type = probe.Atom("_NET_CURRENT_DESKTOP");
        ev.data.data32[0] = desktop;
        char buf[32] = {};
        std::memcpy(buf, &ev, sizeof ev);
        xcb_send_event(probe.Conn(), 0, probe.Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buf);
        probe.Sync();
    };
    X11WindowSystem& ws = *scene.ws;
    double hideSeconds = 0;
    double showSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        switchTo(1);
        WaitUntil(ws, scene.windows, false);
        const auto t1 = std::chrono::steady_clock::now();
        switchTo(0);
        WaitUntil(ws, scene.windows, true);
        const auto t2 = std::chrono::steady_clock::now();
        hideSeconds += std::chrono::duration<double>(t1 - t0).count();
        showSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["hide_ms"] = benchmark::Counter(hideSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["show_ms"] = benchmark::Counter(showSeconds * 1000, benchmark::Counter::kAvgIterations);
}

// Sends a message about the root, or about a window, to the window manager as a bare client does.
void SendMessage(XProbe& probe, xcb_window_t window, const char* type, std::uint32_t d0, std::uint32_t d1 = 0)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = probe.Atom(type);
    ev.data.data32[0] = d0;
    ev.data.data32[1] = d1;
    char buf[32] = {};
    std::memcpy(buf, &ev, sizeof ev);
    xcb_send_event(probe.Conn(), 0, probe.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buf);
    xcb_flush(probe.Conn());
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Under openbox, one round each way: the backend's switch (one message) to workspace 1 and
// back, then a bare client's; each timed from the request until every window of the old
// workspace is unmapped and every one of the new viewable, as the server's events say.
void BM_WorkspaceSwitchSideBySide(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), true);
    X11WindowSystem& ws = *scene.ws;
    XProbe& probe = scene.session->Probe();
    WorkspaceSystem* workspaces = nullptr;
    XProbe::WaitFor([&] {
        ws.Sync();
        return (workspaces = ws.Workspaces()) != nullptr;
    });
    if (!workspaces) {
        state.SkipWithError("no workspaces");
        return;
    }
    double ours[2] = {0, 0};
    double bare[2] = {0, 0};
    double requests = 0;
    int round = 0;
    // The first switch after the windows were framed takes openbox several times as long as
    // any later one (measured: 3.6 s against 0.15-0.28 s at 1000 windows), whoever sends it.
    // One untimed round away and back first, shown as its own figure, so that it is not
    // charged to whichever way goes first.
    {
        const auto t0 = std::chrono::steady_clock::now();
        SendMessage(probe, probe.Root(), "_NET_CURRENT_DESKTOP", 1);
        WaitUntil(ws, scene.windows, false);
        const auto t1 = std::chrono::steady_clock::now();
        SendMessage(probe, probe.Root(), "_NET_CURRENT_DESKTOP", 0);
        WaitUntil(ws, scene.windows, true);
        state.counters["first_away_ms"] = Ms(t0, t1);
    }
    for (auto _ : state) {
        // Which way goes first alternates, so that neither always follows the other.
        auto viaBackend = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const unsigned s0 = NextSequence(ws.Connection());
            workspaces->SwitchTo(1, 0);
            const unsigned s1 = NextSequence(ws.Connection());
            WaitUntil(ws, scene.windows, false);
            const auto t1 = std::chrono::steady_clock::now();
            workspaces->SwitchTo(0, 0);
            WaitUntil(ws, scene.windows, true);
            const auto t2 = std::chrono::steady_clock::now();
            ours[0] += Ms(t0, t1);
            ours[1] += Ms(t1, t2);
            requests += s1 - s0 - 1;
        };
        auto viaBareClient = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            SendMessage(probe, probe.Root(), "_NET_CURRENT_DESKTOP", 1);
            WaitUntil(ws, scene.windows, false);
            const auto t1 = std::chrono::steady_clock::now();
            SendMessage(probe, probe.Root(), "_NET_CURRENT_DESKTOP", 0);
            WaitUntil(ws, scene.windows, true);
            const auto t2 = std::chrono::steady_clock::now();
            bare[0] += Ms(t0, t1);
            bare[1] += Ms(t1, t2);
        };
        if (round++ % 2 == 0) {
            viaBackend();
            viaBareClient();
        } else {
            viaBareClient();
            viaBackend();
        }
    }
    state.counters["away_ms"] = benchmark::Counter(ours[0], benchmark::Counter::kAvgIterations);
    state.counters["back_ms"] = benchmark::Counter(ours[1], benchmark::Counter::kAvgIterations);
    state.counters["bare_away_ms"] = benchmark::Counter(bare[0], benchmark::Counter::kAvgIterations);
    state.counters["bare_back_ms"] = benchmark::Counter(bare[1], benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = (ours[0] + ours[1]) / (bare[0] + bare[1]);
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}

// Under openbox: one window moved to workspace 1 through the backend, until it is unmapped,
// and another by a bare client; both put back untimed.
void BM_WorkspaceDropSideBySide(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), true);
    X11WindowSystem& ws = *scene.ws;
    XProbe& probe = scene.session->Probe();
    WorkspaceSystem* workspaces = nullptr;
    XProbe::WaitFor([&] {
        ws.Sync();
        return (workspaces = ws.Workspaces()) != nullptr;
    });
    if (!workspaces || scene.windows.size() < 2) {
        state.SkipWithError("no workspaces");
        return;
    }
    const xcb_window_t mine = scene.windows.front();
    const xcb_window_t theirs = scene.windows.back();
    double ours = 0;
    double bare = 0;
    double requests = 0;
    int round = 0;
    // Each window moved away and back once untimed first, so that a first move's extra cost
    // is not charged to whichever way goes first.
    {
        const auto t0 = std::chrono::steady_clock::now();
        SendMessage(probe, mine, "_NET_WM_DESKTOP", 1, 2);
        SendMessage(probe, theirs, "_NET_WM_DESKTOP", 1, 2);
        WaitUntil(ws, {mine, theirs}, false);
        state.counters["first_drop_ms"] = Ms(t0, std::chrono::steady_clock::now());
        SendMessage(probe, mine, "_NET_WM_DESKTOP", 0, 2);
        SendMessage(probe, theirs, "_NET_WM_DESKTOP", 0, 2);
        WaitUntil(ws, {mine, theirs}, true);
    }
    for (auto _ : state) {
        auto viaBackend = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const unsigned s0 = NextSequence(ws.Connection());
            workspaces->MoveTo(HWND(mine), 1);
            const unsigned s1 = NextSequence(ws.Connection());
            WaitUntil(ws, {mine}, false);
            ours += Ms(t0, std::chrono::steady_clock::now());
            requests += s1 - s0 - 1;
        };
        auto viaBareClient = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            SendMessage(probe, theirs, "_NET_WM_DESKTOP", 1, 2);
            WaitUntil(ws, {theirs}, false);
            bare += Ms(t0, std::chrono::steady_clock::now());
        };
        if (round++ % 2 == 0) {
            viaBackend();
            viaBareClient();
        } else {
            viaBareClient();
            viaBackend();
        }
        state.PauseTiming();
        workspaces->MoveTo(HWND(mine), 0);
        workspaces->MoveTo(HWND(theirs), 0);
        WaitUntil(ws, {mine, theirs}, true);
        state.ResumeTiming();
    }
    state.counters["drop_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
    state.counters["bare_drop_ms"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / bare;
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}

// Under openbox, the grid's refresh on workspaces (every desktop's list from the table) when
// nothing changed, with the requests it sent.
void BM_WorkspaceRefreshIdle(benchmark::State& state)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), true);
    BenchOptions();
    X11WindowSystem& ws = *scene.ws;
    ScopedWindowSystem scope(ws);
    XProbe::WaitFor([&] {
        ws.Sync();
        return ws.Workspaces() != nullptr;
    });
    TVDesktops grid;
    grid.resize(203, 233);
    grid.RefreshCurrentVDesktop();
    XProbe::WaitFor([&] {
        ws.Sync();
        grid.RefreshCurrentVDesktop();
        return ws.Workspaces() && ws.Workspaces()->Count() >= 6;
    });
    grid.RefreshCurrentVDesktop();
    ws.Sync();
    unsigned requests = 0;
    for (auto _ : state) {
        const unsigned before = NextSequence(ws.Connection());
        grid.RefreshCurrentVDesktop();
        requests += NextSequence(ws.Connection()) - before - 1;
    }
    std::size_t listed = 0;
    for (TVDesktop* d : grid.Desktops())
        listed += d->FWindows.size();
    state.counters["on_workspaces"] = grid.Workspaces() ? 1 : 0;
    state.counters["windows"] = static_cast<double>(listed);
    state.counters["requests"] = benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}

// Without a window manager: the backend hides and shows the windows, then a bare client
// unmaps and maps the same windows, in the same order; each until the server has done it.
// The bare client's work is watched by a table of its own. The backend's answer to it (the
// windows, unmapped by someone else, leave its save-set) is handled after it, untimed, so
// the backend's next switch puts every window back in the save-set, timed.
void BM_PerWindowVsBareNoWm(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Scene& scene = SceneFor(n, false);
    X11WindowSystem& ws = *scene.ws;
    XProbe& probe = scene.session->Probe();
    static std::map<int, std::unique_ptr<X11WindowSystem>> watchers;
    std::unique_ptr<X11WindowSystem>& watcher = watchers[n];
    if (!watcher)
        watcher = X11WindowSystem::Connect(scene.session->Display().c_str(), false);
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        ws.Sync();
        auto t0 = std::chrono::steady_clock::now();
        for (xcb_window_t w : scene.windows)
            ws.ShowWindow(HWND(w), SW_HIDE);
        xcb_flush(ws.Connection());
        WaitUntil(ws, scene.windows, false);
        for (xcb_window_t w : scene.windows)
            ws.ShowWindow(HWND(w), SW_SHOWNA);
        xcb_flush(ws.Connection());
        WaitUntil(ws, scene.windows, true);
        auto t1 = std::chrono::steady_clock::now();
        watcher->Sync();
        auto t2 = std::chrono::steady_clock::now();
        for (xcb_window_t w : scene.windows)
            xcb_unmap_window(probe.Conn(), w);
        xcb_flush(probe.Conn());
        WaitUntil(*watcher, scene.windows, false);
        for (xcb_window_t w : scene.windows)
            xcb_map_window(probe.Conn(), w);
        xcb_flush(probe.Conn());
        WaitUntil(*watcher, scene.windows, true);
        auto t3 = std::chrono::steady_clock::now();
        ours += Ms(t0, t1);
        bare += Ms(t2, t3);
    }
    state.counters["switch_ms"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
    state.counters["bare_ms"] = benchmark::Counter(bare, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = ours / bare;
}

}  // namespace

BENCHMARK(BM_WorkspaceSwitchSideBySide)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_WorkspaceDropSideBySide)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_WorkspaceRefreshIdle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerWindowVsBareNoWm)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstWalkOpenbox)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RefreshIdle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnumerateIdle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAfterBurst)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HideShowNoWm)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HideShowOpenbox)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenboxWorkspaceSwitch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // The grid is a widget: an application object on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
