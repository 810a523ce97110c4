// Presses, moves and releases on the grid: switching, dragging, the menu, the cursor, the status text.
#include "GridFixture.h"

#include "toolkit/MouseInput.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

// In the 203 x 233 grid of 2 x 3 cells on a 1024 x 768 screen:
const QPoint kOnA(20, 20);          // on the miniature of A, on the current desktop (0, 0)
const QPoint kEmptyOf00(80, 60);    // on no miniature of desktop (0, 0)
const QPoint kOn10(150, 30);        // on the empty desktop (1, 0)
const QPoint kOnB(180, 140);        // on the miniature of B, on desktop (1, 1)
const QPoint kOutside(202, 40);     // in the strip right of the whole-pixel cells

struct Roles {
    const char* name;
    bool invert;
    Qt::MouseButton switchButton;
    Qt::MouseButton dragButton;
};

void PrintTo(const Roles& c, std::ostream* os)
{
    *os << c.name;
}

class GridMouse : public GridFixture, public ::testing::WithParamInterface<Roles> {
protected:
    void SetUp() override
    {
        Options->SetMouseInvert(GetParam().invert);
        MakeGrid();
        FA = AddToCurrent("A", "ClassA", {0, 0, 512, 384});
        FB = AddTo(Desktop(1, 1), "B", "ClassB", {512, 384, 1024, 768})->Handle();
        PaintNow();
        FWs.ClearCalls();
    }

    Qt::MouseButton SwitchButton() const { return GetParam().switchButton; }
    Qt::MouseButton DragButton() const { return GetParam().dragButton; }

    // A press of the drag button at from, a move to to and a release there.
    void Drag(QPoint from, QPoint to)
    {
        Press(DragButton(), DragButton(), from);
        Move(DragButton(), to);
        Release(DragButton(), Qt::NoButton, to);
    }

    HWND FA;
    HWND FB;
};

using Call = SimWindowSystem::Call;

TEST_P(GridMouse, SwitchButtonPressSwitchesToTheDesktopUnderIt)
{
    Press(SwitchButton(), SwitchButton(), kOnB);
    Release(SwitchButton(), Qt::NoButton, kOnB);
    EXPECT_EQ(FGrid->CurrentVDesktop(), Desktop(1, 1));
    EXPECT_EQ(FWs.Calls(), (std::vector<Call>{{FA, SW_HIDE}, {FB, SW_SHOWNA}}));
    // The drag button over another desktop does not switch.
    FWs.ClearCalls();
    Press(DragButton(), DragButton(), kOn10);
    Release(DragButton(), Qt::NoButton, kOn10);
    EXPECT_EQ(FGrid->CurrentVDesktop(), Desktop(1, 1));
    EXPECT_TRUE(FWs.Calls().empty());
}

TEST_P(GridMouse, DragFromTheCurrentDesktopHidesAndBackShows)
{
    Drag(kOnA, kOn10);
    EXPECT_TRUE(Handles(Desktop(0, 0)).empty());
    EXPECT_EQ(Handles(Desktop(1, 0)), std::vector<HWND>{FA});
    EXPECT_EQ(FWs.Calls(), (std::vector<Call>{{FA, SW_HIDE}}));
    EXPECT_EQ(DraggedVWindow, nullptr);
    EXPECT_EQ(FGrid->DragSource(), nullptr);

    // B from (1, 1) onto the current desktop: shown, and appended as its topmost window.
    FWs.ClearCalls();
    AddToCurrent("C", "ClassC", {600, 0, 700, 100});
    Drag(kOnB, kEmptyOf00);
    ASSERT_EQ(Handles(Desktop(0, 0)).size(), 2u);
    EXPECT_EQ(Handles(Desktop(0, 0)).back(), FB);
    EXPECT_TRUE(Handles(Desktop(1, 1)).empty());
    EXPECT_EQ(FWs.Calls(), (std::vector<Call>{{FB, SW_SHOWNA}}));
}

TEST_P(GridMouse, DragBetweenTwoOtherDesktopsShowsNothing)
{
    Drag(kOnB, kOn10);
    EXPECT_EQ(Handles(Desktop(1, 0)), std::vector<HWND>{FB});
    EXPECT_TRUE(Handles(Desktop(1, 1)).empty());
    EXPECT_TRUE(FWs.Calls().empty());
}

TEST_P(GridMouse, ReleaseOnTheSourceOrOutsideEveryDesktopMovesNothing)
{
    for (QPoint drop : {kEmptyOf00, kOutside, QPoint(-30, 10), QPoint(400, 400)}) {
        Drag(kOnA, drop);
        EXPECT_EQ(Handles(Desktop(0, 0)), std::vector<HWND>{FA}) << drop.x() << "," << drop.y();
        EXPECT_EQ(DraggedVWindow, nullptr);
        EXPECT_EQ(ScreenCursor(), crDefault);
    }
    EXPECT_TRUE(FWs.Calls().empty());
}

