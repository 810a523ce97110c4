#include "desktops/grid/CLVDesktops.h"

#include "desktops/model/Clvdesktop.h"

#include "toolkit/HintWindow.h"
#include "toolkit/QtCanvas.h"
#include "winsys/WindowSystem.h"
#include "winsys/WorkspaceSystem.h"
#include "settings/Cloptions.h"

#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QString Plain(const std::string& text)
{
    return QString::fromStdString(text);
}

// The text that names a window: its title, then its class in parentheses.
std::string WindowText(TVWindow* W)
{
    return W->GetTitle() + "(" + W->GetWindowClassName() + ")";
}

}  // namespace

TVDesktops::TVDesktops(QWidget* owner) : QWidget(owner)
{
    resize(0, 0);
    DraggedVWindow = nullptr;
    FWorkspaces = WS().Workspaces();
    CreateVDesktops();
    FHintTimer = new TTimer(this);
    FHintTimer->SetEnabled(false);
    FHintTimer->SetInterval(Options->HintsInterval);
    FHintTimer->OnTimer = [this](QObject* sender) { HintTimerTimer(sender); };
    // Every pixel is painted at each paint; moves are wanted without a button held too.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The keyboard reaches the grid by a click or by the tab key.
    setFocusPolicy(Qt::StrongFocus);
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
    FVDesktopList.reserve(static_cast<std::size_t>(cols * rows));
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            FVDesktopList.push_back(new TVDesktop(col, row));
    FCurrentVDesktop = FVDesktopList.front();
    if (FWorkspaces)
        AskForWorkspaces();
}

int TVDesktops::IndexOf(const TVDesktop* D) const
{
    const auto it = std::find(FVDesktopList.begin(), FVDesktopList.end(), D);
    return it == FVDesktopList.end() ? -1 : static_cast<int>(it - FVDesktopList.begin());
}

void TVDesktops::AskForWorkspaces()
{
    const int cells = static_cast<int>(FVDesktopList.size());
    FWorkspaces->SetLayout(GridCols(), GridRows());
    if (FWorkspaces->Count() != cells)
        FWorkspaces->RequestCount(cells);
    FCountPending = FWorkspaces->Count() < cells;
    FAskedAt = std::chrono::steady_clock::now();
    FLastActivity = FWorkspaces->Activity();
    // The screen already shows one of the workspaces: that one is the current desktop.
    const int current = FWorkspaces->Current();
    if (current >= 0 && current < cells)
        FCurrentVDesktop = FVDesktopList[static_cast<std::size_t>(current)];
}

void TVDesktops::EnterWorkspaces(WorkspaceSystem* workspaces)
{
    // What this grid hid window by window comes back first; the manager takes over from here.
    ShowAllWindows();
    for (TVDesktop* d : FVDesktopList)
        d->ClearWindows();
    FPinned.clear();
    FWorkspaces = workspaces;
    AskForWorkspaces();
}

void TVDesktops::LeaveWorkspaces()
{
    for (TVDesktop* d : FVDesktopList)
        d->ClearWindows();
    FWorkspaces = nullptr;
    FCountPending = false;
    FPinned.clear();
    if (!FVDesktopList.empty())
        FCurrentVDesktop = FVDesktopList.front();
}

void TVDesktops::GatherOnWorkspace(int workspace)
{
    for (std::size_t i = 0; i < FVDesktopList.size(); ++i)
        if (static_cast<int>(i) != workspace)
            for (TVWindow* w : FVDesktopList[i]->FWindows)
                FWorkspaces->MoveTo(w->Handle(), workspace);
    for (HWND h : FPinned)
        FWorkspaces->MoveTo(h, workspace);
    FPinned.clear();
}

