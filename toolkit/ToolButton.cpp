/*
 * Puts a QToolButton inside a control of the tool bar. The caption, image, style and down setters
 * store their value and call UpdateButton, which derives the whole look from these fields and the
 * bar's images. An attached action overwrites the same fields through TakeFromAction, when
 * attached and at each of its changes. A press arrives in Click.
 */
#include "toolkit/ToolButton.h"

#include "toolkit/Action.h"
#include "toolkit/ImageList.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/ToolBar.h"

#include <QToolButton>

TToolButton::TToolButton(TToolBar* bar, const QString& name) : TControl(bar, name)
{
    FCaption = name;
    FButton = new QToolButton;
    FButton->setAutoRaise(true);
    // A press leaves the keyboard focus in the control the user is working in.
    FButton->setFocusPolicy(Qt::NoFocus);
    SetInnerWidget(FButton);
    SetWidth(23);
    SetHeight(22);
    connect(FButton, &QToolButton::clicked, this, [this] { Click(); });
    if (bar)
        connect(bar, &TToolBar::Changed, this, &TToolButton::UpdateButton);
    UpdateButton();
    if (bar)
        bar->Realign();
}

TToolBar* TToolButton::Bar() const
{
    return qobject_cast<TToolBar*>(Parent());
}

void TToolButton::SetCaption(const QString& value)
{
    FCaption = value;
    UpdateButton();
}

void TToolButton::SetImageIndex(int value)
{
    FImageIndex = value;
    UpdateButton();
}

void TToolButton::SetStyle(TToolButtonStyle value)
{
    FStyle = value;
    // The bar's layout uses a separator's own width, so it is made narrow here; the Realign below
    // then closes up the row.
    if (FStyle == tbsSeparator || FStyle == tbsDivider)
        SetWidth(8);
    UpdateButton();
    if (Parent())
        Parent()->Realign();
}

void TToolButton::SetDown(bool value)
{
    FDown = value;
    UpdateButton();
}

void TToolButton::SetAction(TAction* action)
{
    // Drops both connections to the old action, which would otherwise go on overwriting this
    // button's fields.
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = action;
    if (FAction) {
        connect(FAction, &TAction::Changed, this, &TToolButton::TakeFromAction);
        // Once the action is destroyed the pointer is cleared, and Click falls back to DoClick.
        connect(FAction, &QObject::destroyed, this, [this] { FAction = nullptr; });
        TakeFromAction();
    }
}

// Needs a non-null FAction; it runs from SetAction after the check and from the action's own
// signal.
void TToolButton::TakeFromAction()
{
    FCaption = FAction->Caption();
    FImageIndex = FAction->ImageIndex();
    FDown = FAction->Checked();
    SetHint(FAction->Hint().isEmpty() ? FAction->Caption() : FAction->Hint());
    SetShowHint(true);
    SetEnabled(FAction->Enabled());
    SetVisible(FAction->Visible());
    UpdateButton();
}

void TToolButton::Click()
{
    // A menu takes precedence: it opens at the button's lower left corner, and neither the action
    // nor DoClick runs.
    if (FDropdownMenu) {
        const QPoint below = mapToGlobal(QPoint(0, height()));
        FDropdownMenu->Popup(below.x(), below.y());
        return;
    }
    if (FAction)
        FAction->Execute();
    else
        DoClick();
}

int TToolButton::CaptionWidth() const
{
    const QString arrow = FStyle == tbsDropDown ? QStringLiteral(" \u25BE") : QString();
    // The arrow is measured too, as UpdateButton draws it. Text 40 pixels wide needs 68 with an
    // image index and 52 without.
    return FButton->fontMetrics().horizontalAdvance(FCaption + arrow) + (FImageIndex >= 0 ? 28 : 12);
}

void TToolButton::UpdateButton()
{
    const bool separator = FStyle == tbsSeparator || FStyle == tbsDivider;
    FButton->setVisible(!separator);
    TToolBar* bar = Bar();
    QIcon icon;
    if (bar && bar->Images())
        icon = bar->Images()->GetIcon(FImageIndex);
    FButton->setIcon(icon);
    if (bar && bar->Images())
        FButton->setIconSize(QSize(bar->Images()->Width(), bar->Images()->Height()));
    // A button without an icon shows its caption even when the bar has captions off, as it would
    // otherwise be blank.
    const bool captions = (bar && bar->ShowCaptions()) || icon.isNull();
    // A drop-down button says so with a small arrow after its caption.
    const QString arrow = FStyle == tbsDropDown ? QStringLiteral(" \u25BE") : QString();
    FButton->setText(captions ? FCaption + arrow : QString());
    FButton->setToolButtonStyle(captions && !icon.isNull() ? Qt::ToolButtonTextBesideIcon
                                : captions                 ? Qt::ToolButtonTextOnly
                                                           : Qt::ToolButtonIconOnly);
    // Must come before setChecked, which Qt ignores on a button that is not checkable; hence a
    // down button is made checkable whatever its style.
    FButton->setCheckable(FDown || FStyle == tbsCheck);
    FButton->setChecked(FDown);
}
