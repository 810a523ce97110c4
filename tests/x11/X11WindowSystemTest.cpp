// The X11 backend's readings against a real X server: enumeration and stacking, visibility,
// titles, classes, rectangles, the panel, the screen metrics and the shell-window rule.
#include "XSession.h"
#include "XTestUtil.h"

#include "desktops/model/Clvdesktop.h"
#include "desktops/model/Clvwindow.h"
#include "winsys/SimWindowSystem.h"
#include "winsys/x11/X11WindowSystem.h"
#include "settings/Cloptions.h"

#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

enum class Wm { None, Openbox };

std::string WmName(const ::testing::TestParamInfo<Wm>& info)
{
    return info.param == Wm::None ? "NoWm" : "Openbox";
}

class X11Fixture : public ::testing::Test {
protected:
    void Start(bool withWm)
    {
        FSession = std::make_unique<XSession>(withWm);
        FWithWm = withWm;
    }
    XProbe& Probe() { return FSession->Probe(); }
    std::unique_ptr<X11WindowSystem> Backend()
    {
        auto ws = X11WindowSystem::Connect(FSession->Display().c_str());
        EXPECT_TRUE(ws);
        return ws;
    }
    // Creates a window and, under a window manager, waits until it is framed, shown and marked
    // with WM_STATE (the manager may map the frame first; until the mark comes, the frame
    // counts as the top-level window).
    xcb_window_t Open(XProbe::WindowSpec spec)
    {
        const xcb_window_t w = Probe().Create(spec);
        if (FWithWm && spec.map && !spec.overrideRedirect && !spec.inputOnly) {
            EXPECT_TRUE(XProbe::WaitFor(
                [&] { return Probe().TopOf(w) != w && Probe().Viewable(w) && Probe().Card32(w, "WM_STATE"); }));
        }
        return w;
    }

    std::unique_ptr<XSession> FSession;
    bool FWithWm = false;
};

class X11WithWm : public X11Fixture, public ::testing::WithParamInterface<Wm> {
protected:
    void SetUp() override { Start(GetParam() == Wm::Openbox); }
};

class X11NoWm : public X11Fixture {
protected:
    void SetUp() override { Start(false); }
};

}  // namespace

TEST(X11Connect, NoDisplayGivesNull)
{
    EXPECT_EQ(X11WindowSystem::Connect(":8191"), nullptr);
}

TEST_P(X11WithWm, EnumerationFollowsStackingTopmostFirst)
{
    const xcb_window_t a = Open({.title = "A"});
    const xcb_window_t b = Open({.title = "B"});
    auto ws = Backend();
    const xcb_window_t c = Open({.title = "C"});
    // Neither menus nor input-only windows are top-level windows (a window manager frames an
    // input-only window that asks to be mapped, and then its frame is one).
    const xcb_window_t menu = Open({.title = "menu", .overrideRedirect = true});
    const xcb_window_t input = FWithWm ? XCB_NONE : Open({.title = "input", .inputOnly = true});
    ws->Sync();
    const std::vector<xcb_window_t> mine = {a, b, c, menu, input};
    EXPECT_EQ(Only(Enumerate(*ws), mine), (std::vector<xcb_window_t>{c, b, a}));

    // A window manager restacks when it gets to it: wait until the server has a on top.
    auto serverOrder = [&] {
        std::vector<xcb_window_t> order;
        for (xcb_window_t top : Probe().RootChildrenTopFirst())
            for (xcb_window_t w : {a, b, c})
                if (Probe().TopOf(w) == top)
                    order.push_back(w);
        return order;
    };
    Probe().Raise(a);
    ASSERT_TRUE(XProbe::WaitFor([&] { return serverOrder().front() == a; }));
    ws->Sync();
    EXPECT_EQ(Only(Enumerate(*ws), mine), (std::vector<xcb_window_t>{a, c, b}));
    Probe().Raise(b);
    ASSERT_TRUE(XProbe::WaitFor([&] { return serverOrder().front() == b; }));
    ws->Sync();
    EXPECT_EQ(Only(Enumerate(*ws), mine), (std::vector<xcb_window_t>{b, a, c}));

    // The whole list against the server's own order: every root child that is a top-level
    // window, resolved to the client inside its frame.
    EXPECT_EQ(Only(Enumerate(*ws), {a, b, c}), serverOrder());
}

