#pragma once
// The atoms the X11 backend reads and writes, interned once per connection.

#include <xcb/xcb.h>

#include <optional>

struct X11Atoms {
    xcb_atom_t WM_STATE = XCB_ATOM_NONE;
    xcb_atom_t WM_CHANGE_STATE = XCB_ATOM_NONE;
    xcb_atom_t UTF8_STRING = XCB_ATOM_NONE;
    xcb_atom_t COMPOUND_TEXT = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_NAME = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_MAXIMIZED_VERT = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_MAXIMIZED_HORZ = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_SKIP_TASKBAR = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_USER_TIME = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_USER_TIME_WINDOW = XCB_ATOM_NONE;
    xcb_atom_t _NET_SUPPORTING_WM_CHECK = XCB_ATOM_NONE;
    xcb_atom_t _NET_ACTIVE_WINDOW = XCB_ATOM_NONE;
    xcb_atom_t _NET_CLIENT_LIST = XCB_ATOM_NONE;
    xcb_atom_t _NET_CURRENT_DESKTOP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE = XCB_ATOM_NONE;
    xcb_atom_t _NET_REQUEST_FRAME_EXTENTS = XCB_ATOM_NONE;
    xcb_atom_t _NET_FRAME_EXTENTS = XCB_ATOM_NONE;
    // The window types in the order of the window-manager hints standard; DESKTOP and DOCK first.
    xcb_atom_t _NET_WM_WINDOW_TYPE_DESKTOP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DOCK = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_TOOLBAR = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_UTILITY = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_SPLASH = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DIALOG = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DROPDOWN_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_POPUP_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_TOOLTIP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_NOTIFICATION = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_COMBO = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DND = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_NORMAL = XCB_ATOM_NONE;
    // Set on a window this program iconified: the guard window of the hiding connection and
    // what was added to its state, so that a later run can undo it if the hider died.
    xcb_atom_t _VEXILON_HIDDEN_BY = XCB_ATOM_NONE;

    // Interns every atom with all requests sent at once; nothing when the connection fails.
    static std::optional<X11Atoms> Intern(xcb_connection_t* conn);
    // True when the atom is one of the standard window types.
    bool IsWindowType(xcb_atom_t atom) const;
};
