#include "winsys/SimWindowSystem.h"

#include <algorithm>
#include <cstring>

namespace {

int CopyText(const std::string& text, char* buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    const int n = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxCount - 1)));
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

}  // namespace

SimWindowSystem::SimWindowSystem() = default;

HWND SimWindowSystem::Add(const std::string& title, const std::string& className, TRect rect, bool visible)
{
    Window w;
    w.handle = HWND(FNextId++);
    w.title = title;
    w.className = className;
    w.rect = rect;
    w.visible = visible;
    FWindows.push_back(w);
    return w.handle;
}

void SimWindowSystem::Close(HWND h)
{
    std::erase_if(FWindows, [h](const Window& w) { return w.handle == h; });
}

void SimWindowSystem::Raise(HWND h)
{
    auto it = std::find_if(FWindows.begin(), FWindows.end(), [h](const Window& w) { return w.handle == h; });
    if (it == FWindows.end())
        return;
    Window w = *it;
    FWindows.erase(it);
    FWindows.push_back(w);
}

void SimWindowSystem::SetTitle(HWND h, const std::string& title)
{
    if (Window* w = FindMutable(h))
        w->title = title;
}

void SimWindowSystem::SetRect(HWND h, TRect rect)
{
    if (Window* w = FindMutable(h))
        w->rect = rect;
}

void SimWindowSystem::SetShell(HWND h, bool shell)
{
    if (Window* w = FindMutable(h))
        w->shell = shell;
}

void SimWindowSystem::SetVisible(HWND h, bool visible)
{
    if (Window* w = FindMutable(h))
        w->visible = visible;
}

const SimWindowSystem::Window* SimWindowSystem::Find(HWND h) const
{
    for (const Window& w : FWindows)
        if (w.handle == h)
            return &w;
    return nullptr;
}

SimWindowSystem::Window* SimWindowSystem::FindMutable(HWND h)
{
    return const_cast<Window*>(Find(h));
}

std::vector<HWND> SimWindowSystem::ZOrder() const
{
    std::vector<HWND> out;
    for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
        out.push_back(it->handle);
    return out;
}

void SimWindowSystem::SetScreenSize(int width, int height)
{
    FScreenWidth = width;
    FScreenHeight = height;
}

void SimWindowSystem::SetVirtualScreen(TRect rect)
{
    FVirtual = rect;
}

BOOL SimWindowSystem::EnumWindows(WNDENUMPROC func, LPARAM lParam)
{
    ++FEnumCount;
    // A snapshot, so that a callback that opens or closes windows cannot upset the walk.
    const std::vector<HWND> order = ZOrder();
    for (HWND h : order)
        if (!func(h, lParam))
            return FALSE;
    return TRUE;
}

BOOL SimWindowSystem::IsWindowVisible(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w && w->visible ? TRUE : FALSE;
}

int SimWindowSystem::GetWindowTextLengthA(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w ? static_cast<int>(w->title.size()) : 0;
}

int SimWindowSystem::GetWindowTextA(HWND hWnd, char* buffer, int maxCount)
{
    const Window* w = Find(hWnd);
    return CopyText(w ? w->title : std::string(), buffer, maxCount);
}

int SimWindowSystem::GetClassNameA(HWND hWnd, char* buffer, int maxCount)
{
    const Window* w = Find(hWnd);
    return CopyText(w ? w->className : std::string(), buffer, maxCount);
}

BOOL SimWindowSystem::GetWindowRect(HWND hWnd, TRect* rect)
{
    const Window* w = Find(hWnd);
    if (rect)
        *rect = w ? w->rect : TRect{};
    return w ? TRUE : FALSE;
}

BOOL SimWindowSystem::ShowWindow(HWND hWnd, int nCmdShow)
{
    FCalls.push_back({hWnd, nCmdShow});
    Window* w = FindMutable(hWnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = w->visible ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE)
        w->visible = false;
    else if (nCmdShow == SW_SHOWNA)
        w->visible = true;
    return wasVisible;
}

HWND SimWindowSystem::FindWindowA(const char* className, const char* windowName)
{
    for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it) {
        const bool classOk = !className || !*className || it->className == className;
        const bool titleOk = !windowName || !*windowName || it->title == windowName;
        if (classOk && titleOk)
            return it->handle;
    }
    return HWND();
}

int SimWindowSystem::GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return FScreenWidth;
    case SM_CYSCREEN: return FScreenHeight;
    case SM_XVIRTUALSCREEN: return FVirtual.Left;
    case SM_YVIRTUALSCREEN: return FVirtual.Top;
    case SM_CXVIRTUALSCREEN: return FVirtual.Width();
    case SM_CYVIRTUALSCREEN: return FVirtual.Height();
    default: return 0;
    }
}

bool SimWindowSystem::IsShellWindow(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w && w->shell;
}
