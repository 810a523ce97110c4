/*
 * Tests the TVDesktops grid, which keeps one TVDesktop per cell, tracks the current one and moves
 * windows between them, with windows hidden and shown one by one in a simulated table. A refresh
 * puts the visible windows on the current desktop, SwitchTo hides and shows whole lists, and
 * StartDrag followed by MoveVWindow carries one window across. Finding a desktop needs only the
 * client size, but finding a window needs a prior drawing, which Layout supplies. Expected calls
 * are compared in order, so the tests clear the call record just before the step they examine.
 */
#include "DesktopFixture.h"
#include "RecordingCanvas.h"

#include "desktops/grid/CLVDesktops.h"
#include "desktops/model/Clvdesktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Call = SimWindowSystem::Call;

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only counts; returning false below lets the event go on to the widget, which still
        // paints as usual.
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Builds a grid of 2 x 3 desktops on top of the simulated window system. The grid is made in the
// constructor body, once the base fixture is ready, and released in the destructor before the base
// goes.
class Grid : public DesktopFixture {
protected:
    Grid()
    {
        grid_ = std::make_unique<TVDesktops>();
        // A size that does not divide evenly: whole-pixel cells are 101 x 77, so the grid covers
        // 202 x 231 and leaves a strip of 1 pixel at the right and 2 at the bottom.
        grid_->resize(203, 233);
    }
    ~Grid() override
    {
        // The grid goes while the simulated window system still exists; the global is cleared
        // afterwards so that the next test starts without a drag.
        grid_.reset();
        DraggedVWindow = nullptr;
    }

    // Searches by position instead of computing an index, so the tests using it do not depend on
    // the list's order. Returns null for a cell outside the grid.
    TVDesktop* At(int col, int row) const
    {
        for (TVDesktop* d : grid_->Desktops())
            if (d->Col() == col && d->Row() == row)
                return d;
        return nullptr;
    }

    // Lays out every desktop's cell as a paint would, so hit tests refer to it.
    void Layout()
    {
        // The recorded drawing is thrown away; only the geometry that Draw leaves in each desktop
        // matters.
        RecordingCanvas canvas;
        for (TVDesktop* d : grid_->Desktops())
            d->Draw(canvas, grid_->width(), grid_->height(), GridCols(), GridRows(), d == grid_->CurrentVDesktop());
    }

    static std::vector<HWND> Handles(const TVDesktop* d)
    {
        std::vector<HWND> out;
        for (TVWindow* w : d->FWindows)
            out.push_back(w->Handle());
        return out;
    }

    // The centre of a desktop's whole-pixel cell.
    static TPoint Centre(int col, int row) { return {col * 101 + 50, row * 77 + 38}; }

    std::unique_ptr<TVDesktops> grid_;
};

TEST_F(Grid, BuildsRowByRowWithTheFirstCurrent)
{
    const auto& list = grid_->Desktops();
    // An ASSERT, because the loop below indexes six entries and must not run on a shorter list.
    ASSERT_EQ(list.size(), 6u);
    // Pairs of column and row. The column changes fastest, so a desktop's index is row * 2 +
    // column: (1, 2) is at 5.
    const int expected[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list[i]->Col(), expected[i][0]);
        EXPECT_EQ(list[i]->Row(), expected[i][1]);
        EXPECT_TRUE(list[i]->FWindows.empty());
    }
    EXPECT_EQ(grid_->CurrentVDesktop(), list[0]);
    EXPECT_EQ(grid_->DragSource(), nullptr);
    EXPECT_EQ(DraggedVWindow, nullptr);
    EXPECT_EQ(grid_->FMenu, nullptr);
}

struct LocateCase {
    const char* name;
    int x, y;
    int col, row;  // -1: no desktop
};

