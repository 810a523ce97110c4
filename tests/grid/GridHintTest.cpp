// Hints over the grid, and the entry and leave notices of the grid and the main window.
#include "GridFixture.h"

#include "toolkit/Colors.h"
#include "toolkit/HintWindow.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolTip>

namespace {

const QPoint kGridPos(100, 100);
const QPoint kEmptyOf00(80, 60);  // desktop (0, 0), between its miniatures
const QPoint kOnSolo(180, 140);   // the miniature of the one window of desktop (1, 1)
const QPoint kOn02(50, 200);      // the empty desktop (0, 2)
const QPoint kOutside(202, 40);   // in no desktop

class GridHint : public GridFixture {
protected:
    void SetUp() override
    {
        Options->ColorVDesktopHint = 0x00FFEE;
        Options->ColorVWindowHint = 0x00EEFF;
        MakeGrid();
        FGrid->move(kGridPos);
        AddToCurrent("Bottom", "One", {0, 0, 100, 100});
        AddToCurrent("The middle window", "Two", {900, 0, 1024, 100});
        AddToCurrent("Top", "Three", {0, 700, 100, 768});
        AddTo(Desktop(1, 1), "Solo", "Cls", {512, 384, 1024, 768});
        FGrid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FGrid.get()));
        PaintNow();
    }

    // Puts the pointer on the grid point p and returns it in screen coordinates.
    QPoint PointAt(QPoint p)
    {
        const QPoint global = FGrid->mapToGlobal(p);
        QCursor::setPos(global);
        QCoreApplication::processEvents();
        return global;
    }

    // Rests the pointer on p and lets the hint delay run out.
    THintWindow* HintAt(QPoint p)
    {
        PointAt(p);
        FGrid->HintTimerTimer(FGrid->HintTimer());
        return FGrid->HintWindow();
    }

    // The hint windows that exist once removed ones are gone.
    int LiveHints()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(FGrid->findChildren<THintWindow*>().size());
    }

    static QFontMetrics HintMetrics() { return QFontMetrics(QToolTip::font()); }
};

TEST_F(GridHint, DesktopHintListsItsWindowsBottommostFirst)
{
    const QPoint c = FGrid->mapToGlobal(kEmptyOf00);
    THintWindow* hint = HintAt(kEmptyOf00);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Text(), QString("Bottom(One)\r\nThe middle window(Two)\r\nTop(Three)\r\n"));
    EXPECT_EQ(hint->Color(), 0x00FFEE);
    const QFontMetrics fm = HintMetrics();
    const int widest = fm.horizontalAdvance("The middle window(Two)");
    ASSERT_GT(widest, fm.horizontalAdvance("Bottom(One)"));
    EXPECT_EQ(hint->geometry(), QRect(c.x(), c.y(), widest + 8, 3 * fm.height() + 4));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->isActiveWindow());
}

TEST_F(GridHint, WindowHintNamesTheWindowUnderThePointer)
{
    const QPoint c = FGrid->mapToGlobal(kOnSolo);
    THintWindow* hint = HintAt(kOnSolo);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Text(), QString("Solo(Cls)"));
    EXPECT_EQ(hint->Color(), 0x00EEFF);
    const QFontMetrics fm = HintMetrics();
    EXPECT_EQ(hint->geometry(), QRect(c.x(), c.y(), fm.horizontalAdvance("Solo(Cls)") + 8, fm.height() + 4));
    // The background is painted in the hint's colour.
    const QImage picture = hint->grab().toImage();
    EXPECT_EQ(picture.pixel(picture.width() - 3, picture.height() / 2) & 0xFFFFFF, 0xFFEE00u);
}

TEST_F(GridHint, HintNearTheDesktopsEdgeIsMovedBackOntoIt)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    FGrid->move(desktop.right() - 190, 100);
    QCoreApplication::processEvents();
    const QPoint c = FGrid->mapToGlobal(kOnSolo);
    ASSERT_TRUE(desktop.contains(c));
    THintWindow* hint = HintAt(kOnSolo);
    ASSERT_NE(hint, nullptr);
    const QFontMetrics fm = HintMetrics();
    const int width = fm.horizontalAdvance("Solo(Cls)") + 8;
    ASSERT_GT(c.x() + width - 1, desktop.right());
    EXPECT_EQ(hint->geometry(), QRect(desktop.right() - width + 1, c.y(), width, fm.height() + 4));
}

