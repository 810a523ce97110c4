// On a real X server: a hint shown under the pointer lets a click through to the grid below.
//
// Linked with the test entry that starts a private Xvfb before the Qt application, which then
// runs on the xcb platform. Each test case runs in a process of its own.
#include "GridFixture.h"

#include "toolkit/HintWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// A client connection of our own, through which the test moves the pointer and clicks.
class XInput {
public:
    XInput() : FConnection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(FConnection) == 0)
            FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    }
    ~XInput() { xcb_disconnect(FConnection); }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool Ok() const { return xcb_connection_has_error(FConnection) == 0 && FRoot != 0; }

    // Moves the pointer as a user would, to root coordinates p.
    void MoveTo(QPoint p)
    {
        xcb_test_fake_input(FConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FRoot, static_cast<int16_t>(p.x()),
                            static_cast<int16_t>(p.y()), 0);
        Sync();
    }
    // Presses and releases the given button (1 left, 3 right) where the pointer is.
    void Click(uint8_t button)
    {
        xcb_test_fake_input(FConnection, XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(FConnection, XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    // The number of rectangles of a window's input shape.
    int InputRectangles(xcb_window_t window)
    {
        auto* reply = xcb_shape_get_rectangles_reply(
            FConnection, xcb_shape_get_rectangles(FConnection, window, XCB_SHAPE_SK_INPUT), nullptr);
        if (!reply)
            return -1;
        const int n = static_cast<int>(reply->rectangles_len);
        std::free(reply);
        return n;
    }
    // The top-level window that the server finds under the pointer.
    xcb_window_t WindowUnderPointer()
    {
        auto* reply = xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), nullptr);
        if (!reply)
            return XCB_NONE;
        const xcb_window_t child = reply->child;
        std::free(reply);
        return child;
    }

private:
    void Sync() { std::free(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr)); }

    xcb_connection_t* FConnection;
    xcb_window_t FRoot = 0;
};

class HintOnX : public GridFixture {};

TEST_F(HintOnX, PressOverAShownHintReachesTheGrid)
{
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    XInput input;
    ASSERT_TRUE(input.Ok());
    Options->HintsInterval = 50;
    MakeGrid();
    AddToCurrent("Here", "Cur", {0, 0, 300, 300});
    AddTo(Desktop(1, 0), "First", "One", {0, 0, 200, 200});
    AddTo(Desktop(1, 0), "Second", "Two", {800, 600, 1024, 768});
    FGrid->move(100, 100);
    FGrid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FGrid.get()));
    FWs.ClearCalls();

    // Rest the pointer on an empty part of desktop (1, 0) until its hint shows.
    const QPoint target = FGrid->mapToGlobal(QPoint(150, 40));
    input.MoveTo(target - QPoint(5, 5));
    input.MoveTo(target);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FGrid->HintWindow() && FGrid->HintWindow()->isVisible(); }, 5000));
    QPointer<THintWindow> watched(FGrid->HintWindow());
    // A hint that took the pointer would make the grid see a leave and lose the hint at once.
    QTest::qWait(200);
    ASSERT_FALSE(watched.isNull()) << "the hint stays while the pointer rests on it";
    THintWindow* hint = watched.data();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
    EXPECT_EQ(hint->Text(), QString("First(One)\r\nSecond(Two)\r\n"));
    EXPECT_EQ(hint->geometry().topLeft(), target) << "the hint lies right under the pointer";
    const auto hintWindow = static_cast<xcb_window_t>(hint->winId());
    EXPECT_EQ(input.InputRectangles(hintWindow), 0) << "the hint's input shape is empty";
    EXPECT_EQ(input.WindowUnderPointer(), static_cast<xcb_window_t>(FGrid->winId()));
    EXPECT_FALSE(hint->isActiveWindow());

    // The click goes through the hint to the grid, which switches like for any other press.
    input.Click(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FGrid->CurrentVDesktop() == Desktop(1, 0); }, 5000));
    EXPECT_NE(FGrid->HintWindow(), hint) << "the press removed the hint";
    EXPECT_FALSE(!watched.isNull() && watched->isVisible());
    ASSERT_EQ(FWs.Calls().size(), 3u);
    EXPECT_EQ(FWs.Calls()[0].cmd, SW_HIDE);
    EXPECT_EQ(FWs.Calls()[1].cmd, SW_SHOWNA);
    EXPECT_EQ(FWs.Calls()[2].cmd, SW_SHOWNA);
}

}  // namespace
