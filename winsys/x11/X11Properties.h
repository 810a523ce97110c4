#pragma once
// Typed readings of window properties from GetProperty replies; nothing when the property is
// absent, of the wrong type or format, or the reply is an error.

#include "winsys/x11/X11Atoms.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace X11Properties {

// The bytes of an 8-bit property of any type.
std::optional<std::string> Bytes(const xcb_get_property_reply_t* reply);
// A title (_NET_WM_NAME or WM_NAME) as valid UTF-8: UTF8_STRING, Latin-1 STRING or COMPOUND_TEXT.
std::optional<std::string> Text(const xcb_get_property_reply_t* reply, const X11Atoms& atoms);
// The 32-bit items of a property of format 32 (any type).
std::optional<std::vector<std::uint32_t>> Card32List(const xcb_get_property_reply_t* reply);
// The first 32-bit item of a property of format 32.
std::optional<std::uint32_t> Card32(const xcb_get_property_reply_t* reply);
// The class part (second string) of WM_CLASS as UTF-8; nothing when there is no second string.
std::optional<std::string> WmClassName(const xcb_get_property_reply_t* reply);

}  // namespace X11Properties
