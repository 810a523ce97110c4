#include "toolkit/Form.h"

#include "toolkit/Action.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/MainMenu.h"
#include "toolkit/X11Window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <qdrawutil.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

// The atom of the frame's extents on Qt's connection, asked for once.
std::uint32_t FrameExtentsAtom()
{
    static const std::uint32_t atom = TX11Window::Atom("_NET_FRAME_EXTENTS");
    return atom;
}

// The frame the window manager last gave a decorated form; a guess for forms not yet shown.
QMargins gDecoratedMargins;

// X11 client message types that stand for layer messages, by atom name; the atoms once known.
std::map<std::string, unsigned>& ClientMessages()
{
    static std::map<std::string, unsigned> messages;
    return messages;
}

std::map<std::uint32_t, unsigned>& ClientMessageAtoms()
{
    static std::map<std::uint32_t, unsigned> atoms;
    return atoms;
}

constexpr int kSizingBorder = 4;
// The range of X window coordinates and sizes (16 bits).
constexpr std::int64_t kMinCoordinate = -32768;
constexpr std::int64_t kMaxCoordinate = 32767;
constexpr int kRefitDelay = 50;

bool IsLayerComponent(const QObject* o)
{
    // The layer's classes (and the program's own) are named with a leading T; Qt's own parts are not.
    return !o->objectName().isEmpty() && o->metaObject()->className()[0] == 'T';
}

}  // namespace

TForm::TForm(QObject* owner, const QString& name) : TWinControl(name, Qt::Window)
{
    Q_UNUSED(owner);
    FClient = new QWidget(this);
    FClient->setAutoFillBackground(false);
    WindowProc = [this](TMessage& m) { Dispatch(m); };
    setMouseTracking(true);
    FrameExtentsAtom();
    FRefitTimer.setSingleShot(true);
    FRefitTimer.setInterval(kRefitDelay);
    connect(&FRefitTimer, &QTimer::timeout, this, [this] { CheckRefit(); });
    ApplyWindowFlags();
}

TForm::~TForm()
{
    BeforeDestruction();
    if (FMenu)
        FMenu->UnbindMenuBar(FMenuBar);
}

void TForm::BeforeDestruction()
{
    if (FDestroying)
        return;
    FDestroying = true;
    // A form that is going leaves the screen first: no pointer notices reach it afterwards.
    hide();
    TApplication::CallEvent(OnDestroy, this);
}

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu == FMenu)
        return;
    if (FMenu && FMenuBar)
        FMenu->UnbindMenuBar(FMenuBar);
    FMenu = menu;
    if (FMenu) {
        if (!FMenuBar)
            FMenuBar = new QMenuBar(this);
        FMenu->BindMenuBar(FMenuBar);
        FMenuBar->show();
    } else if (FMenuBar) {
        FMenuBar->hide();
    }
    LayoutClient();
}

void TForm::SetBorderStyle(TFormBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle value)
{
    if (value == FFormStyle)
        return;
    FFormStyle = value;
    ApplyWindowFlags();
}

void TForm::CreateParams(TCreateParams& params)
{
    switch (FBorderStyle) {
    case bsNone:
        params.Style = 0;
        break;
    case bsSingle:
    case bsDialog:
    case bsToolWindow:
        params.Style = WS_CAPTION | WS_SYSMENU;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        params.Style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
        break;
    }
}

