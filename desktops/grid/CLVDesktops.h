#pragma once
// The grid control: all virtual desktops, the current one, switching and moving windows,
// painting, the mouse, the status text and the hints.
//
// Client points of the grid, its cells and its picture are in the screen's own pixels (Qt's
// logical pixels times the scale), converted where Qt's events and painter meet them.
//
// What the main window hooks into:
// - StatusText() / StatusTextChanged: the text for the first panel of its status bar, the
//   title and class of the window under the pointer. It is another program's text: show it
//   as plain text only (a QLabel with Qt::PlainText, or QStatusBar::showMessage).
// - CMMouseEnter / CMMouseLeave: the grid calls them itself when the pointer enters or
//   leaves it (Msg nonzero). The main window forwards its own leave unchanged and its own
//   entry with Msg set to 0.
// - SetAutoHideTimer, Hided, RestoreFromHide: auto-hide. While AutoHideEnabled is set, a
//   leave of the grid (Msg nonzero) enables the timer, and every entry disables it and,
//   when Hided() answers true, calls RestoreFromHide().
// - FMenu: the popup menu shown on a press of both mouse buttons.
// - SetRefreshTimer: the refresh timer that Rebuild stops and restarts.
//
// Two ways of switching. When the window system reaches the window manager's workspaces,
// desktop n (row by row) is the manager's workspace n: a switch asks the manager to show
// it, a drop asks it to move the window, and every refresh builds the lists of all desktops
// from the workspaces the windows are on, so the grid follows changes made elsewhere. The
// program's own windows and unmovable windows are put on every workspace. Otherwise (no
// window manager, one without workspaces, or one that refuses as many as there are
// desktops) the grid hides and shows each window itself.

#include "toolkit/Messages.h"
#include "toolkit/MouseInput.h"
#include "toolkit/Timer.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

class QMenu;
class TQtCanvas;
class THintWindow;
class TVDesktop;
class TVWindow;
class WorkspaceSystem;

// All desktops, row by row: column c of row r stands at index r * Cols + c.
using TVDesktopList = std::vector<TVDesktop*>;

class TVDesktops : public QWidget {
    Q_OBJECT

public:
    // Builds Cols x Rows empty desktops with the first one current.
    explicit TVDesktops(QWidget* owner = nullptr);
    // Destroys the desktops; no window is shown or hidden.
    ~TVDesktops() override;

    // Refreshes the current desktop from the windows visible now; on workspaces, every
    // desktop from the workspaces its windows are on, and the current one from the manager's.
    void RefreshCurrentVDesktop();
    // True while a refresh has to look again although the window system tells of no change
    // (it waits for the window manager's workspaces).
    bool RefreshWaiting() const { return FCountPending; }
    // Repaints the grid when what it shows differs from its last picture (after a refresh).
    void UpdateIfChanged();
    // A digest of everything the picture shows: size, layout, colours, the current, focused and
    // target desktops, and every miniature's window and rectangle.
    std::size_t PictureKey() const;
    // Shows the windows of every desktop but the current one (before the program ends); on
    // workspaces, moves them to the current one and takes back what the program made sticky.
    void RestoreHiddenWindows();
    // Shows every window and builds the grid anew for the settings' Cols and Rows; on
    // workspaces, every window goes to the first one, which becomes current.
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
    // The main window's auto-hide timer, enabled by a leave and disabled by an entry (may be null).
    void SetAutoHideTimer(TTimer* timer) { FAutoHideTimer = timer; }
    // Asked on entry while AutoHideEnabled: true when the main window is hidden at the screen edge.
    std::function<bool()> Hided;
    // Called on entry while AutoHideEnabled and Hided() is true: brings the main window back.
    std::function<void()> RestoreFromHide;
    // Called once, at the end of the first paint that drew the grid on the control.
    std::function<void()> FirstPainted;

    // A button went down at client point (X, Y): switch, start a drag, or pop the menu.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    // The pointer moved to client point (X, Y): hint delay, drag cursor, status text.
    void MouseMove(TShiftState Shift, int X, int Y);
    // A button went up at client point (X, Y): ends a drag with a drop there.
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Tick of the hint delay: shows the hint for what lies under the pointer.
    void HintTimerTimer(QObject* Sender);
    // Destroys the hint window, if one is shown.
    void HideHint();
    // Routes CM_MOUSEENTER and CM_MOUSELEAVE to their handlers; other notices are ignored.
    void Dispatch(TMessage& Message);
    // The pointer entered the grid (Msg nonzero) or the main window (Msg 0).
    void CMMouseEnter(TMessage& Message);
    // The pointer left the grid or the main window.
    void CMMouseLeave(TMessage& Message);

    // The status text: title(class) of the window under the pointer, or empty.
    const QString& StatusText() const { return FStatusText; }
    // The hint window now shown, or null.
    THintWindow* HintWindow() const { return FHintWindow; }
    // The hint delay timer.
    TTimer* HintTimer() const { return FHintTimer; }

