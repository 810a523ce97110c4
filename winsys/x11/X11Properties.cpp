// Typed readings of window properties, through xcb-icccm and xcb-ewmh where they read them.
#include "winsys/x11/X11Properties.h"

#include "winsys/x11/X11Text.h"

#include <cstring>

namespace X11Properties {

std::optional<std::string> Bytes(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int len = xcb_get_property_value_length(reply);
    return std::string(data, static_cast<std::size_t>(len > 0 ? len : 0));
}

std::optional<std::string> Text(const xcb_get_property_reply_t* reply, const X11Atoms& atoms)
{
    // The library's text reader hands back the same type and bytes, and only by waiting for
    // the reply itself; the conversions into UTF-8 are the program's in any case.
    std::optional<std::string> bytes = Bytes(reply);
    if (!bytes)
        return std::nullopt;
    if (reply->type == atoms.UTF8_STRING)
        return X11Text::SanitizeUtf8(*bytes);
    if (reply->type == atoms.COMPOUND_TEXT)
        return X11Text::CompoundTextToUtf8(*bytes);
    // STRING and anything else 8-bit: read as Latin-1, which every byte sequence is.
    return X11Text::Latin1ToUtf8(*bytes);
}

std::optional<std::string> NetWmName(xcb_get_property_reply_t* reply, const X11Atoms& atoms)
{
    xcb_ewmh_get_utf8_strings_reply_t name{};
    if (!xcb_ewmh_get_wm_name_from_reply(atoms.Ewmh(), &name, reply))
        return std::nullopt;
    return X11Text::SanitizeUtf8(std::string_view(name.strings, name.strings_len));
}

std::optional<std::vector<std::uint32_t>> Card32List(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 32)
        return std::nullopt;
    const int len = xcb_get_property_value_length(reply);
    std::vector<std::uint32_t> items(static_cast<std::size_t>(len > 0 ? len : 0) / 4);
    if (!items.empty())
        std::memcpy(items.data(), xcb_get_property_value(reply), items.size() * 4);
    return items;
}

std::optional<std::uint32_t> Card32(const xcb_get_property_reply_t* reply)
{
    std::optional<std::vector<std::uint32_t>> items = Card32List(reply);
    if (!items || items->empty())
        return std::nullopt;
    return items->front();
}

std::optional<std::string> WmClassName(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return std::nullopt;
    // The library ends the value with a zero in the reply's padding, or on its last byte when
    // there is no padding. Without a zero before that last byte, or with no bytes at all, it
    // would look for the class past the reply: such a property has no class string anyway.
    const int len = xcb_get_property_value_length(reply);
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    if (len <= 0 || (len % 4 == 0 && !std::memchr(data, 0, static_cast<std::size_t>(len - 1))))
        return std::nullopt;
    xcb_icccm_get_wm_class_reply_t names{};
    if (!xcb_icccm_get_wm_class_from_reply(&names, reply))
        return std::nullopt;
    // "instance\0class\0": without a second string, the class starts at the value's end.
    if (names.class_name - data >= len)
        return std::nullopt;
    return X11Text::Latin1ToUtf8(names.class_name);
}

std::optional<std::vector<xcb_atom_t>> Atoms(xcb_get_property_reply_t* reply)
{
    xcb_ewmh_get_atoms_reply_t atoms{};
    if (!xcb_ewmh_get_atoms_from_reply(&atoms, reply))
        return std::nullopt;
    return std::vector<xcb_atom_t>(atoms.atoms, atoms.atoms + atoms.atoms_len);
}

std::optional<xcb_window_t> TransientFor(xcb_get_property_reply_t* reply)
{
    xcb_window_t window = XCB_NONE;
    if (!xcb_icccm_get_wm_transient_for_from_reply(&window, reply))
        return std::nullopt;
    return window;
}

std::optional<xcb_window_t> Window(xcb_get_property_reply_t* reply)
{
    xcb_window_t window = XCB_NONE;
    if (!xcb_ewmh_get_window_from_reply(&window, reply))
        return std::nullopt;
    return window;
}

std::optional<std::uint32_t> Cardinal(xcb_get_property_reply_t* reply)
{
    std::uint32_t value = 0;
    if (!xcb_ewmh_get_cardinal_from_reply(&value, reply))
        return std::nullopt;
    return value;
}

std::optional<xcb_size_hints_t> SizeHints(xcb_get_property_reply_t* reply)
{
    xcb_size_hints_t hints{};
    if (!xcb_icccm_get_wm_size_hints_from_reply(&hints, reply))
        return std::nullopt;
    return hints;
}

}  // namespace X11Properties
