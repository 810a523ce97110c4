/*
 * Turns the bytes of a caption file into UTF-8 lines and splits such a line into its parts.
 * ReadLines loads the file and hands its bytes to LinesOf, which cuts them into pieces and
 * converts each with ToUtf8. Parse is a separate step that the caller applies to each line.
 */
#include "app/autofill/CaptionFile.h"

#include "settings/WholeFile.h"

#include <cerrno>
#include <iostream>

namespace {

// Writes one to four bytes by the size of c: U+20AC takes the three-byte branch and gives E2 82
// AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsHighSurrogate(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLowSurrogate(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::string TCaptionFile::ToUtf8(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u == 0)
            break;
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            out += '?';
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::vector<std::string> TCaptionFile::LinesOf(std::string_view bytes)
{
    std::vector<std::string> lines;
    // The first two bytes are meant for the byte-order mark; whatever they hold is dropped.
    if (bytes.size() < 2)
        return lines;
    std::size_t at = 2;
    bool end = false;
    while (!end) {
        std::u16string piece;
        // A piece ends after a line feed or at the limit, so 1500 units become pieces of 1023 and
        // 477. A surrogate pair cut there turns into two question marks.
        while (piece.size() < MaxLineUnits) {
            // The offset advances only when two bytes remain, so this subtraction cannot wrap.
            if (bytes.size() - at < 2) {
                end = true;  // a trailing odd byte is ignored
                break;
            }
            const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
            at += 2;
            piece += unit;
            if (unit == u'\n')
                break;
        }
        if (piece.empty())
            break;
        std::string line = ToUtf8(piece);
        // Measured in bytes with the line ending still on: 400 three-byte characters make 1200
        // bytes and are dropped, though they fit the unit limit.
        if (line.size() > MaxLineBytes)
            continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> TCaptionFile::ReadLines(const std::string& path)
{
    const TFileText file = ReadWholeFile(path);
    if (file.Error != 0) {
        if (file.Error != ENOENT)
            std::cerr << "vexilon: " << path << ": " << DescribeReadError(file.Error) << "; captions not read\n";
        return {};
    }
    return LinesOf(file.Text);
}

std::optional<TCaptionLine> TCaptionFile::Parse(const std::string& line)
{
    // The first equals sign ends the key and dots are sought only before it, so
    // "F.B.Caption=a=b.c" gives F, B, Caption and the value "a=b.c".
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    const std::string key = line.substr(0, eq);
    const auto dot = key.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    TCaptionLine result;
    result.Form = key.substr(0, dot);
    const std::string rest = key.substr(dot + 1);
    const auto dot2 = rest.find('.');
    if (dot2 == std::string::npos) {
        result.Property = rest;
    } else {
        result.Component = rest.substr(0, dot2);
        result.Property = rest.substr(dot2 + 1);
    }
    result.Value = line.substr(eq + 1);
    return result;
}
