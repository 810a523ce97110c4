#pragma once
// The one interface through which the program reaches windows of other programs.
//
// A backend answers a few plain questions and requests for a real display (X11) or for a
// simulated table of windows (tests). The desktop logic was designed around the classic
// window-system calls; they are kept here as thin wrappers over the plain calls, with
// their names and meaning, so that its code reads as it was described. Failures are quiet:
// a handle whose window is gone gives empty texts, no rectangle, and hide/show do nothing.
// Texts are UTF-8.

#include "winsys/WinTypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The largest length not above maxBytes that does not cut a UTF-8 sequence of valid text.
std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t maxBytes);
// What a zero-terminated buffer of maxBytes + 1 bytes shows of a text: at most maxBytes
// bytes, no UTF-8 sequence cut, and nothing from the first zero byte on.
std::string_view BufferedText(std::string_view text, std::size_t maxBytes);

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // ---- What a backend answers

    // Every top-level window, topmost first.
    virtual std::vector<HWND> TopLevels() = 0;
    // True while the window is shown on the screen.
    virtual bool Visible(HWND hWnd) = 0;
    // The window's whole title; empty for a window that is gone.
    virtual std::string Title(HWND hWnd) = 0;
    // The window's class name; empty for a window that is gone.
    virtual std::string ClassName(HWND hWnd) = 0;
    // The outer rectangle in screen pixels; nothing for a window that is gone.
    virtual std::optional<TRect> Rect(HWND hWnd) = 0;
    // Takes the window off the screen; returns whether it was shown before.
    virtual bool Hide(HWND hWnd) = 0;
    // Shows a window this program hid without activating it; returns whether it was shown before.
    virtual bool Show(HWND hWnd) = 0;
    // The topmost window with this class and title (an empty one matches any);
    // "Shell_TrayWnd" names the desktop's panel. None when there is no such window.
    virtual HWND FindWindow(std::string_view className, std::string_view title) = 0;
    // The primary monitor in screen pixels.
    virtual TRect PrimaryScreen() = 0;
    // The rectangle bounding all monitors.
    virtual TRect VirtualScreen() = 0;
    // True for windows of the desktop shell itself (panels, the desktop background), which stay on every desktop.
    virtual bool IsShellWindow(HWND hWnd) = 0;
    // The window manager's workspaces, when the backend can reach them now; null otherwise.
    virtual WorkspaceSystem* Workspaces() { return nullptr; }
    // A number that stays the same while no answer above can have changed; a backend that
    // cannot tell gives a new one at every call.
    virtual std::uint64_t Changes() { return ++FCalls; }

    // ---- The classic calls, over the answers above

    // Calls func(hWnd, lParam) for every top-level window, topmost first, until it returns FALSE.
    BOOL EnumWindows(WNDENUMPROC func, LPARAM lParam);
    // Nonzero while the window is shown on the screen.
    BOOL IsWindowVisible(HWND hWnd) { return Visible(hWnd) ? TRUE : FALSE; }
    // Length in bytes of the window's title; 0 for a window that is gone.
    int GetWindowTextLengthA(HWND hWnd) { return static_cast<int>(Title(hWnd).size()); }
    // Copies at most maxCount - 1 bytes of the title and a terminating zero; returns the bytes copied.
    int GetWindowTextA(HWND hWnd, char* buffer, int maxCount) { return CopyText(Title(hWnd), buffer, maxCount); }
    // Copies at most maxCount - 1 bytes of the class name and a terminating zero; returns the bytes copied.
    int GetClassNameA(HWND hWnd, char* buffer, int maxCount) { return CopyText(ClassName(hWnd), buffer, maxCount); }
    // Stores the outer rectangle in screen pixels; all zeros and FALSE for a window that is gone.
    BOOL GetWindowRect(HWND hWnd, TRect* rect);
    // SW_HIDE takes the window off the screen, SW_SHOWNA shows it without activating it;
    // returns whether it was shown before.
    BOOL ShowWindow(HWND hWnd, int nCmdShow);
    // Finds a top-level window by class and title (null or empty matches any); "Shell_TrayWnd" names the desktop's panel.
    HWND FindWindowA(const char* className, const char* windowName)
    {
        return FindWindow(className ? className : "", windowName ? windowName : "");
    }
    // Screen metrics: SM_CXSCREEN/SM_CYSCREEN (primary monitor), SM_*VIRTUALSCREEN (all monitors).
    int GetSystemMetrics(int index);

    // ---- The program's own windows

    // Installs the test that tells the program's own windows; they stay on every desktop.
    void SetOwnWindowTest(std::function<bool(HWND)> test) { FOwnWindowTest = std::move(test); }
    // True when hWnd is one of this program's own windows.
    bool IsOwnWindow(HWND hWnd) const { return FOwnWindowTest && FOwnWindowTest(hWnd); }

private:
    static int CopyText(std::string_view text, char* buffer, int maxCount);

    std::function<bool(HWND)> FOwnWindowTest;
    std::uint64_t FCalls = 0;
};

// The active window system of the process; start-up (or a test) installs it.
WindowSystem& WS();
// Installs the active window system and returns the previous one (may be null).
WindowSystem* InstallWindowSystem(WindowSystem* ws);
