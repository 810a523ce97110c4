// The window manager's workspaces through the backend, against real managers: what the
// manager does after one request, and what the backend reads back from its events.
#include "XSession.h"
#include "XTestUtil.h"

#include "winsys/WorkspaceSystem.h"
#include "winsys/x11/X11WindowSystem.h"
#include "winsys/x11/X11Workspaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kEvery = WorkspaceSystem::kEveryWorkspace;

std::string Name(const ::testing::TestParamInfo<XWm>& info)
{
    return XWmName(info.param);
}

// Runs a command on the session's display and waits for it; its exit status.
int RunTool(XSession& s, const std::vector<std::string>& argv)
{
    ChildProcess p(argv, s.Env());
    return p.Wait(20000);
}

class X11Workspaces_ : public ::testing::TestWithParam<XWm> {
protected:
    void SetUp() override
    {
        FSession = std::make_unique<XSession>(GetParam());
        FWs = X11WindowSystem::Connect(FSession->Display().c_str());
        ASSERT_TRUE(FWs);
    }
    XProbe& Probe() { return FSession->Probe(); }
    // The workspaces once the backend has them (the manager may still be writing its properties).
    WorkspaceSystem* Workspaces()
    {
        WorkspaceSystem* w = nullptr;
        XProbe::WaitFor([&] {
            FWs->Sync();
            w = FWs->Workspaces();
            return w != nullptr;
        });
        return w;
    }
    // Handles the backend's events until the condition holds.
    bool Until(const std::function<bool()>& condition)
    {
        return XProbe::WaitFor([&] {
            FWs->Sync();
            return condition();
        });
    }
    std::vector<xcb_window_t> OpenWindows(int n, ChildProcess& tool)
    {
        const auto ids = FSession->StartTool({"-n", std::to_string(n), "--geometry", "200x150+50+60"}, tool);
        EXPECT_TRUE(Until([&] {
            return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) {
                return Probe().Viewable(w) && FWs->Workspaces() && FWs->Workspaces()->WorkspaceOf(HWND(w)) == 0;
            });
        }));
        return ids;
    }

    std::unique_ptr<XSession> FSession;
    std::unique_ptr<X11WindowSystem> FWs;
};

TEST_P(X11Workspaces_, SwitchAndMoveAreDoneByTheManagerAndReadBack)
{
    WorkspaceSystem* ws = Workspaces();
    ASSERT_NE(ws, nullptr);
    ws->RequestCount(6);
    ASSERT_TRUE(Until([&] { return ws->Count() == 6; }));
    ChildProcess tool;
    const auto ids = OpenWindows(3, tool);
    // The clients are found inside the manager's frames, override-redirect ones included.
    const auto listed = Only(Enumerate(*FWs), ids);
    EXPECT_EQ(listed.size(), 3u);

    ws->MoveTo(HWND(ids[0]), 2);
    EXPECT_EQ(ws->WorkspaceOf(HWND(ids[0])), 2) << "what was asked counts at once";
    EXPECT_TRUE(Until([&] { return !Probe().Viewable(ids[0]); }));
    EXPECT_EQ(Probe().Card32(ids[0], "_NET_WM_DESKTOP"), std::vector<std::uint32_t>{2});

    ws->SwitchTo(2, 0);
    EXPECT_EQ(ws->Current(), 2);
    EXPECT_TRUE(Until([&] { return Probe().Viewable(ids[0]) && !Probe().Viewable(ids[1]) && !Probe().Viewable(ids[2]); }));
    EXPECT_TRUE(Until([&] { return Probe().Card32(Probe().Root(), "_NET_CURRENT_DESKTOP") == std::vector<std::uint32_t>{2}; }));
    EXPECT_EQ(ws->Current(), 2);
    // The others stay on theirs, and keep their frames' rectangles for the miniatures.
    EXPECT_EQ(ws->WorkspaceOf(HWND(ids[1])), 0);
    EXPECT_EQ(Rect(*FWs, ids[1]), Probe().OuterRect(ids[1]));
    EXPECT_GT(Rect(*FWs, ids[1]).Width(), 200);

    // A window that opens now lands on the workspace shown.
    ChildProcess late;
    const auto lateIds = FSession->StartTool({"-n", "1"}, late);
    EXPECT_TRUE(Until([&] { return ws->WorkspaceOf(HWND(lateIds[0])) == 2; }));
}

