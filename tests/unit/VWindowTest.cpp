/*
 * Checks how a TVWindow, holding just a window handle, answers from the window system behind it.
 * Each test adds windows to ws_, wraps the returned handle and compares what the wrapper reports
 * or draws with values worked out by hand. Later changes are made through ws_ and not through the
 * wrapper, so a wrapper that kept old texts or rectangles would be caught.
 */
#include "DesktopFixture.h"
#include "RecordingCanvas.h"

#include "desktops/model/Clvwindow.h"

#include <gtest/gtest.h>

namespace {

using VWindow = DesktopFixture;

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ScaleCase {
    const char* name;
    TRect window;
    double sx, sy;
    TRect scaled;
};

class ScaledRectTest : public DesktopFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledRectTest, TruncatesTowardZero)
{
    const ScaleCase& c = GetParam();
    TVWindow w(ws_.Add("t", "c", c.window));
    EXPECT_EQ(w.GetScaledRect(c.sx, c.sy), c.scaled);
}

// In HalfScale the right edge is 49.5 and the bottom 37.875, so rounding to nearest would give 50
// and 38 instead of 49 and 37.
INSTANTIATE_TEST_SUITE_P(Cases, ScaledRectTest,
                         ::testing::Values(
                             // 1.5 and 102.4 truncate to 1 and 102.
                             ScaleCase{"TenthOf15To1024", {15, 0, 1024, 768}, 0.1, 0.1, {1, 0, 102, 76}},
                             // -7.6 truncates up to -7, not down to -8.
                             ScaleCase{"NegativeMovesTowardZero", {-76, -76, 20, 20}, 0.1, 0.1, {-7, -7, 2, 2}},
                             ScaleCase{"HalfScale", {0, 0, 512, 384}, 0.0966796875, 0.0986328125, {0, 0, 49, 37}},
                             ScaleCase{"ZeroScale", {100, 100, 200, 200}, 0.0, 0.0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VWindow, HitTestIncludesLeftAndTopOnly)
{
    TVWindow w(ws_.Add("t", "c", {100, 200, 300, 400}));
    // Shifted by (5, 7) at scale 1: the rectangle (105, 207, 305, 407).
    const struct {
        int x, y;
        bool inside;
    } points[] = {{105, 207, true}, {304, 406, true}, {305, 300, false}, {200, 407, false}, {104, 300, false},
                  {200, 206, false}};
    // The right and bottom edges are exclusive: x = 304 and y = 406 still hit, 305 and 407 miss.
    for (const auto& p : points)
        EXPECT_EQ(w.PtInMiniature(5, 7, 1.0, 1.0, p.x, p.y), p.inside) << p.x << "," << p.y;
}

TEST_F(VWindow, DrawsShiftedRectangleInTheSettingsColours)
{
    Options->VWindowRectangle = 0x123456;
    Options->VWindowBackground = 0x654321;
    TVWindow w(ws_.Add("t", "c", {15, 20, 1024, 768}));
    RecordingCanvas canvas;
    w.Draw(canvas, 10, 20, 0.1, 0.1);
    // Asserted, not expected, because the next line indexes the first rectangle.
    ASSERT_EQ(canvas.rects.size(), 1u);
    // The scaled edges 1.5, 2, 102.4 and 76.8 become 1, 2, 102 and 76; the shift by (10, 20) then
    // gives 11, 22, 112 and 96.
    EXPECT_EQ(canvas.rects[0], (RecordingCanvas::Rect{{11, 22, 112, 96}, 0x123456, 0x654321}));
}

TEST_F(VWindow, TitleIsWholeAndClassIsCut)
{
    const std::string longTitle(5000, 't');
    const std::string longClass(2000, 'c');
    TVWindow w(ws_.Add(longTitle, longClass, {}));
    EXPECT_EQ(w.GetTitle(), longTitle);
    EXPECT_EQ(w.GetWindowClassName(), longClass.substr(0, 1023));
}

TEST_F(VWindow, TextsAreReadAnewAtEveryCall)
{
    const HWND h = ws_.Add("first", "c", {});
    TVWindow w(h);
    EXPECT_EQ(w.GetTitle(), "first");
    ws_.SetTitle(h, "second");
    EXPECT_EQ(w.GetTitle(), "second");
    // An empty title has to replace the earlier text too, not count as a failed read that keeps
    // it.
    ws_.SetTitle(h, "");
    EXPECT_EQ(w.GetTitle(), "");
}

TEST_F(VWindow, ClosedWindowFailsQuietly)
{
    const HWND h = ws_.Add("title", "cls", {10, 10, 500, 500});
    TVWindow w(h);
    EXPECT_EQ(w.GetTitle(), "title");
    ws_.Close(h);
    EXPECT_EQ(w.GetTitle(), "");
    EXPECT_EQ(w.GetWindowClassName(), "");
    EXPECT_EQ(w.GetRect(), TRect{});
    // An empty rectangle contains no point, not even its own corner (0, 0), since its right and
    // bottom edges are exclusive.
    EXPECT_FALSE(w.PtInMiniature(0, 0, 1.0, 1.0, 0, 0));
    w.Hide();
    w.Show();
    EXPECT_EQ(ws_.Find(h), nullptr);
}

TEST_F(VWindow, HideAndShowMakeOneCallEach)
{
    const HWND h = ws_.Add("t", "c", {});
    TVWindow w(h);
    w.Hide();
    EXPECT_FALSE(ws_.IsWindowVisible(h));
    // Hiding a hidden window is still passed on, so the call list below holds two entries for each
    // command.
    w.Hide();
    w.Show();
    EXPECT_TRUE(ws_.IsWindowVisible(h));
    w.Show();
    EXPECT_TRUE(ws_.IsWindowVisible(h));
    EXPECT_EQ(ws_.Calls(), (std::vector<SimWindowSystem::Call>{{h, SW_HIDE}, {h, SW_HIDE}, {h, SW_SHOWNA}, {h, SW_SHOWNA}}));
}

}  // namespace
