#include "WholeFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : FFd(fd) {}
    ~FileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return FFd; }
    // Closes now and reports whether the close succeeded.
    bool Close()
    {
        const int fd = FFd;
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

std::string DirectoryOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows a chain of symbolic links at the end of path (the folders are left as they are), so
// that the file replaced is the link's target and the link itself survives. A dangling link
// gives its missing target, which is then created.
bool ResolveFinalLinks(const std::string& path, std::string& resolved)
{
    constexpr int kMaxLinks = 40;  // the kernel's own limit on nested links
    resolved = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            return false;
        std::string next(target.data(), static_cast<std::size_t>(n));
        if (next.empty())
            return false;
        if (next.front() != '/')
            next = DirectoryOf(resolved) + "/" + next;
        resolved = std::move(next);
    }
    return false;
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The start of the names of target's temporary files: ".name." in its folder.
std::string TemporaryStem(const std::string& target)
{
    return "." + FileNameOf(target) + ".";
}

// Creates a new, empty temporary file beside target, named ".name.PID.RANDOM.tmp" so that a
// later start can tell whether its writer still runs; new files get 0666 less the umask, as
// any newly created file does.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string stem = DirectoryOf(target) + "/" + TemporaryStem(target) + std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(random() % 1000000000ULL) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// True when the permission bits of the file let this process's user write it: the owner's bits
// for its owner, the group's for a member of its group, the others' for everyone else. The
// privileges of an administrator are not counted, so that a file made read-only stays so.
bool ModeAllowsWriting(const struct stat& st)
{
    if (st.st_uid == ::geteuid())
        return (st.st_mode & S_IWUSR) != 0;
    bool member = st.st_gid == ::getegid();
    if (!member) {
        const int n = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(n > 0 ? n : 0));
        if (n > 0 && ::getgroups(n, groups.data()) == n)
            for (gid_t g : groups)
                member = member || g == st.st_gid;
    }
    return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

// The number at the start of text up to the next dot, when text holds one there.
bool TakeNumber(std::string_view& text, unsigned long long& value)
{
    std::size_t digits = 0;
    value = 0;
    while (digits < text.size() && digits < 19 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + static_cast<unsigned>(text[digits++] - '0');
    if (digits == 0 || digits >= text.size() || text[digits] != '.')
        return false;
    text.remove_prefix(digits + 1);
    return true;
}

}  // namespace

TFileText ReadWholeFile(const std::string& path)
{
    TFileText result;
    // Without blocking: opening a FIFO would otherwise wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.Error = errno;
        return result;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        result.Error = errno;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.Error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return result;
    }
    if (st.st_size > static_cast<off_t>(kMaxWholeFileBytes)) {
        result.Error = EFBIG;
        return result;
    }
    // The size is only a hint (the file may grow while it is read, or be a kernel file that
    // tells none): reading stops at the limit all the same.
    result.Text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.Error = errno;
            result.Text.clear();
            return result;
        }
        if (result.Text.size() + static_cast<std::size_t>(n) > kMaxWholeFileBytes) {
            result.Error = EFBIG;
            result.Text.clear();
            return result;
        }
        result.Text.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

std::string DescribeReadError(int error)
{
    switch (error) {
    case 0:
        return "read";
    case EISDIR:
        return "a folder, not a file";
    case EINVAL:
        return "not a regular file";
    case EFBIG:
        return "longer than " + std::to_string(kMaxWholeFileBytes >> 20) + " MiB";
    default:
        return std::strerror(error);
    }
}

bool ReplaceWholeFile(const std::string& path, std::string_view content, TLinkPolicy links)
{
    std::string target = path;
    if (path.empty() || (links == TLinkPolicy::Follow && !ResolveFinalLinks(path, target)))
        return false;

    // After the links were followed the path names the file itself: lstat sees a link that
    // appeared since, or one left at the path when links are refused.
    struct stat old {};
    const bool hadOld = ::lstat(target.c_str(), &old) == 0;
    if (!hadOld && errno != ENOENT)
        return false;
    if (hadOld && (!S_ISREG(old.st_mode) || !ModeAllowsWriting(old)))
        return false;
    if (hadOld && links == TLinkPolicy::Refuse && old.st_uid != ::geteuid())
        return false;

    std::string tempPath;
    FileDescriptor fd(CreateTemporary(target, tempPath));
    if (fd.Get() < 0)
        return false;

    bool ok = WriteAll(fd.Get(), content);
    if (ok && hadOld) {
        // Keeps the owner when the file belongs to someone else (only a privileged process
        // can), then the mode, which a change of owner may have cleared bits of.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd.Get(), old.st_uid, old.st_gid);
        ok = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd.Get()) == 0;
    ok = fd.Close() && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }

    // Makes the rename itself durable; the new file is already complete, so a failure here
    // changes nothing that a reader could see.
    FileDescriptor dir(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return true;
}

int RemoveStaleTemporaries(const std::string& path)
{
    std::string target;
    if (path.empty() || !ResolveFinalLinks(path, target))
        return 0;
    const std::string folder = DirectoryOf(target);
    const std::string stem = TemporaryStem(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    constexpr auto kUnnamedWriterAge = std::chrono::hours(1);
    const auto now = std::chrono::system_clock::now();
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name(entry->d_name);
        if (!name.starts_with(stem) || !name.ends_with(".tmp"))
            continue;
        std::string_view rest = name.substr(stem.size(), name.size() - stem.size() - 3);  // "PID.RANDOM." or "RANDOM."
        unsigned long long first = 0;
        unsigned long long second = 0;
        if (!TakeNumber(rest, first))
            continue;
        const bool named = !rest.empty();
        if (named && (!TakeNumber(rest, second) || !rest.empty()))
            continue;

        const std::string file = folder + "/" + std::string(name);
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        bool stale;
        if (named) {
            // The writer is gone when no process has its number (a process of another user
            // that took the number over answers EPERM, and keeps the file).
            const auto pid = static_cast<pid_t>(first);
            stale = first <= static_cast<unsigned long long>(INT_MAX) && pid > 0 && pid != ::getpid() &&
                    ::kill(pid, 0) != 0 && errno == ESRCH;
        } else {
            const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
            stale = now - modified > kUnnamedWriterAge;
        }
        if (stale && ::unlink(file.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
