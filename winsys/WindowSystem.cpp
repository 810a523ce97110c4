#include "winsys/WindowSystem.h"

#include "winsys/SimWindowSystem.h"

namespace {

WindowSystem* gActive = nullptr;

}  // namespace

WindowSystem& WS()
{
    // Before start-up installs a backend, an empty table answers: no windows, nothing to hide.
    static SimWindowSystem empty;
    return gActive ? *gActive : empty;
}

WindowSystem* InstallWindowSystem(WindowSystem* ws)
{
    WindowSystem* previous = gActive;
    gActive = ws;
    return previous;
}