class GridLocate : public Grid, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(GridLocate, WholePixelCells)
{
    const LocateCase& c = GetParam();
    // No drawing comes first, so the answer must follow from the client size alone. (150, 160)
    // gives 150 / 101 = 1 and 160 / 77 = 2. For (202, 10) the division gives column 2, which does
    // not exist. Integer division turns -30 / 101 into 0, so negative points have to be ruled out
    // separately.
    TVDesktop* d = grid_->VDesktopAt(c.x, c.y);
    if (c.col < 0) {
        EXPECT_EQ(d, nullptr);
    } else {  // a desktop lies there
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Col(), c.col);
        EXPECT_EQ(d->Row(), c.row);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridLocate,
                         ::testing::Values(LocateCase{"Origin", 0, 0, 0, 0},
                                           LocateCase{"Col1Row2", 150, 160, 1, 2},
                                           LocateCase{"LastPixelOfCell", 100, 76, 0, 0},
                                           LocateCase{"FirstPixelOfNext", 101, 77, 1, 1},
                                           LocateCase{"RightStripIsNoDesktop", 202, 10, -1, -1},
                                           LocateCase{"BottomStripIsNoDesktop", 10, 231, -1, -1},
                                           // Left of or above the grid is outside, not column or row 0.
                                           LocateCase{"LeftOfGrid", -30, 10, -1, -1},
                                           LocateCase{"AboveGrid", 10, -1, -1, -1},
                                           LocateCase{"FarRight", 5000, 10, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Grid, TooSmallClientFindsNoDesktop)
{
    // One pixel shared by two columns makes cells 0 pixels wide, which must give no desktop and
    // not a division by zero.
    grid_->resize(1, 233);
    EXPECT_EQ(grid_->VDesktopAt(0, 0), nullptr);
    grid_->resize(0, 0);
    EXPECT_EQ(grid_->VDesktopAt(0, 0), nullptr);
}

TEST_F(Grid, SwitchHidesTheOldDesktopInListOrderThenShowsTheNew)
{
    const HWND a = ws_.Add("a", "A", {0, 0, 100, 100});
    const HWND b = ws_.Add("b", "B", {0, 0, 100, 100});
    grid_->RefreshCurrentVDesktop();
    TVDesktop* first = grid_->CurrentVDesktop();
    TVDesktop* second = At(1, 0);
    ws_.ClearCalls();

    grid_->SwitchTo(second);
    EXPECT_EQ(grid_->CurrentVDesktop(), second);
    // The second desktop is still empty, so the switch consists of hides only.
    EXPECT_EQ(ws_.Calls(), (std::vector<Call>{{a, SW_HIDE}, {b, SW_HIDE}}));
    EXPECT_FALSE(ws_.IsWindowVisible(a));

    // A window opened on the second desktop joins it at the next refresh.
    const HWND c = ws_.Add("c", "C", {0, 0, 100, 100});
    // Windows a and b are hidden by now, so the refresh finds only c for the current desktop.
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(Handles(second), (std::vector<HWND>{c}));
    EXPECT_EQ(Handles(first), (std::vector<HWND>{a, b}));  // other desktops keep their lists

    ws_.ClearCalls();
    grid_->SwitchTo(first);
    // The desktop being left is hidden completely before the first window of the other is shown.
    EXPECT_EQ(ws_.Calls(), (std::vector<Call>{{c, SW_HIDE}, {a, SW_SHOWNA}, {b, SW_SHOWNA}}));
}

TEST_F(Grid, SwitchToCurrentOrNoneDoesNothing)
{
    ws_.Add("a", "A", {0, 0, 100, 100});
    grid_->RefreshCurrentVDesktop();
    grid_->show();
    // A widget paints only once its window is exposed, which may take several rounds of events.
    // The loop gives up after 100 rounds.
    for (int i = 0; i < 100 && !(grid_->windowHandle() && grid_->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Lets paints still waiting from the first showing finish, so that the counter installed next
    // starts on a quiet widget.
    QCoreApplication::processEvents();
    PaintCounter counter;
    grid_->installEventFilter(&counter);
    grid_->SwitchTo(nullptr);
    grid_->SwitchTo(grid_->CurrentVDesktop());
    EXPECT_TRUE(ws_.Calls().empty());
    EXPECT_EQ(counter.paints, 0);
    grid_->SwitchTo(At(1, 1));
    // No events are processed between the switch and this check, so SwitchTo has to repaint at
    // once. It also shows that the counter works, which gives the 0 above its meaning.
    EXPECT_GE(counter.paints, 1);
    grid_->removeEventFilter(&counter);
}

class GridMove : public Grid {
protected:
    // Two windows on the current desktop (0, 0), one on (1, 0), none elsewhere; the layout drawn.
    GridMove()
    {
        a_ = ws_.Add("a", "A", {0, 0, 1024, 768});
        grid_->RefreshCurrentVDesktop();
        // Switching away hides a_, so the refresh after b_ opens puts b_ alone on (1, 0).
        // Switching back hides b_ and shows a_ again.
        grid_->SwitchTo(At(1, 0));
        b_ = ws_.Add("b", "B", {0, 0, 1024, 768});
        grid_->RefreshCurrentVDesktop();
        grid_->SwitchTo(At(0, 0));
        // StartDrag finds its window by the drawn geometry. Both windows fill the screen, so the
        // centre of a cell hits its miniature.
        Layout();
        ws_.ClearCalls();
    }

    // A whole drag: the press chooses the source desktop and the window, the release chooses the
    // target.
    void Drag(TPoint from, TPoint to)
    {
        grid_->StartDrag(from.X, from.Y);
        grid_->MoveVWindow(to.X, to.Y);
    }

    HWND a_, b_;
};

TEST_F(GridMove, FromCurrentHidesAndAppends)
{
    Drag(Centre(0, 0), Centre(1, 2));
    EXPECT_TRUE(At(0, 0)->FWindows.empty());
    EXPECT_EQ(Handles(At(1, 2)), (std::vector<HWND>{a_}));
    // One hide and no show, since the window leaves the visible desktop for one that is not shown.
    EXPECT_EQ(ws_.Calls(), (std::vector<Call>{{a_, SW_HIDE}}));
    EXPECT_EQ(DraggedVWindow, nullptr);
    EXPECT_EQ(grid_->DragSource(), nullptr);
}

TEST_F(GridMove, ToCurrentShowsAndMakesItTopmost)
{
    Drag(Centre(1, 0), Centre(0, 0));
    // The dropped window goes to the end of the list, which is the topmost place, so the hit test
    // below finds b_ although a_ covers the same area.
    EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{a_, b_}));
    EXPECT_TRUE(At(1, 0)->FWindows.empty());
    EXPECT_EQ(ws_.Calls(), (std::vector<Call>{{b_, SW_SHOWNA}}));
    // The lists changed since the last drawing, so the cells are laid out again before the hit
    // test.
    Layout();
    EXPECT_EQ(grid_->VWindowAt(Centre(0, 0).X, Centre(0, 0).Y)->Handle(), b_);
}

TEST_F(GridMove, BetweenTwoOthersShowsNothing)
{
    Drag(Centre(1, 0), Centre(1, 1));
    EXPECT_EQ(Handles(At(1, 1)), (std::vector<HWND>{b_}));
    // Neither desktop is current: b_ was hidden before the drag and has to stay so without any
    // call.
    EXPECT_TRUE(ws_.Calls().empty());
    EXPECT_FALSE(ws_.IsWindowVisible(b_));
}

TEST_F(GridMove, OntoTheSourceOrOutsideChangesNothing)
{
    // The drops are the source itself, the strip right of the 202 pixels in use, and points left
    // of, above and below the grid. Each pass starts from the same state only because the previous
    // one changed nothing.
    for (TPoint drop : {Centre(0, 0), TPoint{202, 10}, TPoint{-30, 10}, TPoint{10, -5}, TPoint{10, 500}}) {
        Drag(Centre(0, 0), drop);
        EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{a_})) << drop.X << "," << drop.Y;
        for (TVDesktop* d : grid_->Desktops()) {
            // These two desktops hold a_ and b_ from the set-up; the others must still be empty.
            if (d != At(0, 0) && d != At(1, 0)) {
                EXPECT_TRUE(d->FWindows.empty());
            }
        }
        EXPECT_EQ(DraggedVWindow, nullptr);
        EXPECT_EQ(grid_->DragSource(), nullptr);
    }
    EXPECT_TRUE(ws_.Calls().empty());
}