TEST_P(GridMouse, SecondButtonCancelsTheDragAndPopsTheMenuAtThePress)
{
    QMenu menu;
    menu.addAction("Item");
    FGrid->FMenu = &menu;
    FGrid->move(40, 30);
    Press(DragButton(), DragButton(), kOnA);
    ASSERT_NE(DraggedVWindow, nullptr);
    Move(DragButton(), kOn10);
    EXPECT_EQ(ScreenCursor(), crDrag);

    Press(SwitchButton(), SwitchButton() | DragButton(), kOn10);
    EXPECT_EQ(DraggedVWindow, nullptr);
    EXPECT_EQ(FGrid->DragSource(), nullptr);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), FGrid->mapToGlobal(kOn10));
    EXPECT_EQ(FGrid->CurrentVDesktop(), Desktop(0, 0)) << "the press of both buttons does not switch";

    Release(SwitchButton(), DragButton(), kOn10);
    Release(DragButton(), Qt::NoButton, kOn10);
    EXPECT_EQ(Handles(Desktop(0, 0)), std::vector<HWND>{FA});
    EXPECT_TRUE(FWs.Calls().empty());
    menu.hide();
}

TEST_P(GridMouse, TwoButtonPressWithoutMenuOnlyCancels)
{
    Press(DragButton(), DragButton(), kOnA);
    Press(SwitchButton(), SwitchButton() | DragButton(), kOnB);
    EXPECT_EQ(DraggedVWindow, nullptr);
    EXPECT_EQ(FGrid->CurrentVDesktop(), Desktop(0, 0));
}

TEST_P(GridMouse, PressOnAnEmptyPartStartsNoDrag)
{
    Press(DragButton(), DragButton(), kEmptyOf00);
    EXPECT_EQ(DraggedVWindow, nullptr);
    // Moving shows the status text as usual and never the drag cursor.
    Move(DragButton(), kOnA);
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(FGrid->StatusText(), QString("A(ClassA)"));
    Release(DragButton(), Qt::NoButton, kOn10);
    EXPECT_EQ(Handles(Desktop(0, 0)), std::vector<HWND>{FA});
    EXPECT_TRUE(Handles(Desktop(1, 0)).empty());
    EXPECT_TRUE(FWs.Calls().empty());
}

TEST_P(GridMouse, DragCursorFromTheFirstMoveUntilTheReleaseAndStatusTextKept)
{
    Move(Qt::NoButton, kOnB);
    ASSERT_EQ(FGrid->StatusText(), QString("B(ClassB)"));
    Press(DragButton(), DragButton(), kOnA);
    EXPECT_EQ(ScreenCursor(), crDefault) << "the press alone shows no drag cursor";
    Move(DragButton(), kOnA + QPoint(3, 3));
    EXPECT_EQ(ScreenCursor(), crDrag);
    Move(DragButton(), kOn10);
    EXPECT_EQ(ScreenCursor(), crDrag);
    EXPECT_EQ(FGrid->StatusText(), QString("B(ClassB)")) << "the status text does not change while dragging";
    Release(DragButton(), Qt::NoButton, kOn10);
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST_P(GridMouse, StatusTextNamesTheWindowUnderThePointer)
{
    QSignalSpy spy(FGrid.get(), &TVDesktops::StatusTextChanged);
    Move(Qt::NoButton, kOnA);
    EXPECT_EQ(FGrid->StatusText(), QString("A(ClassA)"));
    Move(Qt::NoButton, kOnA + QPoint(1, 0));
    Move(Qt::NoButton, kEmptyOf00);
    EXPECT_EQ(FGrid->StatusText(), QString());
    // Read anew at every move: a changed title shows at once.
    FWs.SetTitle(FB, "B2");
    Move(Qt::NoButton, kOnB);
    EXPECT_EQ(FGrid->StatusText(), QString("B2(ClassB)"));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), QString("A(ClassA)"));
    EXPECT_EQ(spy.at(1).at(0).toString(), QString());

    // Moves with the switching button held leave it alone.
    Move(SwitchButton(), kOnA);
    EXPECT_EQ(FGrid->StatusText(), QString("B2(ClassB)"));
}

INSTANTIATE_TEST_SUITE_P(Buttons, GridMouse,
                         ::testing::Values(Roles{"LeftSwitchesRightDrags", false, Qt::LeftButton, Qt::RightButton},
                                           Roles{"RightSwitchesLeftDrags", true, Qt::RightButton, Qt::LeftButton}),
                         [](const ::testing::TestParamInfo<Roles>& info) { return std::string(info.param.name); });

}  // namespace
