#pragma once
// Typed readings of window properties from GetProperty replies; nothing when the property is
// absent, of the wrong type or format, or the reply is an error.
//
// The table sends its own GetProperty requests (with a length limit, stamped with their
// sequence numbers) and hands the replies here; the standard properties are read from them
// with xcb-icccm's and xcb-ewmh's readers. The reply stays the caller's.

#include "winsys/x11/X11Atoms.h"

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace X11Properties {

// The bytes of an 8-bit property of any type.
std::optional<std::string> Bytes(const xcb_get_property_reply_t* reply);
// WM_NAME as valid UTF-8: UTF8_STRING, Latin-1 STRING or COMPOUND_TEXT.
std::optional<std::string> Text(const xcb_get_property_reply_t* reply, const X11Atoms& atoms);
// _NET_WM_NAME (UTF8_STRING only) as valid UTF-8.
std::optional<std::string> NetWmName(xcb_get_property_reply_t* reply, const X11Atoms& atoms);
// The 32-bit items of a property of format 32 (any type).
std::optional<std::vector<std::uint32_t>> Card32List(const xcb_get_property_reply_t* reply);
// The first 32-bit item of a property of format 32.
std::optional<std::uint32_t> Card32(const xcb_get_property_reply_t* reply);
// The class part (second string) of WM_CLASS as UTF-8; nothing when there is no second string.
std::optional<std::string> WmClassName(xcb_get_property_reply_t* reply);
// The atoms of an ATOM[] property of format 32 (_NET_WM_STATE, _NET_WM_WINDOW_TYPE).
std::optional<std::vector<xcb_atom_t>> Atoms(xcb_get_property_reply_t* reply);
// The window WM_TRANSIENT_FOR names.
std::optional<xcb_window_t> TransientFor(xcb_get_property_reply_t* reply);
// The one window a WINDOW property of the window-manager hints names (_NET_WM_USER_TIME_WINDOW).
std::optional<xcb_window_t> Window(xcb_get_property_reply_t* reply);
// The one number a CARDINAL property of the window-manager hints holds (_NET_WM_USER_TIME).
std::optional<std::uint32_t> Cardinal(xcb_get_property_reply_t* reply);
// WM_NORMAL_HINTS; the fields an older, shorter form lacks are zero.
std::optional<xcb_size_hints_t> SizeHints(xcb_get_property_reply_t* reply);

}  // namespace X11Properties
