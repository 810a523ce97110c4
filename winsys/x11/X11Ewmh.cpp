// The window-manager hints standard's atoms of one connection, through libxcb-ewmh.
#include "winsys/x11/X11Ewmh.h"

std::unique_ptr<X11Ewmh> X11Ewmh::Init(xcb_connection_t* conn)
{
    std::unique_ptr<X11Ewmh> e(new X11Ewmh());
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(conn, &e->FEwmh);
    // The replies are taken (and the cookies freed) whatever the answer.
    if (!cookies || !xcb_ewmh_init_atoms_replies(&e->FEwmh, cookies, nullptr)) {
        // The library has let go of what it held already.
        e->FEwmh.screens = nullptr;
        e->FEwmh._NET_WM_CM_Sn = nullptr;
        return nullptr;
    }
    return e;
}

X11Ewmh::~X11Ewmh()
{
    xcb_ewmh_connection_wipe(&FEwmh);
}
