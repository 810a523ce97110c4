/*
 * Keeps its own checked state in step with a QCheckBox, whichever side changes first.
 */
#include "toolkit/CheckBox.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FBox = new QCheckBox;
    SetInnerWidget(FBox);
    SetBounds(Left(), Top(), 97, 17);
    connect(FBox, &QCheckBox::toggled, this, [this](bool on) { SetChecked(on); });
    SetCaption(name);
}

void TCheckBox::SetCaption(const QString& value)
{
    FCaption = value;
    FBox->setText(value);
}

void TCheckBox::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    // Stored before setChecked, whose toggled signal re-enters here and stops at the equality
    // test.
    FChecked = value;
    FBox->setChecked(value);
    DoClick();
}
