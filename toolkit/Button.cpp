/*
 * Wraps a QPushButton whose clicked signal goes through the virtual Click, so a subclass can
 * extend the press.
 */
#include "toolkit/Button.h"

#include "toolkit/Form.h"

#include <QPushButton>

TButton::TButton(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FButton = new QPushButton;
    FButton->setAutoDefault(false);
    SetInnerWidget(FButton);
    SetBounds(Left(), Top(), 75, 25);
    connect(FButton, &QPushButton::clicked, this, [this] { Click(); });
    SetCaption(name);
}

void TButton::SetCaption(const QString& value)
{
    FCaption = value;
    FButton->setText(value);
}

void TButton::SetDefault(bool value)
{
    FDefault = value;
    FButton->setDefault(value);
}

void TButton::Click()
{
    // The form gets the result before OnClick runs; mrNone leaves the form's result untouched.
    if (TForm* form = ParentForm())
        if (FModalResult != mrNone)
            form->SetModalResult(FModalResult);
    DoClick();
}
