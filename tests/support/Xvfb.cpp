/*
 * Starts child programs with fork and exec, follows each by its process id until it is reaped, and
 * runs a private X server on top of that. Starts go through Spawn, whose bare pid is then held by
 * one ChildProcess that ends and reaps it. FPid drops to -1 once waitpid has collected the
 * process, so no signal goes to a number the system may since have given to another. XvfbServer
 * hands the server the write end of a pipe and blocks until a display number arrives, so a
 * constructed object already has its display.
 */
#include "Xvfb.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Returns the child's pid, or a negative value when fork fails. A failed exec is not visible here:
// it shows later as exit status 127. Of the descriptors from 3 to 1023 the child keeps only
// keepFd, and -1 keeps none.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, int keepFd,
            int stdinFd = -1, int stdoutFd = -1)
{
    // An inherited entry gives way when its name, up to and including the '=', equals that of an
    // extra one: "DISPLAY=:5" displaces "DISPLAY=:0" but not "DISPLAYX=1". Extra entries need
    // their '=', since the compared length comes from its position.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const std::string& extra : extraEnv) {
            const auto eq = extra.find('=');
            if (entry.compare(0, eq + 1, extra, 0, eq + 1) == 0)
                replaced = true;
        }
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());

    // These arrays only borrow the strings of argv and env, which must stay unchanged until the
    // exec. Both end in a null pointer, as exec requires.
    std::vector<char*> cargv;
    for (const std::string& a : argv)
        cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    std::vector<char*> cenv;
    for (const std::string& e : env)
        cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Own process group, so that a test's Ctrl-C does not reach the server first.
        setpgid(0, 0);
        // Done before the caller's descriptors are placed, so that a pipe given for input or
        // output wins over /dev/null.
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            if (!getenv("VEXILON_TEST_VERBOSE")) {
                dup2(devnull, STDOUT_FILENO);
                dup2(devnull, STDERR_FILENO);
            }
        }
        if (stdinFd >= 0)
            dup2(stdinFd, STDIN_FILENO);
        if (stdoutFd >= 0)
            dup2(stdoutFd, STDOUT_FILENO);
        // An inherited pipe end left open in the child would keep the reader at the other side
        // from seeing end of file.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != keepFd)
                close(fd);
        execvpe(cargv[0], cargv.data(), cenv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(127);
    }
    return pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    FPid = Spawn(argv, extraEnv, -1);
    if (FPid < 0)
        throw std::runtime_error("cannot start " + argv.at(0));
}

// The pid must be a child of this process, because waitpid cannot collect any other.
ChildProcess ChildProcess::Adopt(pid_t pid)
{
    ChildProcess p;
    p.FPid = pid;
    return p;
}

// Ignoring SIGPIPE applies to the whole process and outlasts this call; writing to a dead child
// then fails and WriteLine returns false.
ChildProcess ChildProcess::WithPipes(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    // A child that died must not take this process with it when a line is written to it.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    // Close-on-exec does not pass to the copies dup2 makes, so the child's standard input and
    // output survive the exec while the original ends do not.
    if (pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = Spawn(argv, extraEnv, -1, in[0], out[1]);
    // The child's ends must be closed here: while out[1] stayed open in this process, ReadLine
    // would never see end of file.
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        close(in[1]);
        close(out[0]);
        throw std::runtime_error("cannot start " + argv.at(0));
    }
    ChildProcess p = Adopt(pid);
    p.FIn = in[1];
    p.FOut = out[0];
    return p;
}

ChildProcess::~ChildProcess()
{
    Stop();
    ClosePipes();
}

// The source is left with -1 in its pid and descriptors, so its destructor neither kills the
// process nor closes the pipes.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : FPid(other.FPid), FStatus(other.FStatus), FIn(other.FIn), FOut(other.FOut), FBuffer(std::move(other.FBuffer))
{
    other.FPid = -1;
    other.FIn = -1;
    other.FOut = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        // The process held so far is ended and reaped before its pid is overwritten, so an
        // assignment can block for the grace period of Stop.
        Stop();
        ClosePipes();
        FPid = other.FPid;
        FStatus = other.FStatus;
        FIn = other.FIn;
        FOut = other.FOut;
        FBuffer = std::move(other.FBuffer);
        other.FPid = -1;
        other.FIn = -1;
        other.FOut = -1;
    }
    return *this;
}

