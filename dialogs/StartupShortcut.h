#pragma once
// Start at login: an autostart entry (a freedesktop desktop entry) in the user's autostart
// folder that starts the program's executable. The entry's presence is the setting itself.

#include <string>

// The file name of the entry inside the autostart folder.
inline constexpr const char kStartupShortcutName[] = "Vexilon.desktop";
// The description the entry carries as its comment.
inline constexpr const char kStartupShortcutDescription[] = "Vexilon v3.0";

// The user's autostart folder by the XDG Base Directory rule: $XDG_CONFIG_HOME/autostart when
// XDG_CONFIG_HOME holds an absolute path, else $HOME/.config/autostart when HOME is absolute,
// else empty (there is no folder). Read from the environment at every call.
std::string GetStartupFolder();

// The entry's full path inside folder, or empty when folder is empty.
std::string StartupShortcutPath(const std::string& folder);

// True when the file at path exists and reads as a desktop entry: a [Desktop Entry] group
// holding a Type and an Exec key.
bool LoadShortcut(const std::string& path);

// Writes the entry starting target to path, whole (temporary file and rename), creating the
// folder (0700) when it is missing. False when target cannot be written into an entry (not
// UTF-8, control characters) or a file step fails.
bool CreateShortcut(const std::string& target, const std::string& path, const std::string& description);

// Deletes the file at path; true when it was deleted.
bool DeleteShortcut(const std::string& path);

// The entry's text that CreateShortcut writes: the desktop entry for target, with description
// as its comment; empty when target cannot be written into an entry.
std::string StartupShortcutText(const std::string& target, const std::string& description);

// One argument of an Exec key, quoted and escaped so that a launcher passes back exactly
// argument: quoted when it holds a reserved character, with ", `, $ and \ escaped inside the
// quotes and % doubled. The result still takes the general escapes of a string value.
std::string QuoteExecArgument(const std::string& argument);

// A value of type string with the general escapes of a desktop entry applied (\\, \n, \t, \r,
// and \s for a leading blank).
std::string EscapeDesktopString(const std::string& value);

// Whether the entry is present in the current autostart folder; false when there is no folder.
// Never throws: every error counts as absent.
bool StartupShortcutPresent() noexcept;

// Creates the entry for the running executable (checked) or deletes it (unchecked) in the
// current autostart folder; does nothing when there is no folder. Every error is swallowed.
void ApplyStartupShortcut(bool checked) noexcept;

// The same with target as the executable to start.
void ApplyStartupShortcut(bool checked, const std::string& target) noexcept;
