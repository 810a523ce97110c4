/*
 * Draws a caption through an inner QLabel that lets the mouse through to the control. Changes to
 * the caption, auto-sizing or wrapping end in Fit, which may resize the control to its text.
 */
#include "toolkit/Label.h"

#include <QLabel>
#include <QMouseEvent>

TLabel::TLabel(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FLabel = new QLabel;
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetInnerWidget(FLabel);
    SetCaption(name);
}

void TLabel::SetCaption(const QString& value)
{
    FCaption = value;
    FLabel->setText(value);
    Fit();
}

void TLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    const Qt::Alignment h = value == taCenter ? Qt::AlignHCenter : value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    FLabel->setAlignment(h | Qt::AlignTop);
}

void TLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    Fit();
}

void TLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    FLabel->setWordWrap(value);
    Fit();
}

void TLabel::Fit()
{
    // The height of wrapped text depends on the width, so a wrapping label keeps the size it was
    // given.
    if (FAutoSize && !FWordWrap) {
        const QSize hint = FLabel->sizeHint();
        resize(hint);
    }
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    TControl::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even after the pointer has left it;
    // such a release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        DoClick();
}
