// The simulated table of top-level windows.
#include "winsys/SimWindowSystem.h"

#include <algorithm>

// Keeps the simulated windows in one vector whose order is the Z-order, bottommost first, so
// adding and raising append at the end and top-first readers walk it backwards. Handles are
// resolved by a linear search, and one that is not found gives an empty answer or leaves the
// windows unchanged. Hide and show requests share a helper that logs them, while the plain setters
// change a window without a log entry.
SimWindowSystem::SimWindowSystem() = default;

HWND SimWindowSystem::Add(const std::string& title, const std::string& className, TRect rect, bool visible)
{
    Window w;
    // The counter only moves up, so a closed window's handle is not handed out again: the first is
    // 0x1000, the next 0x1001.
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
    // Copied out first because the erase invalidates the iterator; raising A in A, B, C leaves B,
    // C, A.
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

// The result points into the vector, so do not keep it across Add, Close or Raise, which can move
// or remove elements.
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

void SimWindowSystem::SetScreenSize(int width, int height)
{
    FScreenWidth = width;
    FScreenHeight = height;
}

void SimWindowSystem::SetVirtualScreen(TRect rect)
{
    FVirtual = rect;
}

std::vector<HWND> SimWindowSystem::TopLevels()
{
    // Calls made through EnumWindows count too, since it takes its snapshot here.
    ++FEnumCount;
    std::vector<HWND> out;
    for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
        out.push_back(it->handle);
    return out;
}

bool SimWindowSystem::Visible(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w && w->visible;
}

std::string SimWindowSystem::Title(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w ? w->title : std::string();
}

std::string SimWindowSystem::ClassName(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w ? w->className : std::string();
}

std::optional<TRect> SimWindowSystem::Rect(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w ? std::optional<TRect>(w->rect) : std::nullopt;
}

bool SimWindowSystem::Request(HWND h, int cmd, bool visible)
{
    FCalls.push_back({h, cmd});
    Window* w = FindMutable(h);
    if (!w)
        return false;
    // Read before the overwrite because callers get the previous state: hiding a shown window
    // returns true, hiding it again returns false.
    const bool wasVisible = w->visible;
    w->visible = visible;
    return wasVisible;
}

bool SimWindowSystem::Hide(HWND hWnd)
{
    return Request(hWnd, SW_HIDE, false);
}

bool SimWindowSystem::Show(HWND hWnd)
{
    return Request(hWnd, SW_SHOWNA, true);
}

HWND SimWindowSystem::FindWindow(std::string_view className, std::string_view title)
{
    // Walking from the back makes the topmost match win; hidden windows match too, and two empty
    // arguments give the topmost window.
    for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
        if ((className.empty() || it->className == className) && (title.empty() || it->title == title))
            return it->handle;
    return HWND();
}

TRect SimWindowSystem::PrimaryScreen()
{
    return TRect{0, 0, FScreenWidth, FScreenHeight};
}

TRect SimWindowSystem::VirtualScreen()
{
    return FVirtual;
}

bool SimWindowSystem::IsShellWindow(HWND hWnd)
{
    const Window* w = Find(hWnd);
    return w && w->shell;
}