TEST_P(X11WithWm, VisibilityFollowsMapping)
{
    auto ws = Backend();
    const xcb_window_t shown = Open({.title = "shown"});
    const xcb_window_t never = Open({.title = "never", .map = false});
    ws->Sync();
    EXPECT_TRUE(ws->IsWindowVisible(HWND(shown)));
    EXPECT_FALSE(ws->IsWindowVisible(HWND(never)));
    // A withdrawn window is still a top-level window: the picker lists it as not visible.
    EXPECT_EQ(Only(Enumerate(*ws), {shown, never}).size(), 2u);

    Probe().Unmap(shown);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !ws->IsWindowVisible(HWND(shown));
    }));
    EXPECT_FALSE(ws->IsWindowVisible(HWND(0x12345)));
    if (!FWithWm)
        return;
    // A window on another of the window manager's workspaces is not visible either.
    const xcb_window_t other = Open({.title = "on workspace 1"});
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = Probe().Root();
    ev.type = Probe().Atom("_NET_CURRENT_DESKTOP");
    ev.data.data32[0] = 1;
    char buf[32] = {};
    std::memcpy(buf, &ev, sizeof ev);
    xcb_send_event(Probe().Conn(), 0, Probe().Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, buf);
    Probe().Sync();
    EXPECT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return !Probe().Viewable(other) && !ws->IsWindowVisible(HWND(other));
    }));
    EXPECT_EQ(Only(Enumerate(*ws), {other}).size(), 1u);
}

TEST_F(X11NoWm, HiddenFrameMeansNotVisible)
{
    // A client inside a mapped window that is itself unmapped (a window manager's frame
    // hidden on another workspace) is not shown.
    const xcb_window_t frame = Probe().Create({.title = "", .className = "", .map = false});
    const xcb_window_t client = Probe().Create({.title = "client", .map = false});
    auto ws = Backend();
    xcb_reparent_window(Probe().Conn(), client, frame, 0, 0);
    Probe().SetCard32(client, "WM_STATE", "WM_STATE", {1, 0});
    Probe().Map(client);
    ws->Sync();
    EXPECT_FALSE(ws->IsWindowVisible(HWND(client)));
    Probe().Map(frame);
    ws->Sync();
    EXPECT_TRUE(ws->IsWindowVisible(HWND(client)));
    EXPECT_EQ(Only(Enumerate(*ws), {frame, client}), (std::vector<xcb_window_t>{client}));
}

struct TitleCase {
    const char* name;
    std::string prop;
    std::string type;
    std::string bytes;
    std::string expected;
};

class X11Titles : public X11Fixture, public ::testing::WithParamInterface<TitleCase> {
protected:
    void SetUp() override { Start(false); }
};

