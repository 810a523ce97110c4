/*
 * Finds the running program's path and swaps file extensions. ExecutableFileName reads the
 * kernel's link and passes its target to ExecutablePathFromLink, which drops the mark of a deleted
 * file.
 */
#include "FileNames.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string ChangeFileExt(const std::string& path, const std::string& ext)
{
    const std::string::size_type dot = path.find_last_of('.');
    const std::string::size_type slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: "/opt/app.d/run" with ".ini" becomes
    // "/opt/app.d/run.ini".
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot))
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string ExecutableFileName()
{
    // The link's target may be longer than PATH_MAX on some file systems; grow until it fits.
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        // readlink cuts a long target without reporting an error, so a completely filled buffer
        // may hold only part of it.
        if (static_cast<std::size_t>(n) < buffer.size())
            return ExecutablePathFromLink(std::string(buffer.data(), static_cast<std::size_t>(n)));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExecutablePathFromLink(const std::string& target)
{
    static const std::string suffix = " (deleted)";
    if (target.size() <= suffix.size() || target.compare(target.size() - suffix.size(), suffix.size(), suffix) != 0)
        return target;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        return target;
    return target.substr(0, target.size() - suffix.size());
}
