/*
 * Pins down how the simulated window table answers calls shaped like those of Win32: stacking
 * order, text copying, visibility, screen metrics and search. Each test builds its own
 * SimWindowSystem, adds windows and compares the answers, so no state passes between tests. The
 * helpers that limit text by bytes without splitting a UTF-8 character are also tested on their
 * own, as the same rule shows in the window text calls.
 */
#include "winsys/SimWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The LPARAM carries the address of the caller's vector, which must outlive the enumeration. TRUE
// asks for the next window.
BOOL Collect(HWND h, LPARAM p)
{
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

// A new window goes on top, so the last one added is seen first. Raising a moves it to the front
// and leaves c above b.
TEST(SimWindowSystem, EnumeratesTopmostFirstAndFollowsRaises)
{
    SimWindowSystem ws;
    const HWND a = ws.Add("a", "A", {0, 0, 10, 10});
    const HWND b = ws.Add("b", "B", {0, 0, 10, 10});
    const HWND c = ws.Add("c", "C", {0, 0, 10, 10});
    std::vector<HWND> seen;
    ws.EnumWindows(&Collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{c, b, a}));
    ws.Raise(a);
    seen.clear();
    ws.EnumWindows(&Collect, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{a, c, b}));
}

TEST(SimWindowSystem, ClosedWindowFailsQuietly)
{
    SimWindowSystem ws;
    const HWND a = ws.Add("title", "Class", {1, 2, 3, 4});
    ws.Close(a);
    // Filled beforehand, as is the rectangle below, so the checks prove that a failing call clears
    // its output instead of leaving it alone.
    char buf[16] = "junk";
    EXPECT_EQ(ws.GetWindowTextLengthA(a), 0);
    EXPECT_EQ(ws.GetWindowTextA(a, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(ws.GetClassNameA(a, buf, sizeof buf), 0);
    TRect r{9, 9, 9, 9};
    EXPECT_FALSE(ws.GetWindowRect(a, &r));
    EXPECT_EQ(r, TRect{});
    EXPECT_FALSE(ws.IsWindowVisible(a));
    ws.ShowWindow(a, SW_SHOWNA);
    EXPECT_EQ(ws.Find(a), nullptr);
}

// Four bytes hold three characters and the terminator, which the returned count leaves out. The
// length call still reports the full 6.
TEST(SimWindowSystem, TextIsCutToTheBuffer)
{
    SimWindowSystem ws;
    const HWND a = ws.Add("abcdef", "Klass", {});
    char buf[4];
    EXPECT_EQ(ws.GetWindowTextA(a, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(ws.GetWindowTextLengthA(a), 6);
}

// The buffer has room for three bytes besides the terminator, but the third would be half of the
// two-byte "é", so the copy stops at 2. With a size of 1 only the terminator fits.
TEST(SimWindowSystem, TextIsCutBeforeAnIncompleteSequence)
{
    SimWindowSystem ws;
    const HWND a = ws.Add("ab\xc3\xa9", "ab\xc3\xa9", {});  // "abé": 4 bytes
    char buf[4];
    EXPECT_EQ(ws.GetWindowTextA(a, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(ws.GetClassNameA(a, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(ws.GetWindowTextA(a, buf, 1), 0);
    EXPECT_STREQ(buf, "");
}

// A limit of 3 falls inside "é" and steps back to 2; a limit past the end gives the whole length.
TEST(WindowSystemText, PrefixNeverCutsASequence)
{
    const std::string s = "ab\xc3\xa9";  // "abé": 4 bytes
    EXPECT_EQ(Utf8PrefixLength(s, 10), 4u);
    EXPECT_EQ(Utf8PrefixLength(s, 4), 4u);
    EXPECT_EQ(Utf8PrefixLength(s, 3), 2u);
    EXPECT_EQ(Utf8PrefixLength(s, 0), 0u);
}

TEST(WindowSystemText, BufferedTextEndsAtTheLimitOrTheFirstZero)
{
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string shown;
    };
    // Whichever comes first ends the text: "abc\0d" with a limit of 2 stops before its zero. The
    // explicit lengths are needed because a string built from a plain literal would end at the
    // zero.
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abcdef", 100, "abcdef"},
        {std::string("ab\0cd", 5), 100, "ab"},
        {std::string("abc\0d", 5), 2, "ab"},
        {"ab\xc3\xa9", 3, "ab"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BufferedText(c.text, c.maxBytes), c.shown) << c.text.size() << " bytes, at most " << c.maxBytes;
}

// The answer is the state before the call, so the first hide gives true and the first show after
// it gives false.
TEST(SimWindowSystem, HideAndShowAnswerWhetherTheWindowWasShown)
{
    SimWindowSystem ws;
    const HWND a = ws.Add("a", "A", {});
    EXPECT_TRUE(ws.ShowWindow(a, SW_HIDE));
    EXPECT_FALSE(ws.ShowWindow(a, SW_HIDE));
    EXPECT_FALSE(ws.ShowWindow(a, SW_SHOWNA));
    EXPECT_TRUE(ws.ShowWindow(a, SW_SHOWNA));
    // Another command changes nothing and is not a request.
    EXPECT_TRUE(ws.ShowWindow(a, 5));
    // Repeated hides and shows are logged even when they change nothing; only command 5 is left
    // out of the five calls.
    EXPECT_EQ(ws.Calls().size(), 4u);
    ws.Close(a);
    EXPECT_FALSE(ws.ShowWindow(a, SW_SHOWNA));
}

TEST(SimWindowSystem, HideAndShowChangeVisibilityAndAreLogged)
{
    SimWindowSystem ws;
    const HWND a = ws.Add("a", "A", {});
    ws.ShowWindow(a, SW_HIDE);
    EXPECT_FALSE(ws.IsWindowVisible(a));
    ws.ShowWindow(a, SW_SHOWNA);
    EXPECT_TRUE(ws.IsWindowVisible(a));
    EXPECT_EQ(ws.Calls(), (std::vector<SimWindowSystem::Call>{{a, SW_HIDE}, {a, SW_SHOWNA}}));
}

TEST(SimWindowSystem, ScreenMetrics)
{
    SimWindowSystem ws;
    ws.SetScreenSize(1280, 1024);
    // The edges are left, top, right and bottom, so the width is 1280 - (-1920) = 3200. An unknown
    // index gives 0.
    ws.SetVirtualScreen({-1920, 0, 1280, 1080});
    EXPECT_EQ(ws.GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(ws.GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(ws.GetSystemMetrics(SM_XVIRTUALSCREEN), -1920);
    EXPECT_EQ(ws.GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
    EXPECT_EQ(ws.GetSystemMetrics(SM_CXVIRTUALSCREEN), 3200);
    EXPECT_EQ(ws.GetSystemMetrics(SM_CYVIRTUALSCREEN), 1080);
    EXPECT_EQ(ws.GetSystemMetrics(-1), 0);
}

// A null class or title leaves that part open, and the topmost match wins, so "Pad" alone finds
// upper. An empty class is open too: ("", "") finds tray although its class is not empty.
TEST(SimWindowSystem, FindWindowByClassAndTitle)
{
    SimWindowSystem ws;
    const HWND lower = ws.Add("Editor", "Pad", {});
    const HWND upper = ws.Add("Other", "Pad", {});
    const HWND tray = ws.Add("", "Shell_TrayWnd", {});
    EXPECT_EQ(ws.FindWindowA("Pad", nullptr), upper);
    EXPECT_EQ(ws.FindWindowA("Pad", "Editor"), lower);
    EXPECT_EQ(ws.FindWindowA(nullptr, "Editor"), lower);
    EXPECT_EQ(ws.FindWindowA("", ""), tray);
    EXPECT_EQ(ws.FindWindowA("Shell_TrayWnd", ""), tray);
    EXPECT_EQ(ws.FindWindowA("Pad", "Nothing"), HWND());
}

}  // namespace
