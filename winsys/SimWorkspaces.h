#pragma once
// Simulated workspaces for the simulated window table: a window manager that owns the
// workspaces, shows the windows of the current one and hides the others, and logs every
// request it receives, for tests of the desktop logic in workspace mode.

#include "winsys/SimWindowSystem.h"
#include "winsys/WorkspaceSystem.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class SimWorkspaces : public WorkspaceSystem {
public:
    // One request as the simulated manager received it.
    struct Request {
        enum Kind { Switch, Move, Count, Layout };
        Kind kind;
        HWND window;        // Move only
        int value;          // the workspace, the count, or the columns
        std::uint32_t time; // Switch only
        friend bool operator==(const Request&, const Request&) = default;
    };

    // Workspaces for the windows of this table, `count` of them, the first one shown; the
    // table answers Workspaces() with them from now on.
    explicit SimWorkspaces(SimWindowSystem& table, int count = 4);
    ~SimWorkspaces() override;
    SimWorkspaces(const SimWorkspaces&) = delete;
    SimWorkspaces& operator=(const SimWorkspaces&) = delete;

    // The most workspaces the manager agrees to have (a manager that refuses more).
    void SetMaxCount(int max) { FMaxCount = max; }
    // Shows another workspace, as the manager's own keys or another pager would.
    void ShowWorkspace(int workspace);
    // Puts a window on a workspace (kEveryWorkspace: on all), as another pager would.
    void Place(HWND window, int workspace);
    // The requests received so far, in order.
    const std::vector<Request>& Requests() const { return FRequests; }
    // Forgets the logged requests.
    void ClearRequests() { FRequests.clear(); }
    // The layout last set: columns and rows (0 before any).
    int LayoutCols() const { return FCols; }
    int LayoutRows() const { return FRows; }

    int Count() override { return FCount; }
    void RequestCount(int count) override;
    void SetLayout(int cols, int rows) override;
    int Current() override { return FCurrent; }
    void SwitchTo(int workspace, std::uint32_t time) override;
    int WorkspaceOf(HWND window) override;
    void MoveTo(HWND window, int workspace) override;

private:
    struct Entry {
        int workspace = 0;
        bool sticky = false;
        bool hiddenHere = false;  // off the screen because its workspace is not shown
    };

    // The window's entry; a window shown on the screen that has none lands on the current workspace.
    Entry* EntryOf(HWND window);
    // Shows the windows of the current workspace and the sticky ones, hides the others.
    void Apply();

    SimWindowSystem& FTable;
    int FCount;
    int FMaxCount = 32;
    int FCurrent = 0;
    int FCols = 0;
    int FRows = 0;
    std::unordered_map<HWND, Entry> FEntries;
    std::vector<Request> FRequests;
};
