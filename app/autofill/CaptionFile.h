#pragma once
// The caption file: lines "form.component.property=value" (or "form.property=value") in
// UTF-16 little-endian text after a 2-byte prefix, read into 8-bit lines of this system's
// code page (UTF-8).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One parsed line; an empty Component names the form itself.
struct TCaptionLine {
    std::string Form;
    std::string Component;
    std::string Property;
    std::string Value;
    friend bool operator==(const TCaptionLine&, const TCaptionLine&) = default;
};

class TCaptionFile {
public:
    // Longest piece of a line read at once, in 16-bit units; a longer line becomes several.
    static constexpr std::size_t MaxLineUnits = 1023;
    // Longest converted line in bytes; a longer one is skipped.
    static constexpr std::size_t MaxLineBytes = 1023;

    // The lines of a caption file's bytes (the prefix is dropped here), converted and with CR
    // and LF taken off their ends; empty lines and lines too long after conversion are left out.
    static std::vector<std::string> LinesOf(std::string_view bytes);
    // The lines of the file at path; none when it is missing, and none with one line on
    // standard error when it is no regular file, is longer than kMaxWholeFileBytes or cannot
    // be read. It is opened without blocking, so a FIFO or a device there never stalls a form.
    static std::vector<std::string> ReadLines(const std::string& path);
    // Splits a line into form, component, property and value; none for a line without "=" or ".".
    static std::optional<TCaptionLine> Parse(const std::string& line);
    // UTF-8 of UTF-16 units up to the first zero unit; a lone surrogate becomes "?".
    static std::string ToUtf8(const std::u16string& units);
};
