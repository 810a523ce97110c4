// How the real program starts: its command line, a missing display, and one run per display.

#include "ProgramSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {

// Runs a program to its end with extra environment entries (and DISPLAY removed when display
// is null): its exit status and the lines it wrote to its output and error streams.
std::pair<int, std::vector<std::string>> RunProgram(const std::vector<std::string>& args, const char* display)
{
    // The env command prepares the child's environment, so the test's own DISPLAY stays as it is:
    // DISPLAY=value sets it, and -u DISPLAY removes it altogether, which is not the same as an
    // empty value.
    std::vector<std::string> argv = {"env"};
    if (display)
        argv.push_back(std::string("DISPLAY=") + display);
    else
        argv.insert(argv.end(), {"-u", "DISPLAY"});
    // The shell takes the program's path as $0 and the arguments appended next as $@, so
    // {"--replace", "extra"} runs the program with exactly those two words, unsplit. 2>&1 merges
    // both streams into the one that is read, and exec puts the program in the shell's place, so
    // the status waited for is the program's own.
    argv.insert(argv.end(), {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", VEXILON_PROGRAM});
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess run = ChildProcess::WithPipes(argv);
    std::vector<std::string> lines;
    // Read before waiting: a program that fills the pipe blocks until someone reads it and would
    // not reach its end.
    while (const auto line = run.ReadLine(20000))
        lines.push_back(*line);
    return {run.Wait(20000), lines};
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One command line and what it must give. A status of 0 answers a request, 2 rejects the arguments
// and 1 means that no display could be opened.
struct StartCase {
    const char* name;
    std::vector<std::string> args;
    const char* display;  // null: DISPLAY unset
    int status;
    std::size_t lines;    // 0: any number
    std::vector<std::string> firstLineHas;
    // Checked both ways: when false, no line may start with the usage text.
    bool usageFollows;
};

class CommandLine : public ::testing::TestWithParam<StartCase> {};

TEST_P(CommandLine, PrintsWhatItIsAskedAndEndsWithItsStatus)
{
    const StartCase& c = GetParam();
    const auto [status, lines] = RunProgram(c.args, c.display);
    EXPECT_EQ(status, c.status);
    // Fatal, because the checks below call lines.front(), which needs at least one line.
    ASSERT_FALSE(lines.empty());
    if (c.lines) {
        EXPECT_EQ(lines.size(), c.lines) << lines.front();
    }
    for (const std::string& part : c.firstLineHas)
        EXPECT_TRUE(Contains(lines.front(), part)) << lines.front();
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    const bool usage = std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Usage: vexilon", 0) == 0; });
    EXPECT_EQ(usage, c.usageFollows);
    if (c.usageFollows) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return Contains(l, "--replace"); }));
    }
    for (const std::string& l : lines)
        EXPECT_FALSE(Contains(l, "reinstall")) << l;
}

