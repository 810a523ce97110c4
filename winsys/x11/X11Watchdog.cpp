#include "winsys/x11/X11Watchdog.h"

#include "winsys/x11/X11WindowSystem.h"

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

bool X11Watchdog::Start(const char* displayName, int closeInWatchdog)
{
    // The program holds the write end and never writes: the read returns when the program's
    // last copy of it closes, which the kernel does however the program ends.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[1]);
        if (closeInWatchdog >= 0)
            close(closeInWatchdog);
        // The signals that end the program's session must not end its watchdog first.
        std::signal(SIGINT, SIG_IGN);
        std::signal(SIGTERM, SIG_IGN);
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGQUIT, SIG_IGN);
        prctl(PR_SET_NAME, "vexilon-watch", 0, 0, 0);
        // It reads nothing and prints nothing: it keeps no terminal or pipe of the program's open.
        if (const int null = open("/dev/null", O_RDWR); null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            if (null > STDERR_FILENO)
                close(null);
        }
        char c = 0;
        for (;;) {
            const ssize_t n = read(fds[0], &c, 1);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
        X11WindowSystem::RecoverLeftoversOn(displayName, std::chrono::seconds(5));
        _exit(0);
    }
    close(fds[0]);
    return true;
}
