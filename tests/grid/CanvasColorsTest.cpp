// The Qt drawing surface and the colour conversion.
#include "toolkit/Colors.h"
#include "toolkit/QtCanvas.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of the canvas's image that are not white.
Pixels Ink(const TQtCanvas& canvas)
{
    // Walks the whole image and compares the colour bits alone, since the mask drops the alpha
    // byte. A white pixel that was drawn therefore does not count as ink.
    Pixels out;
    const QImage& img = canvas.Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                out.insert({x, y});
    return out;
}

// Outline and inside are both drawn in white to cover the whole surface. The canvas comes back
// with a black pen and a white brush, and not yet finished, so the caller can go on drawing. The
// caller owns it.
TQtCanvas* Blank(int w, int h)
{
    auto* c = new TQtCanvas(w, h);
    c->SetPenColor(clWhite);
    c->SetBrushColor(clWhite);
    c->Rectangle(0, 0, w, h);
    c->SetPenColor(clBlack);
    return c;
}

TEST(QtCanvas, LinesCoverTheStartPointAndNotTheEndPoint)
{
    struct Case {
        int x0, y0, x1, y1;
        Pixels expected;
    };
    // The end point is left out in either direction: from x 1 to 4 the line covers 1, 2, 3, and
    // from 4 to 1 it covers 4, 3, 2. A line that ends where it starts therefore draws nothing.
    const Case cases[] = {
        {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {4, 2, 1, 2, {{4, 2}, {3, 2}, {2, 2}}},
        {2, 5, 2, 1, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}}},
        {2, 2, 2, 2, {}},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, or the ink of earlier lines would count as well.
        std::unique_ptr<TQtCanvas> canvas(Blank(8, 8));
        canvas->MoveTo(c.x0, c.y0);
        canvas->LineTo(c.x1, c.y1);
        canvas->Finish();
        EXPECT_EQ(Ink(*canvas), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(QtCanvas, RectangleCoversLeftToRightLessOneAndClipsAtTheSurface)
{
    std::unique_ptr<TQtCanvas> canvas(Blank(10, 10));
    canvas->SetPenColor(clRed);
    canvas->SetBrushColor(clBlue);
    canvas->Rectangle(2, 3, 6, 5);     // two rows, four columns: all outline
    // Of this one only columns 0 to 3 and rows 7 to 9 are on the surface. Its left and bottom
    // outlines fall outside, so column 0 shows red in row 7 alone.
    canvas->Rectangle(-5, 7, 4, 20);   // beyond the surface on three sides
    canvas->Rectangle(8, 8, 8, 9);     // empty: nothing
    canvas->Finish();
    const QImage& img = canvas->Image();
    for (int x = 2; x < 6; ++x) {
        EXPECT_EQ(img.pixel(x, 3), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(x, 4), qRgb(255, 0, 0));
    }
    // Right and bottom are exclusive: column 6 and row 5 are the first ones outside the rectangle
    // 2, 3, 6, 5.
    EXPECT_EQ(img.pixel(6, 3), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(2, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(0, 7), qRgb(255, 0, 0)) << "top outline of the clipped rectangle";
    EXPECT_EQ(img.pixel(3, 9), qRgb(255, 0, 0)) << "its right outline";
    EXPECT_EQ(img.pixel(2, 9), qRgb(0, 0, 255)) << "its inside";
    EXPECT_EQ(img.pixel(8, 8), qRgb(255, 255, 255));
}

TEST(QtCanvas, CopyRectCopiesPixelsAndNoSurfaceDrawsNothing)
{
    std::unique_ptr<TQtCanvas> source(Blank(4, 4));
    source->SetPenColor(clBlue);
    source->SetBrushColor(clRed);
    source->Rectangle(0, 0, 4, 4);
    source->Finish();
    std::unique_ptr<TQtCanvas> target(Blank(6, 6));
    // Both rectangles measure 4 by 4, so pixels move by (2, 2) without scaling: the blue corner
    // (0, 0) lands on (2, 2), the red inside (1, 1) on (3, 3).
    target->CopyRect({2, 2, 6, 6}, *source, {0, 0, 4, 4});
    target->Finish();
    EXPECT_EQ(target->Image().pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(target->Image().pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(target->Image().pixel(1, 1), qRgb(255, 255, 255));

    // One zero dimension is enough for a canvas without a surface. Drawing on it must do nothing,
    // and its image stays null.
    TQtCanvas none(0, 5);
    EXPECT_FALSE(none.HasSurface());
    none.Rectangle(0, 0, 3, 3);
    none.LineTo(4, 4);
    EXPECT_TRUE(none.Image().isNull());
}

TEST(Colors, PlainValuesAreBlueGreenRed)
{
    // Red sits in the lowest byte: 0x00332211 splits into red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(ColorToQColor(0x00332211), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(ColorToQColor(clBlue), QColor(0, 0, 255));
    // 14737632 is 0xE0E0E0, so each channel is 224.
    EXPECT_EQ(ColorToQColor(14737632), QColor(224, 224, 224));
    EXPECT_EQ(QColorToColor(QColor(0x11, 0x22, 0x33)), 0x00332211);
    EXPECT_EQ(QColorToColor(QColor(0, 0, 255, 10)), clBlue) << "alpha is dropped";
    EXPECT_EQ(ColorToRGB(0x00ABCDEF), 0x00ABCDEF);
}

TEST(Colors, SystemColoursFollowThePaletteAndUnknownIndexesAreBlack)
{
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(7, 8, 9));
    palette.setColor(QPalette::ToolTipText, QColor(10, 11, 12));
    QGuiApplication::setPalette(palette);
    EXPECT_EQ(ColorToQColor(clInfoBk), QColor(1, 2, 3));
    // The same colour as a number: red 1 in the low byte, green 2 and blue 3 above it.
    EXPECT_EQ(ColorToRGB(clInfoBk), 0x00030201);
    EXPECT_EQ(ColorToQColor(clBtnFace), QColor(4, 5, 6));
    EXPECT_EQ(ColorToQColor(clWindowText), QColor(7, 8, 9));
    EXPECT_EQ(ColorToQColor(clInfoText), QColor(10, 11, 12));
    for (TColor unknown : {SystemColor(25), SystemColor(31), SystemColor(0x100), static_cast<TColor>(0xFFFFFFFF)})
        EXPECT_EQ(ColorToQColor(unknown), QColor(Qt::black)) << unknown;
    QGuiApplication::setPalette(saved);
}

}  // namespace