TEST_F(GridMove, PressOnAnEmptyPartStartsNoDrag)
{
    grid_->StartDrag(Centre(1, 1).X, Centre(1, 1).Y);
    EXPECT_EQ(DraggedVWindow, nullptr);
    // The source is recorded even when the press hits no window, so a drag is recognised by
    // DraggedVWindow and not by DragSource.
    EXPECT_EQ(grid_->DragSource(), At(1, 1));
    grid_->MoveVWindow(Centre(0, 0).X, Centre(0, 0).Y);
    EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{a_}));
    EXPECT_TRUE(ws_.Calls().empty());
}

TEST_F(GridMove, RefreshDuringADragMovesTheDraggedObject)
{
    grid_->StartDrag(Centre(0, 0).X, Centre(0, 0).Y);
    // Kept for comparison, since the refresh makes a second object for the same window and handles
    // alone could not tell them apart.
    TVWindow* dragged = DraggedVWindow;
    ASSERT_NE(dragged, nullptr);
    grid_->RefreshCurrentVDesktop();  // a refresh tick between press and release
    grid_->MoveVWindow(Centre(1, 1).X, Centre(1, 1).Y);
    ASSERT_EQ(At(1, 1)->FWindows.size(), 1u);
    // The very object that was pressed arrives at the target, not the one the refresh made.
    EXPECT_EQ(At(1, 1)->FWindows.front(), dragged);
    EXPECT_EQ(ws_.Calls(), (std::vector<Call>{{a_, SW_HIDE}}));
}

