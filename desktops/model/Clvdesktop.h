#pragma once
// One virtual desktop: a cell of the grid and the windows that belong to it.

#include "desktops/model/Clvwindow.h"

#include <deque>
#include <string>

// The windows of a desktop, bottommost first; owns its elements except DraggedVWindow.
using TVWindowList = std::deque<TVWindow*>;

// The window being dragged, or null; no list destroys it while it is set.
extern TVWindow* DraggedVWindow;

// trunc(x) + 1 when the fraction is at least 0.5, else trunc(x) (truncation toward zero).
int RoundHalfUp(double x);

// True when the windows of the desktops may take this window in (no unmovable item matches it).
bool IsWindowMovable(HWND Window);

struct TSize {
    int cx = 0;
    int cy = 0;
};

class TVDesktop {
public:
    // An empty desktop at this column and row of the grid.
    TVDesktop(int Col, int Row);
    // Destroys the desktop's entries; no window is shown or hidden.
    virtual ~TVDesktop();
    TVDesktop(const TVDesktop&) = delete;
    TVDesktop& operator=(const TVDesktop&) = delete;

    // Empties the list, destroying each object once (a pointer listed twice included) except DraggedVWindow.
    void ClearWindows();
    // Rebuilds the list from the windows visible now that may be taken in, bottommost first.
    void Refresh();
    // Enumeration callback of Refresh: lParam is the desktop.
    static BOOL EnumWindowsProc(HWND hWnd, LPARAM lParam);
    // Hides every window of the list, first to last.
    void HideWindows();
    // Shows every window of the list, first to last.
    void ShowWindows();
    // The last window whose hit rectangle holds the grid point (X, Y), or null.
    TVWindow* VWindowAt(int X, int Y) const;
    // One line "title(class)\r\n" per window, first to last; Extent gets the widest line and the summed heights.
    std::string GetHintText(TCanvas& Canvas, TSize& Extent) const;
    // Lays out the cell for a grid of Width x Height pixels and draws it with its miniatures.
    void Draw(TCanvas& Canvas, int Width, int Height, int Cols, int Rows, bool Active);

    int Col() const { return FCol; }
    int Row() const { return FRow; }
    double CellWidth() const { return FCellWidth; }
    double CellHeight() const { return FCellHeight; }
    double CellLeft() const { return FCellLeft; }
    double CellTop() const { return FCellTop; }

    // The desktop's windows (moved between desktops by the grid).
    TVWindowList FWindows;

private:
    double FCellWidth = 0;
    double FCellHeight = 0;
    double FCellLeft = 0;
    double FCellTop = 0;
    int FCol;
    int FRow;
};
