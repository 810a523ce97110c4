#pragma once
// An INI file in the manner of the Windows profile files: sections in square brackets,
// key=value lines, names matched without regard to letter case.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The error a failed write of the settings file raises ("Unable to write to <path>").
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses an integer value: decimal with an optional sign within 32 bits, or "0x", "0X" or "$"
// followed by at most 8 hexadecimal digits taken as a 32-bit pattern; anything else gives none.
std::optional<std::int32_t> ParseIniInteger(std::string_view text);

// The whole file held in memory. Reads answer from the text read when the object was made;
// writes change that text, and UpdateFile replaces the file with it in one piece. Every line the
// writes do not touch (other keys, other sections, comments, blank lines) is written back as it
// was; lines are written with CR LF and may be read with LF, CR LF or CR.
class TIniFile {
public:
    // Longest value a read returns, in bytes; the rest is cut off.
    static constexpr std::size_t kMaxValueLength = 2047;

    // Reads the file, skipping a leading UTF-8 byte-order mark; a missing or unreadable file reads
    // as empty (the latter with one line on standard error, and UpdateFile then refuses to
    // replace it).
    explicit TIniFile(std::string fileName);

    // The file this object reads and writes.
    const std::string& FileName() const { return FFileName; }

    // The value of a key, with blanks around it and one pair of enclosing quotation marks
    // dropped, cut to kMaxValueLength; def when the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
    // The value of a key read as an integer (see ParseIniInteger); def when missing or not a number.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const;
    // The value of a key read as an integer, non-zero being true; def when missing or not a number.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // The key names of every occurrence of a section, in file order, however many there are.
    std::vector<std::string> ReadSection(std::string_view section) const;

    // Sets a key's value where the key stands, or adds the key at the end of its section, or
    // adds the section at the end of the file. CR and LF in the value are written as blanks, and
    // a value starting or ending with a blank or a quotation mark is wrapped in double quotation
    // marks, so that a read gives back what was written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Writes an integer in decimal.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // Writes "1" for true and "0" for false.
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Removes every header of the section and every key in it; its other lines stay.
    void EraseSection(std::string_view section);

    // The file's text as UpdateFile writes it.
    std::string Text() const;
    // Replaces the file with Text() in one piece; throws EIniFileException ("Unable to write to
    // <path>") and leaves the old file as it was when that fails, or when the old file exists but
    // could not be read (writing would lose its contents).
    void UpdateFile() const;

private:
    enum class TLineKind { Other, Section, Key };

    struct TLine {
        std::string Text;  // without its line end
        TLineKind Kind = TLineKind::Other;
        std::string Name;  // section or key name, trimmed, as written in the file
    };

    void Parse(std::string_view text);
    // Index of the first key line of the section, or npos.
    std::size_t FindKey(std::string_view section, std::string_view key) const;
    void BuildIndex() const;
    // Inserts a line at position at and keeps the index in step.
    void InsertLine(std::size_t at, TLine line);

    std::string FFileName;
    std::vector<TLine> FLines;
    bool FReadFailed = false;
    // Lower-cased "section\nkey" to the first line holding that key, and lower-cased section
    // name to where a new key of it goes (after the last key of its first occurrence). Built on
    // the first lookup, kept in step by writes, rebuilt after an erase.
    mutable std::unordered_map<std::string, std::size_t> FIndex;
    mutable std::unordered_map<std::string, std::size_t> FSectionEnds;
    mutable bool FIndexValid = false;
};
