/*
 * Each caught signal puts one byte into a pipe, and a socket notifier on its read end lets the
 * event loop run the callbacks as ordinary code. The pipe is shared by the whole file because a
 * signal handler gets no context, so only one instance may exist at a time.
 */
#include "SessionSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int)
{
    // Only async-signal-safe work here: one byte into the pipe the GUI thread watches.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

TSessionSignals::TSessionSignals(std::function<void()> onFirst, std::function<void()> onRepeat)
    : FOnFirst(std::move(onFirst)), FOnRepeat(std::move(onRepeat))
{
    if (pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TSessionSignals::Received);
    struct sigaction sa = {};
    sa.sa_handler = &OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        sigaction(sig, &sa, nullptr);
}

TSessionSignals::~TSessionSignals()
{
    // The default actions return before the pipe closes, so the handler cannot write to a closed
    // or reused descriptor.
    for (int sig : kSignals)
        std::signal(sig, SIG_DFL);
    delete FNotifier;
    for (int& fd : gPipe) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

void TSessionSignals::Received()
{
    // Signals that pile up before the loop runs are drained together and count as one call.
    char buffer[64];
    while (read(gPipe[0], buffer, sizeof buffer) > 0) {
        // Each byte is one signal.
    }
    if (FCount++ == 0) {
        if (FOnFirst)
            FOnFirst();
    } else if (FOnRepeat) {
        FOnRepeat();
    }
}
