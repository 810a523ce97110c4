/*
 * Wraps a spin box whose line edit text is the real state: Value parses that text, and SetValue
 * writes it. The spin box adds the range and the step buttons. OnChange follows the text, so it
 * runs for typing and for program changes alike.
 */
#include "toolkit/SpinEdit.h"

#include "toolkit/Application.h"

#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace {

// A spin box that lets any text stand until the field is left, as the classic spin edit does.
class FreeTextSpinBox : public QSpinBox {
public:
    using QSpinBox::lineEdit;
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    int valueFromText(const QString& text) const override
    {
        // With a range of 0 to 100, "250" gives 100 and "abc" gives 0.
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        return ok ? std::clamp(v, minimum(), maximum()) : minimum();
    }
};

FreeTextSpinBox* Box(QSpinBox* spin)
{
    // The cast holds because the constructor creates FSpin as a FreeTextSpinBox.
    return static_cast<FreeTextSpinBox*>(spin);
}

}  // namespace

TCSpinEdit::TCSpinEdit(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FSpin = new FreeTextSpinBox;
    FSpin->setRange(FMinValue, FMaxValue);
    SetInnerWidget(FSpin);
    SetBounds(Left(), Top(), 121, 22);
    // Connected last, so setting up the range does not run OnChange.
    connect(Box(FSpin)->lineEdit(), &QLineEdit::textChanged, this, [this] { TApplication::CallEvent(OnChange, this); });
}

int TCSpinEdit::Value() const
{
    bool ok = false;
    const int v = Text().trimmed().toInt(&ok);
    if (ok)
        return v;
    // Reading an empty or non-numeric field rewrites it, which can run OnChange.
    const_cast<TCSpinEdit*>(this)->SetValue(FMinValue);
    return FMinValue;
}

void TCSpinEdit::SetValue(int value)
{
    // The inner max keeps the bounds in order, as std::clamp requires, when the minimum exceeds
    // the maximum; the minimum then wins.
    const int v = std::clamp(value, FMinValue, std::max(FMinValue, FMaxValue));
    FSpin->setValue(v);
    // Typed text may differ from the number the box holds, so the text is written explicitly.
    Box(FSpin)->lineEdit()->setText(QString::number(v));
}

void TCSpinEdit::SetMinValue(int value)
{
    FMinValue = value;
    FSpin->setMinimum(value);
}

void TCSpinEdit::SetMaxValue(int value)
{
    FMaxValue = value;
    FSpin->setMaximum(value);
}

void TCSpinEdit::SetIncrement(int value)
{
    FIncrement = value;
    FSpin->setSingleStep(value);
}

QString TCSpinEdit::Text() const
{
    return Box(FSpin)->lineEdit()->text();
}

void TCSpinEdit::SetText(const QString& value)
{
    Box(FSpin)->lineEdit()->setText(value);
}
