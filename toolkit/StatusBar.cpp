/*
 * Draws either one simple text or a row of sunken panels. Setters store their value and schedule a
 * repaint; paintEvent then chooses the mode and takes each panel's place from PanelRect. Positions
 * are worked out at each painting, so they follow the bar's size.
 */
#include "toolkit/StatusBar.h"

#include <QPainter>
#include <qdrawutil.h>

TStatusBar::TStatusBar(TWinControl* parent, const QString& name) : TWinControl(parent, name)
{
    SetHeight(19);
}

void TStatusBar::SetSimplePanel(bool value)
{
    FSimplePanel = value;
    update();
}

void TStatusBar::SetSimpleText(const QString& value)
{
    FSimpleText = value;
    update();
}

int TStatusBar::AddPanel(int width)
{
    FPanels.push_back({QString(), width});
    update();
    return PanelCount() - 1;
}

QString TStatusBar::PanelText(int index) const
{
    // An index outside the panels reads as an empty string, and SetPanelText ignores it.
    if (index < 0 || index >= PanelCount())
        return QString();
    return FPanels[static_cast<std::size_t>(index)].Text;
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    if (index < 0 || index >= PanelCount())
        return;
    FPanels[static_cast<std::size_t>(index)].Text = text;
    update();
}

QRect TStatusBar::PanelRect(int index) const
{
    // The index must be valid here. The left edge is the sum of the widths before it.
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += FPanels[static_cast<std::size_t>(i)].Width;
    // The last panel takes the rest of the bar instead of its own width: after panels of 50 and 80
    // on a bar 300 wide, it starts at 130 and is 170 wide. A bar too narrow gives 0.
    const bool last = index == PanelCount() - 1;
    const int w = last ? std::max(0, width() - x) : FPanels[static_cast<std::size_t>(index)].Width;
    return QRect(x, 2, w, std::max(0, height() - 2));
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    auto drawPanel = [&](const QRect& r, const QString& text) {
        qDrawShadePanel(&p, r, palette(), true, 1);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect inner = r.adjusted(3, 1, -3, -1);
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(text, Qt::ElideNone, inner.width()));
    };
    // Simple mode only hides the panels; their texts remain and reappear when it is turned off.
    if (FSimplePanel) {
        drawPanel(QRect(0, 2, width(), height() - 2), FSimpleText);
        return;
    }
    for (int i = 0; i < PanelCount(); ++i)
        drawPanel(PanelRect(i), FPanels[static_cast<std::size_t>(i)].Text);
}
