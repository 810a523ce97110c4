#pragma once
// A small process that outlives the program: when the program ends, however it ends (even
// killed outright), it undoes what the program left on the windows it had iconified.

namespace X11Watchdog {

// Forks the watchdog for the given display (DISPLAY when null); call it before any thread
// starts. The watchdog closes its copy of closeInWatchdog (a descriptor that must close when the
// program ends, such as a connection whose windows mark the running program). Returns false
// when it could not be started.
bool Start(const char* displayName = nullptr, int closeInWatchdog = -1);

}  // namespace X11Watchdog
