/*
 * Tests a single TVDesktop against a simulated window table, without the grid around it. Windows
 * are added to ws_, Refresh turns them into the TVWindow list FWindows, and the tests then check
 * that list, the recorded hide and show calls, or what Draw puts on a RecordingCanvas. Hit tests
 * depend on Draw having run, because it sets the cell geometry they use. The global DraggedVWindow
 * is shared state that changes what Refresh destroys.
 */
#include "DesktopFixture.h"
#include "RecordingCanvas.h"

#include "desktops/model/Clvdesktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class VDesktop : public DesktopFixture {
protected:
    // Runs before the base fixture is taken down and also after a failed ASSERT, so a dragged
    // pointer cannot leak into the next test.
    ~VDesktop() override { DraggedVWindow = nullptr; }

    // Keeps the list's order, so comparing the result checks stacking as well as membership.
    static std::vector<HWND> Handles(const TVDesktop& d)
    {
        std::vector<HWND> out;
        for (TVWindow* w : d.FWindows)
            out.push_back(w->Handle());
        return out;
    }
};

// Halves go up: 2.5 gives 3 and 101.5 gives 102. The larger values are cell edges of a 203 x 233
// client with 2 x 3 desktops: 203 / 2 = 101.5, 233 / 3 = 77.67 and twice that is 155.33.
TEST(RoundHalfUp, Values)
{
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(2.49), 2);
    EXPECT_EQ(RoundHalfUp(0.0), 0);
    EXPECT_EQ(RoundHalfUp(101.5), 102);
    EXPECT_EQ(RoundHalfUp(155.33333), 155);
    EXPECT_EQ(RoundHalfUp(77.666666), 78);
}

TEST_F(VDesktop, RefreshHoldsVisibleMovableWindowsBottommostFirst)
{
    // The hidden and the pinned window lie between the others in the stack, so the expected list
    // also shows that leaving them out keeps the order of the rest.
    const HWND bottom = ws_.Add("bottom", "A", {0, 0, 10, 10});
    const HWND hidden = ws_.Add("hidden", "A", {0, 0, 10, 10}, false);
    const HWND pinned = ws_.Add("pinned", "Pinned", {0, 0, 10, 10});
    const HWND middle = ws_.Add("middle", "A", {0, 0, 10, 10});
    const HWND top = ws_.Add("top", "A", {0, 0, 10, 10});
    AddUnmovable("", "Pinned");
    TVDesktop d(0, 0);
    d.Refresh();
    EXPECT_EQ(Handles(d), (std::vector<HWND>{bottom, middle, top}));
    (void)hidden;
    (void)pinned;

    // A raise changes the order at the next refresh; a closed window leaves the list.
    ws_.Raise(bottom);
    ws_.Close(middle);
    d.Refresh();
    EXPECT_EQ(Handles(d), (std::vector<HWND>{top, bottom}));
}

TEST_F(VDesktop, OwnAndShellWindowsAreNeverTakenIn)
{
    const HWND own = ws_.Add("Vexilon", "vexilon", {0, 0, 100, 200});
    const HWND panel = ws_.Add("panel", "Panel", {0, 740, 1024, 768});
    const HWND app = ws_.Add("app", "App", {0, 0, 10, 10});
    ws_.SetShell(panel, true);
    ws_.SetOwnWindowTest([own](HWND h) { return h == own; });
    TVDesktop d(0, 0);
    d.Refresh();
    EXPECT_EQ(Handles(d), (std::vector<HWND>{app}));
    // Decided by identity: a foreign window with the program's title is taken in.
    const HWND lookalike = ws_.Add("Vexilon", "vexilon", {0, 0, 100, 200});
    d.Refresh();
    EXPECT_EQ(Handles(d), (std::vector<HWND>{app, lookalike}));
    ws_.SetOwnWindowTest(nullptr);
}