void TForm::RecreateWnd()
{
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags()
{
    TCreateParams params;
    CreateParams(params);
    const bool caption = (params.Style & WS_CAPTION) != 0;
    FResizable = (params.Style & WS_THICKFRAME) != 0;
    FSizingBorder = (!caption && FResizable) ? kSizingBorder : 0;

    Qt::WindowFlags flags = Qt::Window;
    if (!caption)
        flags |= Qt::FramelessWindowHint;
    else if (FBorderStyle == bsDialog)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (FFormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;

    // The outer rectangle stays where it is while the frame changes around it.
    const bool shown = isVisible();
    const QRect outer = shown ? OuterRect() : QRect();
    const QMargins oldMargins = FrameMargins();
    const QSize client = size();
    if (flags != windowFlags()) {
        if (windowHandle()) {
            // Changing the flags of the existing window keeps it (no new window, no flicker).
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
        } else {
            setWindowFlags(flags);
        }
    }
    if (FResizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(client);
    }
    FLastMargins = caption ? gDecoratedMargins : QMargins();
    FMarginsMeasured = false;
    FMarginsStale = true;
    LayoutClient();
    update();
    if (shown) {
        FOuter = outer;
        FMarginsUsed = oldMargins;
        FKeepClient = false;
        QueueRefit();
    }
}

QMargins TForm::FrameMargins() const
{
    // Measured once after the window system told of a change to the frame; a window not on the
    // screen yet is measured when it is mapped.
    if (FMarginsStale && HandleAllocated() && isVisible()) {
        FMarginsStale = false;
        if (const auto live = TX11Window::FrameMargins(winId())) {
            FLastMargins = *live;
            FMarginsMeasured = true;
            if (!(windowFlags() & Qt::FramelessWindowHint) && !live->isNull())
                gDecoratedMargins = *live;
        }
    }
    return FLastMargins;
}

void TForm::FrameMayHaveChanged()
{
    FMarginsStale = true;
    QueueRefit();
}

void TForm::QueueRefit()
{
    // Once the window manager is done with the burst of changes it makes when it takes a window
    // in: the frame is measured once for all of them, and not in the middle of them.
    FRefitTimer.start();
}

QRect TForm::OuterRect() const
{
    CheckRefit();
    QRect outer = ToDevice(geometry()).marginsAdded(FrameMargins());
    if (FPendingMove) {
        if (FPendingMove->left)
            outer.moveLeft(*FPendingMove->left);
        if (FPendingMove->top)
            outer.moveTop(*FPendingMove->top);
    }
    return outer;
}

bool TForm::MoveShown(std::optional<int> left, std::optional<int> top)
{
    if (!HandleAllocated() || !isVisible() || !TX11Window::Available())
        return false;
    const QRect outer = OuterRect();
    const QMargins m = FrameMargins();
    FKeepClient = false;
    if (!FOuter.isValid())
        FOuter = outer;
    if (left)
        FOuter.moveLeft(ClampCoordinate(*left));
    if (top)
        FOuter.moveTop(ClampCoordinate(*top));
    // Placing a window where it already is asks nothing of the window manager.
    if (left && FOuter.left() == outer.left())
        left.reset();
    if (top && FOuter.top() == outer.top())
        top.reset();
    if (!left && !top)
        return true;
    TPendingMove pending = FPendingMove.value_or(TPendingMove{});
    if (left)
        pending.left = FOuter.left();
    if (top)
        pending.top = FOuter.top();
    pending.sequence = TX11Window::Move(winId(), left ? std::optional<int>(FOuter.left() + m.left()) : std::nullopt,
                                        top ? std::optional<int>(FOuter.top() + m.top()) : std::nullopt);
    FPendingMove = pending;
    return true;
}

void TForm::SetLeft(int value)
{
    if (!MoveShown(value, std::nullopt))
        TWinControl::SetLeft(value);
}

void TForm::SetTop(int value)
{
    if (!MoveShown(std::nullopt, value))
        TWinControl::SetTop(value);
}

QRect TForm::ToDevice(const QRect& logical) const
{
    const qreal s = devicePixelRatioF();
    if (s == 1.0)
        return logical;
    return QRect(qRound(logical.x() * s), qRound(logical.y() * s), qRound(logical.width() * s), qRound(logical.height() * s));
}

QRect TForm::FromDevice(const QRect& device) const
{
    const qreal s = devicePixelRatioF();
    if (s == 1.0)
        return device;
    return QRect(qRound(device.x() / s), qRound(device.y() / s), qRound(device.width() / s), qRound(device.height() / s));
}

QRect TForm::LogicalClientFor(const QRect& outer, const QMargins& m) const
{
    QRect client = FromDevice(outer.marginsRemoved(m));
    client.setSize(QSize(std::max(1, client.width()), std::max(1, client.height())));
    if (devicePixelRatioF() == 1.0)
        return client;
    // Where logical pixels are larger than the screen's, the outer rectangle can miss the wanted
    // one by a pixel: an outer rectangle wanted on the screen then stays on it, moved inwards.
    const QRect screen = ScreenRect();
    if (!screen.isValid() || !screen.contains(outer))
        return client;
    const QRect placed = ToDevice(client).marginsAdded(m);
    if (placed.right() > screen.right())
        client.translate(-1, 0);
    else if (placed.left() < screen.left())
        client.translate(1, 0);
    if (placed.bottom() > screen.bottom())
        client.translate(0, -1);
    else if (placed.top() < screen.top())
        client.translate(0, 1);
    return client;
}

QRect TForm::ScreenRect() const
{
    if (const auto root = TX11Window::RootSize())
        return QRect(QPoint(0, 0), *root);
    const QScreen* s = screen();
    return s ? ToDevice(s->geometry()) : QRect();
}

void TForm::PlaceOuter(const QRect& outer, const QMargins& m)
{
    const QRect client = LogicalClientFor(outer, m);
    // Qt asks nothing when the rectangle is the one it last heard of; but what it heard last
    // may be the window manager's answer to an earlier request, with a later one still to come.
    const bool askAnyway = client == geometry() && isVisible() && HandleAllocated() && TX11Window::Available();
    FPendingMove.reset();
    if (!FResizable)
        setFixedSize(client.size());
    setGeometry(client);
    if (askAnyway)
        TX11Window::Configure(winId(), ToDevice(client));
    FOuter = outer;
    FMarginsUsed = m;
    // A hidden window gets its resize event only when shown: lay the client out now.
    LayoutClient();
}

void TForm::CheckRefit() const
{
    if (!HandleAllocated() || !isVisible())
        return;
    const QMargins live = FrameMargins();
    if (!FMarginsMeasured || live == FMarginsUsed)
        return;
    // Maximized or full-screen, the window has the size and the frame its window manager gives
    // it; once restored, it comes back with the frame it had.
    if (TX11Window::SizedByWindowManager(winId()))
        return;
    auto* self = const_cast<TForm*>(this);
    if (FKeepClient || !FOuter.isValid()) {
        self->FMarginsUsed = live;
        self->FOuter = ToDevice(geometry()).marginsAdded(live);
        return;
    }
    self->PlaceOuter(FOuter, live);
}

int TForm::Left() const
{
    return OuterRect().left();
}

int TForm::Top() const
{
    return OuterRect().top();
}

int TForm::Width() const
{
    return OuterRect().width();
}

int TForm::Height() const
{
    return OuterRect().height();
}

int TForm::ClampCoordinate(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, kMinCoordinate, kMaxCoordinate));
}

