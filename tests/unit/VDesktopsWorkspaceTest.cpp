// The desktop grid run both ways: hiding and showing each window, and on the window
// manager's workspaces (simulated). What the user sees must be the same either way; the
// workspace cases also check the requests the manager receives.
#include "DesktopFixture.h"
#include "RecordingCanvas.h"

#include "desktops/grid/CLVDesktops.h"
#include "desktops/model/Clvdesktop.h"
#include "winsys/SimWorkspaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Request = SimWorkspaces::Request;
// Place and Move take this in place of a workspace index for a window that shows on all of them;
// no desktop lists such a window.
constexpr int kEvery = WorkspaceSystem::kEveryWorkspace;

// Chooses how the grid under test hides and shows; each test of TwoWays runs once with each value.
enum class Way { PerWindow, Workspaces };

// Gives both ways the same grid and helpers. The tests mostly check what is visible and which
// desktop lists a window, and branch on the way only where the set-up or a check applies to
// workspaces.
class TwoWays : public DesktopFixture, public ::testing::WithParamInterface<Way> {
protected:
    TwoWays()
    {
        // Has to exist before MakeGrid, because a grid looks for workspaces while it is being
        // built. It starts with 4 although the grid has 6 desktops, so the grid must ask for more.
        if (GetParam() == Way::Workspaces)
            workspaces_ = std::make_unique<SimWorkspaces>(ws_, 4);
        MakeGrid();
    }
    ~TwoWays() override
    {
        // The grid is released first, while the workspaces and the window table it talks to still
        // exist.
        grid_.reset();
        DraggedVWindow = nullptr;
    }

    void MakeGrid()
    {
        // Assigning alone would build the new grid before the old one was destroyed; releasing
        // first keeps two grids from working on the same windows at once.
        grid_.reset();
        grid_ = std::make_unique<TVDesktops>();
        grid_->resize(203, 233);  // 2 x 3 desktops of 101 x 77 pixels
    }
    bool OnWorkspaces() const { return GetParam() == Way::Workspaces; }

    TVDesktop* At(int col, int row) const
    {
        for (TVDesktop* d : grid_->Desktops())
            if (d->Col() == col && d->Row() == row)
                return d;
        return nullptr;
    }
    static std::vector<HWND> Handles(const TVDesktop* d)
    {
        std::vector<HWND> out;
        for (TVWindow* w : d->FWindows)
            out.push_back(w->Handle());
        return out;
    }
    // How many desktops list the window.
    int Listings(HWND h) const
    {
        // Counts every entry, so a window listed twice on one desktop shows up as well as one
        // listed on two.
        int n = 0;
        for (TVDesktop* d : grid_->Desktops())
            n += static_cast<int>(std::count_if(d->FWindows.begin(), d->FWindows.end(),
                                                [h](TVWindow* w) { return w->Handle() == h; }));
        return n;
    }
    void Layout()
    {
        RecordingCanvas canvas;
        for (TVDesktop* d : grid_->Desktops())
            d->Draw(canvas, grid_->width(), grid_->height(), GridCols(), GridRows(), d == grid_->CurrentVDesktop());
    }
    static TPoint Centre(int col, int row) { return {col * 101 + 50, row * 77 + 38}; }
    void Drag(TPoint from, TPoint to)
    {
        // Hit tests use the last drawing, and the lists may have changed since, so each drag lays
        // out the cells anew.
        Layout();
        grid_->StartDrag(from.X, from.Y);
        grid_->MoveVWindow(to.X, to.Y);
    }
    // The window fills the 1024 x 768 screen, so its miniature fills the cell and a press at
    // Centre is sure to hit it.
    HWND Open(const char* title) { return ws_.Add(title, "C", {0, 0, 1024, 768}); }
    // Turns the BOOL into a real bool by comparing with FALSE, since any nonzero BOOL means true.
    bool Visible(HWND h) { return ws_.IsWindowVisible(h) != FALSE; }

    std::unique_ptr<SimWorkspaces> workspaces_;
    std::unique_ptr<TVDesktops> grid_;
};

std::string WayName(const ::testing::TestParamInfo<Way>& info)
{
    return info.param == Way::PerWindow ? "PerWindow" : "Workspaces";
}