TEST_F(VDesktop, RefreshSparesTheDraggedWindowAndTakesItsWindowInAgain)
{
    const HWND a = ws_.Add("a", "A", {0, 0, 10, 10});
    const HWND b = ws_.Add("b", "B", {0, 0, 10, 10});
    TVDesktop d(0, 0);
    d.Refresh();
    TVWindow* dragged = d.FWindows.front();
    ASSERT_EQ(dragged->Handle(), a);
    // While the global names this object, Refresh must not destroy it, although it empties and
    // refills the list that held it.
    DraggedVWindow = dragged;
    d.Refresh();
    // The object survives outside the list; a new object stands for the same window.
    EXPECT_EQ(Handles(d), (std::vector<HWND>{a, b}));
    EXPECT_NE(d.FWindows.front(), dragged);
    EXPECT_EQ(dragged->Handle(), a);
    EXPECT_EQ(dragged->GetTitle(), "a");
    // After the refresh no list holds the object, so the test owns it. The global is cleared
    // before the delete so that it never names a destroyed object.
    DraggedVWindow = nullptr;
    delete dragged;
}

TEST_F(VDesktop, ClearWindowsDestroysAPointerListedTwiceOnce)
{
    // Run under AddressSanitizer, a second delete of the same object fails this test.
    TVDesktop d(0, 0);
    // The repeated pointer has another one between its two places, so skipping only adjacent
    // duplicates would not be enough.
    auto* w = new TVWindow(ws_.Add("a", "A", {}));
    auto* other = new TVWindow(ws_.Add("b", "B", {}));
    d.FWindows.push_back(w);
    d.FWindows.push_back(other);
    d.FWindows.push_back(w);
    d.ClearWindows();
    EXPECT_TRUE(d.FWindows.empty());
}

TEST_F(VDesktop, HideAndShowWindowsWalkTheListInOrder)
{
    const HWND a = ws_.Add("a", "A", {});
    const HWND b = ws_.Add("b", "B", {});
    TVDesktop d(0, 0);
    d.Refresh();
    // Forgets earlier calls, so the comparison below sees only the two walks.
    ws_.ClearCalls();
    d.HideWindows();
    d.ShowWindows();
    // All hides come before the shows, and both walks go from a to b. SW_SHOWNA shows a window
    // without activating it, so showing a desktop does not move the focus.
    EXPECT_EQ(ws_.Calls(), (std::vector<SimWindowSystem::Call>{{a, SW_HIDE}, {b, SW_HIDE}, {a, SW_SHOWNA}, {b, SW_SHOWNA}}));

    TVDesktop empty(1, 0);
    ws_.ClearCalls();
    empty.HideWindows();
    empty.ShowWindows();
    EXPECT_TRUE(ws_.Calls().empty());
}

TEST_F(VDesktop, HitTestUsesTheLayoutLastDrawn)
{
    // Grid 203 x 233 of 2 x 3; desktop (1, 2); the window (0, 0, 512, 384) on a 1024 x 768 screen.
    ws_.Add("half", "A", {0, 0, 512, 384});
    TVDesktop d(1, 2);
    d.Refresh();
    // Before the first drawing the cell geometry is 0: nothing is ever hit.
    EXPECT_EQ(d.VWindowAt(0, 0), nullptr);
    EXPECT_EQ(d.VWindowAt(120, 170), nullptr);

    RecordingCanvas canvas;
    d.Draw(canvas, 203, 233, 2, 3, false);
    // The hit rectangle is (102, 155, 152, 193).
    TVWindow* w = d.FWindows.front();
    // The points lie on both sides of each edge. Left and top belong to the rectangle, right and
    // bottom do not: x = 151 hits and 152 misses, y = 192 hits and 193 misses.
    const struct {
        int x, y;
        bool hit;
    } points[] = {{102, 155, true}, {151, 192, true}, {152, 170, false}, {120, 193, false}, {101, 170, false},
                  {120, 154, false}};
    for (const auto& p : points)
        EXPECT_EQ(d.VWindowAt(p.x, p.y), p.hit ? w : nullptr) << p.x << "," << p.y;
}

