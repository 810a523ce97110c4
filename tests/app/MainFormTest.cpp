/*
 * Drives the main window on a simulated window table and checks its placement, hiding at an edge,
 * view switches, menus, dialogs and closing. A test normally changes Options first and then calls
 * Create, because the window is built from them; settings changed later are applied by calling a
 * timer handler or ApplyOptions. FMain and Options are globals that the fixture resets between
 * tests. Saved reads the settings file anew, which separates what was written from what is merely
 * in memory, and reported errors collect in FErrors.
 */
#include "MainFormFixture.h"

#include "app/FOAbout.h"
#include "app/ProgramIcon.h"
#include "dialogs/FOListOfRealWindows.h"
#include "dialogs/FOOptions.h"
#include "toolkit/Action.h"
#include "toolkit/ImageList.h"
#include "toolkit/MainMenu.h"
#include "toolkit/MenuItem.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/StatusBar.h"
#include "toolkit/ToolBar.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QRect>

namespace {

using MainForm = MainFormFixture;

// Joins position and size in one value, so a single comparison covers them and a failure shows the
// four numbers together.
QRect Bounds(const TFMain* f)
{
    return QRect(f->Left(), f->Top(), f->Width(), f->Height());
}

TEST_F(MainForm, WithoutASettingsFileTheWindowIs100By200InTheTopRightCorner)
{
    Create();
    // The simulated screen is 1024 wide, so the left edge is 1024 - 100 = 924.
    EXPECT_EQ(Bounds(FMain), QRect(924, 0, 100, 200));
    EXPECT_EQ(FMain->Caption(), QStringLiteral("Vexilon 3.0"));
    EXPECT_EQ(FMain->StatusBar->PanelCount(), 1);
}

// The tool bar's and the menus' pictures are the program's own PNG images, read as PNG (not
// guessed, which asks every image plugin installed), and the program's icon in its slot.
TEST_F(MainForm, ItsImagesAreItsOwnPngImagesAndItsIcon)
{
    Create();
    // Must stop the test on another count, because the loop below uses the same index for files,
    // which has five entries.
    ASSERT_EQ(FMain->ImageList->Count(), 5);
    // The null entry marks the slot that holds the drawn program icon instead of an image file.
    const char* const files[] = {":/vexilon/images/options.png", nullptr, ":/vexilon/images/overview.png",
                                 ":/vexilon/images/homepage.png", ":/vexilon/images/exit.png"};
    for (int i = 0; i < FMain->ImageList->Count(); ++i) {
        const QIcon icon = FMain->ImageList->GetIcon(i);
        ASSERT_FALSE(icon.isNull()) << "image " << i;
        if (!files[i]) {
            // QImage's equality also compares the pixel format, so the icon's picture is converted
            // before it is compared with the drawing.
            EXPECT_EQ(icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), DrawProgramIcon(48)) << "image " << i;
            continue;
        }
        const QImage file(QString::fromLatin1(files[i]), "png");
        ASSERT_FALSE(file.isNull()) << files[i];
        // Asking for the file's own size avoids scaling, which would change pixels and spoil an
        // exact comparison.
        EXPECT_EQ(icon.pixmap(file.size()).toImage().convertToFormat(QImage::Format_ARGB32), file.convertToFormat(QImage::Format_ARGB32))
            << files[i];
    }
}

TEST_F(MainForm, TheDialogsAreMadeOnceAndTheirNamesClearedWhenTheyGo)
{
    Create();
    FMain->CreateDialogs();
    ASSERT_TRUE(FOptions && FAbout && FListOfRealWindows);
    // The addresses are kept so that a second CreateDialogs can be seen to leave the existing
    // dialogs in place.
    const TFOptions* options = FOptions;
    const TFAbout* about = FAbout;
    FMain->CreateDialogs();
    EXPECT_EQ(FOptions, options) << "made once";
    EXPECT_EQ(FAbout, about);
    // Gone with the application: a later application makes its own instead of using freed ones.
    FApp.reset();
    // The form and the settings went with the application, so both names are cleared by hand. The
    // fixture's destructor still runs delete on Options, which does nothing for null.
    FMain = nullptr;
    Options = nullptr;
    EXPECT_EQ(FOptions, nullptr);
    EXPECT_EQ(FAbout, nullptr);
    EXPECT_EQ(FListOfRealWindows, nullptr);
}