bool TVDesktops::RefreshWorkspaces()
{
    const int cells = static_cast<int>(FVDesktopList.size());
    const int current = FWorkspaces->Current();
    if (current >= 0 && current < cells)
        FCurrentVDesktop = FVDesktopList[static_cast<std::size_t>(current)];
    for (TVDesktop* d : FVDesktopList)
        d->ClearWindows();
    FSeen.clear();
    WS().EnumWindows(&TVDesktops::WorkspaceWindowProc, reinterpret_cast<LPARAM>(this));
    // Windows that are gone are forgotten.
    std::erase_if(FPinned, [this](HWND h) { return !FSeen.count(h); });
    if (FCountPending) {
        if (FWorkspaces->Activity() != FLastActivity) {
            // Still at work: the second counts from its last sign of life.
            FLastActivity = FWorkspaces->Activity();
            FAskedAt = std::chrono::steady_clock::now();
        }
        if (FWorkspaces->Count() >= cells) {
            FCountPending = false;
        } else if (std::chrono::steady_clock::now() - FAskedAt >= FCountWait) {
            // The manager did not give a workspace to every desktop within a second of quiet: every window to the
            // workspace the user sees, and hiding and showing window by window from now on.
            GatherOnWorkspace(std::max(0, std::min(current, FWorkspaces->Count() - 1)));
            FRefusedBy = FWorkspaces;
            LeaveWorkspaces();
            SetStatusText(QStringLiteral("The window manager gives fewer workspaces than there are desktops: "
                                         "desktops are switched window by window."));
            return false;
        }
    }
    return true;
}

BOOL TVDesktops::WorkspaceWindowProc(HWND hWnd, LPARAM lParam)
{
    reinterpret_cast<TVDesktops*>(lParam)->TakeWorkspaceWindow(hWnd);
    return TRUE;
}

void TVDesktops::TakeWorkspaceWindow(HWND h)
{
    FSeen.insert(h);
    const int at = FWorkspaces->WorkspaceOf(h);
    if (WS().IsOwnWindow(h)) {
        // The grid itself and its dialogs are seen on every workspace; asked again when the
        // manager took one anew (a window shown again is managed anew, on the current workspace).
        if (at >= 0)
            FWorkspaces->MoveTo(h, WorkspaceSystem::kEveryWorkspace);
        return;
    }
    if (WS().IsShellWindow(h) || at == WorkspaceSystem::kNoWorkspace)
        return;
    const bool movable = IsWindowMovable(h);
    if (FPinned.count(h)) {
        // Made sticky here because it was unmovable: back to the screen the user sees once it
        // no longer is; sticky again if the manager took it anew.
        if (movable) {
            FWorkspaces->MoveTo(h, FWorkspaces->Current());
            FPinned.erase(h);
        } else if (at >= 0) {
            FWorkspaces->MoveTo(h, WorkspaceSystem::kEveryWorkspace);
        }
        return;
    }
    if (!movable) {
        if (at != WorkspaceSystem::kEveryWorkspace) {
            FWorkspaces->MoveTo(h, WorkspaceSystem::kEveryWorkspace);
            FPinned.insert(h);
        }
        return;
    }
    if (at < 0 || at >= static_cast<int>(FVDesktopList.size()))
        return;
    FVDesktopList[static_cast<std::size_t>(at)]->FWindows.push_front(new TVWindow(h));
}

void TVDesktops::PinOwnWindows()
{
    for (HWND h : WS().TopLevels())
        if (WS().IsOwnWindow(h) && FWorkspaces->WorkspaceOf(h) >= 0)
            FWorkspaces->MoveTo(h, WorkspaceSystem::kEveryWorkspace);
}

