// The classic window-system calls over a backend's plain answers, and the active backend.
#include "winsys/WindowSystem.h"

#include "winsys/SimWindowSystem.h"

#include <cstring>

namespace {

WindowSystem* gActive = nullptr;

}  // namespace

std::size_t Utf8PrefixLength(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8.size();
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the sequence that would be cut.
    while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

std::string_view BufferedText(std::string_view text, std::size_t maxBytes)
{
    text = text.substr(0, Utf8PrefixLength(text, maxBytes));
    return text.substr(0, text.find('\0'));
}

int WindowSystem::CopyText(std::string_view text, char* buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    const std::size_t n = Utf8PrefixLength(text, static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL WindowSystem::EnumWindows(WNDENUMPROC func, LPARAM lParam)
{
    // A snapshot, so that a callback that opens or closes windows cannot upset the walk.
    for (HWND h : TopLevels())
        if (!func(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL WindowSystem::GetWindowRect(HWND hWnd, TRect* rect)
{
    const std::optional<TRect> r = Rect(hWnd);
    if (rect)
        *rect = r.value_or(TRect{});
    return r ? TRUE : FALSE;
}

BOOL WindowSystem::ShowWindow(HWND hWnd, int nCmdShow)
{
    switch (nCmdShow) {
    case SW_HIDE: return Hide(hWnd) ? TRUE : FALSE;
    case SW_SHOWNA: return Show(hWnd) ? TRUE : FALSE;
    default: return Visible(hWnd) ? TRUE : FALSE;
    }
}

int WindowSystem::GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return PrimaryScreen().Width();
    case SM_CYSCREEN: return PrimaryScreen().Height();
    case SM_XVIRTUALSCREEN: return VirtualScreen().Left;
    case SM_YVIRTUALSCREEN: return VirtualScreen().Top;
    case SM_CXVIRTUALSCREEN: return VirtualScreen().Width();
    case SM_CYVIRTUALSCREEN: return VirtualScreen().Height();
    default: return 0;
    }
}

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
