// The atoms of one connection: xcb-ewmh's and the backend's own few.
#include "winsys/x11/X11Atoms.h"

#include "winsys/x11/XcbReply.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

#define VX_ATOM(name) {#name, &X11Atoms::name}

// The macro takes both the server-side name and the member from one token, so a member added here
// must be spelled exactly as its atom.
const std::pair<const char*, xcb_atom_t X11Atoms::*> kOwnAtoms[] = {
    VX_ATOM(WM_STATE),
    VX_ATOM(COMPOUND_TEXT),
};

#undef VX_ATOM

}  // namespace

std::unique_ptr<X11Atoms> X11Atoms::Intern(xcb_connection_t* conn)
{
    std::unique_ptr<X11Atoms> atoms(new X11Atoms());
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(conn, atoms.get());
    if (!ewmhCookies)
        return nullptr;  // a server without screens
    std::vector<xcb_intern_atom_cookie_t> cookies;
    // These requests go out before any reply is read, so both sets of atoms share the wait. The 0
    // asks the server to create a name it does not have yet.
    for (const auto& [name, member] : kOwnAtoms)
        cookies.push_back(xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    // Takes the cookies; on failure it has freed its record's lists already.
    if (!xcb_ewmh_init_atoms_replies(atoms.get(), ewmhCookies, nullptr)) {
        // A null screens makes the destructor skip the wipe, which would otherwise free the lists
        // a second time.
        atoms->screens = nullptr;
        atoms->_NET_WM_CM_Sn = nullptr;
        // These replies will not be read; discarding them keeps xcb from storing them for the rest
        // of the connection.
        for (xcb_intern_atom_cookie_t c : cookies)
            xcb_discard_reply(conn, c.sequence);
        return nullptr;
    }
    bool ok = true;
    // The loop goes on after a failure, so that each cookie's reply is collected.
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(conn, cookies[i], nullptr));
        if (reply)
            (*atoms).*(kOwnAtoms[i].second) = reply->atom;
        else
            ok = false;
    }
    return ok ? std::move(atoms) : nullptr;
}

X11Atoms::~X11Atoms()
{
    if (screens)
        xcb_ewmh_connection_wipe(this);
}

bool X11Atoms::IsWindowType(xcb_atom_t atom) const
{
    // An atom left at XCB_ATOM_NONE in the record would equal a none argument, hence the second
    // test in the loop.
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