TEST_F(GridMove, RefreshDuringADragLeavesTheWindowOnTheTargetOnly)
{
    grid_->StartDrag(Centre(0, 0).X, Centre(0, 0).Y);
    grid_->RefreshCurrentVDesktop();  // lists the window anew on the source
    grid_->MoveVWindow(Centre(1, 1).X, Centre(1, 1).Y);
    // The entry made by the refresh is a different object for the same window, so removing only
    // the dragged pointer would leave it behind.
    EXPECT_TRUE(At(0, 0)->FWindows.empty());
    // Before the next refresh: to the target and back, the window goes with its desktop.
    grid_->SwitchTo(At(1, 1));
    ASSERT_TRUE(ws_.IsWindowVisible(a_));
    ws_.ClearCalls();
    grid_->SwitchTo(At(0, 0));
    // With a stale entry on the source, the hide of a_ would be followed by a show, and the window
    // would appear on both desktops.
    EXPECT_EQ(ws_.Calls(), (std::vector<Call>{{a_, SW_HIDE}}));
    EXPECT_FALSE(ws_.IsWindowVisible(a_));
}

TEST_F(GridMove, RefreshThenDropOnTheSourceLeavesNothingBehind)
{
    // After a refresh the dragged object is in no list; a drop that moves nothing must not lose it
    // (AddressSanitizer's leak check and the desktop's list both see to that).
    grid_->StartDrag(Centre(0, 0).X, Centre(0, 0).Y);
    grid_->RefreshCurrentVDesktop();
    grid_->MoveVWindow(Centre(0, 0).X, Centre(0, 0).Y);
    // Exactly one entry: the drop neither loses the window nor lists it beside the entry the
    // refresh made.
    EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{a_}));
    EXPECT_EQ(DraggedVWindow, nullptr);
}

TEST_F(GridMove, RestoreHiddenWindowsLeavesNoTrackedWindowHidden)
{
    // Now a_ is on (0, 2) and b_ on (1, 0), both hidden because (0, 0) is shown.
    Drag(Centre(0, 0), Centre(0, 2));
    ASSERT_FALSE(ws_.IsWindowVisible(a_));
    ASSERT_FALSE(ws_.IsWindowVisible(b_));
    ws_.ClearCalls();
    grid_->RestoreHiddenWindows();
    EXPECT_TRUE(ws_.IsWindowVisible(a_));
    EXPECT_TRUE(ws_.IsWindowVisible(b_));
    // Each recorded call must be a show, but their number is left open.
    for (const Call& c : ws_.Calls())
        EXPECT_EQ(c.cmd, SW_SHOWNA);
    EXPECT_EQ(Handles(At(0, 2)), (std::vector<HWND>{a_}));  // the lists stay as they are
}

