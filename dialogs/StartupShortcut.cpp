// Start at login through an autostart desktop entry: finding the folder, reading, writing and
// deleting the entry, and the quoting of its Exec key.

#include "StartupShortcut.h"

#include "settings/FileNames.h"
#include "settings/WholeFile.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsAbsolute(const char* path)
{
    return path && path[0] == '/';
}

// Drops trailing slashes, keeping a lone "/".
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// True when text is well-formed UTF-8 without control characters, as the values of a desktop
// entry must be.
bool FitsDesktopValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                return false;
            ++i;
            continue;
        }
        int more;
        unsigned int cp;
        // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII. A
        // stray continuation byte (0x80 to 0xbf) falls through to the final else and is refused.
        if (c >= 0xc2 && c <= 0xdf) {
            more = 1;
            cp = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            more = 2;
            cp = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence must end inside the text, or the loop below would read past it. With size 3
        // and i at 2, a two-byte lead gives 2 + 1 >= 3 and fails.
        if (i + static_cast<std::size_t>(more) >= text.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((d & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: for C3 A9, cp starts as 3 and becomes (3 << 6)
            // | 0x29 = 0xe9.
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10ffff)) ||
            (cp >= 0xd800 && cp <= 0xdfff))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

// Creates folder and any missing parents with mode 0700, as the XDG Base Directory rule asks
// for folders a program creates; true when folder exists as a folder afterwards.
bool MakeFolders(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    // The search starts at 1 to skip the leading slash, so "/home/u/.config" is made as "/home",
    // "/home/u", then the whole path. At npos, substr gives the full string, and the loop ends
    // after that last mkdir.
    for (std::string::size_type slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST is accepted because parents usually exist and another process may create one
        // meanwhile. It is also reported for a plain file, so the closing stat checks the type.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string FolderOfFile(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    // Empty means there is no folder to create: the file is in the current folder or directly
    // under the root. CreateShortcut then skips MakeFolders.
    if (slash == std::string::npos || slash == 0)
        return std::string();
    return path.substr(0, slash);
}

}  // namespace

std::string GetStartupFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An unset, empty or relative value is ignored, and the lookup falls through to HOME.
    if (IsAbsolute(config))
        return WithoutTrailingSlashes(config) + "/autostart";
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        std::string base = WithoutTrailingSlashes(home);
        // Clearing a lone "/" gives "/.config/autostart" rather than a path starting with two
        // slashes.
        if (base == "/")
            base.clear();
        return base + "/.config/autostart";
    }
    return std::string();
}

std::string StartupShortcutPath(const std::string& folder)
{
    if (folder.empty())
        return std::string();
    std::string base = WithoutTrailingSlashes(folder);
    if (base == "/")
        base.clear();
    return base + "/" + kStartupShortcutName;
}

bool LoadShortcut(const std::string& path)
{
    if (path.empty())
        return false;
    const TFileText file = ReadWholeFile(path);
    // A file that cannot be read counts as no shortcut, the same as an absent one.
    if (file.Error != 0)
        return false;
    bool inEntryGroup = false;
    bool hasType = false;
    bool hasExec = false;
    // The views below point into file.Text, so file must outlive the loop.
    std::string_view rest = file.Text;
    while (!rest.empty()) {
        const std::string_view::size_type end = rest.find('\n');
        const std::string_view line = Trim(rest.substr(0, end));
        // A last line without a newline leaves rest empty, which ends the loop after that line is
        // handled.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Each group header resets the flag, so an Exec in a later group such as an action
            // does not count for the main entry.
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntryGroup)
            continue;
        const std::string_view::size_type eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        // Splitting at the first "=" keeps further ones in the value, and trimming both halves
        // accepts "Exec = /bin/x".
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        if (key == "Type" && !value.empty())
            hasType = true;
        else if (key == "Exec" && !value.empty())
            hasExec = true;
    }
    return hasType && hasExec;
}

std::string QuoteExecArgument(const std::string& argument)
{
    // The characters a launcher treats specially outside quotes.
    static constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    // An empty argument is quoted too, as "" is the only way to keep it as an argument. A percent
    // sign alone does not call for quotes.
    const bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
    std::string out;
    if (quote)
        out += '"';
    for (const char c : argument) {
        // A single % would start a field code in Exec, so it is doubled with or without quotes:
        // 50% becomes 50%%.
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
    }
    if (quote)
        out += '"';
    return out;
}

std::string EscapeDesktopString(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case ' ':
            // Readers drop blanks after the "=", so a leading one must be written as \s to
            // survive; later blanks can stand as they are.
            out += i == 0 ? "\\s" : " ";
            break;
        default: out += c;
        }
    }
    return out;
}

std::string StartupShortcutText(const std::string& target, const std::string& description)
{
    if (target.empty() || !FitsDesktopValue(target) || !FitsDesktopValue(description))
        return std::string();
    // Exec is quoted first and escaped second, since a reader undoes the string escapes before it
    // splits the arguments. The target /opt/a $b becomes "/opt/a \$b" and is written as "/opt/a
    // \\$b".
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vexilon\n"
           "Comment=" + EscapeDesktopString(description) + "\n"
           "Icon=vexilon\n"
           "Exec=" + EscapeDesktopString(QuoteExecArgument(target)) + "\n";
}

bool CreateShortcut(const std::string& target, const std::string& path, const std::string& description)
{
    // The text is built before the disk is touched, so a refused target leaves no new folders
    // behind.
    const std::string text = StartupShortcutText(target, description);
    if (text.empty() || path.empty())
        return false;
    const std::string folder = FolderOfFile(path);
    if (!folder.empty() && !MakeFolders(folder))
        return false;
    return ReplaceWholeFile(path, text);
}

bool DeleteShortcut(const std::string& path)
{
    // A missing file makes unlink fail, so deleting twice gives true and then false.
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool StartupShortcutPresent() noexcept
{
    try {
        // Without a folder, the empty string passes through StartupShortcutPath to LoadShortcut,
        // which answers false.
        return LoadShortcut(StartupShortcutPath(GetStartupFolder()));
    } catch (...) {
        return false;
    }
}

void ApplyStartupShortcut(bool checked, const std::string& target) noexcept
{
    try {
        const std::string path = StartupShortcutPath(GetStartupFolder());
        if (path.empty())
            return;
        // Both results are dropped; a caller that needs the outcome can ask StartupShortcutPresent
        // afterwards.
        if (checked)
            (void)CreateShortcut(target, path, kStartupShortcutDescription);
        else
            (void)DeleteShortcut(path);
    } catch (...) {
    }
}

void ApplyStartupShortcut(bool checked) noexcept
{
    try {
        // The executable's name is looked up only when an entry will be written, so removal does
        // not depend on it. This try covers that lookup, which runs before the other overload is
        // entered.
        ApplyStartupShortcut(checked, checked ? ExecutableFileName() : std::string());
    } catch (...) {
    }
}
