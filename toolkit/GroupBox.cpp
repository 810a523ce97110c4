/*
 * Wraps a QGroupBox as the control's inner widget, which draws the frame and the title.
 */
#include "toolkit/GroupBox.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TWinControl* parent, const QString& name) : TWinControl(parent, name)
{
    FBox = new QGroupBox;
    SetInnerWidget(FBox);
    // Keeps the box beneath its sibling widgets, so it cannot cover them.
    FBox->lower();
    SetBounds(Left(), Top(), 185, 105);
    SetCaption(name);
}

void TGroupBox::SetCaption(const QString& value)
{
    FCaption = value;
    FBox->setTitle(value);
}

QRect TGroupBox::ClientRect() const
{
    return FBox->contentsRect();
}
