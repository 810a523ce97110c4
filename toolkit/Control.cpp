/*
 * Ties a QWidget to its parent control and keeps the parent's layout up to date. The single-edge
 * setters all go through the virtual SetBounds, and changes to visibility, alignment or an aligned
 * control's bounds are passed on to the parent. An inner Qt widget, once set, is stretched over
 * the whole control.
 */
#include "toolkit/Control.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/WinControl.h"

#include <QResizeEvent>

TControl::TControl(TWinControl* parent, const QString& name) : QWidget(parent ? parent->ClientWidget() : nullptr)
{
    setObjectName(name);
    SetParent(parent);
}

TControl::TControl(const QString& name, Qt::WindowFlags flags) : QWidget(nullptr, flags)
{
    setObjectName(name);
    // Matches Qt, where a top-level widget stays hidden until it is shown.
    FVisible = false;
}

TControl::~TControl()
{
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    // The old parent is told while FParent still names it, before the new link is made.
    if (FParent)
        FParent->RemoveControl(this);
    FParent = parent;
    if (FParent)
        FParent->InsertControl(this, FAlign);
}

TForm* TControl::ParentForm() const
{
    // Climbs to the topmost control; if that is not a form, the cast gives null.
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    return qobject_cast<TForm*>(const_cast<TControl*>(c));
}

int TControl::Left() const
{
    return x();
}

void TControl::SetLeft(int value)
{
    SetBounds(value, Top(), Width(), Height());
}

int TControl::Top() const
{
    return y();
}

void TControl::SetTop(int value)
{
    SetBounds(Left(), value, Width(), Height());
}

int TControl::Width() const
{
    return width();
}

void TControl::SetWidth(int value)
{
    SetBounds(Left(), Top(), value, Height());
}

int TControl::Height() const
{
    return height();
}

void TControl::SetHeight(int value)
{
    SetBounds(Left(), Top(), Width(), value);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes are raised to 0, so a width of -5 becomes 0.
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    if (FParent && FAlign != alNone)
        FParent->Realign();
}

void TControl::SetVisible(bool value)
{
    // Kept apart from isVisible(), which is also false while a parent is hidden.
    FVisible = value;
    setVisible(value);
    if (FParent)
        FParent->Realign();
}

void TControl::SetEnabled(bool value)
{
    FEnabled = value;
    setEnabled(value);
}

void TControl::SetHint(const QString& value)
{
    FHint = value;
    UpdateToolTip();
}

void TControl::SetShowHint(bool value)
{
    FShowHint = value;
    UpdateToolTip();
}

void TControl::UpdateToolTip()
{
    // An empty tooltip shows nothing, so FHint survives while ShowHint is off.
    setToolTip(FShowHint ? FHint : QString());
}

void TControl::SetAlign(TAlign value)
{
    FAlign = value;
    if (FParent)
        FParent->SetControlAlign(this, value);
}

void TControl::DoClick()
{
    if (OnClick)
        TApplication::CallEvent(OnClick, this);
}

void TControl::SetInnerWidget(QWidget* inner)
{
    FInner = inner;
    FInner->setParent(this);
    // Fits the inner widget now; resizeEvent keeps it fitted afterwards.
    FInner->setGeometry(rect());
    setFocusProxy(FInner);
}

void TControl::resizeEvent(QResizeEvent* event)
{
    if (FInner)
        FInner->setGeometry(rect());
    QWidget::resizeEvent(event);
}
