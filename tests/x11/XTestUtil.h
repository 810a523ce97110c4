#pragma once
// Small readers of the window-system interface for the real-X tests.

#include "winsys/WindowSystem.h"

#include <xcb/xcb.h>

#include <string>
#include <vector>

// Every top-level window EnumWindows reports, topmost first.
inline std::vector<xcb_window_t> Enumerate(WindowSystem& ws)
{
    std::vector<xcb_window_t> out;
    ws.EnumWindows(
        [](HWND h, LPARAM p) {
            reinterpret_cast<std::vector<xcb_window_t>*>(p)->push_back(static_cast<xcb_window_t>(h.id));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// The windows of `all` that are in `mine`, in the order of `all`.
inline std::vector<xcb_window_t> Only(const std::vector<xcb_window_t>& all, const std::vector<xcb_window_t>& mine)
{
    std::vector<xcb_window_t> out;
    for (xcb_window_t w : all)
        for (xcb_window_t m : mine)
            if (w == m)
                out.push_back(w);
    return out;
}

// The whole title as GetTitle reads it: length first, then a buffer of length + 1.
inline std::string Title(WindowSystem& ws, xcb_window_t w)
{
    const int n = ws.GetWindowTextLengthA(HWND(w));
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    const int got = ws.GetWindowTextA(HWND(w), buf.data(), n + 1);
    buf.resize(static_cast<std::size_t>(got));
    return buf;
}

inline std::string ClassName(WindowSystem& ws, xcb_window_t w)
{
    char buf[1024] = {};
    const int n = ws.GetClassNameA(HWND(w), buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(n));
}

inline TRect Rect(WindowSystem& ws, xcb_window_t w)
{
    TRect r{1, 1, 1, 1};
    ws.GetWindowRect(HWND(w), &r);
    return r;
}
