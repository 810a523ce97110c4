#pragma once
// Notification records passed between the program's windows.

#include <cstdint>

// A notice as the windows hand it on: its number, two parameters and a result.
struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// The pointer entered a window (Msg 0 when a window forwards its own entry to a child).
constexpr unsigned CM_MOUSEENTER = 0xB013;
// The pointer left a window.
constexpr unsigned CM_MOUSELEAVE = 0xB014;
