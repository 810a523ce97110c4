// The program's icon: one list of shapes, painted with QPainter or written as SVG.

#include "ProgramIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QString>

namespace {

// The icon is designed on a 48 × 48 canvas.
constexpr double kCanvas = 48.0;

// One rectangle of the drawing: its place on the canvas, corner radius, fill, and outline
// (no outline when Stroke is 0).
struct TShape {
    double X, Y, W, H, Radius;
    QRgb Fill;
    QRgb Outline;
    double Stroke;
};

constexpr QRgb kInk = 0xff23364a;       // frame and outlines
constexpr QRgb kPaper = 0xfff2f5f8;     // the frame's face
constexpr QRgb kDesktop = 0xffd5dee8;   // a desktop of the grid
constexpr QRgb kCurrent = 0xff2f6fd0;   // the current desktop
constexpr QRgb kWindow = 0xff7f8fa2;    // a window on another desktop
constexpr QRgb kActive = 0xffffffff;    // a window on the current desktop

const TShape kShapes[] = {
    {1.5, 1.5, 45, 45, 5, kPaper, kInk, 3},
    // The four desktops; the top-left one is current.
    {6, 6, 17, 17, 1.5, kCurrent, kInk, 1.5},
    {25, 6, 17, 17, 1.5, kDesktop, kInk, 1.5},
    {6, 25, 17, 17, 1.5, kDesktop, kInk, 1.5},
    {25, 25, 17, 17, 1.5, kDesktop, kInk, 1.5},
    // Their windows.
    {9, 10, 11, 8, 0.5, kActive, 0, 0},
    {28, 9, 11, 7, 0.5, kWindow, 0, 0},
    {30, 18, 8, 3, 0.5, kWindow, 0, 0},
    {9, 29, 8, 9, 0.5, kWindow, 0, 0},
    {29, 30, 10, 8, 0.5, kWindow, 0, 0},
};

QString SvgColour(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

}  // namespace

QImage DrawProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kCanvas, size / kCanvas);
    for (const TShape& s : kShapes) {
        p.setBrush(QColor::fromRgba(s.Fill));
        if (s.Stroke > 0)
            p.setPen(QPen(QColor::fromRgba(s.Outline), s.Stroke));
        else
            p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(s.X, s.Y, s.W, s.H), s.Radius, s.Radius);
    }
    p.end();
    return image;
}

QByteArray ProgramIconSvg()
{
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n");
    for (const TShape& s : kShapes) {
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"")
                   .arg(s.X)
                   .arg(s.Y)
                   .arg(s.W)
                   .arg(s.H)
                   .arg(s.Radius)
                   .arg(SvgColour(s.Fill));
        if (s.Stroke > 0)
            svg += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(SvgColour(s.Outline)).arg(s.Stroke);
        svg += QStringLiteral("/>\n");
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : kProgramIconSizes)
        icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    return icon;
}
