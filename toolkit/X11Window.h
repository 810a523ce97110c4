#pragma once
// What the form layer asks of the X server about its own windows, on Qt's connection.
// Every function does nothing (or answers "unknown") when the program does not run on X11.

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

class TX11Window {
public:
    // True when the program's windows live on an X server.
    static bool Available();
    // The atom of this name (0 without X11).
    static std::uint32_t Atom(const char* name);
    // The frame a window manager put around the window, while the window is viewable.
    static std::optional<QMargins> FrameMargins(std::uint64_t window);
    // The size of the root window (the whole screen) in its own pixels.
    static std::optional<QSize> RootSize();
    // True while the window is mapped (it may still wait for its window manager).
    static bool IsMapped(std::uint64_t window);
    // True while a window manager manages the window (WM_STATE Normal or Iconic), minimised included.
    static bool IsManaged(std::uint64_t window);
    // Adds or removes an EWMH state (such as "_NET_WM_STATE_SKIP_TASKBAR") on one of our windows.
    static void SetNetWmState(std::uint64_t window, const char* state, bool on);
    // Asks the window manager to activate the window (raise it, give it the focus, bring it back
    // from being minimised) as a pager does, at server time time.
    static void Activate(std::uint64_t window, std::uint32_t time);
    // Puts one of our windows that is not mapped on every workspace from the moment it is
    // mapped (_NET_WM_DESKTOP, read by the manager when it takes the window); a mapped window
    // is left alone.
    static void SetOnEveryDesktopBeforeMap(std::uint64_t window);
    // Sets a UTF8_STRING property on one of our windows.
    static void SetStringProperty(std::uint64_t window, const char* name, const QByteArray& value);
    // Asks for the window's client to be moved to x and/or y (root coordinates), its size left
    // as it is; the sequence number of the request, 0 without X11.
    static std::uint32_t Move(std::uint64_t window, std::optional<int> x, std::optional<int> y);
    // Asks for the window's client rectangle (root coordinates) to be this one.
    static void Configure(std::uint64_t window, const QRect& client);
    // True while the window manager holds the window maximized (either way) or full-screen.
    static bool SizedByWindowManager(std::uint64_t window);
};