TEST_F(VDesktop, HitTestKeepsTheLastMatch)
{
    ws_.Add("lower", "A", {0, 0, 1024, 768});
    const HWND upper = ws_.Add("upper", "B", {0, 0, 512, 384});
    TVDesktop d(0, 0);
    d.Refresh();
    RecordingCanvas canvas;
    // One desktop drawn at the size of the screen makes the scale 1, so client and screen
    // coordinates agree. (10, 10) lies in both windows, while (700, 500) is past the upper one's
    // corner at (512, 384).
    d.Draw(canvas, 1024, 768, 1, 1, true);
    EXPECT_EQ(d.VWindowAt(10, 10)->Handle(), upper);
    EXPECT_EQ(d.VWindowAt(700, 500)->GetTitle(), "lower");
    // A window appended by a drop counts as the topmost.
    auto* dropped = new TVWindow(ws_.Add("dropped", "C", {0, 0, 100, 100}));
    d.FWindows.push_back(dropped);
    EXPECT_EQ(d.VWindowAt(10, 10), dropped);
}

TEST_F(VDesktop, HintTextListsEveryWindowBottommostFirst)
{
    ws_.Add("Editor", "Pad", {});
    ws_.Add("", "Tray", {});
    TVDesktop d(0, 0);
    d.Refresh();
    RecordingCanvas canvas;
    // The extent starts with nonsense so that the checks prove it is overwritten, even with 0 for
    // a desktop without windows.
    TSize extent{99, 99};
    EXPECT_EQ(d.GetHintText(canvas, extent), "Editor(Pad)\r\n(Tray)\r\n");
    // The width is that of the longest line, Editor(Pad), with 11 characters at 7 each; the line
    // break adds nothing. Two lines of 13 make the height.
    EXPECT_EQ(extent.cx, 7 * 11);
    EXPECT_EQ(extent.cy, 2 * 13);

    TVDesktop empty(1, 0);
    extent = {99, 99};
    EXPECT_EQ(empty.GetHintText(canvas, extent), "");
    EXPECT_EQ(extent.cx, 0);
    EXPECT_EQ(extent.cy, 0);
}

TEST_F(VDesktop, DrawUsesCellGeometryAndShiftsMiniatures)
{
    ws_.Add("half", "A", {0, 0, 512, 384});
    TVDesktop d(1, 2);
    d.Refresh();
    RecordingCanvas canvas;
    d.Draw(canvas, 203, 233, 2, 3, false);
    EXPECT_DOUBLE_EQ(d.CellWidth(), 101.5);
    EXPECT_NEAR(d.CellHeight(), 77.6667, 1e-3);
    // The cell is drawn first and the miniature over it. The miniature begins one pixel right of
    // and below the hit rectangle's corner, (103, 156) against (102, 155), but ends at the same
    // right and bottom, so the two rectangles are not interchangeable.
    ASSERT_EQ(canvas.rects.size(), 2u);
    EXPECT_EQ(canvas.rects[0].r, (TRect{102, 155, 203, 233}));
    EXPECT_EQ(canvas.rects[0].pen, Options->NonActiveVDesktopRectagle);
    EXPECT_EQ(canvas.rects[0].brush, Options->VDesktopBackground);
    EXPECT_EQ(canvas.rects[1].r, (TRect{103, 156, 152, 193}));
    EXPECT_TRUE(canvas.lines.empty());  // simple drawing is the default
}

TEST_F(VDesktop, RaisedEdgeOnlyWhenNotSimpleAndNotActive)
{
    // The edge needs SimpleDraw off and an inactive desktop. With the setting off, the first
    // drawing shows that being active alone suppresses it.
    Options->SimpleDraw = false;
    TVDesktop d(0, 0);
    RecordingCanvas active;
    d.Draw(active, 100, 100, 1, 1, true);
    EXPECT_TRUE(active.lines.empty());
    EXPECT_EQ(active.rects.at(0).pen, Options->ActiveVDesktopRectagle);

    RecordingCanvas other;
    d.Draw(other, 100, 100, 1, 1, false);
    // The lines run round the cell from the lower left corner: left and top in white, right and
    // bottom in gray. They end at 99, the last pixel of a 100 pixel cell.
    const std::vector<RecordingCanvas::Line> expected = {
        {{0, 99}, {0, 0}, clWhite}, {{0, 0}, {99, 0}, clWhite}, {{99, 0}, {99, 99}, clGray}, {{99, 99}, {0, 99}, clGray}};
    EXPECT_EQ(other.lines, expected);
}

}  // namespace
