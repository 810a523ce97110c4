#pragma once
// The window manager's workspaces on X11, reached as the window-manager hints standard
// (EWMH) asks a pager to: one _NET_CURRENT_DESKTOP message switches, one _NET_WM_DESKTOP
// message moves a window, _NET_NUMBER_OF_DESKTOPS asks for the count, and the layout is
// written to _NET_DESKTOP_LAYOUT while this program owns the _NET_DESKTOP_LAYOUT_Sn
// selection. Everything is read from the event-kept window table; nothing waits for the
// manager. What was asked counts until the manager's answer is in (or a second passed),
// so a refresh right after a click does not show the old state.

#include "winsys/WorkspaceSystem.h"
#include "winsys/x11/X11WindowTable.h"

#include <xcb/xcb_ewmh.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>

class X11Workspaces : public WorkspaceSystem {
public:
    // Works with the table's connection and screen; the table must keep the workspaces.
    X11Workspaces(xcb_connection_t* conn, int screen, X11WindowTable& table);
    ~X11Workspaces() override;
    X11Workspaces(const X11Workspaces&) = delete;
    X11Workspaces& operator=(const X11Workspaces&) = delete;

    // True while a window manager is present that has workspaces a pager can switch and move windows between.
    bool Available() const;
    // True while this program owns the layout selection of its screen.
    bool OwnsLayout() const { return FLayoutOwner != XCB_NONE; }

    int Count() override;
    void RequestCount(int count) override;
    void SetLayout(int cols, int rows) override;
    int Current() override;
    void SwitchTo(int workspace, std::uint32_t time) override;
    int WorkspaceOf(HWND window) override;
    void MoveTo(HWND window, int workspace) override;
    std::uint64_t Activity() override { return FTable.RootChanges(); }

private:
    // A request whose answer is not in yet.
    struct Asked {
        int workspace;
        std::uint64_t stamp;
        std::chrono::steady_clock::time_point at;
    };
    // True while the answer to the request is not in and it is less than a second old.
    bool Waiting(const Asked& asked, std::uint64_t answerStamp) const;

    xcb_connection_t* FConn;
    int FScreen;
    X11WindowTable& FTable;
    xcb_ewmh_connection_t* FEwmh;
    xcb_atom_t FLayoutSelection = XCB_NONE;
    xcb_window_t FLayoutOwner = XCB_NONE;
    std::optional<Asked> FSwitch;
    std::unordered_map<xcb_window_t, Asked> FMoves;
};