int TForm::ClampSize(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 1, kMaxCoordinate));
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    CheckRefit();
    const QRect wanted(ClampCoordinate(left), ClampCoordinate(top), ClampSize(width), ClampSize(height));
    const QMargins m = FrameMargins();
    FKeepClient = false;
    // Placing a window where it already is asks nothing of the window manager.
    if (wanted == FOuter && m == FMarginsUsed && geometry() == LogicalClientFor(wanted, m))
        return;
    PlaceOuter(wanted, m);
}

QRect TForm::LastKnownOuterRect() const
{
    return geometry().marginsAdded(FLastMargins);
}

int TForm::ClientWidth() const
{
    return FClient->width();
}

void TForm::SetClientWidth(int value)
{
    FKeepClient = true;
    const int w = width() - FClient->width() + value;
    if (!FResizable)
        setFixedSize(w, height());
    resize(w, height());
    LayoutClient();
}

int TForm::ClientHeight() const
{
    return FClient->height();
}

void TForm::SetClientHeight(int value)
{
    FKeepClient = true;
    const int h = height() - FClient->height() + value;
    if (!FResizable)
        setFixedSize(width(), h);
    resize(width(), h);
    LayoutClient();
}

QRect TForm::ClientRect() const
{
    return FClient->rect();
}

