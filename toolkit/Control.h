#pragma once
// The base of every visual component of the form layer: position, size, visibility, alignment.
//
// A control is a QWidget whose object name is the component name. Its published properties
// (the Q_PROPERTYs declared by the form layer's own classes) can be found and set by name.

#include "toolkit/FormTypes.h"

#include <QString>
#include <QWidget>

class TForm;
class TWinControl;

class TControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(Forms::TAlign Align READ Align WRITE SetAlign)

public:
    // Creates a control named name; it is shown in parent's client area (parent may be null).
    TControl(TWinControl* parent, const QString& name);
    // Creates a top-level control (a form) with these window flags.
    TControl(const QString& name, Qt::WindowFlags flags);
    ~TControl() override;

    // The component name (the Qt object name).
    QString Name() const { return objectName(); }
    // The parent control whose client area holds this one, or null.
    TWinControl* Parent() const { return FParent; }
    // Moves the control into another parent's client area (null takes it out).
    void SetParent(TWinControl* parent);
    // The form the control stands on (the control itself when it is a form), or null.
    TForm* ParentForm() const;

    // Left edge in the parent's client coordinates.
    virtual int Left() const;
    virtual void SetLeft(int value);
    // Top edge in the parent's client coordinates.
    virtual int Top() const;
    virtual void SetTop(int value);
    // Width in pixels.
    virtual int Width() const;
    virtual void SetWidth(int value);
    // Height in pixels.
    virtual int Height() const;
    virtual void SetHeight(int value);
    // Sets Left, Top, Width and Height at once.
    virtual void SetBounds(int left, int top, int width, int height);

    // Whether the control is shown (when its parent is).
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    // Whether the control reacts to the user.
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    // A number free for the program's use.
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    // The tooltip text.
    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    // Whether the tooltip is shown.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value);
    // How the parent lays the control out.
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    // The control's text as the form layer reports it: its caption, or an edit's contents.
    virtual QString GetText() const { return QString(); }

    // Handler of a click on the control.
    TNotifyEvent OnClick;

protected:
    // Runs OnClick under the application's error guard.
    void DoClick();
    // Makes inner fill the control and forward focus to it.
    void SetInnerWidget(QWidget* inner);
    QWidget* InnerWidget() const { return FInner; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateToolTip();

    TWinControl* FParent = nullptr;
    QWidget* FInner = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
    int FTag = 0;
    QString FHint;
    bool FShowHint = false;
    TAlign FAlign = alNone;
};
