#pragma once
// The window-manager hints standard's atoms of one connection, through libxcb-ewmh.

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <memory>

class X11Ewmh {
public:
    // Interns the standard's atoms on the connection; null when the server does not answer.
    static std::unique_ptr<X11Ewmh> Init(xcb_connection_t* conn);
    ~X11Ewmh();
    X11Ewmh(const X11Ewmh&) = delete;
    X11Ewmh& operator=(const X11Ewmh&) = delete;

    // The connection's atoms and screens, for the xcb_ewmh_* calls.
    xcb_ewmh_connection_t* Get() { return &FEwmh; }

private:
    X11Ewmh() = default;
    xcb_ewmh_connection_t FEwmh{};
};
