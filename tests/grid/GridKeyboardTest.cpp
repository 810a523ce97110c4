// The keyboard on the grid: the focus frame, switching by Enter, Space and digits, Escape
// during a drag, and the drop target's highlight.
#include "GridFixture.h"

#include "toolkit/Colors.h"
#include "toolkit/MouseInput.h"

#include <QImage>
#include <QKeyEvent>
#include <QTest>

namespace {

using Call = SimWindowSystem::Call;

class GridKeyboard : public GridFixture {
protected:
    void SetUp() override
    {
        MakeGrid();
        FA = AddToCurrent("A", "ClassA", {0, 0, 512, 384});
        FB = AddTo(Desktop(1, 1), "B", "ClassB", {512, 384, 1024, 768})->Handle();
        PaintNow();
        FWs.ClearCalls();
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(FGrid.get(), &press);
    }

    // The (col, row) the focus frame is on, or (-1, -1).
    std::pair<int, int> Focused() const
    {
        const TVDesktop* d = FGrid->FocusedVDesktop();
        return d ? std::make_pair(d->Col(), d->Row()) : std::make_pair(-1, -1);
    }

    HWND FA;
    HWND FB;
};

TEST_F(GridKeyboard, ArrowsMoveTheFrameCellByCellAndStopAtTheEdges)
{
    struct Step {
        int key;
        std::pair<int, int> focused;
    };
    // From the current desktop (0, 0) of the 2 x 3 grid.
    const Step steps[] = {
        {Qt::Key_Left, {0, 0}},  {Qt::Key_Up, {0, 0}},   {Qt::Key_Right, {1, 0}}, {Qt::Key_Right, {1, 0}},
        {Qt::Key_Down, {1, 1}},  {Qt::Key_Down, {1, 2}}, {Qt::Key_Down, {1, 2}},  {Qt::Key_Left, {0, 2}},
        {Qt::Key_Up, {0, 1}},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.focused) << "after key " << std::hex << s.key;
    }
    EXPECT_EQ(FGrid->CurrentVDesktop(), Desktop(0, 0)) << "moving the frame switches nothing";
    EXPECT_TRUE(FWs.Calls().empty());
}

TEST_F(GridKeyboard, EnterSpaceAndDigitsSwitchHidingAndShowingTheWindows)
{
    struct Case {
        std::vector<int> keys;
        std::pair<int, int> current;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {{Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}, {1, 1}, {{FA, SW_HIDE}, {FB, SW_SHOWNA}}},
        {{Qt::Key_Up, Qt::Key_Left, Qt::Key_Space}, {0, 0}, {{FB, SW_HIDE}, {FA, SW_SHOWNA}}},
        {{Qt::Key_Down, Qt::Key_Enter}, {0, 1}, {{FA, SW_HIDE}}},
        {{Qt::Key_4}, {1, 1}, {{FB, SW_SHOWNA}}},
        {{Qt::Key_1}, {0, 0}, {{FB, SW_HIDE}, {FA, SW_SHOWNA}}},
        // Beyond the six desktops, and the current one again: nothing happens.
        {{Qt::Key_7, Qt::Key_9, Qt::Key_1, Qt::Key_Return}, {0, 0}, {}},
        {{Qt::Key_6}, {1, 2}, {{FA, SW_HIDE}}},
    };
    for (const Case& c : cases) {
        FWs.ClearCalls();
        for (int key : c.keys)
            Key(key);
        EXPECT_EQ(FGrid->CurrentVDesktop(), Desktop(c.current.first, c.current.second)) << "first key " << std::hex << c.keys[0];
        EXPECT_EQ(FWs.Calls(), c.calls) << "first key " << std::hex << c.keys[0];
        EXPECT_EQ(Focused(), c.current) << "the frame stands on the desktop switched to";
    }
}

TEST_F(GridKeyboard, EscapeEndsADragWithoutMovingTheWindowAndTheTargetIsHighlightedMeanwhile)
{
    const QPoint onA(20, 20);
    const QPoint on10(150, 30);
    const QColor highlight = FGrid->palette().color(QPalette::Highlight);
    // Left of the miniatures, inside the cell's own frame: the band of the highlight.
    const QPoint band10(103, 40);
    Press(Qt::RightButton, Qt::RightButton, onA);
    Move(Qt::RightButton, QPoint(30, 30));
    EXPECT_EQ(FGrid->DropTarget(), nullptr) << "over its own desktop nothing is highlighted";
    Move(Qt::RightButton, on10);
    EXPECT_EQ(FGrid->DropTarget(), Desktop(1, 0));
    EXPECT_EQ(FGrid->grab().toImage().pixelColor(band10), highlight);

    Key(Qt::Key_Escape);
    EXPECT_EQ(DraggedVWindow, nullptr);
    EXPECT_EQ(FGrid->DragSource(), nullptr);
    EXPECT_EQ(FGrid->DropTarget(), nullptr);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_NE(FGrid->grab().toImage().pixelColor(band10), highlight);
    Move(Qt::RightButton, QPoint(160, 40));
    Release(Qt::RightButton, Qt::NoButton, QPoint(160, 40));
    EXPECT_EQ(Handles(Desktop(0, 0)), std::vector<HWND>{FA});
    EXPECT_TRUE(Handles(Desktop(1, 0)).empty());
    EXPECT_TRUE(FWs.Calls().empty());
    EXPECT_EQ(FGrid->DropTarget(), nullptr);

    // A drop elsewhere clears the highlight too.
    Press(Qt::RightButton, Qt::RightButton, onA);
    Move(Qt::RightButton, on10);
    Release(Qt::RightButton, Qt::NoButton, on10);
    EXPECT_EQ(Handles(Desktop(1, 0)), std::vector<HWND>{FA});
    EXPECT_EQ(FGrid->DropTarget(), nullptr);
}

TEST_F(GridKeyboard, TheFocusFrameIsDottedInsideTheCellAndTheCurrentDesktopKeepsItsOwnFrame)
{
    FGrid->show();
    FGrid->activateWindow();
    FGrid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FGrid->hasFocus(); }));
    Key(Qt::Key_Right);
    const QImage image = FGrid->grab().toImage();
    const QColor background = ColorToQColor(Options->VDesktopBackground);
    const QColor inverted(255 - background.red(), 255 - background.green(), 255 - background.blue());
    // Desktop (1, 0) spans x 102..203, y 0..78: the frame runs 3 pixels inside it, every other pixel.
    EXPECT_EQ(image.pixelColor(105, 3), inverted);
    EXPECT_EQ(image.pixelColor(106, 3), background);
    EXPECT_EQ(image.pixelColor(105, 41), inverted);
    EXPECT_EQ(image.pixelColor(105, 42), background);
    // The current desktop keeps its solid frame of the active colour, without the dots.
    const QColor active = ColorToQColor(Options->ActiveVDesktopRectagle);
    EXPECT_EQ(image.pixelColor(50, 0), active);
    EXPECT_EQ(image.pixelColor(3, 40), background);
    EXPECT_EQ(image.pixelColor(3, 41), background);

    // Without the focus the frame goes.
    FGrid->clearFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !FGrid->hasFocus(); }));
    EXPECT_EQ(FGrid->grab().toImage().pixelColor(105, 3), background);
}

}  // namespace
