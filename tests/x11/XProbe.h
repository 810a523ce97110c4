#pragma once
// A test's own connection to its private X server: makes windows with exact properties and
// reads what the server really holds, independently of the backend under test.

#include "winsys/WinTypes.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class XProbe {
public:
    struct WindowSpec {
        std::string title = "";         // _NET_WM_NAME (UTF-8) unless latin1
        std::string className = "Probe";
        TRect rect{100, 100, 400, 300}; // position and size of the window itself
        int border = 0;
        bool map = true;
        bool latin1 = false;            // the title only as WM_NAME of type STRING
        bool overrideRedirect = false;
        bool inputOnly = false;
        std::string type = "";          // "DOCK", "DESKTOP", ... or empty
        bool userPosition = false;      // USPosition in WM_NORMAL_HINTS
    };

    // Connects to the display; throws std::runtime_error when it cannot.
    explicit XProbe(const std::string& display);
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    xcb_connection_t* Conn() const { return FConn; }
    xcb_window_t Root() const { return FRoot; }
    // Interns an atom.
    xcb_atom_t Atom(const std::string& name);
    // Waits until the server has handled every request of this connection.
    void Sync();

    // Creates a top-level window as described and waits until the server has done it.
    xcb_window_t Create(const WindowSpec& spec);
    void Map(xcb_window_t w);
    void Unmap(xcb_window_t w);
    void Destroy(xcb_window_t w);
    // Raises the window (its frame, when it has one) to the top.
    void Raise(xcb_window_t w);
    // Sets an 8-bit property.
    void SetBytes(xcb_window_t w, const std::string& prop, const std::string& type, const std::string& bytes);
    // Sets a 32-bit property.
    void SetCard32(xcb_window_t w, const std::string& prop, const std::string& type, const std::vector<std::uint32_t>& items);
    // Asks the window manager to maximize the window and waits until _NET_WM_STATE says so.
    bool Maximize(xcb_window_t w);
    // Gives the window the keyboard focus.
    void Focus(xcb_window_t w);

    // The window's map state as the server has it.
    std::uint8_t MapState(xcb_window_t w);
    // True when the window is viewable.
    bool Viewable(xcb_window_t w) { return MapState(w) == XCB_MAP_STATE_VIEWABLE; }
    // The child of the root that holds the window, or none when it is gone.
    xcb_window_t TopOf(xcb_window_t w);
    // The outer rectangle of the window's root child (border included), zeros when gone.
    TRect OuterRect(xcb_window_t w);
    // The children of the root, topmost first.
    std::vector<xcb_window_t> RootChildrenTopFirst();
    // The window with the keyboard focus.
    xcb_window_t FocusWindow();
    // A 32-bit property, or nothing.
    std::optional<std::vector<std::uint32_t>> Card32(xcb_window_t w, const std::string& prop);
    // True when the window manager announced on the root names a window that names itself.
    bool WindowManagerReady();

    // Polls the condition (handling nothing but time) until it holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

private:
    xcb_connection_t* FConn = nullptr;
    xcb_window_t FRoot = XCB_NONE;
    xcb_visualid_t FVisual = 0;
    std::uint32_t FWhite = 0;
};
