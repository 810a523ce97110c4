#pragma once
// Reading desktop entries back as a launcher does, for tests: the value of a key, the general
// string unescaping, the splitting of an Exec value into arguments, and desktop-file-validate.

#include <cstdio>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

// Reverses the general escapes of a string value (\s \n \t \r \\); other escapes stay as written.
inline std::string UnescapeDesktopString(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default:
            out += '\\';
            out += next;
        }
    }
    return out;
}

// Splits an Exec value (after the general unescaping) into its arguments the way a launcher
// does: blanks separate, double quotes group, inside quotes a backslash escapes only " ` $ and
// \, and %% is a literal %. Nothing when the value breaks the rules: a reserved character
// outside quotes, a stray backslash inside quotes, an open quote, or a field code (none is
// expected here).
inline std::optional<std::vector<std::string>> SplitExec(const std::string& exec)
{
    static const std::string reserved = "\t\n'\\><~|&;$*?#()`";
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '%') {
            if (i + 1 < exec.size() && exec[i + 1] == '%') {
                current += '%';
                inArg = true;
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\') {
                if (i + 1 == exec.size())
                    return std::nullopt;
                const char next = exec[++i];
                if (next != '"' && next != '`' && next != '$' && next != '\\')
                    return std::nullopt;
                current += next;
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ') {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = true;
            inArg = true;
        } else if (reserved.find(c) != std::string::npos) {
            return std::nullopt;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.push_back(current);
    return args;
}

// The raw value of key in the [Desktop Entry] group of text, or nothing.
inline std::optional<std::string> EntryValue(const std::string& text, const std::string& key)
{
    bool inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.front() == '[')
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

// The program an entry's Exec key starts, as a launcher reads it; nothing when it is not exactly one argument.
inline std::optional<std::string> ExecProgram(const std::string& entryText)
{
    const std::optional<std::string> raw = EntryValue(entryText, "Exec");
    if (!raw)
        return std::nullopt;
    const auto args = SplitExec(UnescapeDesktopString(*raw));
    if (!args || args->size() != 1)
        return std::nullopt;
    return args->front();
}

// Runs the validator (desktop-file-validate) on path; its exit status (or -1) and what it printed.
inline std::pair<int, std::string> ValidateDesktopFile(const std::string& validator, const std::string& path)
{
    const std::string command = "'" + validator + "' '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    std::string output;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