TEST_P(X11Workspaces_, ChangesMadeByOtherProgramsAreReadFromEvents)
{
    WorkspaceSystem* ws = Workspaces();
    ASSERT_NE(ws, nullptr);
    ChildProcess tool;
    const auto ids = OpenWindows(2, tool);
    ASSERT_EQ(RunTool(*FSession, {"wmctrl", "-n", "5"}), 0);
    EXPECT_TRUE(Until([&] { return ws->Count() == 5; }));
    ASSERT_EQ(RunTool(*FSession, {"wmctrl", "-s", "3"}), 0);
    EXPECT_TRUE(Until([&] { return ws->Current() == 3; }));
    char id[16];
    std::snprintf(id, sizeof id, "0x%x", ids[1]);
    ASSERT_EQ(RunTool(*FSession, {"wmctrl", "-i", "-r", id, "-t", "4"}), 0);
    EXPECT_TRUE(Until([&] { return ws->WorkspaceOf(HWND(ids[1])) == 4; }));
    EXPECT_EQ(ws->WorkspaceOf(HWND(ids[0])), 0);
    // Minimised, a window is on no workspace the grid shows.
    ASSERT_EQ(RunTool(*FSession, {"wmctrl", "-s", "0"}), 0);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = ids[0];
    ev.type = Probe().Atom("WM_CHANGE_STATE");
    ev.data.data32[0] = 3;  // IconicState
    xcb_send_event(Probe().Conn(), 0, Probe().Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    Probe().Sync();
    EXPECT_TRUE(Until([&] { return ws->WorkspaceOf(HWND(ids[0])) == WorkspaceSystem::kNoWorkspace; }));
}

TEST_P(X11Workspaces_, StickyWindowsAreOnEveryWorkspace)
{
    WorkspaceSystem* ws = Workspaces();
    ASSERT_NE(ws, nullptr);
    ChildProcess tool;
    const auto ids = OpenWindows(1, tool);
    ws->MoveTo(HWND(ids[0]), kEvery);
    EXPECT_TRUE(Until([&] { return Probe().Card32(ids[0], "_NET_WM_DESKTOP") == std::vector<std::uint32_t>{0xFFFFFFFF}; }));
    ws->SwitchTo(1, 0);
    EXPECT_TRUE(Until([&] { return Probe().Card32(Probe().Root(), "_NET_CURRENT_DESKTOP") == std::vector<std::uint32_t>{1}; }));
    EXPECT_TRUE(Until([&] { return Probe().Viewable(ids[0]) && ws->WorkspaceOf(HWND(ids[0])) == kEvery; }));
}

TEST_P(X11Workspaces_, TheLayoutIsWrittenWhileThisProgramOwnsTheLayoutSelection)
{
    WorkspaceSystem* ws = Workspaces();
    ASSERT_NE(ws, nullptr);
    ws->SetLayout(3, 2);
    FWs->Sync();
    // Horizontal, 3 columns, 2 rows, from the top left.
    EXPECT_EQ(Probe().Card32(Probe().Root(), "_NET_DESKTOP_LAYOUT"), (std::vector<std::uint32_t>{0, 3, 2, 0}));
    auto owner = [&] {
        xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(
            Probe().Conn(), xcb_get_selection_owner(Probe().Conn(), Probe().Atom("_NET_DESKTOP_LAYOUT_S0")), nullptr);
        const xcb_window_t w = r ? r->owner : XCB_NONE;
        std::free(r);
        return w;
    };
    EXPECT_NE(owner(), static_cast<xcb_window_t>(XCB_NONE));
    EXPECT_TRUE(FWs->WorkspacesAlways()->OwnsLayout());
    FWs.reset();
    EXPECT_TRUE(XProbe::WaitFor([&] { return owner() == XCB_NONE; })) << "the selection ends with the program";
}

INSTANTIATE_TEST_SUITE_P(Wm, X11Workspaces_, ::testing::Values(XWm::Openbox, XWm::Icewm, XWm::Fluxbox), Name);

// Without a manager that has workspaces, the backend offers none, and the desktops are hidden window by window.
class NoWorkspaces : public ::testing::TestWithParam<XWm> {};

TEST_P(NoWorkspaces, WithoutAnEwmhManagerThereAreNone)
{
    XSession s(GetParam());
    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    ws->Sync();
    EXPECT_EQ(ws->Workspaces(), nullptr);
    // Found inside twm's frames too.
    ChildProcess tool;
    const auto ids = s.StartTool({"-n", "2"}, tool);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return Only(Enumerate(*ws), ids).size() == 2 && std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) {
                   return GetParam() == XWm::None || s.Probe().TopOf(w) != w;
               });
    }));
}

INSTANTIATE_TEST_SUITE_P(Wm, NoWorkspaces, ::testing::Values(XWm::Twm, XWm::None), Name);

}  // namespace
