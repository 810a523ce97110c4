#include "WholeFile.h"

#include <cerrno>
#include <climits>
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

// Creates a new, empty temporary file beside target; new files get 0666 less the umask, as
// any newly created file does.
int CreateTemporary(const std::string& target, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string stem = DirectoryOf(target) + "/." + FileNameOf(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(random() % 1000000000ULL) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

TFileText ReadWholeFile(const std::string& path)
{
    TFileText result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.Error = errno;
        return result;
    }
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
        result.Text.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

bool ReplaceWholeFile(const std::string& path, std::string_view content)
{
    std::string target;
    if (path.empty() || !ResolveFinalLinks(path, target))
        return false;

    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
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
