#pragma once
// A simulated window system: a stateful table of top-level windows for tests and benchmarks.

#include "winsys/WindowSystem.h"

#include <string>
#include <vector>

class SimWindowSystem : public WindowSystem {
public:
    struct Window {
        HWND handle;
        std::string title;
        std::string className;
        TRect rect;
        bool visible = true;
        bool shell = false;  // a panel or the desktop background
    };

    // One hide or show request as the table received it.
    struct Call {
        HWND handle;
        int cmd;
        friend bool operator==(const Call&, const Call&) = default;
    };

    SimWindowSystem();

    // Opens a window on top of all others and returns its handle.
    HWND Add(const std::string& title, const std::string& className, TRect rect, bool visible = true);
    // Closes a window: every later operation on its handle fails quietly.
    void Close(HWND h);
    // Puts an open window on top of the Z-order.
    void Raise(HWND h);
    // Changes an open window's title.
    void SetTitle(HWND h, const std::string& title);
    // Changes an open window's rectangle.
    void SetRect(HWND h, TRect rect);
    // Marks a window as belonging to the desktop shell (panel, background).
    void SetShell(HWND h, bool shell);
    // Shows or hides a window as its own program would (not logged as a call).
    void SetVisible(HWND h, bool visible);
    // The window with this handle, or null when it is closed.
    const Window* Find(HWND h) const;

    // Sets the primary screen's size.
    void SetScreenSize(int width, int height);
    // Sets the rectangle bounding all monitors.
    void SetVirtualScreen(TRect rect);

    // The hide/show requests received so far, in order (requests on closed windows included),
    // each as the classic call's command: SW_HIDE or SW_SHOWNA.
    const std::vector<Call>& Calls() const { return FCalls; }
    // Forgets the logged requests.
    void ClearCalls() { FCalls.clear(); }
    // How many times the list of top-level windows was read.
    int EnumCount() const { return FEnumCount; }

    std::vector<HWND> TopLevels() override;
    bool Visible(HWND hWnd) override;
    std::string Title(HWND hWnd) override;
    std::string ClassName(HWND hWnd) override;
    std::optional<TRect> Rect(HWND hWnd) override;
    bool Hide(HWND hWnd) override;
    bool Show(HWND hWnd) override;
    HWND FindWindow(std::string_view className, std::string_view title) override;
    TRect PrimaryScreen() override;
    TRect VirtualScreen() override;
    bool IsShellWindow(HWND hWnd) override;
    WorkspaceSystem* Workspaces() override { return FWorkspaces; }

    // The workspaces the table answers with (simulated ones, see SimWorkspaces), or null.
    void SetWorkspaces(WorkspaceSystem* workspaces) { FWorkspaces = workspaces; }

private:
    Window* FindMutable(HWND h);
    bool Request(HWND h, int cmd, bool visible);

    std::vector<Window> FWindows;  // bottommost first
    std::vector<Call> FCalls;
    std::uint64_t FNextId = 0x1000;
    int FScreenWidth = 1024;
    int FScreenHeight = 768;
    TRect FVirtual{0, 0, 1024, 768};
    int FEnumCount = 0;
    WorkspaceSystem* FWorkspaces = nullptr;
};

// Installs a window system for the lifetime of a scope and puts the previous one back.
class ScopedWindowSystem {
public:
    explicit ScopedWindowSystem(WindowSystem& ws) : FPrevious(InstallWindowSystem(&ws)) {}
    ~ScopedWindowSystem() { InstallWindowSystem(FPrevious); }
    ScopedWindowSystem(const ScopedWindowSystem&) = delete;
    ScopedWindowSystem& operator=(const ScopedWindowSystem&) = delete;

private:
    WindowSystem* FPrevious;
};
