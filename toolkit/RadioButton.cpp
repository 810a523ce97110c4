/*
 * Keeps the checked state in FChecked and makes the Qt button follow it. Clicks and program
 * changes both go through SetChecked, which unchecks the siblings before running DoClick.
 */
#include "toolkit/RadioButton.h"

#include "toolkit/WinControl.h"

#include <QRadioButton>

TRadioButton::TRadioButton(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FButton = new QRadioButton;
    // Without Qt's exclusion, clicking a checked button toggles it off.
    FButton->setAutoExclusive(false);
    SetInnerWidget(FButton);
    SetBounds(Left(), Top(), 113, 17);
    connect(FButton, &QRadioButton::clicked, this, [this] { SetChecked(true); });
    SetCaption(name);
}

void TRadioButton::SetCaption(const QString& value)
{
    FCaption = value;
    FButton->setText(value);
}

void TRadioButton::SetChecked(bool value)
{
    // Done before the comparison, to undo that toggle when the state is unchanged.
    FButton->setChecked(value);
    if (value == FChecked)
        return;
    FChecked = value;
    // Unchecked siblings stop here, which ends the recursion without a click.
    if (!value)
        return;
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = qobject_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
                other->SetChecked(false);
    DoClick();
}
