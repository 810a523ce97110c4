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

std::optional<std::string> WmClassName(const xcb_get_property_reply_t* reply)
{
    std::optional<std::string> bytes = Bytes(reply);
    if (!bytes)
        return std::nullopt;
    // "instance\0class\0": the class runs from after the first zero to the next zero or the end.
    const std::size_t first = bytes->find('\0');
    if (first == std::string::npos || first + 1 >= bytes->size())
        return std::nullopt;
    const std::size_t second = bytes->find('\0', first + 1);
    const std::string cls = bytes->substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    return X11Text::Latin1ToUtf8(cls);
}

}  // namespace X11Properties