TEST_P(TwoWays, UsesWorkspacesExactlyWhenTheWindowSystemHasThem)
{
    // Both sides are booleans, so the test fails if workspaces are missing where they exist and
    // also if they are reported where there are none.
    EXPECT_EQ(grid_->Workspaces() != nullptr, OnWorkspaces());
}

TEST_P(TwoWays, SwitchShowsTheNewDesktopsWindowsAndHidesTheOldOnes)
{
    const HWND a = Open("a");
    const HWND b = Open("b");
    grid_->RefreshCurrentVDesktop();
    TVDesktop* first = grid_->CurrentVDesktop();
    ASSERT_EQ(first, At(0, 0));
    // There is no refresh between the switch and the visibility checks, so hiding must not wait
    // for the next tick.
    grid_->SwitchTo(At(1, 0));
    EXPECT_EQ(grid_->CurrentVDesktop(), At(1, 0));
    EXPECT_FALSE(Visible(a));
    EXPECT_FALSE(Visible(b));

    // A window that opens now belongs to the desktop shown.
    const HWND c = Open("c");
    grid_->RefreshCurrentVDesktop();
    // On workspaces a refresh also follows the manager's current one, so it must not throw the
    // grid back to the desktop it came from.
    EXPECT_EQ(grid_->CurrentVDesktop(), At(1, 0));
    EXPECT_EQ(Handles(At(1, 0)), (std::vector<HWND>{c}));
    EXPECT_EQ(Handles(first), (std::vector<HWND>{a, b}));

    grid_->SwitchTo(first);
    // The refresh after the return must leave both lists as they were, with c still on its own
    // desktop although it is hidden.
    grid_->RefreshCurrentVDesktop();
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(Visible(b));
    EXPECT_FALSE(Visible(c));
    EXPECT_EQ(Handles(first), (std::vector<HWND>{a, b}));
    EXPECT_EQ(Handles(At(1, 0)), (std::vector<HWND>{c}));
}

TEST_P(TwoWays, DropMovesTheWindowAndShowsOrHidesIt)
{
    const HWND a = Open("a");
    grid_->RefreshCurrentVDesktop();
    Drag(Centre(0, 0), Centre(1, 2));
    EXPECT_FALSE(Visible(a));
    EXPECT_EQ(Handles(At(1, 2)), (std::vector<HWND>{a}));
    EXPECT_TRUE(At(0, 0)->FWindows.empty());
    grid_->RefreshCurrentVDesktop();  // a tick after the drop keeps it where it was dropped
    EXPECT_EQ(Handles(At(1, 2)), (std::vector<HWND>{a}));

    // Dragged back from a desktop that is not shown: the window has to appear without a switch.
    Drag(Centre(1, 2), Centre(0, 0));
    EXPECT_TRUE(Visible(a));
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{a}));
    // One listing in all, so neither the drops nor the ticks after them left a second entry.
    EXPECT_EQ(Listings(a), 1);
}

TEST_P(TwoWays, RestoreHiddenWindowsLeavesEveryWindowOnTheScreen)
{
    const HWND a = Open("a");
    grid_->RefreshCurrentVDesktop();
    grid_->SwitchTo(At(1, 1));
    const HWND b = Open("b");
    // Each window is refreshed in before the next switch, since a refresh gives new windows to the
    // desktop shown at that time.
    grid_->RefreshCurrentVDesktop();
    grid_->SwitchTo(At(0, 2));
    const HWND c = Open("c");
    grid_->RefreshCurrentVDesktop();
    ASSERT_FALSE(Visible(a));
    ASSERT_FALSE(Visible(b));

    grid_->RestoreHiddenWindows();
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(Visible(b));
    EXPECT_TRUE(Visible(c));
    if (OnWorkspaces()) {
        // On the workspace the user sees, not merely shown.
        for (HWND h : {a, b, c})
            EXPECT_EQ(workspaces_->WorkspaceOf(h), workspaces_->Current());
    }
}

