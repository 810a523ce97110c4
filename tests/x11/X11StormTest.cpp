// The event-kept table against a fresh walk of the server after a storm of changes.
#include "XSession.h"
#include "XTestUtil.h"

#include "winsys/x11/X11WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

enum class Wm { None, Openbox };

// Everything the interface tells about every top-level window, one line each, topmost first.
std::string Snapshot(X11WindowSystem& ws)
{
    std::ostringstream out;
    for (xcb_window_t w : Enumerate(ws)) {
        const TRect r = Rect(ws, w);
        out << std::hex << w << std::dec << " visible=" << ws.IsWindowVisible(HWND(w)) << " shell=" << ws.IsShellWindow(HWND(w))
            << " rect=" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << " class=" << ClassName(ws, w)
            << " title=" << Title(ws, w) << "\n";
    }
    return out.str();
}

class X11Storm : public ::testing::TestWithParam<Wm> {};

}  // namespace

TEST_P(X11Storm, EventKeptTableEqualsAFreshWalk)
{
    XSession session(GetParam() == Wm::Openbox);
    ChildProcess tool;
    session.StartTool({"-n", "30", "--title", "storm"}, tool);
    auto ws = X11WindowSystem::Connect(session.Display().c_str());
    ASSERT_TRUE(ws);
    // Storms in rounds, the table reading events in between, so it sees half-done states too.
    for (int round = 0; round < 12; ++round) {
        ASSERT_EQ(XSession::Tell(tool, "storm " + std::to_string(17 + round) + " 50"), "ok");
        ws->ProcessPendingEvents();
    }
    EXPECT_EQ(XSession::Tell(tool, "open 5").rfind("opened", 0), 0u);
    std::string kept;
    std::string fresh;
    // A window manager goes on working after the storm: compare once both agree or time is up.
    XProbe::WaitFor([&] {
        ws->Sync();
        kept = Snapshot(*ws);
        auto walk = X11WindowSystem::Connect(session.Display().c_str());
        fresh = walk ? Snapshot(*walk) : "";
        return kept == fresh;
    }, 10000);
    EXPECT_EQ(kept, fresh);
    EXPECT_GT(std::count(kept.begin(), kept.end(), '\n'), 10);
}

INSTANTIATE_TEST_SUITE_P(Wm, X11Storm, ::testing::Values(Wm::None, Wm::Openbox),
                         [](const auto& info) { return info.param == Wm::None ? "NoWm" : "Openbox"; });
