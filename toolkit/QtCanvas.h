#pragma once
// The drawing surface on Qt: a QPainter over an image of its own or over a paint device.
//
// Drawing is pixel-exact and never antialiased: a rectangle covers columns Left to Right - 1
// and rows Top to Bottom - 1 (outline 1 pixel wide in the pen colour, inside filled with the
// brush colour); a line covers its start point and not its end point. Text is measured in
// the canvas's font.

#include "winsys/Canvas.h"

#include <QFont>
#include <QImage>
#include <QPainter>

class QPaintDevice;

class TQtCanvas : public TCanvas {
public:
    // A canvas on a new image of width x height pixels; it has no surface when either is 0 or below.
    TQtCanvas(int width, int height);
    // A canvas that draws on a device (a widget inside its paint event); the device must outlive it.
    explicit TQtCanvas(QPaintDevice* device);
    // A canvas without a surface that only measures text in the given font.
    explicit TQtCanvas(const QFont& font);
    ~TQtCanvas() override;
    TQtCanvas(const TQtCanvas&) = delete;
    TQtCanvas& operator=(const TQtCanvas&) = delete;

    // True when the canvas has a surface to draw on.
    bool HasSurface() const { return FPainter.isActive(); }
    // The canvas's own image (null for a canvas on a device or without a surface).
    const QImage& Image() const { return FImage; }
    // Sets the font in which text is measured.
    void SetFont(const QFont& font);
    // The font in which text is measured.
    const QFont& Font() const { return FFont; }
    // Ends drawing, so that the image may be read or copied elsewhere.
    void Finish();

    void SetPenColor(TColor color) override;
    void SetBrushColor(TColor color) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

    // A dotted frame along the edge of [left, right) x [top, bottom), every other pixel inverted,
    // so that it shows on any colour: the keyboard focus.
    void FocusRect(int left, int top, int right, int bottom);
    // A band width pixels wide along the inside of [left, right) x [top, bottom), in color.
    void Frame(int left, int top, int right, int bottom, int width, const QColor& color);
    // Copies the pixels of source's rectangle src onto this canvas's rectangle dest.
    void CopyRect(const TRect& dest, const TQtCanvas& source, const TRect& src);

private:
    // Fills the pixels of [left, right) x [top, bottom) that lie on the surface.
    void Fill(long long left, long long top, long long right, long long bottom, const QColor& color);

    QImage FImage;
    QPainter FPainter;
    QFont FFont;
    QColor FPen;
    QColor FBrush;
    int FWidth = 0;
    int FHeight = 0;
    int FPenX = 0;
    int FPenY = 0;
};