TEST_P(TwoWays, RebuildShowsEveryWindowAndStartsOnTheFirstDesktop)
{
    const HWND a = Open("a");
    grid_->RefreshCurrentVDesktop();
    grid_->SwitchTo(At(1, 1));
    const HWND b = Open("b");
    grid_->RefreshCurrentVDesktop();
    // Moves on to an empty desktop, so a and b are both hidden when Rebuild starts, each on a
    // different desktop.
    grid_->SwitchTo(At(1, 2));
    grid_->RefreshCurrentVDesktop();

    Options->Cols = 3;
    Options->Rows = 1;
    grid_->Rebuild();
    EXPECT_TRUE(Visible(a));
    EXPECT_TRUE(Visible(b));
    ASSERT_EQ(grid_->Desktops().size(), 3u);
    EXPECT_EQ(grid_->CurrentVDesktop(), grid_->Desktops().front());
    // On workspaces a refresh follows the manager. If Rebuild had left the manager elsewhere, this
    // tick would move the grid off its first desktop.
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(grid_->CurrentVDesktop(), grid_->Desktops().front());
    std::vector<HWND> first = Handles(grid_->Desktops().front());
    // The stacking order after gathering is not part of what is promised here, so the handles are
    // sorted by id; a was opened first and has the smaller one.
    std::sort(first.begin(), first.end(), [](HWND x, HWND y) { return x.id < y.id; });
    EXPECT_EQ(first, (std::vector<HWND>{a, b}));
}

TEST_P(TwoWays, AWindowShownOnTheCurrentDesktopLeavesTheOtherOne)
{
    const HWND a = Open("a");
    const HWND b = Open("b");
    grid_->RefreshCurrentVDesktop();
    // (1, 0) has index 0 * 2 + 1 = 1, which is the workspace number given to Place below.
    grid_->SwitchTo(At(1, 0));
    grid_->RefreshCurrentVDesktop();
    // Another program activates a window of the first desktop: it comes on the screen shown.
    if (OnWorkspaces())
        workspaces_->Place(a, 1);
    else
        ws_.SetVisible(a, true);
    grid_->RefreshCurrentVDesktop();
    // The refresh has to add a here and also take it off (0, 0); doing only the first would list
    // it twice.
    EXPECT_EQ(Handles(At(1, 0)), (std::vector<HWND>{a}));
    EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{b}));
    EXPECT_EQ(Listings(a), 1);
    // And it stays where it is now: switching away hides it with its new desktop.
    grid_->SwitchTo(At(0, 0));
    // A leftover entry on (0, 0) would show the window again on this switch.
    EXPECT_FALSE(Visible(a));
    EXPECT_TRUE(Visible(b));
}

TEST_P(TwoWays, UnmovableShellAndOwnWindowsStayOnTheScreenOnEveryDesktop)
{
    const HWND fixed = ws_.Add("Clock", "Tool", {0, 0, 50, 50});
    const HWND panel = ws_.Add("panel", "Panel", {0, 740, 1024, 768});
    ws_.SetShell(panel, true);
    const HWND own = ws_.Add("Vexilon", "Vexilon", {900, 0, 1000, 200});
    ws_.SetOwnWindowTest([own](HWND h) { return h == own; });
    const HWND a = Open("a");
    AddUnmovable("Clock", "");
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(Handles(At(0, 0)), (std::vector<HWND>{a}));
    // Visits two other desktops and comes back to the first, so the windows are checked through
    // switches in both directions.
    for (TVDesktop* d : {At(1, 0), At(1, 2), At(0, 0)}) {
        grid_->SwitchTo(d);
        grid_->RefreshCurrentVDesktop();
        for (HWND h : {fixed, panel, own})
            EXPECT_TRUE(Visible(h));
        for (HWND h : {fixed, panel, own})
            EXPECT_EQ(Listings(h), 0);
    }
    // Taken off the list, the window becomes an ordinary one of the desktop shown.
    grid_->SwitchTo(At(1, 0));
    // Emptying the list of unmovable windows frees only the clock; the panel and the program's own
    // window are kept out by other rules.
    Options->UnmovableWindows->Clear();
    grid_->RefreshCurrentVDesktop();
    grid_->RefreshCurrentVDesktop();
    // Checked after two refreshes, so the window need not be taken in by the first. It joins (1,
    // 0), the desktop shown, while a stays on (0, 0).
    EXPECT_EQ(Handles(At(1, 0)), (std::vector<HWND>{fixed}));
    grid_->SwitchTo(At(0, 0));
    EXPECT_FALSE(Visible(fixed));
}

