/*
 * Keeps an INI file as a list of classified lines, so that edits touch single lines and the rest
 * goes back with its text intact. The constructor reads the file and Parse fills FLines; lookups
 * then go through an index of line positions that FindKey builds when it is missing or invalid.
 * Writes change FLines and the index together, while EraseSection only marks the index invalid.
 * Nothing reaches the disk until UpdateFile joins the lines through Text and replaces the file.
 */
#include "IniFile.h"

#include "WholeFile.h"

#include <cerrno>
#include <iostream>
#include <limits>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char LowerAscii(char c)
{
    // Only A to Z are folded, whatever the locale; the bytes of other UTF-8 letters must match
    // exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds case just as Lower does, so scans over the lines and lookups in the index agree on which
// names are equal.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::string Lower(std::string_view name)
{
    std::string result(name);
    for (char& c : result)
        c = LowerAscii(c);
    return result;
}

// The index's key for a key of a section; no name holds a line break.
std::string IndexKey(std::string_view section, std::string_view key)
{
    return Lower(section) + '\n' + Lower(key);
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The value as the file holds it: line breaks flattened, wrapped in quotation marks when the
// reader would otherwise drop something at its ends.
std::string EncodeValue(std::string_view value)
{
    // Line breaks are flattened before the ends are examined, so a value ending in a line feed
    // ends in a blank by then and gets its quotation marks. A value already in quotation marks
    // gains a second pair, of which ReadString removes only the outer one.
    std::string result(value);
    for (char& c : result)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (!result.empty() && (IsBlank(result.front()) || IsBlank(result.back()) || IsQuote(result.front()) ||
                            IsQuote(result.back())))
        result = '"' + result + '"';
    return result;
}

}  // namespace

std::optional<std::int32_t> ParseIniInteger(std::string_view text)
{
    const std::size_t prefix = (text.starts_with("0x") || text.starts_with("0X")) ? 2 : text.starts_with("$") ? 1 : 0;
    if (prefix > 0) {
        const std::string_view digits = text.substr(prefix);
        // Eight digits fill exactly 32 bits, so the shift by 16 below cannot lose any.
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (char c : digits) {
            const int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            pattern = pattern * 16 + static_cast<std::uint32_t>(d);
        }
        // The pattern's top bit becomes the sign: "$FF" gives 255 and "0xFFFFFFFF" gives -1.
        return static_cast<std::int32_t>(pattern);
    }

    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further, 2147483648 against 2147483647, and is negated in 64
    // bits because the 32-bit minimum has no positive counterpart.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the magnitude small enough that the next multiplication
        // by ten fits in 64 bits, however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName))
{
    const TFileText file = ReadWholeFile(FFileName);
    // A missing file is an ordinary start with no settings, and UpdateFile may create it. Any
    // other error sets the flag that blocks writing.
    FReadFailed = file.Error != 0 && file.Error != ENOENT;
    if (FReadFailed)
        std::cerr << "vexilon: " << FFileName << ": " << DescribeReadError(file.Error) << "; read as empty, not written over\n";
    // Some editors start a UTF-8 file with a byte-order mark: it is no part of the first line,
    // and it is not written back.
    std::string_view text = file.Text;
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    Parse(text);
}

void TIniFile::Parse(std::string_view text)
{
    // Counts an upper bound for the reservation: a CR LF pair counts twice but ends one line.
    std::size_t breaks = 0;
    for (char c : text)
        breaks += (c == '\n' || c == '\r');
    FLines.reserve(breaks + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        TLine line;
        line.Text = std::string(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        if (end == std::string_view::npos) {
            pos = text.size();
        } else {
            pos = end + 1;
            // Takes CR LF as one break, which would otherwise leave an empty line after each line.
            // A break at the very end of the text adds no further line.
            if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
                ++pos;
        }

        // Trimming serves only to classify the line; line.Text keeps its blanks for writing back.
        const std::string_view t = Trim(line.Text);
        if (t.empty() || t.front() == ';') {
            // blank line or comment
        } else if (t.front() == '[') {
            // The last bracket closes the name, so "[a]b]" names "a]b" and text after it is
            // ignored. A header without a closing bracket stays Other and does not end the current
            // section.
            const std::size_t close = t.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                line.Kind = TLineKind::Section;
                line.Name = std::string(Trim(t.substr(1, close - 1)));
            }
        } else if (const std::size_t eq = t.find('='); eq != std::string_view::npos) {
            // The first equals sign divides the line: "a=b=c" is key "a" with value "b=c".
            const std::string_view name = Trim(t.substr(0, eq));
            if (!name.empty()) {
                line.Kind = TLineKind::Key;
                line.Name = std::string(name);
            }
        }
        FLines.push_back(std::move(line));
    }
}

void TIniFile::BuildIndex() const
{
    FIndex.clear();
    FSectionEnds.clear();
    std::string section;
    bool inSection = false;
    bool firstOccurrence = false;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const TLine& line = FLines[i];
        if (line.Kind == TLineKind::Section) {
            inSection = true;
            section = Lower(line.Name);
            firstOccurrence = FSectionEnds.emplace(section, i + 1).second;
        } else if (line.Kind == TLineKind::Key && inSection) {
            // emplace leaves an existing entry alone, so the first of several equal keys is the
            // one read and written.
            FIndex.emplace(section + '\n' + Lower(line.Name), i);
            if (firstOccurrence)
                FSectionEnds[section] = i + 1;
        }
    }
    FIndexValid = true;
}

void TIniFile::InsertLine(std::size_t at, TLine line)
{
    // Positions at or after the new line move down by one; the caller records the new line itself.
    // When appending, no position needs to change.
    if (at < FLines.size()) {
        for (auto& entry : FIndex)
            if (entry.second >= at)
                ++entry.second;
        for (auto& entry : FSectionEnds)
            if (entry.second >= at)
                ++entry.second;
    }
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::size_t TIniFile::FindKey(std::string_view section, std::string_view key) const
{
    if (!FIndexValid)
        BuildIndex();
    const auto found = FIndex.find(IndexKey(section, key));
    return found == FIndex.end() ? std::string::npos : found->second;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, const std::string& def) const
{
    const std::size_t at = FindKey(section, key);
    if (at == std::string::npos)
        return def;
    const std::string& text = FLines[at].Text;
    std::string_view value = Trim(std::string_view(text).substr(text.find('=') + 1));
    // The length check keeps a lone quotation mark as a value. The marks must also match, so a
    // value opened by one kind and closed by the other stays whole.
    if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kMaxValueLength));
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const
{
    if (FindKey(section, key) == std::string::npos)
        return def;
    // Going through ReadString means that a number in quotation marks is parsed too.
    return ParseIniInteger(ReadString(section, key, std::string())).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

// Scans the lines instead of the index, which holds only the first of equal keys; a repeated key
// is therefore listed each time it occurs.
std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> names;
    bool inSection = false;
    for (const TLine& line : FLines) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, section);
        else if (line.Kind == TLineKind::Key && inSection)
            names.push_back(line.Name);
    }
    return names;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string encoded = EncodeValue(value);
    // This lookup must come first: it also brings FSectionEnds up to date, which the code below
    // relies on.
    if (const std::size_t found = FindKey(section, key); found != std::string::npos) {
        TLine& line = FLines[found];
        // Keeps the key's spelling from the file, but drops blanks around the name and the equals
        // sign.
        line.Text = line.Name + "=" + encoded;
        return;  // the index still holds
    }

    // A new key goes after the last key of the section's first occurrence, or after its header.
    TLine added{std::string(key) + "=" + encoded, TLineKind::Key, std::string(key)};
    const std::string sectionKey = Lower(section);
    const auto end = FSectionEnds.find(sectionKey);
    std::size_t at;
    if (end == FSectionEnds.end()) {
        FLines.push_back(TLine{"[" + std::string(section) + "]", TLineKind::Section, std::string(section)});
        at = FLines.size();
        FLines.push_back(std::move(added));
        FSectionEnds.emplace(sectionKey, at + 1);
    } else {
        at = end->second;
        InsertLine(at, std::move(added));
        // Set explicitly because InsertLine shifts nothing when the key lands at the end of the
        // file.
        FSectionEnds[sectionKey] = at + 1;
    }
    FIndex.emplace(IndexKey(section, key), at);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section)
{
    std::vector<TLine> kept;
    kept.reserve(FLines.size());
    bool inSection = false;
    for (TLine& line : FLines) {
        if (line.Kind == TLineKind::Section)
            inSection = SameName(line.Name, section);
        // Comments, blank lines and other unclassified lines survive, and now follow whatever
        // stood before the erased header.
        if (inSection && line.Kind != TLineKind::Other)
            continue;
        kept.push_back(std::move(line));
    }
    FLines = std::move(kept);
    // Removal shifts positions throughout the list, so the next FindKey rebuilds both maps.
    FIndexValid = false;
}

std::string TIniFile::Text() const
{
    std::string text;
    // A first line that itself begins with a byte-order mark (the file began with two) keeps
    // the mark the reader skips in front of it, or the next reading would take its own away.
    if (!FLines.empty() && std::string_view(FLines.front().Text).starts_with(kUtf8ByteOrderMark))
        text += kUtf8ByteOrderMark;
    for (const TLine& line : FLines) {
        text += line.Text;
        // The last line gets a line end too, even if the file it came from had none there.
        text += "\r\n";
    }
    return text;
}

void TIniFile::UpdateFile() const
{
    // After a failed read the test stops before ReplaceWholeFile is called, so the existing file
    // is not touched.
    if (FReadFailed || !ReplaceWholeFile(FFileName, Text()))
        throw EIniFileException("Unable to write to " + FFileName);
}