void TVDesktops::DropDuplicatesOfCurrent()
{
    // A window that came on the screen while listed on another desktop (another program
    // activated it, or its own mapped it) belongs to the current desktop only now.
    std::unordered_set<HWND> current;
    for (TVWindow* w : FCurrentVDesktop->FWindows)
        current.insert(w->Handle());
    if (current.empty())
        return;
    std::vector<TVWindow*> dropped;
    for (TVDesktop* d : FVDesktopList) {
        if (d == FCurrentVDesktop)
            continue;
        std::erase_if(d->FWindows, [&](TVWindow* w) {
            if (!current.count(w->Handle()))
                return false;
            dropped.push_back(w);
            return true;
        });
    }
    std::sort(dropped.begin(), dropped.end());
    dropped.erase(std::unique(dropped.begin(), dropped.end()), dropped.end());
    for (TVWindow* w : dropped)
        if (w != DraggedVWindow)
            delete w;
}

void TVDesktops::DeleteVDesktops()
{
    while (!FVDesktopList.empty()) {
        TVDesktop* d = FVDesktopList.front();
        std::erase(FVDesktopList, d);
        if (d == FDragSource)
            FDragSource = nullptr;
        delete d;
    }
    FCurrentVDesktop = nullptr;
    FDropTarget = nullptr;
    FFocusIndex = -1;
}

void TVDesktops::RefreshCurrentVDesktop()
{
    if (FVDesktopList.empty())
        return;
    // The window manager may have come, gone, or been replaced since the last tick.
    WorkspaceSystem* available = WS().Workspaces();
    if (available != FRefusedBy)
        FRefusedBy = nullptr;
    if (FWorkspaces && available != FWorkspaces)
        LeaveWorkspaces();
    if (!FWorkspaces && available && available != FRefusedBy)
        EnterWorkspaces(available);
    if (FWorkspaces && RefreshWorkspaces())
        return;
    if (FCurrentVDesktop) {
        FCurrentVDesktop->Refresh();
        DropDuplicatesOfCurrent();
    }
}

TVDesktop* TVDesktops::VDesktopAt(int X, int Y) const
{
    if (FVDesktopList.empty())
        return nullptr;
    const int cols = GridCols();
    const int rows = GridRows();
    const int cellWidth = GridWidth() / cols;
    const int cellHeight = GridHeight() / rows;
    // Points left of or above the grid (seen while the mouse is held) lie in no desktop.
    if (cellWidth <= 0 || cellHeight <= 0 || X < 0 || Y < 0)
        return nullptr;
    const int row = Y / cellHeight;
    const int col = X / cellWidth;
    for (TVDesktop* d : FVDesktopList)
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
    if (FWorkspaces) {
        // One request: the window manager hides and shows the windows itself. The program's
        // own windows that came since the last refresh are made sticky first, so that the
        // grid stays on the screen whatever the timing.
        PinOwnWindows();
        FCurrentVDesktop = D;
        FWorkspaces->SwitchTo(IndexOf(D), FInputTime);
    } else {
        FCurrentVDesktop->HideWindows();
        FCurrentVDesktop = D;
        D->ShowWindows();
    }
    RepaintGrid();
    if (Options->StayOnTop && parentWidget())
        window()->raise();
}

void TVDesktops::StartDrag(int X, int Y)
{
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
        CancelDrag();
        return;
    }
    FDropTarget = nullptr;
    // A refresh during the drag lists the window anew on its desktop, as another object: every
    // entry of the window leaves the source, so that it is on the target only.
    std::vector<TVWindow*> relisted;
    std::erase_if(source->FWindows, [&](TVWindow* w) {
        if (w->Handle() != dragged->Handle())
            return false;
        if (w != dragged)
            relisted.push_back(w);
        return true;
    });
    target->FWindows.push_back(dragged);
    std::sort(relisted.begin(), relisted.end());
    relisted.erase(std::unique(relisted.begin(), relisted.end()), relisted.end());
    for (TVWindow* w : relisted) {
        bool listed = false;
        for (TVDesktop* d : FVDesktopList)
            listed = listed || std::find(d->FWindows.begin(), d->FWindows.end(), w) != d->FWindows.end();
        if (!listed)
            delete w;
    }
    RepaintGrid();
    if (FWorkspaces)
        FWorkspaces->MoveTo(dragged->Handle(), IndexOf(target));
    else if (source == FCurrentVDesktop)
        dragged->Hide();
    else if (target == FCurrentVDesktop)
        dragged->Show();
    DraggedVWindow = nullptr;
    FDragSource = nullptr;
    RepaintGrid();
}