INSTANTIATE_TEST_SUITE_P(Both, TwoWays, ::testing::Values(Way::PerWindow, Way::Workspaces), WayName);

// ---------------------------------------------------------------------------------------
// What the window manager is asked, on workspaces only.

class OnWorkspacesGrid : public DesktopFixture {
protected:
    // The workspaces are there from the start but the grid is not: each test calls MakeGrid
    // itself, after preparing the manager's state if it needs to.
    OnWorkspacesGrid() : workspaces_(ws_, 4) {}
    ~OnWorkspacesGrid() override
    {
        grid_.reset();
        DraggedVWindow = nullptr;
    }
    void MakeGrid()
    {
        grid_ = std::make_unique<TVDesktops>();
        grid_->resize(203, 233);
    }
    // One number serves both sides: the desktop at this index in the row by row list stands for
    // the workspace with the same number.
    TVDesktop* Desktop(int index) const { return grid_->Desktops()[static_cast<std::size_t>(index)]; }
    static std::vector<HWND> Handles(const TVDesktop* d)
    {
        std::vector<HWND> out;
        for (TVWindow* w : d->FWindows)
            out.push_back(w->Handle());
        return out;
    }
    HWND Open(const char* title) { return ws_.Add(title, "C", {0, 0, 1024, 768}); }

    SimWorkspaces workspaces_;
    std::unique_ptr<TVDesktops> grid_;
};

TEST_F(OnWorkspacesGrid, StartsOnTheManagersWorkspaceAndAsksForTheGridsCountAndLayout)
{
    // Set before the grid exists, so the grid has to adopt the manager's workspace and must not
    // switch to its own first desktop.
    workspaces_.ShowWorkspace(3);
    MakeGrid();
    EXPECT_EQ(grid_->CurrentVDesktop(), Desktop(3));
    // The layout request carries the 2 columns and comes before the count of 2 * 3 = 6. There is
    // no Switch, because the grid took over workspace 3 as it was.
    EXPECT_EQ(workspaces_.Requests(), (std::vector<Request>{{Request::Layout, HWND(), 2, 0}, {Request::Count, HWND(), 6, 0}}));
    EXPECT_EQ(workspaces_.LayoutRows(), 3);
    EXPECT_EQ(workspaces_.Count(), 6);
}

TEST_F(OnWorkspacesGrid, SwitchAndDropAreOneRequestEachAndAnIdleRefreshNone)
{
    MakeGrid();
    const HWND a = Open("a");
    const HWND b = Open("b");
    grid_->RefreshCurrentVDesktop();
    workspaces_.ClearRequests();
    // The switch below must carry this time, while the later move request carries 0.
    grid_->SetInputTime(12345);
    grid_->SwitchTo(Desktop(5));
    EXPECT_EQ(workspaces_.Requests(), (std::vector<Request>{{Request::Switch, HWND(), 5, 12345}}));
    grid_->SwitchTo(Desktop(5));  // already current
    // Still the single request from before: switching to the current desktop asks for nothing.
    EXPECT_EQ(workspaces_.Requests().size(), 1u);

    workspaces_.ClearRequests();
    RecordingCanvas canvas;
    for (TVDesktop* d : grid_->Desktops())
        d->Draw(canvas, 203, 233, 2, 3, d == grid_->CurrentVDesktop());
    // The press at (50, 38) is in the cell of desktop 0 and hits b, the topmost of two windows of
    // equal size. The release at x = 150 falls in column 1, as 150 / 101 = 1. Desktop 5 stays
    // current throughout.
    grid_->StartDrag(50, 38);
    grid_->MoveVWindow(150, 38);
    EXPECT_EQ(workspaces_.Requests(), (std::vector<Request>{{Request::Move, b, 1, 0}}));
    EXPECT_EQ(Handles(Desktop(1)), (std::vector<HWND>{b}));
    EXPECT_EQ(Handles(Desktop(0)), (std::vector<HWND>{a}));

    workspaces_.ClearRequests();
    // Two ticks in a row, since a refresh that kept repeating its requests would show at the
    // second at the latest.
    grid_->RefreshCurrentVDesktop();
    grid_->RefreshCurrentVDesktop();
    EXPECT_TRUE(workspaces_.Requests().empty());
    // The manager hid and showed everything: no window was hidden or shown one by one.
    EXPECT_TRUE(ws_.Calls().empty());
}

