#pragma once
// Helpers the real-program tests share: the points of the grid's cells, opening windows the grid
// shows, and driving the Options dialog.

#include "ProgramSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

// A large window of nothing but the grid (2 x 3 cells filling the client area), or with the status bar below.
inline std::string GridSettings(bool statusBar = false)
{
    return std::string("[Interface]\r\nShowToolBar=0\r\nShowStatusBar=") + (statusBar ? "1" : "0") +
           "\r\nShowMenu=0\r\n[Position]\r\nPredefined=0\r\nLeft=500\r\nTop=100\r\nWidth=400\r\nHeight=500\r\n";
}
inline const std::string kGridOnly = GridSettings();

// Cell n (row by row) of a grid of cols x rows filling the client area, in client coordinates.
inline TRect GridCell(ProgramSession& s, int cols, int rows, int n)
{
    const TRect c = s.Client();
    const int w = c.Width() / cols;
    const int h = c.Height() / rows;
    return TRect{(n % cols) * w, (n / cols) * h, (n % cols + 1) * w, (n / cols + 1) * h};
}

// The inside of a cell, where miniatures are drawn (white) and the outline (blue when current) is not.
inline TRect InsideOf(const TRect& cell)
{
    return TRect{cell.Left + 3, cell.Top + 3, cell.Right - 3, cell.Bottom - 3};
}

// The root point at the middle of grid cell (col, row) when the grid of 2 x 3 cells fills the client area.
inline TPoint CellCentre(ProgramSession& s, int col, int row)
{
    const TRect c = s.Client();
    const int w = c.Width() / 2;
    const int h = c.Height() / 3;
    return s.ClientToRoot(col * w + w / 2, row * h + h / 2);
}

// A window's id as the X tools write it.
inline std::string Hex(xcb_window_t w)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", w);
    return buf;
}

// The window manager's name as a test case's name.
inline std::string Name(const ::testing::TestParamInfo<XWm>& info)
{
    return XWmName(info.param);
}

// Opens client windows with the project's window tool and waits until the grid of 2 x 3 cells shows them.
inline std::vector<xcb_window_t> OpenWindows(ProgramSession& s, ChildProcess& tool, int n)
{
    auto ids = s.X().StartTool({"-n", std::to_string(n), "--geometry", "300x200+60+80"}, tool);
    // All of them on the screen, then time for a few of the program's refresh ticks (one every
    // 300 ms): a switch before a tick has seen a window leaves that window where it is.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        return std::all_of(ids.begin(), ids.end(), [&](xcb_window_t w) { return s.Probe().Viewable(w); });
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_TRUE(XProbe::WaitFor([&] {
        const TRect c = s.Client();
        return s.HasPixel(TRect{2, 2, c.Width() / 2 - 2, c.Height() / 3 - 2}, 0xFFFFFF);
    })) << "the miniatures appear in the first cell";
    return ids;
}

// Opens the Options dialog from the grid's popup (its second item) and returns its window.
// Both buttons go down over the cell (col, row): the current desktop's, so that nothing switches.
inline xcb_window_t OpenOptions(ProgramSession& s, int col = 0, int row = 0)
{
    EXPECT_TRUE(s.PressBothButtons(CellCentre(s, col, row)));
    EXPECT_TRUE(s.WaitForMenus(1));
    EXPECT_TRUE(s.Keys({"Down", "Down", "Return"}));
    xcb_window_t options = XCB_NONE;
    EXPECT_TRUE(XProbe::WaitFor([&] {
        options = s.Form("FOptions");
        return options != XCB_NONE && s.Probe().Viewable(options) && s.Probe().FocusWindow() == options;
    }));
    return options;
}

// Clicks a point of a form's client area.
inline void ClickIn(ProgramSession& s, xcb_window_t form, int x, int y)
{
    const TRect c = s.ClientOf(form);
    EXPECT_TRUE(s.Click(c.Left + x, c.Top + y));
}

// The Options dialog's OK button, in its client area (client size 580 x 330).
constexpr int kOkX = 331 + 37;
constexpr int kOkY = 330 - 41 + 8 + 12;

// The grid only, in a window left of where the dialog is centred (it would cover the dialog,
// staying on top).
inline const std::string kGridAtTheLeft =
    "[Interface]\r\nShowToolBar=0\r\nShowStatusBar=0\r\nShowMenu=0\r\n[Position]\r\nLeft=0\r\nTop=0\r\n"
    "Width=200\r\nHeight=400\r\n";

// Makes the probe's connection pass for a window manager that has `count` workspaces and takes
// no request for more: it announces itself and the workspace properties, and manages nothing.
inline void ActAsRefusingManager(XProbe& p, std::uint32_t count)
{
    const xcb_window_t check = p.Create({.title = "stand-in", .rect = {0, 0, 1, 1}, .map = false});
    p.SetCard32(check, "_NET_SUPPORTING_WM_CHECK", "WINDOW", {check});
    p.SetCard32(p.Root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW", {check});
    p.SetCard32(p.Root(), "_NET_SUPPORTED", "ATOM",
                {p.Atom("_NET_NUMBER_OF_DESKTOPS"), p.Atom("_NET_CURRENT_DESKTOP"), p.Atom("_NET_WM_DESKTOP")});
    p.SetCard32(p.Root(), "_NET_NUMBER_OF_DESKTOPS", "CARDINAL", {count});
    p.SetCard32(p.Root(), "_NET_CURRENT_DESKTOP", "CARDINAL", {0});
}
