/*
 * Lays out child controls in one row and holds the images and settings its tool buttons draw from.
 * Changing the images or the caption setting emits Changed, on which the buttons refresh
 * themselves, and then runs Realign; changing the button size only runs Realign.
 */
#include "toolkit/ToolBar.h"

#include "toolkit/ImageList.h"
#include "toolkit/ToolButton.h"

#include <QPainter>

TToolBar::TToolBar(TWinControl* parent, const QString& name) : TWinControl(parent, name)
{
    FCaption = name;
    SetHeight(29);
}

void TToolBar::SetImages(TImageList* images)
{
    // Cuts every connection from the old list, so that its later changes no longer refresh this
    // bar.
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = images;
    if (FImages)
        connect(FImages, &TImageList::Changed, this, &TToolBar::Changed);
    emit Changed();
    Realign();
}

void TToolBar::SetShowCaptions(bool value)
{
    FShowCaptions = value;
    emit Changed();
    Realign();
}

void TToolBar::SetButtonWidth(int value)
{
    FButtonWidth = value;
    Realign();
}

void TToolBar::SetButtonHeight(int value)
{
    FButtonHeight = value;
    Realign();
}

void TToolBar::Realign()
{
    // Buttons stand in a row from the left, vertically centred; separators keep their own width.
    int x = 0;
    // With height 29 and buttons 22 high, y is 7 / 2 = 3. A bar lower than its buttons gives 0
    // instead of a negative offset.
    const int y = std::max(0, (height() - FButtonHeight) / 2);
    for (int i = 0; i < ControlCount(); ++i) {
        QWidget* w = Controls(i);
        auto* b = qobject_cast<TToolButton*>(w);
        // A hidden button takes no space, so the next one moves up to its place.
        if (b && !b->Visible())
            continue;
        int width = FButtonWidth;
        if (b && (b->Style() == tbsSeparator || b->Style() == tbsDivider))
            width = b->Width();
        else if (b && FShowCaptions)
            width = std::max(FButtonWidth, b->CaptionWidth());
        w->setGeometry(x, y, width, FButtonHeight);
        x += width;
    }
    TWinControl::Realign();
}

void TToolBar::paintEvent(QPaintEvent* event)
{
    TWinControl::paintEvent(event);
    // The etched line along the top edge that separates the bar from the menu.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width() - 1, 1);
}
