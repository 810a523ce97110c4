#pragma once
// The window-system interface on a live X server, through a connection of its own.
//
// Every question is answered from a table of the top-level windows that X events keep
// current, so a refresh when nothing changed sends no request to the server. Hiding and
// showing are requests sent without waiting for replies. A window this program hides is in
// its save-set, so the server itself maps it again if the program dies. It stays there once
// shown again, so a switch back and forth asks nothing more of the server, and leaves it when
// someone else unmaps it (its own program, a window manager), when it has to stay unmapped.
//
// A window is hidden by unmapping it; under a window manager it is withdrawn too, so the
// manager lets go of it (and of its task-bar entry) and manages it anew when it is shown.
// Until it is back, its size hints say that its position was asked for, so the manager puts
// it where it was, and its state (maximized, say) is written back for the manager to read.

#include "winsys/WindowSystem.h"
#include "winsys/x11/X11WindowTable.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

class QSocketNotifier;
struct X11Atoms;
class X11Workspaces;

class X11WindowSystem : public WindowSystem {
public:
    // Opens the display (DISPLAY when null) and reads its windows; null when it cannot be opened.
    // Without listen, it uses nothing of Qt (it may run on another thread while the application
    // object is made) and the events wait until Listen.
    static std::unique_ptr<X11WindowSystem> Connect(const char* displayName = nullptr, bool listen = true);
    // Handles the connection's events from now on, in the Qt event loop of this thread, when an
    // application object exists (Connect does this unless told not to).
    void Listen();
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
    // True when the server shows the window now: it and its frame are mapped.
    bool IsOnScreen(HWND hWnd) const;
    // True while a window hidden here has not been taken back by the window manager after showing.
    bool ShowPending() const;
    // A test telling the windows created on the given connection (all of Qt's windows, say).
    static std::function<bool(HWND)> WindowsOfConnection(xcb_connection_t* conn);
    // Installs the own-window test for Qt's windows when Qt runs on X11; false when it does not.
    bool UseQtWindowsAsOwn();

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
    // Changes with every event handled and every window hidden or shown: the answers come from
    // the table that the events keep, and change with nothing else.
    std::uint64_t Changes() override { return FChanges; }
    // The window manager's workspaces while it has them (the standard's three: count,
    // current and a window's workspace); null without them.
    WorkspaceSystem* Workspaces() override;
    // The workspaces whether the manager has them now or not (for tests); null when they cannot be kept.
    X11Workspaces* WorkspacesAlways() const { return FWorkspaces.get(); }

private:
    // What is remembered of a window this program hid, until it is back.
    struct Hidden {
        bool showing = false;                // shown again, waiting for the window manager
        bool managed = false;                // a window manager had it when it was hidden
        TRect rect;                          // its outer rectangle when it was hidden
        std::vector<xcb_atom_t> netWmState;  // its state when it was hidden
        bool stateRewritten = false;
        bool hintsChanged = false;
        std::optional<xcb_size_hints_t> originalHints;
        std::uint64_t hideStamp = 0;
        std::uint64_t showStamp = 0;
        std::uint32_t userTimeWindow = 0;
        std::optional<unsigned> userTimeCookie;
    };

    X11WindowSystem(xcb_connection_t* conn, int screen, std::unique_ptr<X11Atoms> atoms);
    void StartHiding(std::uint32_t id);
    void Withdraw(std::uint32_t id, Hidden& h);
    void SendWithdrawal(std::uint32_t id);
    void StartShowing(std::uint32_t id, Hidden& h);
    void Finish(std::uint32_t id, Hidden& h);
    void LeaveSaveSet(std::uint32_t id);
    void Forget(std::uint32_t id);
    void Advance();
    // Moves one window hidden here on by what its entry in the table says now.
    void AdvanceOne(std::uint32_t id, Hidden& h, const X11WindowTable::Window& w);
    void ScheduleProcessing();

    xcb_connection_t* FConn;
    std::unique_ptr<X11WindowTable> FTable;
    std::unique_ptr<X11Workspaces> FWorkspaces;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::unordered_map<std::uint32_t, Hidden> FHidden;
    // The windows in this connection's save-set: those hidden here, and those shown again
    // since that nobody else has unmapped (every window in FHidden is in it), each with the
    // stamp after which an unmap of it is someone else's (once it is back).
    std::unordered_map<std::uint32_t, std::uint64_t> FSaveSet;
    bool FProcessing = false;
    // Events come faster than a person acts only when a program floods the server (retitling
    // a window without pause, say): the socket is then read at most once every kBusyPause, so
    // that each read takes a large batch, instead of once for every few events.
    void SocketReadable();
    std::size_t FLastHandled = 0;                  // events handled by the last ProcessPendingEvents
    std::uint64_t FChanges = 0;                    // events handled and windows hidden or shown, in all
    std::chrono::steady_clock::time_point FRateStart;
    std::size_t FEventsNow = 0;                    // events handled since FRateStart
    std::size_t FEventsBefore = 0;                 // events handled in the period before
};
