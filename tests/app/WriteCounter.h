#pragma once
// Counting the writes of one file of a folder with inotify, as an outsider sees them.

#include <sys/inotify.h>
#include <unistd.h>

#include <string>

// Counts the times a file of a folder is written to the end: closed after writing, or put in
// place by a rename. An overflow of the kernel's queue counts as far too many.
class WriteCounter {
public:
    WriteCounter(const std::string& folder, std::string name) : FName(std::move(name))
    {
        FFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FFd >= 0)
            inotify_add_watch(FFd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~WriteCounter()
    {
        if (FFd >= 0)
            close(FFd);
    }
    bool Valid() const { return FFd >= 0; }
    // The writes seen so far.
    long Count()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = read(FFd, buffer, sizeof buffer);
            if (n <= 0)
                return FCount;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                if (ev->mask & IN_Q_OVERFLOW)
                    FCount += 1000000;
                else if (ev->len > 0 && FName == ev->name)
                    ++FCount;
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
    }

private:
    int FFd = -1;
    std::string FName;
    long FCount = 0;
};
