/*
 * Shows a pixmap through an inner QLabel. The label ignores the mouse, so releases reach the
 * control itself, which turns a left one into DoClick.
 */
#include "toolkit/Image.h"

#include <QLabel>
#include <QMouseEvent>

TImage::TImage(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FLabel = new QLabel;
    FLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetInnerWidget(FLabel);
    SetBounds(Left(), Top(), 105, 105);
}

void TImage::SetPicture(const QPixmap& picture)
{
    FLabel->setPixmap(picture);
}

QPixmap TImage::Picture() const
{
    return FLabel->pixmap();
}

void TImage::SetStretch(bool value)
{
    FStretch = value;
    // A scaled pixmap fills the label, so the alignment shows no effect while this is on.
    FLabel->setScaledContents(value);
}

void TImage::SetCenter(bool value)
{
    FCenter = value;
    FLabel->setAlignment(value ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    TControl::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        DoClick();
}