TEST_F(GridHint, NoHintOverAnEmptyDesktopOrOutsideEveryDesktop)
{
    EXPECT_EQ(HintAt(kOn02), nullptr);
    EXPECT_EQ(HintAt(kOutside), nullptr);
    EXPECT_EQ(LiveHints(), 0);
}

TEST_F(GridHint, HintAppearsAfterTheDelayAndTheNextMoveRemovesIt)
{
    Options->HintsInterval = 30;
    PointAt(kOnSolo);
    Move(Qt::NoButton, kOnSolo);
    EXPECT_EQ(FGrid->HintTimer()->Interval(), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FGrid->HintWindow() != nullptr; }, 2000));
    EXPECT_FALSE(FGrid->HintTimer()->Enabled()) << "the delay is one-shot";
    EXPECT_EQ(LiveHints(), 1);

    // A notice at the same position is ignored; any other move removes the hint.
    Move(Qt::NoButton, kOnSolo);
    EXPECT_NE(FGrid->HintWindow(), nullptr);
    EXPECT_FALSE(FGrid->HintTimer()->Enabled());
    Move(Qt::NoButton, kOnSolo + QPoint(1, 0));
    EXPECT_EQ(FGrid->HintWindow(), nullptr);
    EXPECT_TRUE(FGrid->HintTimer()->Enabled());

    // A press removes it too, and stops the delay; the release starts it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FGrid->HintWindow() != nullptr; }, 2000));
    Press(Qt::MiddleButton, Qt::MiddleButton, kOnSolo + QPoint(1, 0));
    EXPECT_EQ(FGrid->HintWindow(), nullptr);
    EXPECT_FALSE(FGrid->HintTimer()->Enabled());
    Release(Qt::MiddleButton, Qt::NoButton, kOnSolo + QPoint(1, 0));
    EXPECT_TRUE(FGrid->HintTimer()->Enabled());
    EXPECT_EQ(LiveHints(), 0) << "a removed hint is destroyed";
}

TEST_F(GridHint, HintsDisabledNeverStartTheDelay)
{
    Options->HintsEnabled = false;
    Options->HintsInterval = 20;
    PointAt(kOnSolo);
    Move(Qt::NoButton, kOnSolo);
    Press(Qt::MiddleButton, Qt::MiddleButton, kOnSolo);
    Release(Qt::MiddleButton, Qt::NoButton, kOnSolo);
    TMessage enter;
    enter.Msg = CM_MOUSEENTER;
    FGrid->CMMouseEnter(enter);
    EXPECT_FALSE(FGrid->HintTimer()->Enabled());
    QTest::qWait(80);
    EXPECT_EQ(FGrid->HintWindow(), nullptr);
}

TEST_F(GridHint, MarkupInATitleIsShownAsPlainText)
{
    const std::string markup = "<b>x</b><img src=\"file:///nonexistent/vexilon-probe.png\">";
    FWs.SetTitle(Desktop(1, 1)->FWindows.front()->Handle(), markup);
    Move(Qt::NoButton, kOnSolo);
    EXPECT_EQ(FGrid->StatusText(), QString::fromStdString(markup + "(Cls)"));

    THintWindow* hint = HintAt(kOnSolo);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Text(), QString::fromStdString(markup + "(Cls)"));
    // Drawn as characters: ink reaches about as far as the whole text, not just an "x".
    const QFontMetrics fm = HintMetrics();
    const int literal = fm.horizontalAdvance("<b>x</b><img src=\"file:///");
    ASSERT_GT(literal, fm.horizontalAdvance("x(Cls)") + 20);
    const QImage picture = hint->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = picture.pixel(picture.width() - 3, picture.height() / 2);
    int lastInk = -1;
    for (int x = 1; x < picture.width() - 1; ++x)
        for (int y = 1; y < picture.height() - 1; ++y)
            if (picture.pixel(x, y) != background)
                lastInk = x;
    EXPECT_GT(lastInk, 4 + literal);
}

