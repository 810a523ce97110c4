// The running program rebuilding its grid for a new number of desktops on the window manager's
// workspaces: the Options dialog's new dimension answered with "No".

#include "ProgramGrid.h"
#include "ProgramSession.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Card = std::vector<std::uint32_t>;

struct GridCase {
    const char* name;
    int cols;
    int rows;
};

bool HasState(XProbe& probe, xcb_window_t w, const char* state)
{
    const auto states = probe.Card32(w, "_NET_WM_STATE");
    return states && std::count(states->begin(), states->end(), probe.Atom(state)) > 0;
}

class Rebuild : public ::testing::TestWithParam<GridCase> {};

TEST_P(Rebuild, ANewDimensionWithNoAsksTheManagerForTheNewCountAndGathersEveryWindowOnTheFirst)
{
    const GridCase& g = GetParam();
    const int cells = g.cols * g.rows;
    ProgramSession s(XWm::Openbox);
    XProbe& p = s.Probe();
    s.WriteSettings(kGridAtTheLeft + "Predefined=0\r\n");
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(XProbe::WaitFor([&] { return p.Card32(p.Root(), "_NET_NUMBER_OF_DESKTOPS") == Card{6}; }));
    ChildProcess tool;
    const auto windows = OpenWindows(s, tool, 3);
    ASSERT_EQ(windows.size(), 3u);
    // One window stays on the first workspace, one goes to the third, one to the last (which a
    // grid of fewer cells does not have); the fourth workspace is shown.
    ChildProcess move2({"wmctrl", "-i", "-r", Hex(windows[1]), "-t", "2"}, s.X().Env());
    ChildProcess move5({"wmctrl", "-i", "-r", Hex(windows[2]), "-t", "5"}, s.X().Env());
    ASSERT_EQ(move2.Wait(20000), 0);
    ASSERT_EQ(move5.Wait(20000), 0);
    const TPoint four = CellCentre(s, 1, 1);
    ASSERT_TRUE(s.Click(four.X, four.Y));
    ASSERT_TRUE(XProbe::WaitFor([&] {
        return p.Card32(p.Root(), "_NET_CURRENT_DESKTOP") == Card{3} && p.Card32(windows[2], "_NET_WM_DESKTOP") == Card{5} &&
               std::none_of(windows.begin(), windows.end(), [&](xcb_window_t w) { return p.Viewable(w); });
    }));

    const xcb_window_t options = OpenOptions(s, 1, 1);
    // The keyboard starts in the column count; the row count is the next field.
    ASSERT_TRUE(s.Keys({"ctrl+a", std::to_string(g.cols), "Tab", "ctrl+a", std::to_string(g.rows)}));
    ClickIn(s, options, kOkX, kOkY);
    // The dimension question takes the focus; "n" is its No.
    ASSERT_TRUE(XProbe::WaitFor([&] {
        const xcb_window_t f = p.FocusWindow();
        return f != XCB_NONE && f != options && f != s.MainWindow();
    }));
    ASSERT_TRUE(s.Keys({"n"}));
    EXPECT_TRUE(XProbe::WaitFor([&] {
        auto ini = s.Settings();
        return ini["Interface"]["Cols"] == std::to_string(g.cols) && ini["Interface"]["Rows"] == std::to_string(g.rows);
    }));
    ASSERT_TRUE(XProbe::WaitFor([&] { return !p.Viewable(options); }));

    EXPECT_TRUE(XProbe::WaitFor([&] { return p.Card32(p.Root(), "_NET_NUMBER_OF_DESKTOPS") == Card{std::uint32_t(cells)}; }))
        << "count " << testing::PrintToString(p.Card32(p.Root(), "_NET_NUMBER_OF_DESKTOPS"));
    EXPECT_EQ(p.Card32(p.Root(), "_NET_DESKTOP_LAYOUT"), (Card{0, std::uint32_t(g.cols), std::uint32_t(g.rows), 0}));
    EXPECT_TRUE(XProbe::WaitFor([&] { return p.Card32(p.Root(), "_NET_CURRENT_DESKTOP") == Card{0}; }));
    for (xcb_window_t w : windows) {
        EXPECT_TRUE(XProbe::WaitFor([&] { return p.Card32(w, "_NET_WM_DESKTOP") == Card{0} && p.Viewable(w); }))
            << "window " << Hex(w) << " on " << testing::PrintToString(p.Card32(w, "_NET_WM_DESKTOP"));
        EXPECT_FALSE(HasState(p, w, "_NET_WM_STATE_HIDDEN")) << "window " << Hex(w) << " minimised";
        EXPECT_FALSE(HasState(p, w, "_NET_WM_STATE_SKIP_TASKBAR")) << "window " << Hex(w) << " out of the task bar";
    }
    EXPECT_EQ(p.Card32(s.MainWindow(), "_NET_WM_DESKTOP"), Card{0xFFFFFFFF}) << "the grid stays on every workspace";
    EXPECT_TRUE(p.Viewable(s.MainWindow()));

    // The grid draws the new cells: the first is current (its blue frame ends at its own right and
    // bottom edges), no other is, and only the first holds miniatures.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        const TRect first = GridCell(s, g.cols, g.rows, 0);
        const int midX = (first.Left + first.Right) / 2;
        const int midY = (first.Top + first.Bottom) / 2;
        if (!s.HasPixel(TRect{first.Right - 4, midY - 3, first.Right + 1, midY + 3}, 0x0000FF) ||
            !s.HasPixel(TRect{midX - 3, first.Bottom - 4, midX + 3, first.Bottom + 1}, 0x0000FF) ||
            !s.HasPixel(InsideOf(first), 0xFFFFFF))
            return false;
        for (int n = 1; n < cells; ++n) {
            const TRect cell = GridCell(s, g.cols, g.rows, n);
            // The neighbours' shared edges may carry the first cell's frame; their far parts may not.
            const TRect far{cell.Left + cell.Width() / 4, cell.Top + cell.Height() / 4, cell.Right, cell.Bottom};
            if (s.HasPixel(far, 0x0000FF) || s.HasPixel(InsideOf(cell), 0xFFFFFF))
                return false;
        }
        return true;
    })) << "the grid does not show " << g.cols << " x " << g.rows << " cells with the first current";
}

INSTANTIATE_TEST_SUITE_P(Openbox, Rebuild,
                         ::testing::Values(GridCase{"FewerTwoByTwo", 2, 2}, GridCase{"MoreThreeByThree", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
