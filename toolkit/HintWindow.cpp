#include "toolkit/HintWindow.h"

#include "toolkit/Colors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

THintWindow::THintWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint),
      FCanvas(QToolTip::font())
{
    setFont(QToolTip::font());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // The native window must exist before it can be made transparent to input: the flag given
    // to the constructor leaves the full input shape on X11, set on the QWindow it empties it.
    create();
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, true);
}

THintWindow::~THintWindow() = default;

void THintWindow::SetColor(TColor color)
{
    FColor = color;
    update();
}

void THintWindow::ActivateHint(const TRect& rect, const std::string& text)
{
    FText = QString::fromStdString(text);
    QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
    // Kept on the desktop: pushed back left or up when it would run past its right or bottom edge.
    if (const QScreen* screen = QGuiApplication::screenAt(r.topLeft())) {
        const QRect desktop = screen->virtualGeometry();
        if (r.right() > desktop.right())
            r.moveRight(desktop.right());
        if (r.bottom() > desktop.bottom())
            r.moveBottom(desktop.bottom());
        if (r.left() < desktop.left())
            r.moveLeft(desktop.left());
        if (r.top() < desktop.top())
            r.moveTop(desktop.top());
    }
    setGeometry(r);
    show();
    update();
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(FColor));
    const QColor ink = ColorToQColor(clInfoText);
    painter.setPen(ink);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // Each line is drawn as it stands: drawText at a point knows no markup and no mnemonics.
    int y = 2;
    for (const QString& line : FText.split(QStringLiteral("\r\n"))) {
        painter.drawText(4, y + metrics.ascent(), line);
        y += metrics.height();
    }
}