void TVDesktops::CancelDrag()
{
    TVWindow* dragged = DraggedVWindow;
    DraggedVWindow = nullptr;
    FDragSource = nullptr;
    SetDropTarget(nullptr);
    if (!dragged || FVDesktopList.empty())
        return;
    // An object that no list holds any more (its desktop refreshed it away) goes with the drag.
    bool listed = false;
    for (TVDesktop* d : FVDesktopList)
        for (TVWindow* w : d->FWindows)
            listed = listed || w == dragged;
    if (!listed)
        delete dragged;
}

void TVDesktops::ShowAllWindows()
{
    for (TVDesktop* d : FVDesktopList)
        d->ShowWindows();
}

void TVDesktops::RestoreHiddenWindows()
{
    if (FWorkspaces && RefreshWorkspaces()) {
        // Every window on another workspace comes to the one the user sees.
        GatherOnWorkspace(IndexOf(FCurrentVDesktop));
        return;
    }
    for (TVDesktop* d : FVDesktopList)
        if (d != FCurrentVDesktop)
            d->ShowWindows();
}

void TVDesktops::Rebuild()
{
    if (FRefreshTimer)
        FRefreshTimer->SetEnabled(false);
    if (FWorkspaces && RefreshWorkspaces())
        GatherOnWorkspace(0);  // every window to the first desktop, which becomes current below
    else
        ShowAllWindows();
    DeleteVDesktops();
    // A new dimension may be one the window manager gives workspaces for.
    FRefusedBy = nullptr;
    if (!FWorkspaces)
        FWorkspaces = WS().Workspaces();
    CreateVDesktops();
    if (FWorkspaces) {
        FCurrentVDesktop = FVDesktopList.front();
        FWorkspaces->SwitchTo(0, FInputTime);
    }
    if (FRefreshTimer)
        FRefreshTimer->SetEnabled(true);
}

void TVDesktops::RepaintGrid()
{
    repaint();
}

void TVDesktops::SetStatusText(const QString& text)
{
    if (text == FStatusText)
        return;
    FStatusText = text;
    emit StatusTextChanged(FStatusText);
}

void TVDesktops::StartHintTimer()
{
    if (!Options->HintsEnabled)
        return;
    FHintTimer->SetInterval(Options->HintsInterval);
    FHintTimer->SetEnabled(true);
}

void TVDesktops::Paint()
{
    // A new picture of the control's size at every paint; without a surface nothing is drawn
    // and the control keeps what it shows.
    // The picture is made in the screen's pixels, so the miniatures are exact at every scale.
    const int w = GridWidth();
    const int h = GridHeight();
    FPaintedKey = PictureKey();
    TQtCanvas offscreen(w, h);
    if (!offscreen.HasSurface() || FVDesktopList.empty())
        return;
    try {
        for (TVDesktop* d : FVDesktopList)
            d->Draw(offscreen, w, h, GridCols(), GridRows(), d == FCurrentVDesktop);
        DrawMarks(offscreen);
        offscreen.Finish();
        if (devicePixelRatioF() == 1.0) {
            TQtCanvas control(this);
            const TRect client{0, 0, w, h};
            control.CopyRect(client, offscreen, client);
        } else {
            QImage picture = offscreen.Image();
            picture.setDevicePixelRatio(devicePixelRatioF());
            QPainter control(this);
            control.setCompositionMode(QPainter::CompositionMode_Source);
            control.drawImage(QPoint(0, 0), picture);
        }
        if (FirstPainted) {
            const std::function<void()> once = std::move(FirstPainted);
            FirstPainted = nullptr;
            once();
        }
    } catch (...) {
        // A failed paint leaves the control as it was; the next paint tries again.
    }
}

