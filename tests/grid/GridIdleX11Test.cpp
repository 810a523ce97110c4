// The grid on a real X server with nothing changing: a refresh tick neither repaints it nor
// sends a request on any of the program's connections; a change repaints it once.

#include "GridFixture.h"

#include "toolkit/Form.h"

#include "winsys/x11/X11WindowSystem.h"
#include "winsys/x11/XcbReply.h"

#include <QApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// How many requests a connection sent since the last call (a round trip marks the place).
class RequestCounter {
public:
    explicit RequestCounter(xcb_connection_t* c) : FConn(c) { FLast = Mark(); }
    unsigned Since()
    {
        const unsigned now = Mark();
        const unsigned sent = now - FLast - 1;
        FLast = now;
        return sent;
    }

private:
    unsigned Mark()
    {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(FConn);
        XcbReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(FConn, cookie, nullptr));
        return cookie.sequence;
    }
    xcb_connection_t* FConn;
    unsigned FLast = 0;
};

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

xcb_connection_t* QtConnection()
{
    auto* app = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return app ? app->connection() : nullptr;
}

class GridIdle : public ::testing::Test {
protected:
    void SetUp() override
    {
        FWs = X11WindowSystem::Connect(nullptr);
        ASSERT_TRUE(FWs);
        FWs->UseQtWindowsAsOwn();
        FScoped = std::make_unique<ScopedWindowSystem>(*FWs);
        FProbe = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(FProbe));
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FProbe)).data->root;
        for (int i = 0; i < 3; ++i)
            FWindows.push_back(Open(40 + 200 * i, 60, 180, 120));
        FGrid = std::make_unique<TVDesktops>();
        FGrid->resize(203, 233);
        FGrid->installEventFilter(&FPaints);
        FGrid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FGrid.get()));
        // Until the table and the grid have taken all three windows in.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            Tick();
            return FGrid->CurrentVDesktop()->FWindows.size() == 3;
        }));
        Tick();
    }

    void TearDown() override
    {
        FGrid.reset();
        FScoped.reset();
        FWs.reset();
        if (FProbe)
            xcb_disconnect(FProbe);
    }

    xcb_window_t Open(int x, int y, int w, int h)
    {
        const xcb_window_t id = xcb_generate_id(FProbe);
        xcb_create_window(FProbe, XCB_COPY_FROM_PARENT, id, FRoot, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(FProbe, id);
        XcbReply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(FProbe, xcb_get_input_focus(FProbe), nullptr));
        return id;
    }

    // One tick of the main window's refresh timer, and the paint it asked for, if any.
    void Tick()
    {
        FWs->ProcessPendingEvents();
        FGrid->RefreshCurrentVDesktop();
        FGrid->UpdateIfChanged();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Waits until the backend's table has the window at x, y.
    bool TableSees(xcb_window_t w, int x, int y)
    {
        return QTest::qWaitFor([&] {
            FWs->Sync();
            TRect r;
            return FWs->GetWindowRect(HWND{w}, &r) && r.Left == x && r.Top == y;
        });
    }

    ScopedOptions FOptions;
    std::unique_ptr<X11WindowSystem> FWs;
    std::unique_ptr<ScopedWindowSystem> FScoped;
    xcb_connection_t* FProbe = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    std::vector<xcb_window_t> FWindows;
    std::unique_ptr<TVDesktops> FGrid;
    PaintCounter FPaints;
};

TEST_F(GridIdle, AnIdleTickNeitherRepaintsNorSendsAnything)
{
    RequestCounter backend(FWs->Connection());
    RequestCounter qt(QtConnection());
    const int paints = FPaints.Count;
    // The number the main window's timer looks at before it refreshes at all.
    const std::uint64_t changes = FWs->Changes();
    for (int i = 0; i < 5; ++i) {
        Tick();
        EXPECT_EQ(backend.Since(), 0u) << "tick " << i;
        EXPECT_EQ(qt.Since(), 0u) << "tick " << i;
    }
    EXPECT_EQ(FPaints.Count, paints);
    EXPECT_EQ(FWs->Changes(), changes);
}

TEST_F(GridIdle, EachChangeRepaintsOnceAndTheTicksAfterItNothing)
{
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a window moved",
         [&] {
             const std::uint32_t at[] = {300, 400};
             xcb_configure_window(FProbe, FWindows[0], XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
             xcb_flush(FProbe);
             ASSERT_TRUE(TableSees(FWindows[0], 300, 400));
         }},
        {"a window came",
         [&] {
             FWindows.push_back(Open(700, 500, 100, 100));
             ASSERT_TRUE(TableSees(FWindows.back(), 700, 500));
         }},
        {"a window went",
         [&] {
             xcb_destroy_window(FProbe, FWindows[1]);
             xcb_flush(FProbe);
             ASSERT_TRUE(QTest::qWaitFor([&] {
                 FWs->Sync();
                 TRect r;
                 return !FWs->GetWindowRect(HWND{FWindows[1]}, &r);
             }));
         }},
        {"the colours", [&] { Options->VWindowBackground = 0x00FF00; }},
        {"the size", [&] { FGrid->resize(240, 260); }},
    };
    for (const Change& c : changes) {
        const std::uint64_t told = FWs->Changes();
        c.make();
        const int before = FPaints.Count;
        Tick();
        EXPECT_EQ(FPaints.Count, before + 1) << c.what;
        Tick();
        Tick();
        EXPECT_EQ(FPaints.Count, before + 1) << c.what << ": the ticks after it";
        // The server told of the windows' changes (and of the grid's own resize); not of the colours.
        if (std::string(c.what).rfind("a window", 0) == 0) {
            EXPECT_NE(FWs->Changes(), told) << c.what;
        }
        if (std::string(c.what) == "the colours") {
            EXPECT_EQ(FWs->Changes(), told) << c.what;
        }
    }
}

TEST(FormIdle, ReadingAndKeepingTheBoundsOfAShownFormSendsNothing)
{
    // What the placement timer does every second: it reads the outer rectangle and puts the
    // window where it is already.
    TForm form(nullptr, QStringLiteral("FIdle"));
    form.SetBounds(300, 200, 160, 120);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Left() == 300 && form.Width() == 160; }));
    // Until the frame check that follows the mapping is over: a tenth of a second without a request.
    RequestCounter qt(QtConnection());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QTest::qWait(100);
        return qt.Since() == 0;
    }));
    for (int i = 0; i < 5; ++i) {
        form.SetBounds(form.Left(), form.Top(), form.Width(), form.Height());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(qt.Since(), 0u) << "tick " << i;
    }
    EXPECT_EQ(QRect(form.Left(), form.Top(), form.Width(), form.Height()), QRect(300, 200, 160, 120));
    // A move is sent at once.
    form.SetBounds(320, 200, 160, 120);
    EXPECT_GT(qt.Since(), 0u);
}

}  // namespace
