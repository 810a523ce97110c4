#pragma once
// The one interface through which the program reaches windows of other programs.
//
// The operations keep the names and the meaning of the classic window-system calls the
// desktop logic was designed around. A backend answers them for a real display (X11) or
// for a simulated table of windows (tests). Failures are quiet: a handle whose window is
// gone gives empty texts, a zero rectangle, and hide/show do nothing.

#include "winsys/WinTypes.h"

#include <functional>

class WorkspaceSystem;

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNA = 8;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Calls func(hWnd, lParam) for every top-level window, topmost first, until it returns FALSE.
    virtual BOOL EnumWindows(WNDENUMPROC func, LPARAM lParam) = 0;
    // Nonzero while the window is shown on the screen.
    virtual BOOL IsWindowVisible(HWND hWnd) = 0;
    // Length in bytes of the window's title; 0 for a window that is gone.
    virtual int GetWindowTextLengthA(HWND hWnd) = 0;
    // Copies at most maxCount - 1 bytes of the title and a terminating zero; returns the bytes copied.
    virtual int GetWindowTextA(HWND hWnd, char* buffer, int maxCount) = 0;
    // Copies at most maxCount - 1 bytes of the class name and a terminating zero; returns the bytes copied.
    virtual int GetClassNameA(HWND hWnd, char* buffer, int maxCount) = 0;
    // Stores the outer rectangle in screen pixels; all zeros and FALSE for a window that is gone.
    virtual BOOL GetWindowRect(HWND hWnd, TRect* rect) = 0;
    // SW_HIDE takes the window off the screen, SW_SHOWNA shows it without activating it.
    virtual BOOL ShowWindow(HWND hWnd, int nCmdShow) = 0;
    // Finds a top-level window by class and title; "Shell_TrayWnd" names the desktop's panel.
    virtual HWND FindWindowA(const char* className, const char* windowName) = 0;
    // Screen metrics: SM_CXSCREEN/SM_CYSCREEN (primary monitor), SM_*VIRTUALSCREEN (all monitors).
    virtual int GetSystemMetrics(int index) = 0;

    // True for windows of the desktop shell itself (panels, the desktop background), which stay on every desktop.
    virtual bool IsShellWindow(HWND hWnd) = 0;

    // The window manager's workspaces, when the backend can reach them now; null otherwise.
    virtual WorkspaceSystem* Workspaces() { return nullptr; }

    // Installs the test that tells the program's own windows; they stay on every desktop.
    void SetOwnWindowTest(std::function<bool(HWND)> test) { FOwnWindowTest = std::move(test); }
    // True when hWnd is one of this program's own windows.
    bool IsOwnWindow(HWND hWnd) const { return FOwnWindowTest && FOwnWindowTest(hWnd); }

private:
    std::function<bool(HWND)> FOwnWindowTest;
};

// The active window system of the process; start-up (or a test) installs it.
WindowSystem& WS();
// Installs the active window system and returns the previous one (may be null).
WindowSystem* InstallWindowSystem(WindowSystem* ws);
