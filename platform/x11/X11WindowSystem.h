#pragma once
// The window-system interface on a live X server, through a connection of its own.
//
// Every question is answered from a table of the top-level windows that X events keep
// current, so a refresh when nothing changed sends no request to the server. Hiding and
// showing are requests sent without waiting for replies. A window this program hides is in
// its save-set, so the server itself maps it again if the program dies.

#include "platform/WindowSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct xcb_connection_t;
class QSocketNotifier;
class X11WindowTable;
struct X11Atoms;

class X11WindowSystem : public WindowSystem {
public:
    // Opens the display (DISPLAY when null) and reads its windows; null when it cannot be opened.
    static std::unique_ptr<X11WindowSystem> Connect(const char* displayName = nullptr);
    ~X11WindowSystem() override;
    X11WindowSystem(const X11WindowSystem&) = delete;
    X11WindowSystem& operator=(const X11WindowSystem&) = delete;

    // Handles the events received so far; runs by itself when Qt's event loop sees the socket ready.
    void ProcessPendingEvents();
    // Waits until the server has handled every request sent so far, then handles its events.
    void Sync();
    // The backend's own connection (for tools and tests that count its requests).
    xcb_connection_t* Connection() const { return FConn; }
    // True while a window manager announces itself on the root window.
    bool WindowManagerPresent() const;
    // True while a window hidden here has not been taken back by the window manager after showing.
    bool ShowPending() const;
    // A test telling the windows created on the given connection (all of Qt's windows, say).
    static std::function<bool(HWND)> WindowsOfConnection(xcb_connection_t* conn);
    // Installs the own-window test for Qt's windows when Qt runs on X11; false when it does not.
    bool UseQtWindowsAsOwn();

    BOOL EnumWindows(WNDENUMPROC func, LPARAM lParam) override;
    BOOL IsWindowVisible(HWND hWnd) override;
    int GetWindowTextLengthA(HWND hWnd) override;
    int GetWindowTextA(HWND hWnd, char* buffer, int maxCount) override;
    int GetClassNameA(HWND hWnd, char* buffer, int maxCount) override;
    BOOL GetWindowRect(HWND hWnd, TRect* rect) override;
    BOOL ShowWindow(HWND hWnd, int nCmdShow) override;
    HWND FindWindowA(const char* className, const char* windowName) override;
    int GetSystemMetrics(int index) override;
    bool IsShellWindow(HWND hWnd) override;

private:
    // What is remembered of a window this program hid, until it is back.
    struct Hidden {
        bool showing = false;                // shown again, waiting for the window manager
        bool managed = false;                // a window manager had it when it was hidden
        TRect rect;                          // its outer rectangle when it was hidden
        std::vector<std::uint32_t> netWmState;
        bool stateRewritten = false;
        bool hintsChanged = false;
        std::optional<std::vector<std::uint32_t>> originalHints;
        std::uint64_t hideStamp = 0;
        std::uint64_t showStamp = 0;
        std::uint32_t userTimeWindow = 0;
        std::optional<unsigned> userTimeCookie;
    };

    X11WindowSystem(xcb_connection_t* conn, int screen, const X11Atoms& atoms);
    void Hide(std::uint32_t id);
    void SendWithdrawal(std::uint32_t id);
    void Show(std::uint32_t id, Hidden& h);
    void Finish(std::uint32_t id, Hidden& h);
    void Advance();
    void ScheduleProcessing();

    xcb_connection_t* FConn;
    std::unique_ptr<X11WindowTable> FTable;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::unordered_map<std::uint32_t, Hidden> FHidden;
    bool FProcessing = false;
};
