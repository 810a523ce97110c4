// The X11 backend against a real Xvfb, for 10, 100 and 1000 windows of vexilon-windows:
//  - one refresh of the current desktop (enumeration, visibility, movability, rectangles)
//    with the table current, and after a burst of changes (every window retitled), with the
//    number of X requests each refresh sent;
//  - hiding N windows and showing them again until the server (and, under openbox, the
//    window manager) has done it, and openbox's own workspace switch for the same windows.
#include "XSession.h"
#include "XTestUtil.h"

#include "desktops/model/Clvdesktop.h"
#include "winsys/SimWindowSystem.h"
#include "winsys/x11/X11WindowSystem.h"
#include "settings/Cloptions.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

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

void HideShow(benchmark::State& state, bool withWm, bool animateIconify = true)
{
    Scene& scene = SceneFor(static_cast<int>(state.range(0)), withWm, animateIconify);
    X11WindowSystem& ws = *scene.ws;
    double hideSeconds = 0;
    double showSeconds = 0;
    double hideRequests = 0;
    double showRequests = 0;
    xcb_connection_t* conn = ws.Connection();
    for (auto _ : state) {
        // Hidden once no window is on the screen any more (under openbox: once it has
        // iconified them, its animation included).
        const auto t0 = std::chrono::steady_clock::now();
        const unsigned s0 = NextSequence(conn);
        for (xcb_window_t w : scene.windows)
            ws.ShowWindow(HWND(w), SW_HIDE);
        xcb_flush(ws.Connection());
        WaitUntil(ws, scene.windows, false);
        const auto t1 = std::chrono::steady_clock::now();
        const unsigned s1 = NextSequence(conn);
        // Shown once every window is on the screen again where it was, and the window
        // manager has it back (its animation included).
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

void BM_HideShowOpenboxNoAnimation(benchmark::State& state)
{
    HideShow(state, true, false);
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

}  // namespace

BENCHMARK(BM_RefreshIdle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnumerateIdle)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshAfterBurst)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HideShowNoWm)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HideShowOpenbox)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HideShowOpenboxNoAnimation)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenboxWorkspaceSwitch)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