void TForm::LayoutClient()
{
    QRect inner = rect().adjusted(FSizingBorder, FSizingBorder, -FSizingBorder, -FSizingBorder);
    if (FMenuBar && !FMenuBar->isHidden()) {
        const int h = FMenuBar->heightForWidth(inner.width()) > 0 ? FMenuBar->heightForWidth(inner.width())
                                                                  : FMenuBar->sizeHint().height();
        FMenuBar->setGeometry(inner.left(), inner.top(), inner.width(), h);
        inner.setTop(inner.top() + h);
    }
    FClient->setGeometry(inner.left(), inner.top(), std::max(0, inner.width()), std::max(0, inner.height()));
    Realign();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutClient();
}

void TForm::SetVisible(bool value)
{
    if (value)
        Show();
    else
        Hide();
}

void TForm::Show()
{
    if (FOnEveryDesktop && !isVisible()) {
        HandleNeeded();
        TX11Window::SetOnEveryDesktopBeforeMap(winId());
    }
    TControl::SetVisible(true);
}

void TForm::Hide()
{
    TControl::SetVisible(false);
}

void TForm::BringToFront()
{
    raise();
    activateWindow();
}

bool TForm::HandleAllocated() const
{
    return testAttribute(Qt::WA_WState_Created) && windowHandle() && windowHandle()->handle();
}

void TForm::HandleNeeded()
{
    if (!HandleAllocated())
        winId();
}

void TForm::SetTaskBarButton(bool value)
{
    FTaskBarButton = value;
    ApplyTaskBarButton();
}

void TForm::ApplyTaskBarButton()
{
    if (HandleAllocated())
        TX11Window::SetNetWmState(winId(), "_NET_WM_STATE_SKIP_TASKBAR", !FTaskBarButton);
}

void TForm::PublishFormName()
{
    // Lets outside tools (the caption dump command) find the program's forms by name.
    if (HandleAllocated())
        TX11Window::SetStringProperty(winId(), "_VEXILON_FORM", objectName().toUtf8());
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!FShownOnce) {
        FShownOnce = true;
        if (FPosition == poScreenCenter) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = ToDevice(screen->availableGeometry());
                const QRect outer = OuterRect();
                const QPoint topLeft(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
                if (FKeepClient) {
                    // A form designed by its client size keeps it: the frame is not known yet, so
                    // only the window moves and the frame, once measured, goes around the client.
                    const QMargins m = FrameMargins();
                    const QRect client = FromDevice(QRect(topLeft + QPoint(m.left(), m.top()), ToDevice(geometry()).size()));
                    setGeometry(QRect(client.topLeft(), size()));
                    FOuter = QRect(topLeft, outer.size());
                    FMarginsUsed = m;
                } else {
                    SetBounds(topLeft.x(), topLeft.y(), outer.width(), outer.height());
                }
            }
        }
    }
    if (!FTaskBarButton)
        ApplyTaskBarButton();
    TApplication::CallEvent(OnShow, this);
    FrameMayHaveChanged();
}

namespace {

// The enabled, visible button of the form with the Enter (Default) or Escape (Cancel) role;
// for Enter, a focused button comes first.
TButton* RoleButton(TForm& form, bool enter)
{
    auto usable = [&](TButton* b) { return b->isEnabled() && b->isVisibleTo(&form); };
    if (enter)
        for (QWidget* w = form.focusWidget(); w && w != &form; w = w->parentWidget())
            if (auto* b = qobject_cast<TButton*>(w); b && usable(b))
                return b;
    for (TButton* b : form.findChildren<TButton*>())
        if ((enter ? b->Default() : b->Cancel()) && usable(b))
            return b;
    return nullptr;
}

}  // namespace