TEST_P(X11Titles, ReadAsUtf8)
{
    const TitleCase& t = GetParam();
    const xcb_window_t w = Probe().Create({.title = "", .map = false});
    auto ws = Backend();
    Probe().SetBytes(w, t.prop, t.type, t.bytes);
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), t.expected);
    EXPECT_EQ(ws->GetWindowTextLengthA(HWND(w)), static_cast<int>(t.expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11Titles,
    ::testing::Values(
        TitleCase{"NetWmNameUtf8", "_NET_WM_NAME", "UTF8_STRING", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac", "gr\xc3\xbc\xc3\x9f \xe2\x82\xac"},
        TitleCase{"WmNameLatin1", "WM_NAME", "STRING", "caf\xe9", "caf\xc3\xa9"},
        TitleCase{"WmNameCompoundText", "WM_NAME", "COMPOUND_TEXT", "\x1b-A\xc0la", "\xc3\x80la"},
        TitleCase{"WmNameUtf8Type", "WM_NAME", "UTF8_STRING", "\xe2\x9c\x93", "\xe2\x9c\x93"},
        TitleCase{"InvalidUtf8", "_NET_WM_NAME", "UTF8_STRING", "a\xff" "b", "a\xef\xbf\xbd" "b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11NoWm, NetWmNameWinsAndTitleChangesAreFollowed)
{
    const xcb_window_t w = Probe().Create({.title = "old", .map = false});
    Probe().SetBytes(w, "WM_NAME", "STRING", "legacy");
    auto ws = Backend();
    EXPECT_EQ(Title(*ws, w), "old");
    Probe().SetBytes(w, "_NET_WM_NAME", "UTF8_STRING", "new");
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), "new");
    // WM_NAME changes unseen behind _NET_WM_NAME, and shows once that is gone.
    Probe().SetBytes(w, "WM_NAME", "STRING", "legacy \xe9");
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), "new");
    xcb_delete_property(Probe().Conn(), w, Probe().Atom("_NET_WM_NAME"));
    Probe().Sync();
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), "legacy \xc3\xa9");

    // A long title is whole through its length and cut to 1023 bytes in a 1024-byte buffer.
    const std::string longTitle(3000, 'x');
    Probe().SetBytes(w, "_NET_WM_NAME", "UTF8_STRING", longTitle);
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), longTitle);
    char buf[1024];
    EXPECT_EQ(ws->GetWindowTextA(HWND(w), buf, sizeof buf), 1023);
    EXPECT_EQ(std::string(buf), std::string(1023, 'x'));
}

struct ClassCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

class X11Classes : public X11Fixture, public ::testing::WithParamInterface<ClassCase> {
protected:
    void SetUp() override { Start(false); }
};

