// The grid's picture, pixel by pixel, on the offscreen platform.
#include "GridFixture.h"

#include <QImage>

#include <string>
#include <vector>

namespace {

const QRgb kBackground = qRgb(224, 224, 224);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kGray = qRgb(128, 128, 128);

// The cell edges of a 203 x 233 grid of 2 x 3 desktops.
const int kXs[] = {0, 102, 203};
const int kYs[] = {0, 78, 155, 233};

void Fill(QImage& img, int l, int t, int r, int b, QRgb c)
{
    for (int y = std::max(t, 0); y < std::min(b, img.height()); ++y)
        for (int x = std::max(l, 0); x < std::min(r, img.width()); ++x)
            img.setPixel(x, y, c);
}

// An outlined rectangle covering columns l..r-1 and rows t..b-1.
void Outlined(QImage& img, int l, int t, int r, int b, QRgb pen, QRgb brush)
{
    Fill(img, l, t, r, b, pen);
    Fill(img, l + 1, t + 1, r - 1, b - 1, brush);
}

// The raised edge of a cell: white left column and top row, gray right column and bottom row,
// the bottom-left corner white and the top-right corner gray.
void RaisedEdge(QImage& img, int l, int t, int r, int b)
{
    Fill(img, l, t, l + 1, b, kWhite);
    Fill(img, l, t, r - 1, t + 1, kWhite);
    Fill(img, r - 1, t, r, b - 1, kGray);
    Fill(img, l + 1, b - 1, r, b, kGray);
}

QImage Blank()
{
    QImage img(203, 233, QImage::Format_RGB32);
    img.fill(qRgb(255, 0, 255));
    return img;
}

// Draws cell (col, row) of the 2 x 3 grid as the grid should.
void Cell(QImage& img, int col, int row, bool current, bool raised)
{
    Outlined(img, kXs[col], kYs[row], kXs[col + 1], kYs[row + 1], current ? kBlue : kBlack, kBackground);
    if (raised && !current)
        RaisedEdge(img, kXs[col], kYs[row], kXs[col + 1], kYs[row + 1]);
}

// "" when both pictures agree, else where and how they first differ.
std::string Difference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if ((actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF)) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "pixel (%d, %d) is %06x, expected %06x", x, y,
                              actual.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF);
                return buf;
            }
    return "";
}

class GridPaint : public GridFixture {
protected:
    QImage Picture() { return FGrid->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(GridPaint, CellsTileTheSurfaceWithTheCurrentOneOutlinedInItsColour)
{
    MakeGrid();
    QImage expected = Blank();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            Cell(expected, col, row, col == 0 && row == 0, false);
    EXPECT_EQ(Difference(Picture(), expected), "");
    // Every cell drawn in the settings' colours, read at each paint.
    Options->ActiveVDesktopRectagle = 0x0000FF;  // red
    Options->VDesktopBackground = 0x00FF00;      // green
    const QImage recoloured = Picture();
    EXPECT_EQ(recoloured.pixel(0, 40), qRgb(255, 0, 0));
    EXPECT_EQ(recoloured.pixel(50, 40), qRgb(0, 255, 0));
    EXPECT_EQ(recoloured.pixel(102, 40), kBlack);
}

TEST_F(GridPaint, RaisedEdgeOnEveryCellButTheCurrentOneWhenSimpleDrawIsOff)
{
    Options->SimpleDraw = false;
    MakeGrid();
    FGrid->SwitchTo(Desktop(1, 1));
    QImage expected = Blank();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            Cell(expected, col, row, col == 1 && row == 1, true);
    const QImage actual = Picture();
    EXPECT_EQ(Difference(actual, expected), "");
    // Cell (0, 2): x 0..102, y 155..233.
    EXPECT_EQ(actual.pixel(0, 232), kWhite) << "bottom-left corner";
    EXPECT_EQ(actual.pixel(101, 155), kGray) << "top-right corner";
    EXPECT_EQ(actual.pixel(0, 155), kWhite) << "top-left corner";
    EXPECT_EQ(actual.pixel(101, 232), kGray) << "bottom-right corner";
    // The current cell (1, 1) keeps its plain outline.
    EXPECT_EQ(actual.pixel(102, 100), kBlue);
    EXPECT_EQ(actual.pixel(150, 78), kBlue);

    Options->SimpleDraw = true;
    QImage flat = Blank();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            Cell(flat, col, row, col == 1 && row == 1, false);
    EXPECT_EQ(Difference(Picture(), flat), "");
}

TEST_F(GridPaint, MiniatureIsShiftedOnePixelInAndScaledByTheCellLessTwo)
{
    MakeGrid();
    AddTo(Desktop(1, 2), "Half", "Win", {0, 0, 512, 384});
    QImage expected = Blank();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            Cell(expected, col, row, col == 0 && row == 0, false);
    Outlined(expected, 103, 156, 152, 193, kBlack, kWhite);
    EXPECT_EQ(Difference(Picture(), expected), "");
    // The hit rectangle is (102, 155, 152, 193), not the drawn one.
    EXPECT_NE(FGrid->VWindowAt(102, 155), nullptr);
    EXPECT_NE(FGrid->VWindowAt(151, 192), nullptr);
    EXPECT_EQ(FGrid->VWindowAt(152, 170), nullptr);
    EXPECT_EQ(FGrid->VWindowAt(120, 193), nullptr);
}

TEST_F(GridPaint, MiniaturesBeyondTheirCellAreCoveredOnlyByCellsDrawnLater)
{
    MakeGrid();
    // On the current desktop (0, 0), drawn first: twice the screen's width, reaching into (1, 0).
    AddToCurrent("Wide", "Win", {0, 0, 2048, 384});
    // On (1, 0): starting a screen's width left of the screen, reaching back into (0, 0).
    AddTo(Desktop(1, 0), "Left", "Win", {-1024, 400, 1024, 768});
    // On (1, 2): far below the screen, past the bottom of the surface.
    AddTo(Desktop(1, 2), "Below", "Win", {0, 700, 512, 5000});

    QImage expected = Blank();
    Cell(expected, 0, 0, true, false);
    Outlined(expected, 1, 1, 200, 38, kBlack, kWhite);  // x 199 + 1, y 37 + 1
    Cell(expected, 1, 0, false, false);
    Outlined(expected, 4, 40, 202, 76, kBlack, kWhite);  // x -99 + 103 to 99 + 103, y 39 + 1 to 75 + 1
    for (int row = 1; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            Cell(expected, col, row, false, false);
    Outlined(expected, 103, 224, 152, 648, kBlack, kWhite);  // y 68 + 156 to 492 + 156, cut by the surface
    const QImage actual = Picture();
    EXPECT_EQ(Difference(actual, expected), "");
    EXPECT_EQ(actual.pixel(150, 20), kBackground) << "the part of the wide miniature on a later cell is covered";
    EXPECT_EQ(actual.pixel(50, 50), kWhite) << "the part of the left miniature on an earlier cell stays";
    EXPECT_EQ(actual.pixel(120, 232), kWhite) << "the miniature below is drawn up to the surface's edge";
}

TEST_F(GridPaint, ClosedWindowLeavesItsCellEmpty)
{
    MakeGrid();
    const HWND h = AddToCurrent("Gone", "Win", {0, 0, 512, 384});
    FWs.Close(h);
    QImage expected = Blank();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            Cell(expected, col, row, col == 0 && row == 0, false);
    EXPECT_EQ(Difference(Picture(), expected), "");
}

}  // namespace