    // The window manager's workspaces while the desktops are them, else null.
    WorkspaceSystem* Workspaces() const { return FWorkspaces; }
    // How long the window manager has to give as many workspaces as there are desktops.
    void SetWorkspaceCountWait(std::chrono::milliseconds wait) { FCountWait = wait; }
    // The server time of the user's last press, sent with a switch.
    void SetInputTime(std::uint32_t time) { FInputTime = time; }

    // The desktops in list order.
    const TVDesktopList& Desktops() const { return FVDesktopList; }
    // The current desktop.
    TVDesktop* CurrentVDesktop() const { return FCurrentVDesktop; }
    // The desktop on which the current drag started, or null.
    TVDesktop* DragSource() const { return FDragSource; }
    // The desktop a drop would move the dragged window to (shown highlighted), or null.
    TVDesktop* DropTarget() const { return FDropTarget; }
    // The desktop the keyboard's focus frame is on (shown while the grid has the focus), or null.
    TVDesktop* FocusedVDesktop() const;
    // A key went down while the grid has the focus: the arrows move the focus frame, Enter and
    // Space switch to its desktop, 1 to 9 switch to that desktop, Escape ends a drag. True
    // when the key meant something here.
    bool KeyDown(int Key);

    // Popup menu shown on a press of both mouse buttons; not owned.
    QMenu* FMenu = nullptr;

signals:
    // The status text changed; text is plain text.
    void StatusTextChanged(const QString& text);

protected:
    // Composes the picture off-screen and copies it onto the control in one step.
    void Paint();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Repaints the grid now.
    void RepaintGrid();
    // Sets the status text and tells the main window when it changed.
    void SetStatusText(const QString& text);
    // Restarts the hint delay when hints are on.
    void StartHintTimer();
    // Ends a drag without a move; an object that no list holds any more goes with it.
    void CancelDrag();
    // The grid's size in the screen's pixels (Qt's logical pixels times the scale): the unit of
    // the picture, of the cell layout and of every client point the grid's functions take.
    int GridWidth() const;
    int GridHeight() const;
    // A point in Qt's logical pixels in the grid's unit, and back.
    QPoint ToGridPoint(const QPointF& logical) const;
    QPoint FromGridPoint(const QPoint& grid) const;
    // Highlights the desktop a drop would go to (null for none), repainting when it changed.
    void SetDropTarget(TVDesktop* D);
    // Moves the focus frame by whole cells, stopping at the grid's edges.
    void MoveFocus(int dCol, int dRow);
    // Draws the drop target's highlight and the focus frame over the cells.
    void DrawMarks(TQtCanvas& Canvas);
    // The position of a desktop in the list (its workspace), or -1.
    int IndexOf(const TVDesktop* D) const;
    // Starts using the manager's workspaces: shows what this grid hid, asks for the count and layout.
    void EnterWorkspaces(WorkspaceSystem* workspaces);
    // Asks for Cols x Rows workspaces in a grid of Cols x Rows; the manager's current one becomes current.
    void AskForWorkspaces();
    // Goes back to hiding and showing each window; every list is emptied and the first desktop is current.
    void LeaveWorkspaces();
    // Asks the manager to move every listed window not on the workspace to it, and the sticky unmovable ones too.
    void GatherOnWorkspace(int workspace);
    // Rebuilds every desktop's list from the workspaces; false when the grid left workspace mode.
    bool RefreshWorkspaces();
    // Enumeration callback of RefreshWorkspaces: lParam is the grid.
    static BOOL WorkspaceWindowProc(HWND hWnd, LPARAM lParam);
    // Files one top-level window under its workspace's desktop, or makes it sticky.
    void TakeWorkspaceWindow(HWND hWnd);
    // Puts the program's own windows that are on one workspace only on every workspace.
    void PinOwnWindows();
    // Takes windows that appeared on the current desktop out of the other desktops' lists.
    void DropDuplicatesOfCurrent();

    int FLastMouseX = -1;
    int FLastMouseY = -1;
    TVDesktopList FVDesktopList;
    TVDesktop* FDragSource = nullptr;
    TTimer* FHintTimer = nullptr;
    THintWindow* FHintWindow = nullptr;
    TVDesktop* FCurrentVDesktop = nullptr;
    TTimer* FRefreshTimer = nullptr;
    TTimer* FAutoHideTimer = nullptr;
    QString FStatusText;
    TVDesktop* FDropTarget = nullptr;
    int FFocusIndex = -1;
    std::size_t FPaintedKey = 0;  // PictureKey() of the last picture painted

    WorkspaceSystem* FWorkspaces = nullptr;      // the manager's workspaces, while in use
    WorkspaceSystem* FRefusedBy = nullptr;       // workspaces that did not give the count; not used again until a rebuild
    bool FCountPending = false;                  // asked for more workspaces than the manager has yet
    std::chrono::steady_clock::time_point FAskedAt;
    std::chrono::milliseconds FCountWait{1000};
    std::uint64_t FLastActivity = 0;
    std::uint32_t FInputTime = 0;
    std::unordered_set<HWND> FPinned;            // unmovable windows this grid put on every workspace
    std::unordered_set<HWND> FSeen;              // during a refresh: the windows enumerated
};