TEST_F(OnWorkspacesGrid, FollowsSwitchesAndMovesMadeElsewhereAtTheNextRefresh)
{
    MakeGrid();
    const HWND a = Open("a");
    const HWND b = Open("b");
    const HWND sticky = Open("sticky");
    grid_->RefreshCurrentVDesktop();
    // From here to the refresh only the manager is told, as if by another program, so the grid can
    // learn of it only by looking.
    workspaces_.Place(sticky, kEvery);
    workspaces_.Place(b, 4);
    workspaces_.ShowWorkspace(2);
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(grid_->CurrentVDesktop(), Desktop(2));
    // Only a stays on desktop 0. One refresh has to take away b and the sticky window and also
    // move the current desktop to 2.
    EXPECT_EQ(Handles(Desktop(0)), (std::vector<HWND>{a}));
    EXPECT_EQ(Handles(Desktop(4)), (std::vector<HWND>{b}));
    for (TVDesktop* d : grid_->Desktops())
        for (HWND h : Handles(d))
            EXPECT_NE(h, sticky);
    // Stacking order within a desktop, bottommost first, as the table has it.
    workspaces_.Place(a, 4);
    ws_.Raise(b);
    grid_->RefreshCurrentVDesktop();
    // Here b was on this desktop before a arrived, so the order a, b can only come from the
    // stacking table and not from the order of arrival.
    EXPECT_EQ(Handles(Desktop(4)), (std::vector<HWND>{a, b}));
}

TEST_F(OnWorkspacesGrid, OwnAndUnmovableWindowsAreMadeStickyOnceAndOnlyUnmovableOnesPutBack)
{
    const HWND own = ws_.Add("Vexilon", "Vexilon", {0, 0, 100, 100});
    ws_.SetOwnWindowTest([own](HWND h) { return h == own; });
    const HWND fixed = Open("Clock");
    AddUnmovable("Clock", "");
    MakeGrid();
    // Drops the layout and count requests made while the grid was built.
    workspaces_.ClearRequests();
    grid_->RefreshCurrentVDesktop();
    grid_->RefreshCurrentVDesktop();
    std::vector<Request> sticky = {{Request::Move, fixed, kEvery, 0}, {Request::Move, own, kEvery, 0}};
    std::vector<Request> got = workspaces_.Requests();
    // Which of the two windows is asked for first does not matter, so both lists are sorted by
    // window id. Comparing whole lists still catches a request repeated by the second refresh.
    std::sort(got.begin(), got.end(), [](const Request& x, const Request& y) { return x.window.id < y.window.id; });
    std::sort(sticky.begin(), sticky.end(), [](const Request& x, const Request& y) { return x.window.id < y.window.id; });
    EXPECT_EQ(got, sticky);

    // At the end of the program what it made sticky comes back to the workspace shown; its own windows end with it.
    grid_->SwitchTo(Desktop(3));
    workspaces_.ClearRequests();
    grid_->RestoreHiddenWindows();
    EXPECT_EQ(workspaces_.Requests(), (std::vector<Request>{{Request::Move, fixed, 3, 0}}));
    EXPECT_EQ(workspaces_.WorkspaceOf(fixed), 3);
    EXPECT_EQ(workspaces_.WorkspaceOf(own), kEvery);
}

