#pragma once
// A private X server for one test: Xvfb started with -displayfd, never the user's display.

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A child process started with a given environment addition, killed and reaped on destruction.
class ChildProcess {
public:
    ChildProcess() = default;
    // Starts argv[0] (searched in PATH) with extra "NAME=value" entries added to the environment.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
    // Takes charge of a process this program started itself.
    static ChildProcess Adopt(pid_t pid);
    // Starts a process whose standard input and output are pipes to this one.
    static ChildProcess WithPipes(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The process id, or -1.
    pid_t Pid() const { return FPid; }
    // True while the process has not ended.
    bool Running();
    // Sends a signal to the process.
    void Signal(int sig);
    // Waits up to timeoutMs for the process to end; returns its exit status (128 + the signal when
    // a signal ended it) or -1 on time-out.
    int Wait(int timeoutMs);
    // Ends the process (SIGTERM, then SIGKILL after a grace period) and reaps it.
    void Stop();
    // Writes a line to the process's standard input (WithPipes only); false when it cannot.
    bool WriteLine(const std::string& line);
    // The next line of the process's standard output, without its newline; nothing after timeoutMs.
    std::optional<std::string> ReadLine(int timeoutMs);

private:
    void ClosePipes();

    pid_t FPid = -1;
    int FStatus = -1;
    int FIn = -1;        // our end of its standard input
    int FOut = -1;       // our end of its standard output
    std::string FBuffer; // output read but not yet returned
};

class XvfbServer {
public:
    // Starts Xvfb with one screen of the given size; throws std::runtime_error when it does not come up.
    explicit XvfbServer(int width = 1024, int height = 768, const std::vector<std::string>& extraArgs = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // The display name, such as ":5".
    const std::string& Display() const { return FDisplay; }
    // "DISPLAY=:5", ready for a child's environment.
    std::string DisplayEnv() const { return "DISPLAY=" + FDisplay; }
    // The server process.
    ChildProcess& Process() { return FProcess; }

private:
    ChildProcess FProcess;
    std::string FDisplay;
};

// True when a program of this name is found in PATH.
bool ProgramInPath(const std::string& name);
