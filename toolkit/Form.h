#pragma once
// A form: a top-level window with an optional main menu, a client area for its controls,
// a window procedure for the layer's messages, modal showing and the close protocol.
//
// Left, Top, Width and Height of a form are its outer rectangle, frame included, in the window
// system's pixels (as the screen's size and other programs' windows are given), whatever Qt's
// scale: the form converts them to Qt's logical pixels and back in one place.

#include "toolkit/WinControl.h"

#include <QMargins>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QEventLoop;
#include <QMenuBar>
class TMainMenu;

class TForm : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(Forms::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(Forms::TFormStyle FormStyle READ FormStyle WRITE SetFormStyle)
    Q_PROPERTY(Forms::TPosition Position READ Position WRITE SetPosition)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
    using TCloseQueryEvent = std::function<void(QObject* Sender, bool& CanClose)>;

    // Creates a hidden form named name.
    TForm(QObject* owner, const QString& name);
    ~TForm() override;

    // The window title.
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& value) { setWindowTitle(value); }
    QString GetText() const override { return Caption(); }

    // The main menu shown as the form's menu bar, or null for none.
    TMainMenu* Menu() const { return FMenu; }
    // The Qt menu bar that shows Menu (null before a menu was set).
    QMenuBar* MenuBar() const { return FMenuBar; }
    void SetMenu(TMainMenu* menu);
    // The frame of the window; a change re-creates the frame.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    // fsStayOnTop keeps the window above the others.
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle value);
    // Where the window goes when first shown.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }

    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    // Sets the outer rectangle; every value is first held to what an X window can have (see
    // ClampCoordinate and ClampSize), so that no sum of extreme values can overflow.
    void SetBounds(int left, int top, int width, int height) override;
    // On the screen a change of position only moves the window: the size it has stays, even
    // while the window manager is still answering an earlier change of size.
    void SetLeft(int value) override;
    void SetTop(int value) override;
    // The nearest position an X window can have: the protocol's 16-bit range, -32768..32767.
    static int ClampCoordinate(std::int64_t value);
    // The nearest size an X window can have, 1..32767 (a window is never empty).
    static int ClampSize(std::int64_t value);
    // The outer rectangle as last known, without asking the window system (for a save after
    // the connection to it was lost).
    QRect LastKnownOuterRect() const;
    // Width of the client area.
    int ClientWidth() const;
    void SetClientWidth(int value);
    // Height of the client area.
    int ClientHeight() const;
    void SetClientHeight(int value);

    void SetVisible(bool value) override;
    // Shows the window.
    void Show();
    // Hides the window.
    void Hide();
    // Asks the form to close: OnCloseQuery, then OnClose; the main form's close ends the program.
    void Close();
    // Shows the form and runs a message loop until ModalResult is set; returns it.
    int ShowModal();
    // Raises the window above the others and activates it.
    void BringToFront();
    // The result of a modal showing; setting it closes a modal form.
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value);
    // True while the form runs its modal loop.
    bool IsModal() const { return FModalLoop != nullptr; }

    // True once the native window exists.
    bool HandleAllocated() const;
    // Creates the native window if it does not exist yet.
    void HandleNeeded();

    // Sends a message through WindowProc and returns its result.
    std::intptr_t Perform(unsigned msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // The form's window procedure; by default the message map (Dispatch).
    std::function<void(TMessage&)> WindowProc;
    // The message map: handles the layer's messages, the rest does nothing.
    virtual void Dispatch(TMessage& message);
    // The frame the window is made with; derived forms may add style bits.
    virtual void CreateParams(TCreateParams& params);
    // Makes the window again from CreateParams (frame and sizing border).
    void RecreateWnd();
    // Maps the X11 client messages of type atomName to the message msg for every form.
    static void RegisterClientMessage(const char* atomName, unsigned msg);

    // Whether the window is put on every workspace each time it is shown, before the window
    // manager takes it (off by default).
    bool OnEveryDesktop() const { return FOnEveryDesktop; }
    void SetOnEveryDesktop(bool value) { FOnEveryDesktop = value; }

    // Whether the window has a button on the desktop's task bar.
    bool TaskBarButton() const { return FTaskBarButton; }
    void SetTaskBarButton(bool value);

    // The components the form owns (its controls, menus, actions, timers and so on).
    QList<QObject*> Components() const;
    // The owned component of this name, ignoring case, or null.
    QObject* FindComponent(const QString& name) const;

    // Runs OnDestroy once, before the form's parts go; the destructor does it at the latest.
    void BeforeDestruction();

    QWidget* ClientWidget() override { return FClient; }
    QRect ClientRect() const override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The keys every form answers: an action's short cut runs it; Return presses the focused
    // button, or else the default one; Escape the cancel button, or ends a modal form as Cancel.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The outer rectangle now (the client rectangle grown by the frame), in the window system's
    // pixels; after a move not yet answered, at the place asked for.
    QRect OuterRect() const;
    // Moves the shown window on X11 without asking for any size; false when it is not shown
    // there (the caller sets the bounds instead).
    bool MoveShown(std::optional<int> left, std::optional<int> top);
    // A rectangle in Qt's logical pixels in the window system's pixels, and back.
    QRect ToDevice(const QRect& logical) const;
    QRect FromDevice(const QRect& device) const;
    // The client rectangle in logical pixels that puts the outer rectangle outer (window-system
    // pixels) where it is wanted with the frame m, as near as logical pixels allow.
    QRect LogicalClientFor(const QRect& outer, const QMargins& m) const;
    // The screen in the window system's pixels.
    QRect ScreenRect() const;
    // The frame around the client window: measured on the display when shown, else the last one seen.
    QMargins FrameMargins() const;
    // Puts the client rectangle where the outer rectangle outer leaves it, with the frame m.
    void PlaceOuter(const QRect& outer, const QMargins& m);
    // Fits the client again when the frame changed since the outer rectangle was set.
    void CheckRefit() const;
    // The frame is to be measured again, and the client fitted to it after the current events.
    void FrameMayHaveChanged();
    // Runs CheckRefit once, shortly after the last of a burst of frame notices.
    void QueueRefit();
    // Looks at one of the window system's notices (an xcb event) for a change to the frame.
    void NoteFrameEvent(const void* xcbEvent);
    void ApplyWindowFlags();
    void LayoutClient();
    void ApplyTaskBarButton();
    void PublishFormName();
    Qt::Edges SizingEdges(const QPoint& pos) const;
    bool CloseQuery();
    void DoClose(TCloseAction& action);

    QWidget* FClient = nullptr;
    QPointer<QMenuBar> FMenuBar;
    TMainMenu* FMenu = nullptr;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    int FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FTaskBarButton = true;
    bool FOnEveryDesktop = false;
    bool FShownOnce = false;
    bool FDestroying = false;
    int FSizingBorder = 0;
    bool FResizable = true;

    // What the outer rectangle should be, and the frame it was placed with.
    mutable QRect FOuter;
    mutable QMargins FMarginsUsed;
    mutable QMargins FLastMargins;
    bool FKeepClient = false;
    mutable bool FMarginsStale = true;     // the frame must be measured before it is used
    mutable bool FMarginsMeasured = false; // FLastMargins was measured, not guessed
    QTimer FRefitTimer;                    // one shot, restarted by each notice of a frame change
    // A move asked of the window manager and not yet answered: the outer position asked for
    // (window-system pixels), and the request's sequence number on Qt's connection.
    struct TPendingMove {
        std::optional<int> left;
        std::optional<int> top;
        std::uint32_t sequence = 0;
    };
    std::optional<TPendingMove> FPendingMove;

    // A drag on the sizing border done by hand (without a window manager).
    Qt::Edges FSizingDrag;
    QPoint FSizingStart;
    QRect FSizingGeometry;
};