TEST_F(GridMove, RebuildShowsEverythingAndStartsEmpty)
{
    Drag(Centre(0, 0), Centre(0, 2));
    TTimer refresh;
    refresh.SetInterval(300);
    grid_->SetRefreshTimer(&refresh);
    // The new dimensions take effect only through Rebuild, so they are set just before it.
    Options->Cols = 3;
    Options->Rows = 1;
    grid_->Rebuild();
    EXPECT_TRUE(ws_.IsWindowVisible(a_));
    EXPECT_TRUE(ws_.IsWindowVisible(b_));
    ASSERT_EQ(grid_->Desktops().size(), 3u);
    EXPECT_EQ(grid_->CurrentVDesktop(), grid_->Desktops().front());
    for (TVDesktop* d : grid_->Desktops())
        EXPECT_TRUE(d->FWindows.empty());
    EXPECT_TRUE(refresh.Enabled());
    grid_->RefreshCurrentVDesktop();
    // Both windows were made visible by Rebuild, so the first refresh takes them together onto the
    // first desktop, whichever one they were on before.
    EXPECT_EQ(Handles(grid_->CurrentVDesktop()), (std::vector<HWND>{a_, b_}));
}

// A table that reports every show request as it arrives.
class ShowProbe : public SimWindowSystem {
public:
    std::function<void()> onShow;
    bool Show(HWND h) override
    {
        // The callback runs before the base class acts, so it sees the state at the moment of the
        // request. An empty std::function throws when called, hence the test.
        if (onShow)
            onShow();
        return SimWindowSystem::Show(h);
    }
};

TEST_F(DesktopFixture, RebuildStopsTheRefreshTimerWhileItShowsWindows)
{
    ShowProbe probe;
    // Puts the probe in place of the fixture's window system. It is declared before the grid, so
    // the grid is destroyed while the probe is still in use.
    ScopedWindowSystem use(probe);
    probe.SetScreenSize(1024, 768);
    probe.Add("a", "A", {0, 0, 1024, 768});
    TVDesktops grid;
    grid.resize(203, 233);
    grid.RefreshCurrentVDesktop();
    TTimer refresh;
    refresh.SetInterval(300);
    grid.SetRefreshTimer(&refresh);
    std::vector<bool> enabledAtShow;
    probe.onShow = [&] { enabledAtShow.push_back(refresh.Enabled()); };
    grid.Rebuild();
    // One entry, because there is one window to show, and false, because the timer was stopped at
    // that moment. A refresh tick in the middle of Rebuild could otherwise work on lists that are
    // being replaced.
    EXPECT_EQ(enabledAtShow, std::vector<bool>{false});
    EXPECT_TRUE(refresh.Enabled());
}

// The last field is the number of desktops after limiting. For -3 x 2 it is 1 * 2 = 2, and for the
// huge pair 20 * 20 = 400, a product that the raw values would overflow in an int.
struct DimensionCase {
    const char* name;
    int cols, rows;
    std::size_t desktops;
};

// Derives from the plain fixture because the grid reads its dimensions when it is built, so each
// case has to set the options first.
class GridDimensions : public DesktopFixture, public ::testing::WithParamInterface<DimensionCase> {};

TEST_P(GridDimensions, OutOfRangeValuesAreHeldToOneToTwenty)
{
    const DimensionCase& c = GetParam();
    Options->Cols = c.cols;
    Options->Rows = c.rows;
    ws_.Add("a", "A", {0, 0, 1024, 768});
    TVDesktops grid;
    grid.resize(200, 200);
    EXPECT_EQ(grid.Desktops().size(), c.desktops);
    grid.RefreshCurrentVDesktop();
    RecordingCanvas canvas;
    for (TVDesktop* d : grid.Desktops())
        d->Draw(canvas, 200, 200, GridCols(), GridRows(), d == grid.CurrentVDesktop());
    // Even with 20 columns a cell of the 200 pixel client is 10 pixels wide, so (0, 0) and (1, 1)
    // lie in the first desktop in every case.
    EXPECT_EQ(grid.VDesktopAt(0, 0), grid.Desktops().front());
    EXPECT_NE(grid.VWindowAt(1, 1), nullptr);
    // The settings keep what was read.
    EXPECT_EQ(Options->Cols, c.cols);
    EXPECT_EQ(Options->Rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, GridDimensions,
                         ::testing::Values(DimensionCase{"Zero", 0, 0, 1}, DimensionCase{"Negative", -3, 2, 2},
                                           DimensionCase{"Huge", 2147483647, 1000000, 400},
                                           DimensionCase{"Largest", 20, 20, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
