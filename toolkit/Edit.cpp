/*
 * Wraps a QLineEdit, which itself holds the text and the read-only state.
 */
#include "toolkit/Edit.h"

#include "toolkit/Application.h"

#include <QLineEdit>

TEdit::TEdit(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FEdit = new QLineEdit;
    SetInnerWidget(FEdit);
    SetBounds(Left(), Top(), 121, 21);
    // textChanged also fires when SetText changes the text, so OnChange runs then too.
    connect(FEdit, &QLineEdit::textChanged, this, [this] { TApplication::CallEvent(OnChange, this); });
}

QString TEdit::Text() const
{
    return FEdit->text();
}

void TEdit::SetText(const QString& value)
{
    FEdit->setText(value);
}

void TEdit::SetMaxLength(int value)
{
    FMaxLength = value;
    // Zero or less gives Qt's default limit, 32767; MaxLength still returns the value passed.
    FEdit->setMaxLength(value > 0 ? value : 32767);
}

bool TEdit::ReadOnly() const
{
    return FEdit->isReadOnly();
}

void TEdit::SetReadOnly(bool value)
{
    FEdit->setReadOnly(value);
}
