/*
 * Stores the panel's look and paints it in layers: background, outer bevel, inner bevel, caption.
 * Setters only store a value and schedule a repaint.
 */
#include "toolkit/Panel.h"

#include <QPainter>
#include <qdrawutil.h>

TPanel::TPanel(TWinControl* parent, const QString& name) : TWinControl(parent, name)
{
    SetBounds(Left(), Top(), 185, 41);
    SetCaption(name);
}

void TPanel::SetCaption(const QString& value)
{
    FCaption = value;
    update();
}

void TPanel::SetBevelOuter(TBevelCut value)
{
    FBevelOuter = value;
    update();
}

void TPanel::SetBevelInner(TBevelCut value)
{
    FBevelInner = value;
    update();
}

void TPanel::SetColor(TColor value)
{
    FColor = value;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, ColorToQColor(FColor));
    for (TBevelCut cut : {FBevelOuter, FBevelInner}) {
        // Each bevel drawn shrinks the area by 1 pixel per side, while bvNone takes no space. With
        // both drawn, a 185 x 41 panel leaves 181 x 37 for the caption.
        if (cut == bvLowered || cut == bvRaised) {
            qDrawShadePanel(&p, r, palette(), cut == bvLowered, 1);
            r.adjust(1, 1, -1, -1);
        }
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, FCaption);
}