TEST_P(X11Classes, SecondStringOfWmClass)
{
    const xcb_window_t w = Probe().Create({.title = "c", .className = "", .map = false});
    if (!GetParam().bytes.empty())
        Probe().SetBytes(w, "WM_CLASS", "STRING", GetParam().bytes);
    auto ws = Backend();
    EXPECT_EQ(ClassName(*ws, w), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, X11Classes,
    ::testing::Values(ClassCase{"Both", std::string("xterm\0XTerm\0", 12), "XTerm"},
                      ClassCase{"NoFinalZero", std::string("xterm\0XTerm", 11), "XTerm"},
                      ClassCase{"Latin1", std::string("a\0Caf\xe9\0", 7), "Caf\xc3\xa9"},
                      ClassCase{"OnlyInstance", std::string("xterm\0", 6), ""},
                      ClassCase{"NoZeroAtAll", "garbage", ""},
                      // Values that fill their last 32-bit word to the end, with no padding after them.
                      ClassCase{"BothFillingWords", std::string("abc\0XYZ\0", 8), "XYZ"},
                      ClassCase{"OnlyInstanceFillingWords", std::string("abc\0", 4), ""},
                      ClassCase{"NoZeroFillingWords", "abcdefgh", ""},
                      ClassCase{"Missing", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11NoWm, OuterRectangleIncludesTheBorderAndFollowsMoves)
{
    const xcb_window_t w = Open({.title = "r", .rect = {50, 60, 250, 160}, .border = 3});
    auto ws = Backend();
    EXPECT_EQ(Rect(*ws, w), (TRect{50, 60, 256, 166}));
    const std::uint32_t pos[] = {static_cast<std::uint32_t>(-30), 500};
    xcb_configure_window(Probe().Conn(), w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, pos);
    Probe().Sync();
    ws->Sync();
    EXPECT_EQ(Rect(*ws, w), (TRect{-30, 500, 176, 606}));
    // A window that does not exist has the empty rectangle.
    TRect r{1, 2, 3, 4};
    EXPECT_FALSE(ws->GetWindowRect(HWND(0x7777777), &r));
    EXPECT_EQ(r, TRect{});
}

TEST(X11Openbox, OuterRectangleIsTheFrame)
{
    XSession s(true);
    const xcb_window_t w = s.Probe().Create({.title = "framed", .rect = {200, 150, 500, 350}});
    ASSERT_TRUE(XProbe::WaitFor([&] { return s.Probe().TopOf(w) != w && s.Probe().Viewable(w); }));
    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    const TRect frame = s.Probe().OuterRect(w);
    EXPECT_EQ(Rect(*ws, w), frame);
    // The frame holds the client and its decorations: it is larger than the client.
    EXPECT_GT(frame.Height(), 200);
    EXPECT_GE(frame.Width(), 300);
    EXPECT_TRUE(ws->WindowManagerPresent());
}

TEST_P(X11WithWm, PanelIsTheFirstShownDockWindow)
{
    auto ws = Backend();
    EXPECT_FALSE(ws->FindWindowA("Shell_TrayWnd", ""));
    const xcb_window_t hiddenDock = Open({.title = "", .rect = {0, 0, 1024, 40}, .map = false, .type = "DOCK"});
    ws->Sync();
    EXPECT_FALSE(ws->FindWindowA("Shell_TrayWnd", ""));
    const xcb_window_t dock = Open({.title = "", .rect = {0, 738, 1024, 768}, .type = "DOCK"});
    Open({.title = "normal"});
    ws->Sync();
    EXPECT_EQ(ws->FindWindowA("Shell_TrayWnd", ""), HWND(dock));
    TRect r;
    ws->GetWindowRect(ws->FindWindowA("Shell_TrayWnd", ""), &r);
    EXPECT_EQ(r.Height(), 30);
    EXPECT_NE(hiddenDock, dock);
}

TEST_F(X11NoWm, TextPropertiesOfTheWrongTypeAreNone)
{
    // _NET_WM_NAME is UTF-8 or nothing: the title is WM_NAME's. WM_CLASS is a STRING, and an
    // empty one has no class.
    const xcb_window_t w = Probe().Create({.title = "", .className = "", .map = false});
    Probe().SetBytes(w, "WM_NAME", "STRING", "legacy");
    Probe().SetBytes(w, "_NET_WM_NAME", "STRING", "not utf8");
    Probe().SetBytes(w, "WM_CLASS", "UTF8_STRING", std::string("a\0Klass\0", 8));
    auto ws = Backend();
    EXPECT_EQ(Title(*ws, w), "legacy");
    EXPECT_EQ(ClassName(*ws, w), "");
    Probe().SetBytes(w, "WM_CLASS", "STRING", "");
    Probe().SetBytes(w, "_NET_WM_NAME", "UTF8_STRING", "new");
    Probe().Sync();
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), "new");
    EXPECT_EQ(ClassName(*ws, w), "");
    Probe().SetBytes(w, "WM_CLASS", "STRING", std::string("a\0Klass\0", 8));
    Probe().Sync();
    ws->Sync();
    EXPECT_EQ(ClassName(*ws, w), "Klass");
}

TEST_F(X11NoWm, HostilePropertiesReadQuietly)
{
    ChildProcess tool;
    const auto ids = FSession->StartTool({"--hostile", "--class", "Ignored"}, tool);
    ASSERT_EQ(ids.size(), 1u);
    auto ws = Backend();
    const xcb_window_t w = ids[0];
    EXPECT_TRUE(ws->IsWindowVisible(HWND(w)));
    EXPECT_EQ(Title(*ws, w), "bad \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd utf8 \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd end");
    EXPECT_EQ(ClassName(*ws, w), "");
    // A window type of the wrong format is no type: the window is not the panel.
    EXPECT_FALSE(ws->IsShellWindow(HWND(w)));
    EXPECT_FALSE(ws->FindWindowA("Shell_TrayWnd", ""));
    // Hiding and showing still work, whatever its hints say.
    ws->ShowWindow(HWND(w), SW_HIDE);
    ws->Sync();
    EXPECT_FALSE(Probe().Viewable(w));
    ws->ShowWindow(HWND(w), SW_SHOWNA);
    ws->Sync();
    EXPECT_TRUE(Probe().Viewable(w));
}

TEST_F(X11NoWm, ScreenMetricsFollowMonitors)
{
    auto ws = Backend();
    EXPECT_EQ(ws->GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(ws->GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(ws->GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(ws->GetSystemMetrics(SM_CXVIRTUALSCREEN), 1024);

    // Two more monitors besides the screen's own, one left of it and one above its right
    // part, that one primary: the primary's size, and the rectangle bounding all three.
    auto setMonitor = [&](const char* name, int x, int y, int w, int h, bool primary) {
        // RRSetMonitor, written out: the library's helper cannot send a monitor without outputs.
        struct {
            std::uint8_t major, minor;
            std::uint16_t length;
            std::uint32_t window, name;
            std::uint8_t primary, automatic;
            std::uint16_t nOutput;
            std::int16_t x, y;
            std::uint16_t width, height;
            std::uint32_t widthMm, heightMm;
        } req{};
        static_assert(sizeof req == 32);
        req.window = Probe().Root();
        req.name = Probe().Atom(name);
        req.primary = primary;
        req.x = static_cast<std::int16_t>(x);
        req.y = static_cast<std::int16_t>(y);
        req.width = static_cast<std::uint16_t>(w);
        req.height = static_cast<std::uint16_t>(h);
        req.widthMm = 300;
        req.heightMm = 200;
        iovec parts[3] = {{nullptr, 0}, {nullptr, 0}, {&req, sizeof req}};
        const xcb_protocol_request_t proto = {1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
        xcb_send_request(Probe().Conn(), 0, parts + 2, &proto);
        Probe().Sync();
    };
    setMonitor("LEFT", -400, 100, 400, 300, false);
    setMonitor("RIGHT", 400, -100, 624, 600, true);
    ASSERT_TRUE(XProbe::WaitFor([&] {
        ws->Sync();
        return ws->GetSystemMetrics(SM_CXSCREEN) == 624;
    }));
    EXPECT_EQ(ws->GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_EQ(ws->GetSystemMetrics(SM_XVIRTUALSCREEN), -400);
    EXPECT_EQ(ws->GetSystemMetrics(SM_YVIRTUALSCREEN), -100);
    EXPECT_EQ(ws->GetSystemMetrics(SM_CXVIRTUALSCREEN), 1424);
    EXPECT_EQ(ws->GetSystemMetrics(SM_CYVIRTUALSCREEN), 868);
    // The same figures for a connection that reads them afresh.
    auto fresh = Backend();
    EXPECT_EQ(fresh->GetSystemMetrics(SM_CXSCREEN), 624);
    EXPECT_EQ(fresh->GetSystemMetrics(SM_XVIRTUALSCREEN), -400);
}

TEST_F(X11NoWm, ShellWindowsStayOutOfDesktopsButAreListed)
{
    const xcb_window_t panel = Probe().Create({.title = "panel", .rect = {0, 0, 1024, 30}, .type = "DOCK"});
    const xcb_window_t background = Probe().Create({.title = "background", .rect = {0, 0, 1024, 768}, .type = "DESKTOP"});
    const xcb_window_t app = Probe().Create({.title = "app"});
    auto ws = Backend();
    EXPECT_TRUE(ws->IsShellWindow(HWND(panel)));
    EXPECT_TRUE(ws->IsShellWindow(HWND(background)));
    EXPECT_FALSE(ws->IsShellWindow(HWND(app)));

    ScopedWindowSystem scope(*ws);
    TOptions options("/nonexistent/vexilon-x11-test.ini");
    TOptions* previous = Options;
    Options = &options;
    TVDesktop desktop(0, 0);
    desktop.Refresh();
    std::vector<xcb_window_t> taken;
    for (TVWindow* w : desktop.FWindows)
        taken.push_back(static_cast<xcb_window_t>(w->Handle().id));
    EXPECT_EQ(taken, (std::vector<xcb_window_t>{app}));
    // The picker's enumeration still sees all three.
    EXPECT_EQ(Only(Enumerate(*ws), {panel, background, app}).size(), 3u);
    desktop.ClearWindows();
    Options = previous;
}

TEST_F(X11NoWm, OwnWindowsAreToldByTheirConnection)
{
    const xcb_window_t mine = Probe().Create({.title = "mine"});
    ChildProcess tool;
    const auto other = FSession->StartTool({}, tool);
    auto ws = Backend();
    ws->SetOwnWindowTest(X11WindowSystem::WindowsOfConnection(Probe().Conn()));
    EXPECT_TRUE(ws->IsOwnWindow(HWND(mine)));
    EXPECT_FALSE(ws->IsOwnWindow(HWND(other.at(0))));
    EXPECT_FALSE(ws->IsOwnWindow(HWND()));
}

INSTANTIATE_TEST_SUITE_P(Wm, X11WithWm, ::testing::Values(Wm::None, Wm::Openbox), WmName);

TEST_F(X11NoWm, RefreshWhenNothingChangedSendsNoRequest)
{
    for (int i = 0; i < 20; ++i)
        Open({.title = "idle " + std::to_string(i), .rect = {10 * i, 10 * i, 10 * i + 100, 10 * i + 80}});
    auto ws = Backend();
    ws->Sync();
    ScopedWindowSystem scope(*ws);
    TOptions options("/nonexistent/vexilon-x11-test.ini");
    TOptions* previous = Options;
    Options = &options;
    TVDesktop desktop(0, 0);
    // The sequence number of the backend's next request, learnt by sending a no-operation.
    auto next = [&] { return xcb_no_operation(ws->Connection()).sequence + 1; };
    const unsigned before = next();
    for (int tick = 0; tick < 3; ++tick) {
        desktop.Refresh();
        for (TVWindow* w : desktop.FWindows) {
            w->GetRect();
            w->GetTitle();
            w->GetWindowClassName();
        }
        ws->GetSystemMetrics(SM_CXSCREEN);
        ws->FindWindowA("Shell_TrayWnd", "");
    }
    EXPECT_EQ(next() - before, 1u);  // only the no-operation itself
    EXPECT_EQ(desktop.FWindows.size(), 20u);
    // A change costs one request to read it: the round trip of Sync, one GetProperty when the
    // title is asked for, nothing more.
    const xcb_window_t changed = static_cast<xcb_window_t>(desktop.FWindows.front()->Handle().id);
    Probe().SetBytes(changed, "_NET_WM_NAME", "UTF8_STRING", "changed");
    const unsigned beforeChange = next();
    ws->Sync();
    EXPECT_EQ(Title(*ws, changed), "changed");
    EXPECT_EQ(next() - beforeChange, 3u);
    desktop.ClearWindows();
    Options = previous;
}

TEST_F(X11NoWm, ATitleChangedManyTimesIsReadOnceWhenAskedFor)
{
    const xcb_window_t w = Probe().Create({.title = "first"});
    auto ws = Backend();
    ws->Sync();
    ASSERT_EQ(Title(*ws, w), "first");
    // Each round is one batch of events, as the event loop hands them over while a program
    // retitles its window without pause.
    auto next = [&] { return xcb_no_operation(ws->Connection()).sequence + 1; };
    const unsigned before = next();
    constexpr unsigned kRounds = 100;
    for (unsigned i = 0; i < kRounds; ++i) {
        Probe().SetBytes(w, "_NET_WM_NAME", "UTF8_STRING", "spam " + std::to_string(i));
        Probe().SetBytes(w, "WM_NAME", "STRING", "spam " + std::to_string(i));
        Probe().Sync();
        ws->Sync();
    }
    EXPECT_EQ(next() - before, 1 + kRounds) << "the no-operation and the round trips of Sync only";
    const unsigned beforeRead = next();
    EXPECT_EQ(Title(*ws, w), "spam 99");
    EXPECT_EQ(Title(*ws, w), "spam 99");
    EXPECT_EQ(next() - beforeRead, 2u) << "the no-operation and one GetProperty of _NET_WM_NAME";

    // WM_NAME marked behind _NET_WM_NAME is read once _NET_WM_NAME is gone.
    xcb_delete_property(Probe().Conn(), w, Probe().Atom("_NET_WM_NAME"));
    Probe().Sync();
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), "spam 99");
    Probe().SetBytes(w, "WM_NAME", "STRING", "plain");
    Probe().Sync();
    ws->Sync();
    EXPECT_EQ(Title(*ws, w), "plain");
}

TEST_F(X11NoWm, QtEventLoopKeepsTheTableCurrent)
{
    int argc = 1;
    char name[] = "x11_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto ws = Backend();
    const xcb_window_t w = Probe().Create({.title = "through the loop"});
    // Only Qt's event loop runs here: the socket notifier must bring the events in.
    EXPECT_TRUE(XProbe::WaitFor([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return Title(*ws, w) == "through the loop" && ws->IsWindowVisible(HWND(w));
    }));
    Probe().Unmap(w);
    EXPECT_TRUE(XProbe::WaitFor([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !ws->IsWindowVisible(HWND(w));
    }));
}

TEST_F(X11NoWm, AFloodOfEventsThroughTheLoopLosesNothing)
{
    int argc = 1;
    char name[] = "x11_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto ws = Backend();
    const xcb_window_t w = Probe().Create({.title = "flooded"});
    ASSERT_TRUE(XProbe::WaitFor([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return ws->IsWindowVisible(HWND(w));
    }));
    // Far more events than a person makes: the backend reads them in batches from then on, and
    // what came last is seen all the same.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5000; ++i)
            Probe().SetBytes(w, "_NET_WM_NAME", "UTF8_STRING", "flood " + std::to_string(i));
        Probe().Sync();
        round % 2 == 0 ? Probe().Unmap(w) : Probe().Map(w);
        EXPECT_TRUE(XProbe::WaitFor([&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return ws->IsWindowVisible(HWND(w)) == (round % 2 != 0);
        })) << "round " << round;
    }
    EXPECT_EQ(Title(*ws, w), "flood 4999");
}

TEST_F(X11NoWm, ClientMarkedAfterTheFirstWalkIsFound)
{
    // A window manager that has framed a window but not yet set its WM_STATE when Vexilon
    // starts: the frame first counts as the window, then its client, once it is marked.
    const xcb_window_t frame = Probe().Create({.title = "", .className = "", .rect = {40, 30, 440, 330}});
    const xcb_window_t client = Probe().Create({.title = "framed late", .map = false});
    xcb_reparent_window(Probe().Conn(), client, frame, 2, 20);
    Probe().Map(client);
    auto ws = Backend();
    EXPECT_EQ(Only(Enumerate(*ws), {frame, client}), (std::vector<xcb_window_t>{frame}));
    Probe().SetCard32(client, "WM_STATE", "WM_STATE", {1, 0});
    ws->Sync();
    EXPECT_EQ(Only(Enumerate(*ws), {frame, client}), (std::vector<xcb_window_t>{client}));
    EXPECT_EQ(Title(*ws, client), "framed late");
    EXPECT_TRUE(ws->IsWindowVisible(HWND(client)));
    EXPECT_EQ(Rect(*ws, client), (TRect{40, 30, 440, 330}));
}

TEST(X11Openbox, FirstWalkCostsAFewRequestsAWindowNotOnePerDecoration)
{
    // An openbox frame holds dozens of decoration windows. The first walk finds each client
    // from the window manager's client list, so a framed window costs about as many requests
    // as the properties read of it and of its frame, not two per decoration window.
    XSession s(true);
    // The sequence number of a no-operation: every request sent since the connection began.
    auto requestsSoFar = [](X11WindowSystem& ws) { return xcb_no_operation(ws.Connection()).sequence - 1u; };
    auto bare = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(bare);
    const unsigned empty = requestsSoFar(*bare);
    bare.reset();
    constexpr unsigned kWindows = 20;
    std::vector<xcb_window_t> clients;
    for (unsigned i = 0; i < kWindows; ++i)
        clients.push_back(s.Probe().Create({.title = "framed " + std::to_string(i),
                                            .rect = {20 * int(i), 10 * int(i), 20 * int(i) + 200, 10 * int(i) + 150}}));
    for (xcb_window_t w : clients)
        ASSERT_TRUE(XProbe::WaitFor(
            [&] { return s.Probe().TopOf(w) != w && s.Probe().Viewable(w) && s.Probe().Card32(w, "WM_STATE"); }));
    ASSERT_TRUE(XProbe::WaitFor([&] {
        return s.Probe().Card32(s.Probe().Root(), "_NET_CLIENT_LIST").value_or(std::vector<std::uint32_t>()).size() >= kWindows;
    }));
    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    const unsigned full = requestsSoFar(*ws);
    // Frame and client: an event mask, attributes, geometry and ten properties each, and a
    // step or two up from the client.
    EXPECT_LE(full - empty, 30u * kWindows) << (full - empty) / kWindows << " requests a window";
    std::vector<xcb_window_t> listed = Only(Enumerate(*ws), clients);
    std::sort(listed.begin(), listed.end());
    std::sort(clients.begin(), clients.end());
    EXPECT_EQ(listed, clients);
    for (xcb_window_t w : clients) {
        EXPECT_EQ(Rect(*ws, w), s.Probe().OuterRect(w));
        EXPECT_TRUE(ws->IsWindowVisible(HWND(w)));
    }
    EXPECT_EQ(Title(*ws, clients.front()), "framed 0");
}

TEST(X11Openbox, FirstWalkReadsTheKeptPropertiesOfClientsNotOfTheirFrames)
{
    // A frame carries none of the properties the table keeps: for a root child that holds a
    // listed client only its place and state are read, the rest of the client. A root child
    // that holds no listed client (a window never mapped, so never framed) is read in full.
    XSession s(true);
    auto requestsSoFar = [](X11WindowSystem& ws) { return xcb_no_operation(ws.Connection()).sequence - 1u; };
    constexpr unsigned kWindows = 10;
    std::vector<xcb_window_t> clients;
    // What a first walk costs with the windows so far (the window manager's own windows and
    // the program's state included alike, so the difference of two is what the added cost).
    auto walk = [&](unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            const unsigned n = static_cast<unsigned>(clients.size());
            clients.push_back(s.Probe().Create({.title = "framed " + std::to_string(n),
                                                .className = "Framed",
                                                .rect = {20 * int(n), 10 * int(n), 20 * int(n) + 200, 10 * int(n) + 150},
                                                .type = n == 0 ? "DOCK" : ""}));
        }
        for (xcb_window_t w : clients)
            EXPECT_TRUE(XProbe::WaitFor(
                [&] { return s.Probe().TopOf(w) != w && s.Probe().Viewable(w) && s.Probe().Card32(w, "WM_STATE"); }));
        EXPECT_TRUE(XProbe::WaitFor([&] {
            return s.Probe().Card32(s.Probe().Root(), "_NET_CLIENT_LIST").value_or(std::vector<std::uint32_t>()).size() >= clients.size();
        }));
        auto ws = X11WindowSystem::Connect(s.Display().c_str());
        EXPECT_TRUE(ws);
        return ws ? requestsSoFar(*ws) : 0u;
    };
    const unsigned before = walk(kWindows);
    const xcb_window_t never = s.Probe().Create({.title = "never shown", .className = "Unmapped", .map = false});
    const unsigned after = walk(kWindows) - before;
    // The client: an event mask, attributes, geometry and ten properties; its frame: an event
    // mask, attributes, geometry and WM_STATE; two steps up from the client: 19. Reading the
    // frame's properties as well costs 28. The window never shown costs 14 on its own: its
    // properties and a look below it for a client.
    EXPECT_LE(after, 19u * kWindows + 14u) << after << " requests for 10 windows and one unmapped";
    auto ws = X11WindowSystem::Connect(s.Display().c_str());
    ASSERT_TRUE(ws);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        EXPECT_EQ(Title(*ws, clients[i]), "framed " + std::to_string(i));
        EXPECT_EQ(ws->ClassName(HWND(clients[i])), "Framed");
        EXPECT_EQ(Rect(*ws, clients[i]), s.Probe().OuterRect(clients[i]));
        EXPECT_EQ(ws->IsShellWindow(HWND(clients[i])), i == 0) << "the type is the client's";
    }
    EXPECT_EQ(Title(*ws, never), "never shown");
    EXPECT_EQ(ws->ClassName(HWND(never)), "Unmapped");
    EXPECT_FALSE(ws->IsWindowVisible(HWND(never)));
}
