/*
 * Draws rectangles, lines and frames as filled pixel blocks, so their exact extent does not depend
 * on QPainter's pen rules. These shapes all end in Fill, which clips to FWidth x FHeight. An
 * active painter marks a usable surface; text can be measured without one, from FFont alone.
 * MoveTo and LineTo share the pen position, and Finish ends the painter.
 */
#include "toolkit/QtCanvas.h"

#include "toolkit/Colors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>

#include <algorithm>
#include <cstdlib>

TQtCanvas::TQtCanvas(int width, int height)
    : FFont(QGuiApplication::font()), FPen(Qt::black), FBrush(Qt::white)
{
    // Leaving early keeps the image null, the painter inactive and the size 0, so HasSurface is
    // false.
    if (width <= 0 || height <= 0)
        return;
    FImage = QImage(width, height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be allocated.
    if (FImage.isNull())
        return;
    FWidth = width;
    FHeight = height;
    FPainter.begin(&FImage);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setFont(FFont);
}

TQtCanvas::TQtCanvas(QPaintDevice* device) : FFont(QGuiApplication::font()), FPen(Qt::black), FBrush(Qt::white)
{
    if (!device || device->width() <= 0 || device->height() <= 0)
        return;
    if (!FPainter.begin(device))
        return;
    // The size is set only once painting has begun, so a failed start leaves nothing to fill.
    FWidth = device->width();
    FHeight = device->height();
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    // The painter starts with the device's font; taking it over makes measuring agree with the
    // device.
    FFont = FPainter.font();
}

TQtCanvas::TQtCanvas(const QFont& font) : FFont(font), FPen(Qt::black), FBrush(Qt::white) {}

TQtCanvas::~TQtCanvas()
{
    // Painting has to end while the image or device still exists.
    Finish();
}

void TQtCanvas::SetFont(const QFont& font)
{
    FFont = font;
    if (FPainter.isActive())
        FPainter.setFont(font);
}

void TQtCanvas::Finish()
{
    if (FPainter.isActive())
        FPainter.end();
}

void TQtCanvas::SetPenColor(TColor color)
{
    // The colour is resolved now, so a system colour keeps the value it has at this call.
    FPen = ColorToQColor(color);
}

void TQtCanvas::SetBrushColor(TColor color)
{
    FBrush = ColorToQColor(color);
}

void TQtCanvas::Fill(long long left, long long top, long long right, long long bottom, const QColor& color)
{
    // Clipping in 64 bits lets callers add 1 to any int without overflow; the casts below then
    // fit. On a canvas 8 wide, columns -5 to 10 become 0 to 8.
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, static_cast<long long>(FWidth));
    bottom = std::min(bottom, static_cast<long long>(FHeight));
    if (right <= left || bottom <= top)
        return;
    FPainter.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                            static_cast<int>(bottom - top)),
                      color);
}

void TQtCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (!FPainter.isActive() || right <= left || bottom <= top)
        return;
    // The outline is the outer ring of the rectangle; the brush fills what lies inside it.
    Fill(left, top, right, bottom, FPen);
    // A rectangle 1 or 2 pixels wide or high has no inside and stays all pen colour. A 3 x 3 one
    // gets the brush only in its middle pixel.
    Fill(left + 1LL, top + 1LL, right - 1LL, bottom - 1LL, FBrush);
}

void TQtCanvas::FocusRect(int left, int top, int right, int bottom)
{
    // In a frame 1 pixel thick, opposite edges would coincide and their inversions cancel out.
    if (!FPainter.isActive() || right - left < 2 || bottom - top < 2)
        return;
    // Saving and restoring keeps the XOR mode from affecting later drawing.
    FPainter.save();
    // XOR with white flips the colour bits, so drawing the same frame a second time removes it.
    FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor invert(255, 255, 255);
    // A checkerboard's black squares, where they fall on the frame.
    const auto dot = [&](int x, int y) {
        if ((x - left + y - top) % 2 == 0)
            Fill(x, y, x + 1LL, y + 1LL, invert);
    };
    for (int x = left; x < right; ++x) {
        dot(x, top);
        dot(x, bottom - 1);
    }
    // The corners were done with the rows; inverting them again would undo them.
    for (int y = top + 1; y < bottom - 1; ++y) {
        dot(left, y);
        dot(right - 1, y);
    }
    FPainter.restore();
}

void TQtCanvas::Frame(int left, int top, int right, int bottom, int width, const QColor& color)
{
    // Pass i draws the ring i pixels in from the edge. The size tests stop a band that is too wide
    // once the rings meet: a 5 x 5 area takes 3 rings even for width 10.
    for (int i = 0; i < width && right - left > 2 * i && bottom - top > 2 * i; ++i) {
        Fill(left + i, top + i, right - i, top + i + 1LL, color);
        Fill(left + i, bottom - i - 1LL, right - i, bottom - i, color);
        Fill(left + i, top + i, left + i + 1LL, bottom - i, color);
        Fill(right - i - 1LL, top + i, right - i, bottom - i, color);
    }
}

void TQtCanvas::MoveTo(int x, int y)
{
    FPenX = x;
    FPenY = y;
}

void TQtCanvas::LineTo(int x, int y)
{
    const int x0 = FPenX;
    const int y0 = FPenY;
    // The pen moves even when nothing is drawn, so the next line starts at the right point.
    FPenX = x;
    FPenY = y;
    if (!FPainter.isActive() || (x0 == x && y0 == y))
        return;
    // Going left, the bounds shift by one to keep the start and drop the end: from 5 to 2 fills
    // columns 3, 4 and 5.
    if (y0 == y) {
        // Horizontal: from x0 toward x, x itself excluded.
        if (x > x0)
            Fill(x0, y0, x, y0 + 1LL, FPen);
        else
            Fill(x + 1LL, y0, x0 + 1LL, y0 + 1LL, FPen);
        return;
    }
    if (x0 == x) {
        if (y > y0)
            Fill(x0, y0, x0 + 1LL, y, FPen);
        else
            Fill(x0, y + 1LL, x0 + 1LL, y0 + 1LL, FPen);
        return;
    }
    // Any other direction: Bresenham's line, start pixel included, end pixel excluded.
    long long cx = x0;
    long long cy = y0;
    const long long dx = std::llabs(static_cast<long long>(x) - x0);
    const long long dy = -std::llabs(static_cast<long long>(y) - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    // The error term decides which axis steps. From (0,0) to (3,1), dx = 3, dy = -1 and err = 2,
    // which gives the pixels (0,0), (1,0) and (2,1).
    long long err = dx + dy;
    while (cx != x || cy != y) {
        Fill(cx, cy, cx + 1, cy + 1, FPen);
        // Taken once, so both tests judge the same error; when both hold, the step is diagonal.
        const long long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            cx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            cy += sy;
        }
    }
}

int TQtCanvas::TextWidth(const std::string& text)
{
    // The text is read as UTF-8.
    return QFontMetrics(FFont).horizontalAdvance(QString::fromStdString(text));
}

int TQtCanvas::TextHeight(const std::string&)
{
    // The height belongs to the font, whatever the text.
    return QFontMetrics(FFont).height();
}

void TQtCanvas::CopyRect(const TRect& dest, const TQtCanvas& source, const TRect& src)
{
    // A source that draws on a device has no image, so nothing is copied. When the rectangles
    // differ in size, drawImage scales.
    if (!FPainter.isActive() || source.FImage.isNull())
        return;
    FPainter.drawImage(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()), source.FImage,
                       QRect(src.Left, src.Top, src.Width(), src.Height()));
}
