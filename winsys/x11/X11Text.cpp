/*
 * Turns text bytes in three encodings into valid UTF-8. Latin-1 is encoded byte by byte, while
 * UTF-8 input is checked sequence by sequence and its bad bytes are replaced. Compound text is
 * walked with a small state that says how the lower and upper byte halves are to be read, and the
 * UTF-8 it encloses goes through the same check. No call reports an error: what cannot be read
 * becomes a replacement or is dropped.
 */
#include "winsys/x11/X11Text.h"

namespace X11Text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Expects a code point within Unicode's range. For 0xE9 the two-byte branch gives 0xC0 | 3 = 0xC3
// and 0x80 | 0x29 = 0xA9.
void AppendCodePoint(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the valid UTF-8 sequence at the start of s, or 0 when it is not one.
std::size_t ValidSequenceLength(std::string_view s)
{
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return 1;
    std::size_t len = 0;
    unsigned cp = 0;
    unsigned min = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only values past
    // 0x10FFFF, so both fall to the last branch with stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < len)
        return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80, which decodes to 0 and is below 0x800, and
    // surrogates, such as ED A0 80, which gives 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    // Without the cast, a signed char above 0x7F would turn into a huge code point.
    for (char c : latin1)
        AppendCodePoint(out, static_cast<unsigned char>(c));
    return out;
}

std::string SanitizeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t n = ValidSequenceLength(bytes);
        if (n == 0) {
            out.append(kReplacement);
            // Skips one byte only, so valid text right after a bad byte survives: E2 82 41 gives
            // two replacements and then "A".
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
        }
    }
    return out;
}

std::string CompoundTextToUtf8(std::string_view ctext)
{
    // ISO 2022 as the X consortium's compound text uses it: GL starts as ASCII and GR as the
    // right half of Latin-1. Designations of other sets make their bytes unreadable here;
    // "ESC % G" ... "ESC % @" encloses UTF-8.
    enum class Set { Ascii, Latin1High, Other };
    Set gl = Set::Ascii;
    Set gr = Set::Latin1High;
    std::string out;
    std::size_t i = 0;
    while (i < ctext.size()) {
        const auto b = static_cast<unsigned char>(ctext[i]);
        if (b == 0x1B) {
            // Escape sequence: ESC, intermediates 0x20-0x2F, a final byte 0x30-0x7E.
            std::size_t j = i + 1;
            while (j < ctext.size() && static_cast<unsigned char>(ctext[j]) >= 0x20 &&
                   static_cast<unsigned char>(ctext[j]) <= 0x2F)
                ++j;
            // An escape cut off by the end of the text stops the conversion, and what was read so
            // far is returned.
            if (j >= ctext.size())
                break;
            const std::string_view seq = ctext.substr(i + 1, j - i);
            if (seq == "(B" || seq == "(J")
                gl = Set::Ascii;
            else if (seq == "-A")
                gr = Set::Latin1High;
            else if (seq == "%G") {
                // Without a closing sequence the rest of the text counts as UTF-8. The states of
                // both halves are kept across the enclosed part.
                const std::size_t end = ctext.find("\x1B%@", j + 1);
                const std::size_t stop = end == std::string_view::npos ? ctext.size() : end;
                out += SanitizeUtf8(ctext.substr(j + 1, stop - (j + 1)));
                i = end == std::string_view::npos ? ctext.size() : end + 3;
                continue;
            } else if (seq.size() >= 2) {
                // "$" introduces a multi-byte set; the next byte tells the half it goes to.
                const char half = seq[0] == '$' && seq.size() >= 3 ? seq[1] : seq[0];
                // "$)A" has ')' as its half and makes the upper bytes unreadable; "$B" is too
                // short to name one and falls to the lower half.
                if (half == ')' || half == '-')
                    gr = Set::Other;
                else if (half == '(' || seq[0] == '$')
                    gl = Set::Other;
            }
            i = j + 1;
            continue;
        }
        if (b == 0x9B) {
            // Control sequence (direction): parameters and intermediates, then a final byte.
            std::size_t j = i + 1;
            while (j < ctext.size() && static_cast<unsigned char>(ctext[j]) >= 0x20 &&
                   static_cast<unsigned char>(ctext[j]) <= 0x3F)
                ++j;
            // When the final byte is missing, i ends up past the size and the outer loop stops.
            i = j + 1;
            continue;
        }
        // Other control bytes, 0x80 to 0x9F among them, match no branch and are dropped.
        if (b == 0x09 || b == 0x0A) {
            out.push_back(static_cast<char>(b));
        } else if (b >= 0x20 && b < 0x80) {
            if (gl == Set::Ascii)
                out.push_back(static_cast<char>(b));
            else
                out.append(kReplacement);
        } else if (b >= 0xA0) {
            if (gr == Set::Latin1High)
                AppendCodePoint(out, b);
            else
                out.append(kReplacement);
        }
        // Unreadable sets are not grouped into characters: a two-byte character leaves two
        // replacements.
        ++i;
    }
    return out;
}

}  // namespace X11Text