void TVDesktops::paintEvent(QPaintEvent*)
{
    Paint();
}

void TVDesktops::MouseDown(TMouseButton, TShiftState Shift, int X, int Y)
{
    HideHint();
    FHintTimer->SetEnabled(false);
    if ((Shift & DesktopSwitchButton) && (Shift & WindowDragButton)) {
        // The second button went down while the first was held: no drag, the menu instead.
        SetScreenCursor(crDefault);
        CancelDrag();
        if (FMenu)
            FMenu->popup(mapToGlobal(FromGridPoint(QPoint(X, Y))));
        return;
    }
    if (Shift & DesktopSwitchButton) {
        TVDesktop* d = VDesktopAt(X, Y);
        SwitchTo(d);
        // The focus frame follows the pointer's switch.
        if (d && FFocusIndex >= 0) {
            FFocusIndex = IndexOf(d);
            update();
        }
        return;
    }
    if (Shift & WindowDragButton) {
        CancelDrag();
        StartDrag(X, Y);
    }
}

void TVDesktops::MouseMove(TShiftState Shift, int X, int Y)
{
    // Repeated notices without motion change nothing, not even the hint delay.
    if (X == FLastMouseX && Y == FLastMouseY)
        return;
    FLastMouseX = X;
    FLastMouseY = Y;
    if (width() == 0 || height() == 0)
        return;
    HideHint();
    FHintTimer->SetEnabled(false);
    StartHintTimer();
    if (Shift & DesktopSwitchButton)
        return;
    if ((Shift & WindowDragButton) && DraggedVWindow) {
        SetScreenCursor(crDrag);
        TVDesktop* target = VDesktopAt(X, Y);
        SetDropTarget(target != FDragSource ? target : nullptr);
        return;
    }
    TVWindow* w = VWindowAt(X, Y);
    SetStatusText(w ? Plain(WindowText(w)) : QString());
}

void TVDesktops::MouseUp(TMouseButton, TShiftState, int X, int Y)
{
    StartHintTimer();
    SetScreenCursor(crDefault);
    MoveVWindow(X, Y);
}

void TVDesktops::HintTimerTimer(QObject*)
{
    FHintTimer->SetEnabled(false);
    const QPoint cursor = QCursor::pos();
    const QPoint p = ToGridPoint(mapFromGlobal(QPointF(cursor)));
    // At most one hint: a new one replaces whatever is still shown.
    HideHint();
    if (TVWindow* w = VWindowAt(p.x(), p.y())) {
        const std::string text = WindowText(w);
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(Options->ColorVWindowHint);
        const int tw = FHintWindow->Canvas().TextWidth(text);
        const int th = FHintWindow->Canvas().TextHeight(text);
        FHintWindow->ActivateHint({cursor.x(), cursor.y(), cursor.x() + tw + 8, cursor.y() + th + 4}, text);
    } else if (TVDesktop* d = VDesktopAt(p.x(), p.y())) {
        FHintWindow = new THintWindow(this);
        FHintWindow->SetColor(Options->ColorVDesktopHint);
        TSize extent;
        const std::string text = d->GetHintText(FHintWindow->Canvas(), extent);
        if (text.empty()) {
            HideHint();
            return;
        }
        FHintWindow->ActivateHint({cursor.x(), cursor.y(), cursor.x() + extent.cx + 8, cursor.y() + extent.cy + 4}, text);
    }
}

void TVDesktops::HideHint()
{
    if (!FHintWindow)
        return;
    // Off the screen at once; the object goes when control is back in the event loop, since
    // the window system may still be delivering a notice to it (an entry, while the grid
    // handles the matching leave).
    FHintWindow->hide();
    FHintWindow->deleteLater();
    FHintWindow = nullptr;
}

void TVDesktops::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_MOUSEENTER)
        CMMouseEnter(Message);
    else if (Message.Msg == CM_MOUSELEAVE)
        CMMouseLeave(Message);
}

