/*
 * Keeps the pressed state in FDown and corrects the Qt button to match it. A click goes through
 * Click, which settles the state and then runs DoClick; SetDown alone runs no click.
 */
#include "toolkit/SpeedButton.h"

#include "toolkit/WinControl.h"

#include <QToolButton>

TSpeedButton::TSpeedButton(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FButton = new QToolButton;
    // Clicking leaves the keyboard focus where it was.
    FButton->setFocusPolicy(Qt::NoFocus);
    // Being checkable, the button is toggled by Qt before clicked arrives, so Click decides from
    // FDown instead.
    FButton->setCheckable(true);
    SetInnerWidget(FButton);
    SetBounds(Left(), Top(), 23, 22);
    connect(FButton, &QToolButton::clicked, this, [this] { Click(); });
}

void TSpeedButton::SetCaption(const QString& value)
{
    FCaption = value;
    FButton->setText(value);
}

void TSpeedButton::SetDown(bool value)
{
    FDown = value;
    FButton->setChecked(value);
    // Group index 0 means no group. Siblings are released directly, without going through SetDown.
    if (value && FGroupIndex != 0 && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = qobject_cast<TSpeedButton*>(Parent()->Controls(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex && other->FDown) {
                other->FDown = false;
                other->FButton->setChecked(false);
            }
        }
    }
}

void TSpeedButton::SetFlat(bool value)
{
    FFlat = value;
    FButton->setAutoRaise(value);
}

void TSpeedButton::SetGlyph(const QIcon& glyph)
{
    FButton->setIcon(glyph);
}

void TSpeedButton::Click()
{
    // In a group, a pressed button is released only with AllowAllUp; otherwise it stays or goes
    // down. Outside one, Qt's toggle is undone.
    if (FGroupIndex != 0)
        SetDown(FDown && FAllowAllUp ? false : true);
    else
        FButton->setChecked(false);
    DoClick();
}