void TForm::keyPressEvent(QKeyEvent* event)
{
    const QKeySequence pressed(event->keyCombination());
    for (TAction* action : findChildren<TAction*>())
        if (!action->ShortCut().isEmpty() && action->ShortCut() == pressed && action->Enabled()) {
            event->accept();
            action->Execute();
            return;
        }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (mods == Qt::NoModifier && (enter || escape)) {
        if (TButton* button = RoleButton(*this, enter)) {
            event->accept();
            button->Click();
            return;
        }
        if (escape && IsModal()) {
            event->accept();
            SetModalResult(mrCancel);
            return;
        }
    }
    TWinControl::keyPressEvent(event);
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    FPendingMove.reset();
    if (FModalLoop)
        FModalLoop->exit();
    TApplication::CallEvent(OnHide, this);
}

bool TForm::CloseQuery()
{
    // A handler that fails keeps the form open, as one that says no.
    bool canClose = true;
    bool ran = true;
    if (OnCloseQuery) {
        ran = false;
        TApplication::Guard([&] {
            OnCloseQuery(this, canClose);
            ran = true;
        });
    }
    return ran && canClose;
}

void TForm::DoClose(TCloseAction& action)
{
    if (!OnClose)
        return;
    bool ran = false;
    TApplication::Guard([&] {
        OnClose(this, action);
        ran = true;
    });
    if (!ran)
        action = caNone;
}

void TForm::Close()
{
    if (IsModal()) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == caHide || action == caFree)
        Hide();
    else if (action == caMinimize)
        showMinimized();
    if (action == caFree)
        deleteLater();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window's close box: the form decides by its own close protocol.
    event->ignore();
    Close();
}

void TForm::SetModalResult(int value)
{
    FModalResult = value;
    if (!FModalLoop || value == mrNone)
        return;
    if (!CloseQuery()) {
        FModalResult = mrNone;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) {
        FModalResult = mrNone;
        return;
    }
    FModalLoop->exit();
}

int TForm::ShowModal()
{
    if (FModalLoop)
        return mrCancel;
    FModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    FModalLoop = &loop;
    while (FModalResult == mrNone && isVisible() && !(Application && Application->Terminated()))
        loop.exec();
    FModalLoop = nullptr;
    Hide();
    setWindowModality(Qt::NonModal);
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    return FModalResult;
}

std::intptr_t TForm::Perform(unsigned msg, std::uintptr_t wParam, std::intptr_t lParam)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    if (WindowProc)
        WindowProc(m);
    return m.Result;
}

void TForm::Dispatch(TMessage& message)
{
    if (message.Msg == CM_RECREATEWND)
        RecreateWnd();
}

void TForm::RegisterClientMessage(const char* atomName, unsigned msg)
{
    ClientMessages()[atomName] = msg;
    ClientMessageAtoms().clear();
}

void TForm::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    TApplication::Guard([this] { Perform(CM_MOUSEENTER); });
}

void TForm::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    TApplication::Guard([this] { Perform(CM_MOUSELEAVE); });
}

