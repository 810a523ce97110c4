#include "winsys/x11/X11Atoms.h"

#include "winsys/x11/XcbReply.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

#define VX_ATOM(name) {#name, &X11Atoms::name}

const std::pair<const char*, xcb_atom_t X11Atoms::*> kAtoms[] = {
    VX_ATOM(WM_STATE),
    VX_ATOM(WM_CHANGE_STATE),
    VX_ATOM(UTF8_STRING),
    VX_ATOM(COMPOUND_TEXT),
    VX_ATOM(_NET_WM_NAME),
    VX_ATOM(_NET_WM_STATE),
    VX_ATOM(_NET_WM_STATE_MAXIMIZED_VERT),
    VX_ATOM(_NET_WM_STATE_MAXIMIZED_HORZ),
    VX_ATOM(_NET_WM_STATE_SKIP_TASKBAR),
    VX_ATOM(_NET_WM_USER_TIME),
    VX_ATOM(_NET_WM_USER_TIME_WINDOW),
    VX_ATOM(_NET_REQUEST_FRAME_EXTENTS),
    VX_ATOM(_NET_FRAME_EXTENTS),
    VX_ATOM(_NET_SUPPORTING_WM_CHECK),
    VX_ATOM(_NET_ACTIVE_WINDOW),
    VX_ATOM(_NET_CLIENT_LIST),
    VX_ATOM(_NET_CURRENT_DESKTOP),
    VX_ATOM(_NET_WM_WINDOW_TYPE),
    VX_ATOM(_NET_WM_WINDOW_TYPE_DESKTOP),
    VX_ATOM(_NET_WM_WINDOW_TYPE_DOCK),
    VX_ATOM(_NET_WM_WINDOW_TYPE_TOOLBAR),
    VX_ATOM(_NET_WM_WINDOW_TYPE_MENU),
    VX_ATOM(_NET_WM_WINDOW_TYPE_UTILITY),
    VX_ATOM(_NET_WM_WINDOW_TYPE_SPLASH),
    VX_ATOM(_NET_WM_WINDOW_TYPE_DIALOG),
    VX_ATOM(_NET_WM_WINDOW_TYPE_DROPDOWN_MENU),
    VX_ATOM(_NET_WM_WINDOW_TYPE_POPUP_MENU),
    VX_ATOM(_NET_WM_WINDOW_TYPE_TOOLTIP),
    VX_ATOM(_NET_WM_WINDOW_TYPE_NOTIFICATION),
    VX_ATOM(_NET_WM_WINDOW_TYPE_COMBO),
    VX_ATOM(_NET_WM_WINDOW_TYPE_DND),
    VX_ATOM(_NET_WM_WINDOW_TYPE_NORMAL),
    VX_ATOM(_VEXILON_HIDDEN_BY),
};

#undef VX_ATOM

}  // namespace

std::optional<X11Atoms> X11Atoms::Intern(xcb_connection_t* conn)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [name, member] : kAtoms)
        cookies.push_back(xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    X11Atoms atoms;
    bool ok = true;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], nullptr));
        if (!reply) {
            ok = false;
            continue;
        }
        atoms.*(kAtoms[i].second) = reply->atom;
    }
    if (!ok)
        return std::nullopt;
    return atoms;
}

bool X11Atoms::IsWindowType(xcb_atom_t atom) const
{
    const xcb_atom_t types[] = {
        _NET_WM_WINDOW_TYPE_DESKTOP, _NET_WM_WINDOW_TYPE_DOCK, _NET_WM_WINDOW_TYPE_TOOLBAR,
        _NET_WM_WINDOW_TYPE_MENU, _NET_WM_WINDOW_TYPE_UTILITY, _NET_WM_WINDOW_TYPE_SPLASH,
        _NET_WM_WINDOW_TYPE_DIALOG, _NET_WM_WINDOW_TYPE_DROPDOWN_MENU, _NET_WM_WINDOW_TYPE_POPUP_MENU,
        _NET_WM_WINDOW_TYPE_TOOLTIP, _NET_WM_WINDOW_TYPE_NOTIFICATION, _NET_WM_WINDOW_TYPE_COMBO,
        _NET_WM_WINDOW_TYPE_DND, _NET_WM_WINDOW_TYPE_NORMAL,
    };
    for (xcb_atom_t t : types)
        if (t == atom && atom != XCB_ATOM_NONE)
            return true;
    return false;
}
