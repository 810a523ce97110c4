#pragma once
// Reading a file in one piece and replacing it in one piece, so that it is never seen half-written.

#include <cstddef>
#include <string>
#include <string_view>

// The longest file ReadWholeFile reads: 64 MiB, far more than any settings or caption file holds.
constexpr std::size_t kMaxWholeFileBytes = std::size_t{64} << 20;

// The bytes of a file and how reading it went.
struct TFileText {
    std::string Text;
    // 0, or why the file was not read: the errno of the failure (ENOENT when the file does not
    // exist), EISDIR for a folder, EINVAL for anything else that is not a regular file (a FIFO,
    // a device), EFBIG for a file longer than kMaxWholeFileBytes.
    int Error = 0;
};

// How ReplaceWholeFile treats a symbolic link at the path.
enum class TLinkPolicy {
    // The link stays and the file it leads to is replaced (a settings file the user linked).
    Follow,
    // A link at the path is refused, as is a file owned by another user (a file whose path
    // someone else may have chosen).
    Refuse,
};

// Reads the whole file when it is a regular file of at most kMaxWholeFileBytes; on failure Text
// is empty and Error tells why. The file is opened without blocking, so a FIFO or a device at
// the path never stalls the reader.
TFileText ReadWholeFile(const std::string& path);

// A short English description of a TFileText error, for a message.
std::string DescribeReadError(int error);

// Replaces the file with content: writes a temporary file in the same folder, flushes it to
// disk and renames it over the old one, keeping the old file's permissions. With
// TLinkPolicy::Follow a symbolic link at the path stays and its target is replaced. Returns
// false and leaves the old file untouched when any step fails, when the old file is not a
// regular file, or when its permission bits do not let this user write it (a file made
// read-only stays as it is, whoever runs the program).
bool ReplaceWholeFile(const std::string& path, std::string_view content, TLinkPolicy links = TLinkPolicy::Follow);

// Removes the temporary files ReplaceWholeFile leaves beside the file at path when its process
// is killed during a write: those of this user whose writing process no longer exists (and,
// from versions that did not name the writer, those untouched for an hour). Returns how many
// it removed.
int RemoveStaleTemporaries(const std::string& path);
