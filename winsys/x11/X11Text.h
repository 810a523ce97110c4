#pragma once
// Conversions of the text encodings X11 properties use into valid UTF-8.

#include <string>
#include <string_view>

namespace X11Text {

// ISO 8859-1 bytes (the STRING type) as UTF-8.
std::string Latin1ToUtf8(std::string_view latin1);
// The bytes as UTF-8, each invalid or overlong sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);
// COMPOUND_TEXT as UTF-8: ASCII and Latin-1 sets and UTF-8 segments decoded, other sets as U+FFFD.
std::string CompoundTextToUtf8(std::string_view ctext);

}  // namespace X11Text
