#pragma once
// A canvas that records what is drawn on it, with fixed-width text.

#include "winsys/Canvas.h"

#include <string>
#include <vector>

class RecordingCanvas : public TCanvas {
public:
    struct Rect {
        TRect r;
        TColor pen;
        TColor brush;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    struct Line {
        TPoint from;
        TPoint to;
        TColor pen;
        friend bool operator==(const Line&, const Line&) = default;
    };

    void SetPenColor(TColor c) override { pen = c; }
    void SetBrushColor(TColor c) override { brush = c; }
    void Rectangle(int l, int t, int r, int b) override { rects.push_back({{l, t, r, b}, pen, brush}); }
    void MoveTo(int x, int y) override { at = {x, y}; }
    void LineTo(int x, int y) override
    {
        lines.push_back({at, {x, y}, pen});
        at = {x, y};
    }
    // Seven pixels a byte, thirteen a line: simple enough to check extents by hand.
    int TextWidth(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) override { return 13; }

    TColor pen = 0;
    TColor brush = 0;
    TPoint at;
    std::vector<Rect> rects;
    std::vector<Line> lines;
};
