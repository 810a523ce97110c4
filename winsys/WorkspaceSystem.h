#pragma once
// The window manager's workspaces, reached the way a pager reaches them.
//
// A backend that has them (an EWMH window manager on X11, or the simulated table) offers
// this next to the window-system interface; the desktop grid then makes its desktops the
// manager's workspaces: a switch is one request to the manager, a drop one request for the
// window, and the manager hides and shows the windows itself. Requests are sent without
// waiting for an answer; what the manager did is read back from the answers below.

#include "winsys/WinTypes.h"

#include <cstdint>

class WorkspaceSystem {
public:
    // A window on every workspace (sticky).
    static constexpr int kEveryWorkspace = -1;
    // A window on no workspace: not managed, withdrawn or minimised.
    static constexpr int kNoWorkspace = -2;

    virtual ~WorkspaceSystem() = default;

    // How many workspaces the manager has now.
    virtual int Count() = 0;
    // Asks the manager for this many workspaces.
    virtual void RequestCount(int count) = 0;
    // Tells every pager and the manager that the workspaces form a grid of cols x rows, row by row.
    virtual void SetLayout(int cols, int rows) = 0;
    // The workspace the manager shows now (0 for the first).
    virtual int Current() = 0;
    // Asks the manager to show the workspace; time is the server time of the user's action (0 if none).
    virtual void SwitchTo(int workspace, std::uint32_t time) = 0;
    // The workspace the window is on, kEveryWorkspace or kNoWorkspace.
    virtual int WorkspaceOf(HWND window) = 0;
    // Asks the manager to put the window on the workspace (kEveryWorkspace: on every one).
    virtual void MoveTo(HWND window, int workspace) = 0;
    // A number that changes while the manager is seen at work (a busy manager has not refused
    // what it has not come to yet); constant when nothing tells.
    virtual std::uint64_t Activity() { return 0; }
};