void ChildProcess::ClosePipes()
{
    if (FIn >= 0)
        close(FIn);
    if (FOut >= 0)
        close(FOut);
    FIn = FOut = -1;
}

bool ChildProcess::WriteLine(const std::string& line)
{
    if (FIn < 0)
        return false;
    const std::string data = line + "\n";
    std::size_t done = 0;
    // A pipe may take only part of the data, so writing resumes at done.
    while (done < data.size()) {
        const ssize_t n = write(FIn, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Serves lines from FBuffer first: a read that brought "a\nb\n" answers two calls, the second
// without touching the pipe. A buffered line is returned even with a timeout of 0. Text without a
// newline stays in FBuffer for a later call.
std::optional<std::string> ChildProcess::ReadLine(int timeoutMs)
{
    if (FOut < 0)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::size_t nl = FBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FBuffer.substr(0, nl);
            FBuffer.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd p{FOut, POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return std::nullopt;
        char buf[4096];
        const ssize_t n = read(FOut, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        FBuffer.append(buf, static_cast<std::size_t>(n));
    }
}

// Also does the reaping: the first call after the end stores the status and clears FPid. A process
// ended by SIGTERM (15) gives 143.
bool ChildProcess::Running()
{
    if (FPid <= 0)
        return false;
    int status = 0;
    const pid_t r = waitpid(FPid, &status, WNOHANG);
    if (r == FPid) {
        // The exit status as a shell tells it: the code, or 128 plus the signal that ended it.
        FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : status;
        FPid = -1;
        return false;
    }
    // 0 means the child is still alive. An error counts as not running but leaves FPid and FStatus
    // as they were.
    return r == 0;
}

void ChildProcess::Signal(int sig)
{
    if (FPid > 0)
        kill(FPid, sig);
}

// Polls Running every 5 ms, checking once even with a timeout of 0. A process already reaped gives
// its stored status again.
int ChildProcess::Wait(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (FPid > 0) {
        if (!Running())
            return FStatus;
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return FStatus;
}

void ChildProcess::Stop()
{
    if (FPid <= 0)
        return;
    kill(FPid, SIGTERM);
    // FStatus is also -1 before any process has been reaped, so FPid tells whether there is still
    // something to kill.
    if (Wait(2000) == -1 && FPid > 0) {
        kill(FPid, SIGKILL);
        Wait(5000);
    }
}

XvfbServer::XvfbServer(int width, int height, const std::vector<std::string>& extraArgs)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe failed");
    // With -displayfd the server picks a free display and writes its number to that descriptor.
    // The number in argv holds in the child because fork copies the descriptor table and Spawn
    // keeps this entry open.
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(width) + "x" + std::to_string(height) + "x24",
                                     "-nolisten", "tcp", "-noreset"};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    const pid_t pid = Spawn(argv, {}, fds[1]);
    // With the write end closed here, a server that dies early gives end of file at once instead
    // of using up the 20 seconds.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start Xvfb");
    }
    // Adopted before the wait, so that the server is also ended when the constructor throws below.
    FProcess = ChildProcess::Adopt(pid);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int r = poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        // Read byte by byte up to the newline: "5\n" becomes ":5".
        char c = 0;
        const ssize_t n = read(fds[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        FProcess.Stop();
        throw std::runtime_error("Xvfb did not report a display");
    }
    FDisplay = ":" + number;
}

XvfbServer::~XvfbServer() = default;

bool ProgramInPath(const std::string& name)
{
    const char* path = getenv("PATH");
    if (!path)
        return false;
    std::string p(path);
    std::size_t start = 0;
    // Empty PATH entries are stepped over, not taken as the current directory.
    while (start <= p.size()) {
        const std::size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}
