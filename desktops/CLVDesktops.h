#pragma once
// The grid control: all virtual desktops, the current one, switching and moving windows.

#include "Clvdesktop.h"

#include "platform/Timer.h"

#include <QWidget>

#include <vector>

class QMenu;

// All desktops, row by row: column c of row r stands at index r * Cols + c.
using TVDesktopList = std::vector<TVDesktop*>;

class TVDesktops : public QWidget {
    Q_OBJECT

public:
    // Builds Cols x Rows empty desktops with the first one current.
    explicit TVDesktops(QWidget* owner = nullptr);
    // Destroys the desktops; no window is shown or hidden.
    ~TVDesktops() override;

    // Refreshes the current desktop from the windows visible now.
    void RefreshCurrentVDesktop();
    // Shows the windows of every desktop but the current one (before the program ends).
    void RestoreHiddenWindows();
    // Shows every window and builds the grid anew for the settings' Cols and Rows.
    void Rebuild();
    // Shows the windows of every desktop, in list order.
    void ShowAllWindows();
    // Builds Cols x Rows empty desktops, row by row, and makes the first one current.
    void CreateVDesktops();
    // Destroys every desktop (each object once); no window is shown or hidden.
    void DeleteVDesktops();
    // The desktop under the client point (X, Y) by whole-pixel cells, or null.
    TVDesktop* VDesktopAt(int X, int Y) const;
    // The window miniature under the client point (X, Y), or null.
    TVWindow* VWindowAt(int X, int Y) const;
    // Hides the current desktop's windows, makes D current and shows its windows.
    void SwitchTo(TVDesktop* D);
    // Picks up the window under (X, Y) for dragging, with its desktop as the source.
    void StartDrag(int X, int Y);
    // Drops the dragged window at (X, Y): moves it to the desktop there and hides or shows it.
    void MoveVWindow(int X, int Y);

    // The refresh timer that Rebuild stops and restarts (the main window's; may be null).
    void SetRefreshTimer(TTimer* timer) { FRefreshTimer = timer; }

    // The desktops in list order.
    const TVDesktopList& Desktops() const { return *FVDesktopList; }
    // The current desktop.
    TVDesktop* CurrentVDesktop() const { return FCurrentVDesktop; }
    // The desktop on which the current drag started, or null.
    TVDesktop* DragSource() const { return FDragSource; }

    // Popup menu shown on a press of both mouse buttons; not owned.
    QMenu* FMenu = nullptr;

private:
    // Repaints the grid now.
    void RepaintGrid();

    int FLastMouseX = -1;
    int FLastMouseY = -1;
    TVDesktopList* FVDesktopList = nullptr;
    TVDesktop* FDragSource = nullptr;
    TTimer* FHintTimer = nullptr;
    QWidget* FHintWindow = nullptr;
    TVDesktop* FCurrentVDesktop = nullptr;
    TTimer* FRefreshTimer = nullptr;
};
