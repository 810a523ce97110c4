// Simulated workspaces: the manager's side of the workspace requests, over the simulated table.
#include "winsys/SimWorkspaces.h"

#include <algorithm>

SimWorkspaces::SimWorkspaces(SimWindowSystem& table, int count) : FTable(table), FCount(std::max(1, count))
{
    FTable.SetWorkspaces(this);
}

SimWorkspaces::~SimWorkspaces()
{
    FTable.SetWorkspaces(nullptr);
}

SimWorkspaces::Entry* SimWorkspaces::EntryOf(HWND window)
{
    const SimWindowSystem::Window* w = FTable.Find(window);
    if (!w) {
        FEntries.erase(window);
        return nullptr;
    }
    auto it = FEntries.find(window);
    if (it == FEntries.end()) {
        if (!w->visible)
            return nullptr;  // never shown: the manager has not taken it yet
        // Like a window manager, it keeps panels and the desktop background on every workspace.
        it = FEntries.emplace(window, Entry{FCurrent, w->shell, false}).first;
    }
    return &it->second;
}

void SimWorkspaces::Apply()
{
    for (HWND h : FTable.TopLevels()) {
        Entry* e = EntryOf(h);
        if (!e)
            continue;
        const bool shown = e->sticky || e->workspace == FCurrent;
        const bool visible = FTable.Find(h)->visible;
        if (shown && e->hiddenHere) {
            FTable.SetVisible(h, true);
            e->hiddenHere = false;
        } else if (!shown && visible) {
            FTable.SetVisible(h, false);
            e->hiddenHere = true;
        }
    }
}

void SimWorkspaces::ShowWorkspace(int workspace)
{
    if (workspace < 0 || workspace >= FCount)
        return;
    // Windows shown on the old workspace that the manager has not seen yet stay there.
    for (HWND h : FTable.TopLevels())
        EntryOf(h);
    FCurrent = workspace;
    Apply();
}

void SimWorkspaces::Place(HWND window, int workspace)
{
    Entry* e = EntryOf(window);
    if (!e || (workspace != kEveryWorkspace && (workspace < 0 || workspace >= FCount)))
        return;
    for (HWND h : FTable.TopLevels())
        EntryOf(h);
    e->sticky = workspace == kEveryWorkspace;
    if (!e->sticky)
        e->workspace = workspace;
    Apply();
}

void SimWorkspaces::RequestCount(int count)
{
    FRequests.push_back({Request::Count, HWND(), count, 0});
    for (HWND h : FTable.TopLevels())
        EntryOf(h);
    FCount = std::clamp(count, 1, FMaxCount);
    // As window managers do: the windows of workspaces that go end up on the last one left.
    for (auto& [h, e] : FEntries)
        e.workspace = std::min(e.workspace, FCount - 1);
    FCurrent = std::min(FCurrent, FCount - 1);
    Apply();
}

void SimWorkspaces::SetLayout(int cols, int rows)
{
    FRequests.push_back({Request::Layout, HWND(), cols, 0});
    FCols = cols;
    FRows = rows;
}

void SimWorkspaces::SwitchTo(int workspace, std::uint32_t time)
{
    FRequests.push_back({Request::Switch, HWND(), workspace, time});
    ShowWorkspace(workspace);
}

int SimWorkspaces::WorkspaceOf(HWND window)
{
    const Entry* e = EntryOf(window);
    if (!e || (!e->hiddenHere && !FTable.Find(window)->visible))
        return kNoWorkspace;  // gone, not yet managed, or hidden by its own program
    return e->sticky ? kEveryWorkspace : e->workspace;
}

void SimWorkspaces::MoveTo(HWND window, int workspace)
{
    FRequests.push_back({Request::Move, window, workspace, 0});
    Place(window, workspace);
}
