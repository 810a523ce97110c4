#pragma once
// Reading a file in one piece and replacing it in one piece, so that it is never seen half-written.

#include <string>
#include <string_view>

// The bytes of a file and how reading it went.
struct TFileText {
    std::string Text;
    int Error = 0;  // 0, or the errno of the failure (ENOENT when the file does not exist)
};

// Reads the whole file; on failure Text is empty and Error tells why.
TFileText ReadWholeFile(const std::string& path);

// Replaces the file with content: writes a temporary file in the same folder, flushes it to
// disk and renames it over the old one, keeping the old file's permissions. When path is a
// symbolic link, the link stays and its target is replaced. Returns false and leaves the old
// file untouched when any step fails.
bool ReplaceWholeFile(const std::string& path, std::string_view content);