bool TForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
    if (eventType == "xcb_generic_event_t" && FPendingMove) {
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        // The window manager's answer to the move (or the server's, without one) comes after
        // the request: from then on the window is where the server has it.
        if ((ev->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(ev)->window == static_cast<xcb_window_t>(winId()) &&
            static_cast<std::int32_t>(ev->full_sequence - FPendingMove->sequence) >= 0)
            FPendingMove.reset();
    }
    if (eventType == "xcb_generic_event_t" && HandleAllocated())
        NoteFrameEvent(message);
    if (eventType == "xcb_generic_event_t" && !ClientMessages().empty()) {
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* cm = static_cast<const xcb_client_message_event_t*>(message);
            auto& atoms = ClientMessageAtoms();
            if (atoms.empty())
                for (const auto& [name, msg] : ClientMessages())
                    atoms[TX11Window::Atom(name.c_str())] = msg;
            const auto it = atoms.find(cm->type);
            if (it != atoms.end() && it->first != 0) {
                const unsigned msg = it->second;
                TApplication::Guard([this, msg] { Perform(msg); });
                return true;
            }
        }
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm::NoteFrameEvent(const void* xcbEvent)
{
    const auto& event = *static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The frame is learnt of from the window system's notices: a new parent (the window manager's
    // frame), a mapping, the frame's extents as the window manager gives them. The window's own
    // moves and resizes change no frame.
    const auto own = static_cast<xcb_window_t>(winId());
    const std::uint8_t type = event.response_type & 0x7f;
    bool changed = false;
    if (type == XCB_REPARENT_NOTIFY)
        changed = reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window == own;
    else if (type == XCB_MAP_NOTIFY)
        changed = reinterpret_cast<const xcb_map_notify_event_t&>(event).window == own;
    else if (type == XCB_PROPERTY_NOTIFY) {
        const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        changed = p.window == own && p.atom == FrameExtentsAtom() && p.atom != 0;
    }
    if (changed)
        FrameMayHaveChanged();
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WinIdChange)
        PublishFormName();
    return TWinControl::event(event);
}

QList<QObject*> TForm::Components() const
{
    QList<QObject*> result;
    for (QObject* o : findChildren<QObject*>())
        if (IsLayerComponent(o))
            result.push_back(o);
    return result;
}

QObject* TForm::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (QObject* o : findChildren<QObject*>())
        if (IsLayerComponent(o) && o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

Qt::Edges TForm::SizingEdges(const QPoint& pos) const
{
    Qt::Edges edges;
    if (FSizingBorder <= 0)
        return edges;
    if (pos.x() < FSizingBorder)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - FSizingBorder)
        edges |= Qt::RightEdge;
    if (pos.y() < FSizingBorder)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - FSizingBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void TForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (FSizingBorder > 0) {
        QPainter p(this);
        qDrawWinPanel(&p, rect(), palette(), false);
        p.fillRect(rect().adjusted(2, 2, -2, -2), palette().window());
    }
}

void TForm::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = SizingEdges(event->position().toPoint());
    if (edges && event->button() == Qt::LeftButton) {
        // The window manager drags the border when it can; without one the form does it itself.
        if (!(windowHandle() && windowHandle()->startSystemResize(edges))) {
            FSizingDrag = edges;
            FSizingStart = event->globalPosition().toPoint();
            FSizingGeometry = geometry();
        }
        return;
    }
    QWidget::mousePressEvent(event);
}

void TForm::mouseMoveEvent(QMouseEvent* event)
{
    if (FSizingDrag) {
        const QPoint d = event->globalPosition().toPoint() - FSizingStart;
        QRect g = FSizingGeometry;
        if (FSizingDrag & Qt::LeftEdge)
            g.setLeft(std::min(g.left() + d.x(), g.right() - 2 * FSizingBorder));
        if (FSizingDrag & Qt::RightEdge)
            g.setRight(std::max(g.right() + d.x(), g.left() + 2 * FSizingBorder));
        if (FSizingDrag & Qt::TopEdge)
            g.setTop(std::min(g.top() + d.y(), g.bottom() - 2 * FSizingBorder));
        if (FSizingDrag & Qt::BottomEdge)
            g.setBottom(std::max(g.bottom() + d.y(), g.top() + 2 * FSizingBorder));
        setGeometry(g);
        return;
    }
    const Qt::Edges edges = SizingEdges(event->position().toPoint());
    if ((edges & Qt::LeftEdge && edges & Qt::TopEdge) || (edges & Qt::RightEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if ((edges & Qt::RightEdge && edges & Qt::TopEdge) || (edges & Qt::LeftEdge && edges & Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void TForm::mouseReleaseEvent(QMouseEvent* event)
{
    FSizingDrag = {};
    QWidget::mouseReleaseEvent(event);
}