TEST_F(MainForm, CustomPositionKeepsTheSavedBounds)
{
    // With Predefined on, the window would go to one of the fixed places and these four values
    // would not be seen.
    Options->Predefined = false;
    Options->Left = 33;
    Options->Top = 44;
    Options->Width = 150;
    Options->Height = 260;
    Create();
    EXPECT_EQ(Bounds(FMain), QRect(33, 44, 150, 260));
}

// Kinds 0 to 7 run clockwise from the middle of the top edge. A kind outside that range must leave
// the window where it stands.
struct PlaceCase {
    const char* name;
    int kind;
    QPoint at;
};

class PredefinedPlace : public MainFormFixture, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PredefinedPlace, FollowsTheKindTableOnTheVirtualScreen)
{
    // Two monitors, the left one at negative x, and a 30 pixel panel: DL -200, DT -50, DW 1224, DH 818.
    FWs.SetScreenSize(1024, 768);
    // The four numbers are edges, not sizes: from -200 to 1024 is a width of 1224, and from -50 to
    // 768 a height of 818.
    FWs.SetVirtualScreen({-200, -50, 1024, 768});
    // The panel takes 768 - 738 = 30 pixels off the bottom. The lower places use it, as in -50 +
    // 818 - 200 - 30 = 538, and the middle ones share it; the upper places stay at -50.
    FWs.Add("", "Shell_TrayWnd", {0, 738, 1024, 768});
    Options->Predefined = false;
    Options->Left = 10;
    Options->Top = 20;
    Options->Width = 100;
    Options->Height = 200;
    // The window is built with Predefined off, so it starts at (10, 20). The rows with a kind
    // outside the table can then show that nothing moved.
    Create();
    Options->Predefined = true;
    Options->KindPredefined = static_cast<std::int8_t>(GetParam().kind);
    // Calling the handler directly places the window at once, without waiting for the timer.
    FMain->TimerPredefinedTimer(nullptr);
    EXPECT_EQ(QPoint(FMain->Left(), FMain->Top()), GetParam().at);
}