void TVDesktops::CMMouseLeave(TMessage& Message)
{
    if (Options->HintsEnabled) {
        HideHint();
        FHintTimer->SetEnabled(false);
    }
    if (Message.Msg != 0 && Options->AutoHideEnabled && FAutoHideTimer)
        FAutoHideTimer->SetEnabled(true);
}

void TVDesktops::CMMouseEnter(TMessage& Message)
{
    if (Message.Msg != 0)
        StartHintTimer();
    else
        CMMouseLeave(Message);  // the main window's entry: no hint over its frame, no auto-hide
    if (Options->AutoHideEnabled) {
        if (FAutoHideTimer)
            FAutoHideTimer->SetEnabled(false);
        if (Hided && Hided() && RestoreFromHide)
            RestoreFromHide();
    }
}

void TVDesktops::mousePressEvent(QMouseEvent* event)
{
    // On X11, Qt gives a press the server's time: the window manager orders requests by it.
    FInputTime = static_cast<std::uint32_t>(event->timestamp());
    const QPoint p = ToGridPoint(event->position());
    MouseDown(MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
}

void TVDesktops::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void TVDesktops::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = ToGridPoint(event->position());
    MouseMove(ShiftStateOf(*event), p.x(), p.y());
}

void TVDesktops::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = ToGridPoint(event->position());
    MouseUp(MouseButtonOf(event->button()), ShiftStateOf(*event), p.x(), p.y());
}

void TVDesktops::enterEvent(QEnterEvent*)
{
    TMessage message;
    message.Msg = CM_MOUSEENTER;
    Dispatch(message);
}

void TVDesktops::leaveEvent(QEvent*)
{
    TMessage message;
    message.Msg = CM_MOUSELEAVE;
    Dispatch(message);
}

namespace {

void Mix(std::size_t& key, std::uint64_t value)
{
    key ^= std::hash<std::uint64_t>()(value) + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
}

}  // namespace

std::size_t TVDesktops::PictureKey() const
{
    std::size_t key = 0;
    for (const long long v : {static_cast<long long>(GridWidth()), static_cast<long long>(GridHeight()),
                              static_cast<long long>(GridCols()), static_cast<long long>(GridRows()),
                              static_cast<long long>(IndexOf(FCurrentVDesktop)), static_cast<long long>(IndexOf(FDropTarget)),
                              static_cast<long long>(hasFocus() ? FFocusIndex : -2), static_cast<long long>(Options->SimpleDraw),
                              static_cast<long long>(Options->ActiveVDesktopRectagle), static_cast<long long>(Options->NonActiveVDesktopRectagle),
                              static_cast<long long>(Options->VDesktopBackground), static_cast<long long>(Options->VWindowRectangle),
                              static_cast<long long>(Options->VWindowBackground), static_cast<long long>(palette().cacheKey()),
                              static_cast<long long>(WS().GetSystemMetrics(SM_CXSCREEN)),
                              static_cast<long long>(WS().GetSystemMetrics(SM_CYSCREEN))})
        Mix(key, static_cast<std::uint64_t>(v));
    for (const TVDesktop* d : FVDesktopList) {
        Mix(key, d->FWindows.size());
        for (const TVWindow* w : d->FWindows) {
            const TRect r = w->GetRect();
            Mix(key, w->Handle().id);
            Mix(key, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.Left)) << 32) | static_cast<std::uint32_t>(r.Top));
            Mix(key, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.Right)) << 32) | static_cast<std::uint32_t>(r.Bottom));
        }
    }
    return key;
}

void TVDesktops::UpdateIfChanged()
{
    if (PictureKey() != FPaintedKey)
        update();
}

int TVDesktops::GridWidth() const
{
    return qRound(width() * devicePixelRatioF());
}

int TVDesktops::GridHeight() const
{
    return qRound(height() * devicePixelRatioF());
}

