#pragma once
// File-name helpers for the files kept beside the executable (settings, captions).

#include <string>

// Replaces the extension of path with ext (which carries its own dot, e.g. ".ini").
// The extension is everything from the last dot, provided no "/" follows that dot;
// a name without such a dot gets ext appended.
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// The full path of the running executable (the target of /proc/self/exe), or an empty
// string when it cannot be found.
std::string ExecutableFileName();

// The executable's path from the target of /proc/self/exe. When the program file was deleted or
// replaced since start (an upgrade while it runs), the kernel appends " (deleted)"; the settings
// still belong beside the name the program was started as, so that suffix is dropped unless a
// file of that very name exists.
std::string ExecutablePathFromLink(const std::string& target);
