#pragma once
// The drawing surface the grid and its miniatures draw on.

#include "winsys/WinTypes.h"

#include <string>

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Sets the colour of outlines and lines.
    virtual void SetPenColor(TColor color) = 0;
    // Sets the fill colour of rectangles.
    virtual void SetBrushColor(TColor color) = 0;
    // Fills columns left..right-1 and rows top..bottom-1 with the brush, outlined 1 pixel in the pen colour.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // Moves the pen without drawing.
    virtual void MoveTo(int x, int y) = 0;
    // Draws a line from the pen to (x, y), covering the start point but not the end point.
    virtual void LineTo(int x, int y) = 0;
    // Width in pixels of a line of text in the canvas's font.
    virtual int TextWidth(const std::string& text) = 0;
    // Height in pixels of a line of text in the canvas's font.
    virtual int TextHeight(const std::string& text) = 0;
};
