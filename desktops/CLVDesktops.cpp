/*
 * Keeps a grid of virtual desktops and switches between them by hiding one desktop's windows and
 * showing another's. The list built by CreateVDesktops drives everything: mouse points are turned
 * into a desktop by cell, and from there into a window. A drag runs from StartDrag to MoveVWindow
 * through two shared pointers, the window and its source desktop. Rebuild replaces the whole list,
 * so desktop pointers held from before it are stale.
 */
#include "CLVDesktops.h"

#include "platform/WindowSystem.h"
#include "settings/Cloptions.h"

TVDesktops::TVDesktops(QWidget* owner) : QWidget(owner)
{
    FLastMouseX = -1;
    FLastMouseY = -1;
    resize(0, 0);
    FVDesktopList = nullptr;
    FCurrentVDesktop = nullptr;
    FDragSource = nullptr;
    DraggedVWindow = nullptr;
    CreateVDesktops();
    FMenu = nullptr;
    FHintTimer = new TTimer(this);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(Options->HintsInterval);
    FHintWindow = nullptr;
}

TVDesktops::~TVDesktops()
{
    DeleteVDesktops();
    delete FHintTimer;
    FHintTimer = nullptr;
}

void TVDesktops::CreateVDesktops()
{
    const int cols = GridCols();
    const int rows = GridRows();
    FVDesktopList = new TVDesktopList;
    // Cols and Rows must both be at least 1: front() below needs a non-empty list.
    FVDesktopList->reserve(static_cast<std::size_t>(cols * rows));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            FVDesktopList->push_back(new TVDesktop(col, row));
    FCurrentVDesktop = FVDesktopList->front();
}

void TVDesktops::DeleteVDesktops()
{
    if (!FVDesktopList)
        return;
    while (!FVDesktopList->empty()) {
        TVDesktop* d = FVDesktopList->front();
        RemoveAll(*FVDesktopList, d);
        // With its source cleared, a drag still under way ends at MoveVWindow's first test instead
        // of reaching a deleted desktop.
        if (d == FDragSource)
            FDragSource = nullptr;
        delete d;
    }
    delete FVDesktopList;
    FVDesktopList = nullptr;
    FCurrentVDesktop = nullptr;
}

void TVDesktops::RefreshCurrentVDesktop()
{
    if (FCurrentVDesktop)
        FCurrentVDesktop->Refresh();
}

TVDesktop* TVDesktops::VDesktopAt(int X, int Y) const
{
    if (!FVDesktopList)
        return nullptr;
    const int cols = GridCols();
    const int rows = GridRows();
    // Division drops the remainder: 100 pixels over 3 columns gives cells of 33, so X = 99 yields
    // column 3, which matches no desktop, and the result is null.
    const int cellWidth = width() / cols;
    const int cellHeight = height() / rows;
    // Points left of or above the grid (seen while the mouse is held) lie in no desktop.
    if (cellWidth <= 0 || cellHeight <= 0 || X < 0 || Y < 0)
        return nullptr;
    const int row = Y / cellHeight;
    const int col = X / cellWidth;
    for (TVDesktop* d : *FVDesktopList)
        if (d->Row() == row && d->Col() == col)
            return d;
    return nullptr;
}

TVWindow* TVDesktops::VWindowAt(int X, int Y) const
{
    TVDesktop* d = VDesktopAt(X, Y);
    return d ? d->VWindowAt(X, Y) : nullptr;
}

void TVDesktops::SwitchTo(TVDesktop* D)
{
    if (!D || D == FCurrentVDesktop)
        return;
    // Must run before the reassignment, while FCurrentVDesktop still names the desktop being left.
    FCurrentVDesktop->HideWindows();
    FCurrentVDesktop = D;
    D->ShowWindows();
    RepaintGrid();
    if (Options->StayOnTop && parentWidget())
        window()->raise();
}

void TVDesktops::StartDrag(int X, int Y)
{
    // Over a cell's empty space this is null while the source is still set; MoveVWindow then does
    // nothing.
    DraggedVWindow = VWindowAt(X, Y);
    FDragSource = VDesktopAt(X, Y);
}

void TVDesktops::MoveVWindow(int X, int Y)
{
    if (!DraggedVWindow || !FDragSource)
        return;
    TVDesktop* target = VDesktopAt(X, Y);
    TVWindow* dragged = DraggedVWindow;
    TVDesktop* source = FDragSource;
    if (!target || target == source) {
        // Dropped where it came from, or outside the grid: the drag ends without a move.
        // An object that no list holds any more (its desktop refreshed it away) goes with it.
        DraggedVWindow = nullptr;
        FDragSource = nullptr;
        bool listed = false;
        for (TVDesktop* d : *FVDesktopList)
            for (TVWindow* w : *d->FWindows)
                listed = listed || w == dragged;
        if (!listed)
            delete dragged;
        return;
    }
    RemoveAll(*source->FWindows, dragged);
    target->FWindows->push_back(dragged);
    RepaintGrid();
    // Between two desktops that are both not current, the window's visibility is left alone.
    if (source == FCurrentVDesktop)
        dragged->Hide();
    else if (target == FCurrentVDesktop)
        dragged->Show();
    DraggedVWindow = nullptr;
    FDragSource = nullptr;
    RepaintGrid();
}

void TVDesktops::ShowAllWindows()
{
    for (TVDesktop* d : *FVDesktopList)
        d->ShowWindows();
}

void TVDesktops::RestoreHiddenWindows()
{
    for (TVDesktop* d : *FVDesktopList)
        if (d != FCurrentVDesktop)
            d->ShowWindows();
}

void TVDesktops::Rebuild()
{
    // Keeps the timer from firing while the desktops are being replaced.
    if (FRefreshTimer)
        FRefreshTimer->SetEnabled(false);
    // Comes before the deletion, which discards the lists that say which windows are hidden.
    ShowAllWindows();
    DeleteVDesktops();
    CreateVDesktops();
    if (FRefreshTimer)
        FRefreshTimer->SetEnabled(true);
}

void TVDesktops::RepaintGrid()
{
    repaint();
}