TEST_F(OnWorkspacesGrid, RebuildGathersOnTheFirstWorkspaceThenAsksAndSwitches)
{
    MakeGrid();
    const HWND a = Open("a");
    grid_->RefreshCurrentVDesktop();
    grid_->SwitchTo(Desktop(4));
    const HWND b = Open("b");
    grid_->RefreshCurrentVDesktop();
    workspaces_.ClearRequests();
    Options->Cols = 3;
    Options->Rows = 1;
    grid_->Rebuild();
    // Only b needs a Move, because a is on workspace 0 already. It goes before the count drops
    // from 6 to 3, since its workspace 4 lies beyond the new end. The switch to workspace 0 comes
    // last.
    EXPECT_EQ(workspaces_.Requests(),
              (std::vector<Request>{{Request::Move, b, 0, 0}, {Request::Layout, HWND(), 3, 0}, {Request::Count, HWND(), 3, 0},
                                    {Request::Switch, HWND(), 0, 0}}));
    EXPECT_EQ(workspaces_.Current(), 0);
    EXPECT_EQ(workspaces_.WorkspaceOf(a), 0);
    EXPECT_EQ(workspaces_.WorkspaceOf(b), 0);
}

TEST_F(OnWorkspacesGrid, AManagerThatRefusesTheCountLeavesTheGridHidingWindowByWindow)
{
    // The grid needs 2 * 3 = 6 workspaces, so a limit of 4 can never satisfy it.
    workspaces_.SetMaxCount(4);
    MakeGrid();
    // With no waiting time the very first refresh has to treat the missing workspaces as a
    // refusal.
    grid_->SetWorkspaceCountWait(std::chrono::milliseconds(0));
    QString told;
    int tellings = 0;
    // Counts the messages and keeps the last one, so the test can demand that the user is told
    // once and not at each tick.
    QObject::connect(grid_.get(), &TVDesktops::StatusTextChanged, [&](const QString& t) {
        told = t;
        ++tellings;
    });
    const HWND a = Open("a");
    // Leaves a on workspace 0 and opens b on 2, so gathering the windows has to bring a across.
    workspaces_.ShowWorkspace(2);
    const HWND b = Open("b");
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(grid_->Workspaces(), nullptr);
    EXPECT_EQ(tellings, 1);
    // Looks for one word only, which leaves the rest of the message free to change.
    EXPECT_TRUE(told.contains(QStringLiteral("workspaces")));
    // Every window comes to the workspace shown, and the first desktop takes them in.
    EXPECT_EQ(workspaces_.WorkspaceOf(a), 2);
    EXPECT_EQ(workspaces_.WorkspaceOf(b), 2);
    EXPECT_EQ(grid_->CurrentVDesktop(), Desktop(0));
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(grid_->Workspaces(), nullptr);
    // The second refresh must neither take the workspaces up again nor repeat the message.
    EXPECT_EQ(tellings, 1);
    EXPECT_EQ(Handles(Desktop(0)).size(), 2u);
    ws_.ClearCalls();
    workspaces_.ClearRequests();
    grid_->SwitchTo(Desktop(1));
    // Two hides, one for each window on desktop 0, and no shows because desktop 1 is empty. The
    // manager receives nothing, so the switch went window by window.
    EXPECT_EQ(ws_.Calls().size(), 2u);
    EXPECT_TRUE(workspaces_.Requests().empty());
}

TEST_F(OnWorkspacesGrid, AManagerThatGoesAwayLeavesTheGridHidingWindowByWindow)
{
    auto gone = std::make_unique<SimWorkspaces>(ws_, 4);  // replaces the fixture's workspaces in the table
    MakeGrid();
    const HWND a = Open("a");
    grid_->RefreshCurrentVDesktop();
    // Sends a out of sight with workspace 0, so at the moment the manager ends the grid is on
    // desktop 3 and a is listed on 0.
    grid_->SwitchTo(Desktop(3));
    gone.reset();  // the manager ended; its windows are mapped again by the server
    ws_.SetVisible(a, true);
    grid_->RefreshCurrentVDesktop();
    EXPECT_EQ(grid_->Workspaces(), nullptr);
    // The grid goes back to its first desktop although 3 was current, and the visible window is
    // taken in there.
    EXPECT_EQ(grid_->CurrentVDesktop(), Desktop(0));
    EXPECT_EQ(Handles(Desktop(0)), (std::vector<HWND>{a}));
    // Starts at 1 because desktop 0 was checked above; the others must not keep any entry.
    for (std::size_t i = 1; i < grid_->Desktops().size(); ++i)
        EXPECT_TRUE(grid_->Desktops()[i]->FWindows.empty());
}

}  // namespace
