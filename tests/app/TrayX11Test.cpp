// The tray icon in a real notification area (trayer) under openbox: a minimised main window
// comes back from the icon, by a left click or by the Restore item of the icon's menu.

#include "ProgramSession.h"

#include "winsys/x11/XcbReply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

template <typename T>
XcbReply<T> Wrap(T* reply)
{
    return XcbReply<T>(reply);
}

std::string Hex(xcb_window_t w)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%x", w);
    return buffer;
}

// True when the display has a notification area (the owner of _NET_SYSTEM_TRAY_S0).
bool HasNotificationArea(XProbe& probe)
{
    xcb_connection_t* c = probe.Conn();
    auto owner = Wrap(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, probe.Atom("_NET_SYSTEM_TRAY_S0")), nullptr));
    return owner && owner->owner != XCB_NONE;
}

// The class of a window (WM_CLASS: instance and class, each ended by a zero byte).
std::string WindowClass(XProbe& probe, xcb_window_t w)
{
    xcb_connection_t* c = probe.Conn();
    auto p = Wrap(xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr));
    if (!p)
        return std::string();
    return std::string(static_cast<const char*>(xcb_get_property_value(p.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(p.get())));
}

// The windows below w, at any depth.
std::vector<xcb_window_t> Descendants(XProbe& probe, xcb_window_t w)
{
    xcb_connection_t* c = probe.Conn();
    std::vector<xcb_window_t> all;
    std::vector<xcb_window_t> todo{w};
    while (!todo.empty()) {
        const xcb_window_t next = todo.back();
        todo.pop_back();
        auto tree = Wrap(xcb_query_tree_reply(c, xcb_query_tree(c, next), nullptr));
        if (!tree)
            continue;
        const xcb_window_t* kids = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            all.push_back(kids[i]);
            todo.push_back(kids[i]);
        }
    }
    return all;
}

// The program's icon embedded in trayer's panel: a shown window of the program's class inside it.
xcb_window_t EmbeddedIcon(XProbe& probe)
{
    for (const xcb_window_t w : Descendants(probe, probe.Root())) {
        if (WindowClass(probe, w) != std::string("panel\0trayer\0", 13))
            continue;
        for (const xcb_window_t inner : Descendants(probe, w))
            if (WindowClass(probe, inner).rfind(std::string("vexilon\0", 8), 0) == 0 && probe.Viewable(inner))
                return inner;
    }
    return XCB_NONE;
}

// The root point at the middle of a window.
TPoint Centre(XProbe& probe, xcb_window_t w)
{
    xcb_connection_t* c = probe.Conn();
    auto g = Wrap(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    auto t = Wrap(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, probe.Root(), 0, 0), nullptr));
    if (!g || !t)
        return TPoint{-1, -1};
    return TPoint{t->dst_x + g->width / 2, t->dst_y + g->height / 2};
}

bool HasState(XProbe& probe, xcb_window_t w, const char* state)
{
    const auto states = probe.Card32(w, "_NET_WM_STATE");
    return states && std::find(states->begin(), states->end(), probe.Atom(state)) != states->end();
}

struct RestoreCase {
    const char* name;
    bool viaMenu;  // the Restore item of the icon's menu instead of a left click
};

class TrayRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(TrayRestore, AMinimisedMainWindowIsViewableAgainWithItsTaskBarButton)
{
    // Without openbox's iconify animation: a click while it runs can be lost to openbox.
    ProgramSession s(true, VEXILON_PROGRAM, false);
    ChildProcess trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100", "--height", "24"},
                        s.X().Env());
    ASSERT_TRUE(XProbe::WaitFor([&] { return HasNotificationArea(s.Probe()); }, 20000)) << "trayer took no notification area";
    s.WriteSettings("[Interface]\r\nShowInSystemTray=1\r\nShowInTaskBar=1\r\n");
    ASSERT_TRUE(s.Start());
    xcb_window_t icon = XCB_NONE;
    ASSERT_TRUE(XProbe::WaitFor([&] { return (icon = EmbeddedIcon(s.Probe())) != XCB_NONE; }, 20000)) << "the icon was not embedded";
    const xcb_window_t main = s.MainWindow();

    ASSERT_TRUE(s.XDoTool({"windowminimize", Hex(main)}));
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(main); }, 10000));
    // Minimised while the icon is shown, it is out of the task bar too.
    EXPECT_TRUE(XProbe::WaitFor([&] { return HasState(s.Probe(), main, "_NET_WM_STATE_SKIP_TASKBAR"); }));

    const TPoint at = Centre(s.Probe(), icon);
    if (GetParam().viaMenu) {
        ASSERT_TRUE(s.Click(at.X, at.Y, 3));
        ASSERT_TRUE(s.WaitForMenus(1));
        // The release of the right button chose nothing, though the menu opened under the pointer.
        ASSERT_FALSE(s.Probe().Viewable(main));
        ASSERT_TRUE(s.Keys({"Down", "Return"}));  // the first item: Restore
        ASSERT_TRUE(s.WaitForMenus(0));
    } else {
        ASSERT_TRUE(s.Click(at.X, at.Y, 1));
    }
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(main); }, 10000)) << "the main window stays minimised";
    EXPECT_TRUE(XProbe::WaitFor([&] { return !HasState(s.Probe(), main, "_NET_WM_STATE_SKIP_TASKBAR"); }))
        << "the task-bar button came not back";
    EXPECT_TRUE(XProbe::WaitFor([&] { return !HasState(s.Probe(), main, "_NET_WM_STATE_HIDDEN"); })) << "still marked minimised";
}

INSTANTIATE_TEST_SUITE_P(X, TrayRestore, ::testing::Values(RestoreCase{"LeftClick", false}, RestoreCase{"RestoreItem", true}),
                         [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
