#pragma once
// The atoms the X11 backend reads and writes, interned once per connection.
//
// The atoms of the window-manager hints standard are xcb-ewmh's: this object is the
// library's connection record, which its readers, writers and requests take. Only the few
// atoms the library does not know are interned here.

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <memory>

struct X11Atoms : xcb_ewmh_connection_t {
    xcb_atom_t WM_STATE = XCB_ATOM_NONE;
    xcb_atom_t COMPOUND_TEXT = XCB_ATOM_NONE;

    // Interns every atom with all requests sent at once; null when the connection fails.
    static std::unique_ptr<X11Atoms> Intern(xcb_connection_t* conn);
    ~X11Atoms();
    X11Atoms(const X11Atoms&) = delete;
    X11Atoms& operator=(const X11Atoms&) = delete;

    // The library's record, for its calls (which take it by a non-const pointer and only read it).
    xcb_ewmh_connection_t* Ewmh() const { return const_cast<X11Atoms*>(this); }
    // True when the atom is one of the standard window types.
    bool IsWindowType(xcb_atom_t atom) const;

private:
    X11Atoms() : xcb_ewmh_connection_t{} {}
};