// One entry or leave notice, as the grid or the main window delivers it.
struct Notice {
    const char* name;
    unsigned msg;          // CM_MOUSEENTER or CM_MOUSELEAVE from the grid, 0 for the main window's entry
    bool enter;
    bool hintsEnabled;
    bool autoHideEnabled;
    bool hided;            // the main window is hidden at the screen edge
    bool hintRemains;      // expected: the hint shown before is still there
    bool hintTimerBefore;  // the hint delay runs before the notice
    bool hintTimerAfter;   // expected: the hint delay runs afterwards
    bool autoHideBefore;
    bool autoHideAfter;    // expected: the auto-hide timer runs afterwards
    bool restored;         // expected: RestoreFromHide was called
};

void PrintTo(const Notice& c, std::ostream* os)
{
    *os << c.name;
}

class GridNotice : public GridHint, public ::testing::WithParamInterface<Notice> {};

TEST_P(GridNotice, HandlesTheNotice)
{
    const Notice& n = GetParam();
    TTimer autoHide;
    autoHide.SetEnabled(n.autoHideBefore);
    FGrid->SetAutoHideTimer(&autoHide);
    int restores = 0;
    FGrid->Hided = [&] { return n.hided; };
    FGrid->RestoreFromHide = [&] { ++restores; };
    ASSERT_NE(HintAt(kOnSolo), nullptr);
    FGrid->HintTimer()->SetEnabled(n.hintTimerBefore);
    Options->HintsEnabled = n.hintsEnabled;
    Options->AutoHideEnabled = n.autoHideEnabled;

    TMessage message;
    message.Msg = n.msg;
    if (n.enter)
        FGrid->CMMouseEnter(message);
    else
        FGrid->CMMouseLeave(message);

    EXPECT_EQ(FGrid->HintWindow() != nullptr, n.hintRemains);
    EXPECT_EQ(FGrid->HintTimer()->Enabled(), n.hintTimerAfter);
    EXPECT_EQ(autoHide.Enabled(), n.autoHideAfter);
    EXPECT_EQ(restores, n.restored ? 1 : 0);
    EXPECT_EQ(message.Msg, n.msg);
}

// Before each notice a hint is shown.
INSTANTIATE_TEST_SUITE_P(
    Notices, GridNotice,
    ::testing::Values(
        //     name                                   msg          enter  hints  auto   hided  hint   tBef   tAft   ahBef  ahAft  restored
        Notice{"GridEntryStartsTheDelay", CM_MOUSEENTER, true, true, false, false, true, false, true, false, false, false},
        Notice{"GridLeaveRemovesTheHint", CM_MOUSELEAVE, false, true, false, false, false, true, false, false, false, false},
        Notice{"GridLeaveArmsAutoHide", CM_MOUSELEAVE, false, true, true, false, false, true, false, false, true, false},
        Notice{"MainEntryRemovesTheHintAndRestores", 0, true, true, true, true, false, true, false, true, false, true},
        Notice{"MainEntryDisarmsAutoHideWhenShown", 0, true, true, true, false, false, true, false, true, false, false},
        Notice{"GridEntryDisarmsAutoHideAndRestores", CM_MOUSEENTER, true, true, true, true, true, false, true, true, false, true},
        Notice{"LeaveWithHintsOffKeepsHintAndDelay", CM_MOUSELEAVE, false, false, true, false, true, true, true, false, true, false},
        Notice{"MainEntryWithHintsOffChangesNothing", 0, true, false, false, false, true, true, true, true, true, false}),
    [](const ::testing::TestParamInfo<Notice>& info) { return std::string(info.param.name); });

TEST_F(GridHint, PointerEnteringTheGridReachesItsEntryHandler)
{
    Options->HintsInterval = 30;
    PointAt(kOutside + QPoint(200, 0));  // off the grid
    FGrid->HintTimer()->SetEnabled(false);
    PointAt(kOnSolo);
    EXPECT_TRUE(FGrid->HintTimer()->Enabled());
    PointAt(kOutside + QPoint(200, 0));
    EXPECT_FALSE(FGrid->HintTimer()->Enabled());
}

}  // namespace