QPoint TVDesktops::ToGridPoint(const QPointF& logical) const
{
    const qreal s = devicePixelRatioF();
    return QPoint(static_cast<int>(std::floor(logical.x() * s)), static_cast<int>(std::floor(logical.y() * s)));
}

QPoint TVDesktops::FromGridPoint(const QPoint& grid) const
{
    const qreal s = devicePixelRatioF();
    return QPoint(qRound(grid.x() / s), qRound(grid.y() / s));
}

void TVDesktops::SetDropTarget(TVDesktop* D)
{
    if (D == FDropTarget)
        return;
    FDropTarget = D;
    update();
}

TVDesktop* TVDesktops::FocusedVDesktop() const
{
    if (FFocusIndex < 0 || FFocusIndex >= static_cast<int>(FVDesktopList.size()))
        return nullptr;
    return FVDesktopList[static_cast<std::size_t>(FFocusIndex)];
}

void TVDesktops::MoveFocus(int dCol, int dRow)
{
    TVDesktop* d = FocusedVDesktop();
    if (!d)
        return;
    const int col = std::clamp(d->Col() + dCol, 0, GridCols() - 1);
    const int row = std::clamp(d->Row() + dRow, 0, GridRows() - 1);
    for (std::size_t i = 0; i < FVDesktopList.size(); ++i)
        if (FVDesktopList[i]->Col() == col && FVDesktopList[i]->Row() == row && static_cast<int>(i) != FFocusIndex) {
            FFocusIndex = static_cast<int>(i);
            update();
            return;
        }
}

bool TVDesktops::KeyDown(int Key)
{
    if (FVDesktopList.empty())
        return false;
    if (Key == Qt::Key_Escape) {
        if (!DraggedVWindow && !FDragSource)
            return false;
        CancelDrag();
        SetScreenCursor(crDefault);
        return true;
    }
    if (!FocusedVDesktop())
        FFocusIndex = IndexOf(FCurrentVDesktop);
    switch (Key) {
    case Qt::Key_Left:
        MoveFocus(-1, 0);
        return true;
    case Qt::Key_Right:
        MoveFocus(1, 0);
        return true;
    case Qt::Key_Up:
        MoveFocus(0, -1);
        return true;
    case Qt::Key_Down:
        MoveFocus(0, 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        SwitchTo(FocusedVDesktop());
        return true;
    default:
        break;
    }
    if (Key >= Qt::Key_1 && Key <= Qt::Key_9) {
        const int index = Key - Qt::Key_1;
        if (index >= static_cast<int>(FVDesktopList.size()))
            return false;
        FFocusIndex = index;
        update();
        SwitchTo(FocusedVDesktop());
        return true;
    }
    return false;
}

void TVDesktops::DrawMarks(TQtCanvas& Canvas)
{
    // The cell's rectangle as its desktop laid it out in the paint just done.
    const auto cell = [](const TVDesktop* d) {
        return TRect{RoundHalfUp(d->CellLeft()), RoundHalfUp(d->CellTop()), RoundHalfUp(d->CellLeft() + d->CellWidth()),
                     RoundHalfUp(d->CellTop() + d->CellHeight())};
    };
    // Inside the desktop's own 1-pixel frame: the drop target's band, and inside that the focus frame.
    if (FDropTarget) {
        const TRect r = cell(FDropTarget);
        Canvas.Frame(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, 2, palette().color(QPalette::Highlight));
    }
    if (hasFocus())
        if (const TVDesktop* d = FocusedVDesktop()) {
            const TRect r = cell(d);
            Canvas.FocusRect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
        }
}

void TVDesktops::keyPressEvent(QKeyEvent* event)
{
    if (!KeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

void TVDesktops::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!FocusedVDesktop() && !FVDesktopList.empty())
        FFocusIndex = IndexOf(FCurrentVDesktop);
    update();
}

void TVDesktops::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
