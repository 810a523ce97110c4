/*
 * Keeps one grid cell's list of windows and turns it into hiding, showing, hit tests, hint text
 * and a picture. Refresh rebuilds the list through the window system's enumeration, putting each
 * accepted window in front, so the topmost window ends up last. Draw and VWindowAt both depend on
 * that order, as the last miniature painted is the one seen on top. Draw also stores the cell's
 * layout, which VWindowAt reads later, so a hit test answers for the last picture drawn.
 */
#include "desktops/model/Clvdesktop.h"

#include "winsys/WindowSystem.h"
#include "settings/Cloptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ClearWindows skips this object, so a refresh during a drag leaves it alive outside the list, and
// whoever ends the drag has to dispose of it.
TVWindow* DraggedVWindow = nullptr;

int RoundHalfUp(double x)
{
    // 2.5 gives 3 and 2.4 gives 2, but for a negative x the difference is never positive, so -2.7
    // gives -2.
    const double t = std::trunc(x);
    return static_cast<int>(x - t >= 0.5 ? t + 1 : t);
}

bool IsWindowMovable(HWND Window)
{
    const std::string title = WS().Title(Window);
    const std::string cls = WS().ClassName(Window);
    const std::string_view windowTitle = BufferedText(title, kWindowTextBytes);
    const std::string_view windowClass = BufferedText(cls, kWindowTextBytes);
    for (const TUnmovabeWindowsListItem* item : *Options->UnmovableWindows) {
        // An empty field in an item matches anything, so an item with only a class excludes all
        // windows of that class, and one with both fields empty excludes every window.
        if (!item->Title.empty() && item->Title != windowTitle)
            continue;
        if (item->Class.empty() || item->Class == windowClass)
            return false;
    }
    return true;
}

TVDesktop::TVDesktop(int Col, int Row) : FCol(Col), FRow(Row) {}

TVDesktop::~TVDesktop()
{
    ClearWindows();
}

void TVDesktop::ClearWindows()
{
    // Each distinct object once, however often it is listed, as taking the first entry and
    // removing all its equals would do, but without a scan of the list per entry: a refresh
    // of a thousand windows clears the list every 300 ms.
    std::vector<TVWindow*> all(FWindows.begin(), FWindows.end());
    // The list is emptied before the objects are destroyed, so it never holds dangling pointers.
    FWindows.clear();
    // Sorting brings equal pointers together, which std::unique needs to drop the repeats and so
    // prevent a double delete.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (TVWindow* w : all)
        if (w != DraggedVWindow)
            delete w;
}

void TVDesktop::Refresh()
{
    // Only windows visible now come back, so calling this on a desktop whose windows are hidden
    // would lose track of them.
    ClearWindows();
    WS().EnumWindows(&TVDesktop::EnumWindowsProc, reinterpret_cast<LPARAM>(this));
}

BOOL TVDesktop::EnumWindowsProc(HWND hWnd, LPARAM lParam)
{
    auto* desktop = reinterpret_cast<TVDesktop*>(lParam);
    // The program's own windows and the desktop shell's stay on every desktop: taking them
    // in would hide the grid itself, or the panel, at the first switch.
    if (WS().IsOwnWindow(hWnd) || WS().IsShellWindow(hWnd))
        return TRUE;
    if (WS().IsWindowVisible(hWnd) && IsWindowMovable(hWnd))
        desktop->FWindows.push_front(new TVWindow(hWnd));
    return TRUE;
}

void TVDesktop::HideWindows()
{
    // The entries stay in the list, since ShowWindows needs them to bring the same windows back.
    for (TVWindow* w : FWindows)
        w->Hide();
}

void TVDesktop::ShowWindows()
{
    for (TVWindow* w : FWindows)
        w->Show();
}

TVWindow* TVDesktop::VWindowAt(int X, int Y) const
{
    const int screenWidth = WS().GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = WS().GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth <= 0 || screenHeight <= 0)
        return nullptr;
    // Before the first Draw the cell size is 0, so every miniature shrinks to an empty rectangle
    // and nothing is hit.
    const int dx = RoundHalfUp(FCellLeft);
    const int dy = RoundHalfUp(FCellTop);
    const double scaleX = FCellWidth / screenWidth;
    const double scaleY = FCellHeight / screenHeight;
    TVWindow* result = nullptr;
    // The loop does not stop at the first hit, because a later entry lies above the earlier ones.
    for (TVWindow* w : FWindows)
        if (w->PtInMiniature(dx, dy, scaleX, scaleY, X, Y))
            result = w;
    return result;
}

std::string TVDesktop::GetHintText(TCanvas& Canvas, TSize& Extent) const
{
    Extent = TSize{};
    std::string text;
    for (TVWindow* w : FWindows) {
        // Both texts are read anew from the window system, so the hint follows a title that has
        // changed since the last refresh.
        const std::string line = w->GetTitle() + "(" + w->GetWindowClassName() + ")";
        const int width = Canvas.TextWidth(line);
        if (width > Extent.cx)
            Extent.cx = width;
        Extent.cy += Canvas.TextHeight(line);
        text += line;
        text += "\r\n";
    }
    return text;
}

void TVDesktop::Draw(TCanvas& Canvas, int Width, int Height, int Cols, int Rows, bool Active)
{
    if (Cols < 1 || Rows < 1)
        return;
    // Cell sizes stay fractional and only the edges are rounded, so neighbours meet without gaps:
    // 100 pixels in 3 columns give edges at 0, 33, 67 and 100.
    FCellWidth = static_cast<double>(Width) / Cols;
    FCellHeight = static_cast<double>(Height) / Rows;
    FCellLeft = FCol * FCellWidth;
    FCellTop = FRow * FCellHeight;

    const int left = RoundHalfUp(FCellLeft);
    const int top = RoundHalfUp(FCellTop);
    const int right = RoundHalfUp(FCellWidth + FCellLeft);
    const int bottom = RoundHalfUp(FCellHeight + FCellTop);

    Canvas.SetPenColor(Active ? Options->ActiveVDesktopRectagle : Options->NonActiveVDesktopRectagle);
    Canvas.SetBrushColor(Options->VDesktopBackground);
    Canvas.Rectangle(left, top, right, bottom);

    // An inactive cell gets a raised look, white at the left and top and gray at the right and
    // bottom; the active one keeps its plain coloured outline.
    if (!Options->SimpleDraw && !Active) {
        Canvas.SetPenColor(clWhite);
        Canvas.MoveTo(left, bottom - 1);
        Canvas.LineTo(left, top);
        Canvas.LineTo(right - 1, top);
        Canvas.SetPenColor(clGray);
        Canvas.LineTo(right - 1, bottom - 1);
        Canvas.LineTo(left, bottom - 1);
    }

    const int screenWidth = WS().GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = WS().GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    // Two pixels less leave room for the outline on both sides: in a cell 102 wide on a screen
    // 2000 wide the scale is 0.05, so a full-width window takes 100 pixels from left + 1.
    const double scaleX = (FCellWidth - 2) / screenWidth;
    const double scaleY = (FCellHeight - 2) / screenHeight;
    for (TVWindow* w : FWindows)
        w->Draw(Canvas, left + 1, top + 1, scaleX, scaleY);
}