// DL + (DW - W) / 2 = 362, DL + DW - W = 924, DT + (DH - H - T) / 2 = 244, DT + DH - H - T = 538.
INSTANTIATE_TEST_SUITE_P(Kinds, PredefinedPlace,
                         ::testing::Values(PlaceCase{"N", 0, {362, -50}}, PlaceCase{"NE", 1, {924, -50}}, PlaceCase{"E", 2, {924, 244}},
                                           PlaceCase{"SE", 3, {924, 538}}, PlaceCase{"S", 4, {362, 538}}, PlaceCase{"SW", 5, {-200, 538}},
                                           PlaceCase{"W", 6, {-200, 244}}, PlaceCase{"NW", 7, {-200, -50}},
                                           PlaceCase{"OutsideTheTable", 8, {10, 20}}, PlaceCase{"Negative", -1, {10, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainForm, PredefinedPlacementIsSuspendedWhileHidden)
{
    Create();
    FMain->HideToBound();
    // Kind 7 is the top left corner, far from the strip at the right edge, so a placement that ran
    // in spite of the hiding would show in Left.
    Options->KindPredefined = 7;
    FMain->TimerPredefinedTimer(nullptr);
    EXPECT_EQ(FMain->Left(), 1024 - 4) << "still at the hidden place";
}

// bound picks the edge and hidden is the top left corner expected there. The coordinate along the
// edge stays as it was.
struct HideCase {
    const char* name;
    int bound;
    QPoint hidden;
};

class AutoHideBound : public MainFormFixture, public ::testing::WithParamInterface<HideCase> {};

TEST_P(AutoHideBound, HidesAtTheEdgeAndComesBackWhereItWas)
{
    // Monitors left of and above the primary one: DL -100, DT -300, DW 1524, DH 1068, SW 1024.
    FWs.SetScreenSize(1024, 768);
    // Given as edges again: -100 to 1424 is 1524 wide and -300 to 768 is 1068 high, more than the
    // primary screen of 1024 by 768.
    FWs.SetVirtualScreen({-100, -300, 1424, 768});
    Options->Predefined = false;
    Options->Left = 300;
    Options->Top = 200;
    Options->Width = 120;
    Options->Height = 220;
    // Six pixels stay in view. At the left edge that gives -100 - 120 + 6 = -214, and at the top
    // -300 - 220 + 6 = -514.
    Options->VisibleWhenHide = 6;
    Options->Bound = static_cast<std::int8_t>(GetParam().bound);
    Create();
    FMain->HideToBound();
    // This holds for the bound outside the table too: the window counts as hidden although it has
    // not moved from (300, 200).
    EXPECT_TRUE(FMain->Hided());
    EXPECT_EQ(QPoint(FMain->Left(), FMain->Top()), GetParam().hidden);
    // Hiding swaps the timers: the correcting one runs while the window is hidden, and the
    // auto-hide one has nothing left to do.
    EXPECT_TRUE(FMain->TimerCorrectHided->Enabled());
    EXPECT_FALSE(FMain->TimerAutoHide->Enabled());
    FMain->RestoreFromHide();
    EXPECT_FALSE(FMain->Hided());
    EXPECT_FALSE(FMain->TimerCorrectHided->Enabled());
    EXPECT_EQ(QPoint(FMain->Left(), FMain->Top()), QPoint(300, 200));
}

// Left: DL - W + V = -214; top: DT - H + V = -514; right: SW - V = 1018; bottom: DH - V = 1062 (DT not added).
INSTANTIATE_TEST_SUITE_P(Bounds, AutoHideBound,
                         ::testing::Values(HideCase{"Left", 0, {-214, 200}}, HideCase{"Top", 1, {300, -514}},
                                           HideCase{"Right", 2, {1018, 200}}, HideCase{"Bottom", 3, {300, 1062}},
                                           HideCase{"OutsideTheTable", 4, {300, 200}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainForm, AutoHideRunsOutLeavesTheStripAndTheEntryBringsItBack)
{
    Options->AutoHideEnabled = true;
    // A delay of 50 milliseconds keeps the test short; WaitFor turns the event loop for up to 3000
    // before it gives up.
    Options->HideDelay = 50;
    Create();
    EXPECT_TRUE(FMain->TimerAutoHide->Enabled()) << "armed as soon as auto-hide is on";
    ASSERT_TRUE(WaitFor([] { return FMain->Hided(); }));
    EXPECT_EQ(FMain->Left(), 1024 - 4);
    // The pointer enters the strip of the window: the main window's entry reaches the grid.
    FMain->Perform(CM_MOUSEENTER);
    EXPECT_FALSE(FMain->Hided());
    EXPECT_EQ(FMain->Left(), 924);
    // While the pointer is inside, the countdown must be off, or the window would hide under it.
    EXPECT_FALSE(FMain->TimerAutoHide->Enabled());
    // It leaves again: after the delay the window hides once more.
    FMain->Perform(CM_MOUSELEAVE);
    EXPECT_TRUE(FMain->TimerAutoHide->Enabled());
    EXPECT_TRUE(WaitFor([] { return FMain->Hided(); }));
}

TEST_F(MainForm, TrayClickAndAppliedSettingsRestoreAHiddenWindow)
{
    Create();
    FMain->HideToBound();
    FMain->TrayIconClick(nullptr);
    EXPECT_FALSE(FMain->Hided());
    // Hidden again, because the tray click has just restored it and ApplyOptions needs its own
    // hidden window to bring back.
    FMain->HideToBound();
    FMain->ApplyOptions(false);
    EXPECT_FALSE(FMain->Hided());
    EXPECT_EQ(FMain->Left(), 924);
}

TEST_F(MainForm, TitleAndSizebleStates)
{
    Options->ShowTitle = true;
    // A title forces the sizing border, so this value cannot show in the window: the item is
    // checked and disabled while the setting keeps its false.
    Options->Sizeble = false;
    Create();
    EXPECT_EQ(FMain->BorderStyle(), bsSizeable);
    EXPECT_FALSE(FMain->ActionSizeble->Enabled());
    EXPECT_TRUE(FMain->ActionSizeble->Checked()) << "shown checked whatever the setting holds";
    EXPECT_FALSE(Options->Sizeble);

    // Taking the title away hands control back to the stored setting, which is why the item
    // becomes enabled and unchecked.
    FMain->ActionShowTitle->Execute();
    EXPECT_EQ(FMain->BorderStyle(), bsNone);
    EXPECT_TRUE(FMain->ActionSizeble->Enabled());
    EXPECT_FALSE(FMain->ActionSizeble->Checked()) << "the stored value again";
    TCreateParams bare;
    FMain->CreateParams(bare);
    EXPECT_EQ(bare.Style & (WS_CAPTION | WS_THICKFRAME), 0u);

    FMain->ActionSizeble->Execute();
    EXPECT_TRUE(Options->Sizeble);
    TCreateParams framed;
    FMain->CreateParams(framed);
    // Masking with both flags but comparing with one also proves that the caption flag is absent.
    EXPECT_EQ(framed.Style & (WS_CAPTION | WS_THICKFRAME), WS_THICKFRAME) << "no title, but a sizing border";
    EXPECT_TRUE(Saved()->Sizeble);
}

TEST_F(MainForm, F1RunsTheOverviewCommandAndEscapeOrReturnLeaveTheWindowAlone)
{
    Create();
    // Names a help file that does not exist, so that the command fails with a message instead of
    // opening anything.
    FApp->HelpFile = QStringLiteral("Vexilon-absent.HLP");
    FMain->Show();
    // Keys reach the grid, which has the focus, and what it does not use goes on to the window.
    QWidget* grid = FMain->VDesktops();
    // None of these keys has a command here. Escape and Return in particular must not close the
    // window, as they would a modal dialog.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F2}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &press);
    }
    EXPECT_TRUE(FMain->isVisible());
    EXPECT_FALSE(FApp->Terminated());
    EXPECT_TRUE(FErrors.empty());

    // Without the help page, the Overview command says so: F1 and the Help menu alike.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(grid, &f1);
    ASSERT_EQ(FErrors.size(), 1u);
    EXPECT_EQ(FErrors[0].rfind("Unable to open help file ", 0), 0u) << FErrors[0];
    // The setting ends in .HLP, but the page looked for has the same base name with .html.
    EXPECT_NE(FErrors[0].find("Vexilon-absent.html"), std::string::npos) << FErrors[0];
    FMain->NOverview->QtAction()->trigger();
    ASSERT_EQ(FErrors.size(), 2u);
    // Equal messages show that the key and the menu item end up in the same command.
    EXPECT_EQ(FErrors[1], FErrors[0]);
}

// Start settings and what must follow from them. With a title the item is checked and disabled
// whatever sizeble says; without one it is enabled and mirrors sizeble.
struct StartStateCase {
    const char* name;
    bool showTitle;
    bool sizeble;
    bool itemEnabled;  // the sizing-border item
    bool itemChecked;
    TFormBorderStyle border;
    bool thickFrame;
};

void PrintTo(const StartStateCase& c, std::ostream* os)
{
    *os << c.name;
}

class SizebleAtStart : public MainFormFixture, public ::testing::WithParamInterface<StartStateCase> {};

TEST_P(SizebleAtStart, TheSizingBorderItemAndTheFrameFollowTheSettings)
{
    const StartStateCase& c = GetParam();
    Options->ShowTitle = c.showTitle;
    Options->Sizeble = c.sizeble;
    Create();
    EXPECT_EQ(FMain->ActionSizeble->Enabled(), c.itemEnabled);
    EXPECT_EQ(FMain->ActionSizeble->Checked(), c.itemChecked);
    // Both menus show it: the main menu's View and the tray popup's.
    for (TMenuItem* item : {FMain->Sizeble1, FMain->Sizeble2}) {
        EXPECT_EQ(item->QtAction()->isEnabled(), c.itemEnabled) << item->objectName().toStdString();
        EXPECT_EQ(item->QtAction()->isChecked(), c.itemChecked) << item->objectName().toStdString();
    }
    EXPECT_EQ(FMain->BorderStyle(), c.border);
    TCreateParams params;
    // The frame is read from the style flags because BorderStyle cannot show it: the last row has
    // bsNone and yet a sizing border.
    FMain->CreateParams(params);
    EXPECT_EQ((params.Style & WS_THICKFRAME) != 0, c.thickFrame);
    EXPECT_EQ(Options->Sizeble, c.sizeble) << "starting changes no setting";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SizebleAtStart,
    ::testing::Values(StartStateCase{"TitleNotSizeble", true, false, false, true, bsSizeable, true},
                      StartStateCase{"TitleSizeble", true, true, false, true, bsSizeable, true},
                      StartStateCase{"NoTitleNotSizeble", false, false, true, false, bsNone, false},
                      StartStateCase{"NoTitleSizeble", false, true, true, true, bsNone, true}),
    [](const ::testing::TestParamInfo<StartStateCase>& info) { return std::string(info.param.name); });

// Pointers to members let one test body serve each switch: action picks the command, field the
// setting behind it, and effect reads the result from the window itself.
struct ToggleCase {
    const char* name;
    TAction* TFMain::*action;
    bool TOptions::*field;
    std::function<bool(TFMain*)> effect;
};

class ViewToggle : public MainFormFixture, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ViewToggle, SwitchesTheViewAndIsInTheSettingsFileAtOnce)
{
    Create();
    TAction* action = FMain->*GetParam().action;
    // The starting value comes from the settings, so the test holds for a switch that starts on as
    // well as for one that starts off.
    const bool before = Options->*GetParam().field;
    EXPECT_EQ(action->Checked(), before);
    action->Execute();
    EXPECT_EQ(action->Checked(), !before);
    EXPECT_EQ(Options->*GetParam().field, !before);
    EXPECT_EQ(GetParam().effect(FMain), !before);
    // A new settings object read from the file proves the write. The get call is needed because
    // unique_ptr has no ->* operator.
    EXPECT_EQ(Saved().get()->*GetParam().field, !before);
    EXPECT_TRUE(FErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ViewToggle,
    ::testing::Values(
        ToggleCase{"ToolBar", &TFMain::ActionShowToolBar, &TOptions::ShowToolBar, [](TFMain* f) { return f->ToolBar->Visible(); }},
        ToggleCase{"StatusBar", &TFMain::ActionShowStatusBar, &TOptions::ShowStatusBar, [](TFMain* f) { return f->StatusBar->Visible(); }},
        ToggleCase{"Menu", &TFMain::ActionShowMenu, &TOptions::ShowMenu, [](TFMain* f) { return f->Menu() == f->MainMenu; }},
        ToggleCase{"Title", &TFMain::ActionShowTitle, &TOptions::ShowTitle, [](TFMain* f) { return f->BorderStyle() == bsSizeable; }},
        ToggleCase{"TaskBar", &TFMain::ActionShowInTaskBar, &TOptions::ShowInTaskBar, [](TFMain* f) { return f->TaskBarButton(); }},
        ToggleCase{"StayOnTop", &TFMain::ActionStayOnTop, &TOptions::StayOnTop, [](TFMain* f) { return f->FormStyle() == fsStayOnTop; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainForm, TrayIconThatCannotBeShownReportsAndSavesNothing)
{
    // The offscreen desktop has no notification area.
    Options->ShowInSystemTray = false;
    // Puts a known false into the file first; otherwise the last check would read a default and
    // prove nothing about the missing save.
    Options->Save();
    Create();
    FMain->Show();
    EXPECT_FALSE(FMain->ActionShowInSystemTray->Checked()) << "the first showing shows the setting";
    FMain->ActionShowInSystemTray->Execute();
    EXPECT_TRUE(Options->ShowInSystemTray) << "already changed in memory";
    // Showing the icon fails after the setting has changed, and the error leaves the handler
    // before it reaches the save. Memory and file therefore differ at the end.
    ASSERT_EQ(FErrors.size(), 1u);
    EXPECT_FALSE(Saved()->ShowInSystemTray) << "the handler stopped before saving";
}

TEST_F(MainForm, FailedSaveOfAToggleReachesTheErrorBox)
{
    // The fixture has already made a settings object, so it is freed before another takes its
    // place. The new path lies in a folder that does not exist, which makes a save fail.
    delete Options;
    const std::string path = FDir.File("missing-folder/vexilon.ini");
    Options = new TOptions(path);
    Create();
    FMain->ActionShowStatusBar->Execute();
    // The bar is already hidden when the save fails, and the failure does not bring it back.
    EXPECT_FALSE(FMain->StatusBar->Visible());
    ASSERT_EQ(FErrors.size(), 1u);
    EXPECT_EQ(FErrors[0], "Unable to write to " + path);
}

TEST_F(MainForm, CloseShowsEveryHiddenWindowStoresTheBoundsAndEnds)
{
    Create();
    const HWND a = FWs.Add("a", "A", {0, 0, 300, 200});
    const HWND b = FWs.Add("b", "B", {50, 50, 400, 300});
    TVDesktops* grid = FMain->VDesktops();
    // The refresh takes the two new windows into the current desktop. It has to come before the
    // switch, which hides the windows of the desktop it leaves.
    grid->RefreshCurrentVDesktop();
    grid->SwitchTo(grid->Desktops().at(1));
    // Without windows that are really hidden, the checks after Close would pass for nothing.
    ASSERT_FALSE(FWs.IsWindowVisible(a));
    ASSERT_FALSE(FWs.IsWindowVisible(b));
    // Hidden at the edge, the window stands at 1020. Close has to store 924, the place it returns
    // to.
    FMain->HideToBound();
    FMain->Close();
    EXPECT_TRUE(FWs.IsWindowVisible(a));
    EXPECT_TRUE(FWs.IsWindowVisible(b));
    EXPECT_TRUE(FApp->Terminated());
    const auto saved = Saved();
    EXPECT_EQ(QRect(saved->Left, saved->Top, saved->Width, saved->Height), QRect(924, 0, 100, 200)) << "the visible place";
}

TEST_F(MainForm, CloseWhoseSaveFailsShowsTheErrorAndStillEnds)
{
    delete Options;
    Options = new TOptions(FDir.File("missing-folder/vexilon.ini"));
    Create();
    const HWND a = FWs.Add("a", "A", {0, 0, 300, 200});
    FMain->VDesktops()->RefreshCurrentVDesktop();
    // Leaves the window on a desktop that is no longer shown, so Close has something to bring back
    // even though its save fails.
    FMain->VDesktops()->SwitchTo(FMain->VDesktops()->Desktops().at(3));
    FMain->Close();
    EXPECT_TRUE(FWs.IsWindowVisible(a));
    EXPECT_EQ(FErrors.size(), 1u);
    EXPECT_TRUE(FApp->Terminated());
}

TEST_F(MainForm, CloseForTheSessionWhoseSaveFailsWritesTheErrorToStandardErrorAndEnds)
{
    delete Options;
    const std::string path = FDir.File("missing-folder/vexilon.ini");
    Options = new TOptions(path);
    Create();
    const HWND a = FWs.Add("a", "A", {0, 0, 300, 200});
    FMain->VDesktops()->RefreshCurrentVDesktop();
    FMain->VDesktops()->SwitchTo(FMain->VDesktops()->Desktops().at(3));
    // Capturing starts just before the call, so the text compared below holds nothing written
    // during the setup.
    testing::internal::CaptureStderr();
    FMain->CloseForSession();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FWs.IsWindowVisible(a));
    EXPECT_TRUE(FErrors.empty()) << "no box waits for a click";
    // The whole output is compared, including the program's name in front and the line break, so a
    // second message would fail the test.
    EXPECT_EQ(errors, "vexilon: Unable to write to " + path + "\n");
    EXPECT_TRUE(FApp->Terminated());
}

TEST_F(MainForm, SaveForALostDisplayStoresTheLastKnownBoundsAndTheVisiblePlaceWhenHidden)
{
    // Predefined is turned off so that a fixed place does not compete with the bounds set below.
    Options->Predefined = false;
    Create();
    FMain->SetBounds(120, 80, 260, 330);
    FMain->SaveForLostDisplay();
    auto saved = Saved();
    EXPECT_EQ(QRect(saved->Left, saved->Top, saved->Width, saved->Height), QRect(120, 80, 260, 330));

    FMain->HideToBound();
    ASSERT_TRUE(FMain->Hided());
    // The second save happens while the window is at the edge; the file must still get the bounds
    // from before the hiding.
    FMain->SaveForLostDisplay();
    saved = Saved();
    EXPECT_EQ(QRect(saved->Left, saved->Top, saved->Width, saved->Height), QRect(120, 80, 260, 330));
}

TEST_F(MainForm, SaveForALostDisplayThatFailsWritesTheErrorToStandardError)
{
    delete Options;
    const std::string path = FDir.File("missing-folder/vexilon.ini");
    Options = new TOptions(path);
    Create();
    testing::internal::CaptureStderr();
    FMain->SaveForLostDisplay();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vexilon: Unable to write to " + path + "\n");
    // The failure must take one path alone: standard error, and not the error box as well.
    EXPECT_TRUE(FErrors.empty());
}

TEST_F(MainForm, SystemMenuCommandsRunTheirActionsAndOtherCommandsPassOn)
{
    Create();
    const bool toolBar = FMain->ToolBar->Visible();
    // The item's command id travels in the message's first parameter, the way a choice in the
    // system menu arrives.
    FMain->Perform(WM_SYSCOMMAND, static_cast<std::uintptr_t>(FMain->MenuItem2->Command()));
    EXPECT_EQ(FMain->ToolBar->Visible(), !toolBar) << "MenuItem2 runs ActionShowToolBar";
    // An id of another menu's item is no system-menu command.
    FMain->Perform(WM_SYSCOMMAND, static_cast<std::uintptr_t>(FMain->Toolbar1->Command()));
    // Still the state after the first command: had the second one run too, the tool bar would have
    // switched back.
    EXPECT_EQ(FMain->ToolBar->Visible(), !toolBar);
    FMain->Perform(WM_SYSCOMMAND, 0xF060);
    EXPECT_FALSE(FApp->Terminated());
}

TEST_F(MainForm, MenusShowTheActionsCaptionsImagesAndStates)
{
    // One bar is off and the other left on, so the check marks below can be seen to follow the
    // settings.
    Options->ShowStatusBar = false;
    Create();
    EXPECT_EQ(FMain->NOptions->QtAction()->text(), QStringLiteral("Options"));
    EXPECT_FALSE(FMain->NOptions->QtAction()->icon().isNull()) << "image 0";
    EXPECT_EQ(FMain->NExit->Caption(), QStringLiteral("Exit"));
    EXPECT_EQ(FMain->NHomePage->Caption(), QStringLiteral("Vexilon Home page"));
    EXPECT_TRUE(FMain->N3->QtAction()->isSeparator());
    EXPECT_TRUE(FMain->Toolbar1->QtAction()->isChecked());
    EXPECT_FALSE(FMain->Statusbar2->QtAction()->isChecked());
    EXPECT_FALSE(FMain->Sizeble1->QtAction()->isEnabled());
    // Tray popup: Restore, - (both hidden while not minimised), View, Options, -, Help, -, Exit.
    ASSERT_EQ(FMain->PMTrayIcon->Items()->Count(), 8);
    EXPECT_EQ(FMain->PMTrayIcon->Items()->Items(0), FMain->NRestore);
    EXPECT_FALSE(FMain->NRestore->Visible());
    EXPECT_EQ(FMain->PMTrayIcon->Items()->Items(7), FMain->Exit2);
    EXPECT_EQ(FMain->FindComponent(QStringLiteral("stayontop2")), FMain->Stayontop2);
    // Triggered in the tray popup but checked in the main menu: the two items share one action,
    // which carries the state across.
    FMain->Stayontop2->QtAction()->trigger();
    EXPECT_FALSE(Options->StayOnTop);
    EXPECT_FALSE(FMain->Stayontop1->QtAction()->isChecked()) << "every item of the action follows it";
}

TEST_F(MainForm, CaptionFileChangesTheMenuButNoNumbers)
{
    Create();
    // The three lines aim at a menu item, an action and a timer's number. The first two must take
    // effect and the third must not.
    const std::string file = FDir.Write("main.properties", Utf16File(u"FMain.NFile.Caption=Fichier\r\n"
                                                                    u"FMain.ActionExit.Caption=Quitter\r\n"
                                                                    u"FMain.TimerRefresh.Interval=5\r\n"));
    FMain->LoadCaptions(file);
    EXPECT_EQ(FMain->NFile->QtAction()->text(), QStringLiteral("Fichier"));
    EXPECT_EQ(FMain->NExit->QtAction()->text(), QStringLiteral("Quitter"));
    // Both exit items take their text from ActionExit, so the one line in the file renames the
    // two.
    EXPECT_EQ(FMain->Exit2->QtAction()->text(), QStringLiteral("Quitter"));
    // The 5 from the file is ignored: the interval stays at its 300.
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 300);
}

TEST_F(MainForm, StatusPanelShowsTheGridsStatusTextAsPlainText)
{
    Create();
    // The window fills the screen, so the point used below lies on it. Its title carries markup to
    // show that the panel does not interpret it.
    FWs.Add("<b>x</b>", "Cls", {0, 0, 1024, 768});
    TVDesktops* grid = FMain->VDesktops();
    grid->RefreshCurrentVDesktop();
    (void)grid->grab();
    grid->MouseMove(0, 10, 10);
    // The text is the title followed by the class name in brackets, with the tags kept as
    // characters.
    EXPECT_EQ(FMain->StatusBar->PanelText(0), QStringLiteral("<b>x</b>(Cls)"));
}

TEST_F(MainForm, RefreshIntervalFollowsTheSettingsWhenApplied)
{
    Create();
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 300);
    Options->RefreshInterval = 1200;
    // Changing the setting alone does not reach the timer; ApplyOptions is what carries the new
    // interval over.
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 300);
    FMain->ApplyOptions(false);
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 1200);
}

}  // namespace