// The first four rows run with DISPLAY unset and still expect 0 or 2, not 1: the arguments have to
// be dealt with before a display is needed.
INSTANTIATE_TEST_SUITE_P(
    Start, CommandLine,
    ::testing::Values(StartCase{"Help", {"--help"}, nullptr, 0, 0, {"Usage: vexilon"}, true},
                      StartCase{"Version", {"--version"}, nullptr, 0, 1, {"Vexilon", "3.01a"}, false},
                      StartCase{"UnknownOption", {"--frobnicate"}, nullptr, 2, 0, {"--frobnicate"}, true},
                      StartCase{"StrayArgument", {"--replace", "extra"}, nullptr, 2, 0, {"'extra'"}, true},
                      StartCase{"NoDisplay", {}, nullptr, 1, 1, {"DISPLAY"}, false},
                      StartCase{"DisplayWithoutServer", {}, ":4321", 1, 1, {"\":4321\""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's main windows on the display (each run publishes one).
int MainWindows(ProgramSession& s)
{
    int n = 0;
    ChildProcess list = ChildProcess::WithPipes({VEXILON_SAVECAPTIONS, "--list"}, s.X().Env());
    while (const auto line = list.ReadLine(5000))
        n += line->rfind("FMain ", 0) == 0 ? 1 : 0;
    return n;
}

TEST(OnePerDisplay, ASecondStartBringsTheMinimisedFirstToTheFrontAndEndsWithStatusZero)
{
    ProgramSession s(true);
    ASSERT_TRUE(s.Start());
    ChildProcess tool;
    const auto windows = s.X().StartTool({"-n", "1", "--geometry", "300x200+600+20"}, tool);
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(windows[0]); }));
    ASSERT_TRUE(s.XDoTool({"windowminimize", std::to_string(s.MainWindow())}));
    // Without this wait the later "shown again" check could pass on a window that had not yet been
    // minimised.
    ASSERT_TRUE(XProbe::WaitFor([&] { return !s.Probe().Viewable(s.MainWindow()); }));

    const auto [status, lines] = s.RunAgain({});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(Contains(lines[0], "already runs")) << lines[0];
    EXPECT_TRUE(Contains(lines[0], s.X().Display())) << lines[0];

    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().Viewable(s.MainWindow()); })) << "shown again";
    // The list runs from the top down, so the smaller iterator is the window nearer the front.
    // TopOf is applied to both because a window manager's frame, not the client window, is the
    // root's child. If the main window is not in the list, its iterator is end() and the
    // comparison fails.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        const auto order = s.Probe().RootChildrenTopFirst();
        const auto main = std::find(order.begin(), order.end(), s.Probe().TopOf(s.MainWindow()));
        const auto other = std::find(order.begin(), order.end(), s.Probe().TopOf(windows[0]));
        return main < other;
    })) << "in front of the other window";
    EXPECT_EQ(MainWindows(s), 1);
    // Here -1 is the good result: the program was still running after half a second.
    EXPECT_EQ(s.Wait(500), -1) << "the first run goes on";
}

TEST(OnePerDisplay, WithoutAWindowManagerTheSecondStartEndsAndTheFirstStays)
{
    ProgramSession s(false);
    ASSERT_TRUE(s.Start());
    const auto [status, lines] = s.RunAgain({});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(s.Probe().Viewable(s.MainWindow()));
    EXPECT_EQ(MainWindows(s), 1);
    EXPECT_EQ(s.Wait(500), -1) << "the first run goes on";
}

TEST(OnePerDisplay, ReplaceEndsTheRunningOneAsExitDoesAndTakesOver)
{
    ProgramSession s(true);
    s.WriteSettings("[Position]\r\nPredefined=0\r\nLeft=300\r\nTop=200\r\nWidth=150\r\nHeight=250\r\n");
    ASSERT_TRUE(s.Start());
    // Right and bottom follow from the settings: 300 + 150 = 450 and 200 + 250 = 450.
    const TRect outer{300, 200, 450, 450};
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Outer() == outer; }));
    // With no Interface section now, the Cols value found later must have been written by a run of
    // the program.
    ASSERT_EQ(s.Settings().count("Interface"), 0u) << "only the test's part of the settings so far";

    // Started directly rather than through the session, so s.Wait and s.MainWindow still refer to
    // the first run.
    ChildProcess replacement({s.Exe(), "--replace"}, s.X().Env());
    ASSERT_EQ(s.Wait(15000), 0) << "the first run ends by itself";
    auto ini = s.Settings();
    EXPECT_EQ(ini["Interface"]["Cols"], "2") << "the whole settings object saved, as Exit saves it";
    EXPECT_EQ(ini["Position"]["Left"], std::to_string(outer.Left));
    // The first run's windows are gone with it (the server may give the new ones the same ids).
    xcb_window_t second = XCB_NONE;
    // The form is looked up anew at each poll, since the replacement's window appears some time
    // after the first run's has gone.
    ASSERT_TRUE(XProbe::WaitFor(
        [&] {
            second = s.Form("FMain");
            return second != XCB_NONE && s.Probe().Viewable(second);
        },
        20000));
    // Asks for the rectangle of the new window by its id, because s.Outer() measures the one that
    // Start found.
    EXPECT_TRUE(XProbe::WaitFor([&] { return s.Probe().OuterRect(second) == outer; }))
        << "left " << s.Probe().OuterRect(second).Left << " top " << s.Probe().OuterRect(second).Top;
    EXPECT_TRUE(replacement.Running());
    EXPECT_EQ(MainWindows(s), 1);

    // The replacement owns the display now: another plain start defers to it.
    const auto [status, lines] = s.RunAgain({});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(replacement.Running());
    replacement.Signal(SIGTERM);
    EXPECT_EQ(replacement.Wait(10000), 0);
}

}  // namespace
