// The Options dialog opened from the main window on the simulated window table: the transfer of
// the settings both ways, the dimension question, OK, Apply and Cancel, and a failed save.

#include "OptionsDialogFixture.h"

#include "dialogs/FOOptions.h"
#include "toolkit/Action.h"
#include "toolkit/BitBtn.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ColorDialog.h"
#include "toolkit/Colors.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Label.h"
#include "toolkit/PageControl.h"
#include "toolkit/Panel.h"
#include "toolkit/RadioButton.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/Timer.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <filesystem>

namespace {

// The values fit the dialog's controls, so showing them and pressing OK can give them back
// unchanged: 7000 ms is exactly 7 on the seconds field and 4 columns lie within its range.
// -2147483624 is the system colour clInfoBk, which has to come back as that number and not as a
// plain colour.
const char* const kStored =
    "[Interface]\nCols=4\nRows=2\nRefreshInterval=700\nMouseInvert=1\nSimpleDraw=0\nShowToolBar=0\n"
    "[Hints]\nEnabled=0\nInterval=900\nColorVDesktopHint=255\nColorVWindowHint=-2147483624\n"
    "[Colors]\nVDesktopBackground=12345\nVWindowBackground=65280\nVWindowRectangle=1\nNonActiveVDesktopRectagle=2\n"
    "ActiveVDesktopRectagle=3\n"
    "[Position]\nLeft=10\nTop=20\nWidth=150\nHeight=250\nPredefined=0\nKindPredefined=5\n"
    "[AutoHide]\nEnabled=1\nBound=1\nHideDelay=7000\nVisibleWhenHide=9\n"
    "[UnmovableWindows]\nTitle0=Clock\nClass0=XClock\nTitle1=\nClass1=Pager\n";

TEST_F(OptionsDialog, OkWithoutChangesWritesTheSameFileAndChangesNothingElse)
{
    // The text is loaded and saved once before the dialog opens, so that the later comparison is
    // between two files written by Save and does not depend on how the constant above is laid out.
    CreateWith(kStored);
    Options->Save();
    const std::string before = File();
    // The two hidden windows act as a probe: a rebuild of the desktops would make them visible,
    // even if the number of desktops came out the same.
    const std::vector<HWND> hidden = HideTwoWindows();
    const std::size_t desktops = FMain->VDesktops()->Desktops().size();
    // With identical content only the modification time can prove that OK wrote the file. Setting
    // it back an hour makes the change visible however coarse the file system's clock is.
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(FDir.File("vexilon.ini"), stamp);

    // The body runs from a zero timer inside the modal loop, and Open returns after the dialog has
    // closed. The result is true because the OK click itself set a modal result; otherwise Open
    // would have pressed Cancel.
    EXPECT_TRUE(Open([&] {
        EXPECT_EQ(FOptions->CSECols->Value(), 4);
        EXPECT_EQ(FOptions->CSEHideDelay->Value(), 7);
        EXPECT_TRUE(FOptions->SB_SW->Down());
        EXPECT_TRUE(FOptions->SB_Top->Down());
        EXPECT_TRUE(FOptions->RBPositionCustom->Checked());
        // The swatch holds the system colour constant itself, not the colour it resolves to; this
        // is what lets the stored negative number survive the round trip.
        EXPECT_EQ(FOptions->PColorHintVWindow->Color(), clInfoBk);
        FOptions->BBOk->Click();
    }));
    EXPECT_NE(std::filesystem::last_write_time(FDir.File("vexilon.ini")), stamp) << "OK writes the file";
    EXPECT_EQ(File(), before) << "byte for byte the same";
    EXPECT_TRUE(FBoxes.empty()) << "no dimension question";
    EXPECT_EQ(FMain->VDesktops()->Desktops().size(), desktops);
    for (HWND w : hidden)
        EXPECT_FALSE(FWs.IsWindowVisible(w)) << "no rebuild: the hidden windows stay hidden";
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 700);
    EXPECT_TRUE(FErrors.empty());
}

// Two edits of the same field, 1200 before Apply and 2000 after it, tell the applied state from
// the dropped one; the auto-hide box is changed only after Apply and so must stay off everywhere.
TEST_F(OptionsDialog, ApplyThenCancelKeepsWhatApplyDidAndCancelDropsTheRest)
{
    CreateWith("");
    EXPECT_TRUE(Open([&] {
        FOptions->CSETimeoutRefresh->SetValue(1200);
        FOptions->CBMouseInvert->SetChecked(true);
        FOptions->BBApply->Click();
        EXPECT_TRUE(FOptions->isVisible()) << "Apply keeps the dialog open";
        FOptions->CSETimeoutRefresh->SetValue(2000);
        FOptions->CBAutoHideEnabled->SetChecked(true);
        FOptions->BBCancel->Click();
    }));
    EXPECT_EQ(Options->RefreshInterval, 1200);
    EXPECT_TRUE(Options->MouseInvert);
    // The button roles are a global outside the settings object, so a changed MouseInvert alone
    // would not show that Apply had updated them.
    EXPECT_EQ(DesktopSwitchButton, ssRight) << "the mouse roles follow";
    EXPECT_FALSE(Options->AutoHideEnabled);
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 1200) << "the main window took the applied settings";
    EXPECT_EQ(Saved()->RefreshInterval, 1200);
    EXPECT_FALSE(Saved()->AutoHideEnabled);
}

// The default grid is 2 columns by 3 rows and the edit asks for 3 columns. Yes keeps the old
// dimension, No takes the new one and rebuilds the grid, and Cancel goes back to the dialog with
// nothing applied.
TEST_F(OptionsDialog, TheDimensionQuestionsThreeAnswers)
{
    struct Case {
        int answer;
        bool closes;
        int cols;
        bool rebuilt;
        int refresh;
    };
    // The fields are the answer, whether OK closes the dialog, the resulting columns, whether the
    // grid is rebuilt and the refresh interval. For IDNO that means 3 columns, 3 * 3 = 9 desktops
    // and 1500; for IDCANCEL 2 columns, 6 desktops and the default 300.
    for (const Case c : {Case{IDYES, true, 2, false, 1500}, Case{IDNO, true, 3, true, 1500}, Case{IDCANCEL, false, 2, false, 300}}) {
        SCOPED_TRACE(c.answer);
        CreateWith("");
        FAnswer = c.answer;
        const std::vector<HWND> hidden = HideTwoWindows();
        const bool closed = Open([&] {
            // The question's text is taken from this label's caption, so a known caption lets the
            // recorded box be compared exactly.
            FOptions->LDimChangeText->SetCaption(QStringLiteral("Dimension?"));
            FOptions->CSECols->SetValue(3);
            FOptions->CSETimeoutRefresh->SetValue(1500);
            FOptions->BBOk->Click();
            // After Cancel in the box the dialog is still open, so its fields can be read here;
            // Open then closes it with its own Cancel and returns false.
            if (c.answer == IDCANCEL) {
                EXPECT_EQ(FOptions->CSECols->Value(), 3) << "the edits stay in the dialog";
                EXPECT_EQ(FOptions->CSETimeoutRefresh->Value(), 1500);
            }
        });
        EXPECT_EQ(closed, c.closes);
        // An assertion that ends the test, since the lines below index the first box.
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0].text, "Dimension?");
        EXPECT_EQ(FBoxes[0].caption, "Warning");
        EXPECT_EQ(FBoxes[0].flags, MB_YESNOCANCEL | MB_ICONWARNING);
        EXPECT_EQ(Options->Cols, c.cols);
        EXPECT_EQ(FMain->VDesktops()->Desktops().size(), static_cast<std::size_t>(c.cols * 3));
        EXPECT_EQ(Options->RefreshInterval, c.refresh) << "Yes and No apply the rest, Cancel nothing";
        for (HWND w : hidden)
            EXPECT_EQ(FWs.IsWindowVisible(w), c.rebuilt) << "a rebuild shows every hidden window";
        // CreateWith wrote an empty file, so any content in it now comes from a save.
        EXPECT_EQ(File().empty(), c.answer == IDCANCEL) << "Cancel leaves the file as it was";
        // Each round needs its own application, forms and settings. Restart also empties FBoxes,
        // which keeps the count at one per round, and clears Options, which the main form has
        // freed, so that CreateWith does not delete it a second time.
        Restart();
        std::filesystem::remove(FDir.File("vexilon.ini"));
    }
}

TEST_F(OptionsDialog, StoredValuesOutsideTheControlsAreShownClampedAndWrittenBackAsShown)
{
    CreateWith("[Interface]\nCols=25\n[Position]\nKindPredefined=9\n[AutoHide]\nBound=7\nHideDelay=3500\n");
    // No accepts the dimension as shown. With the fixture's default answer, Cancel, OK would leave
    // the dialog open and nothing would be written back.
    FAnswer = IDNO;
    EXPECT_TRUE(Open([&] {
        EXPECT_EQ(FOptions->CSECols->Value(), 20);
        EXPECT_EQ(FOptions->CSEHideDelay->Value(), 3);
        EXPECT_TRUE(FOptions->SB_SE->Down()) << "no button for 9: the one down before stays down";
        EXPECT_TRUE(FOptions->SB_Right->Down());
        FOptions->BBOk->Click();
    }));
    EXPECT_EQ(FBoxes.size(), 1u) << "25 shown as 20 is a change of the dimension";
    EXPECT_EQ(Options->Cols, 20);
    // The field counts whole seconds, so 3500 ms is shown as 3 and returns as 3 * 1000; the half
    // second is lost without any edit by the user.
    EXPECT_EQ(Options->HideDelay, 3000);
    // The number comes from the pressed button, not from the stored 9: SB_SE stands for 3, and
    // likewise SB_Right gives 2 for the bound.
    EXPECT_EQ(Options->KindPredefined, 3);
    EXPECT_EQ(Options->Bound, 2);
    EXPECT_EQ(Saved()->HideDelay, 3000);
}

TEST_F(OptionsDialog, ThePressedButtonOfASetIsKeptWhenTheNextValueHasNone)
{
    CreateWith("[Position]\nKindPredefined=6\n");
    Open([&] { EXPECT_TRUE(FOptions->SB_W->Down()); });
    // Set directly in memory between two showings of the same dialog object, whose buttons still
    // carry the state of the first showing.
    Options->KindPredefined = -1;
    Open([&] {
        EXPECT_TRUE(FOptions->SB_W->Down()) << "the button of the last showing stays down";
        FOptions->SB_NE->Click();
        // The second click is the point: a button that toggled would come up again and leave the
        // set with none pressed, and Apply with no position to read.
        FOptions->SB_NE->Click();
        EXPECT_TRUE(FOptions->SB_NE->Down()) << "clicking the pressed button keeps it down";
        EXPECT_FALSE(FOptions->SB_W->Down());
        FOptions->BBApply->Click();
    });
    EXPECT_EQ(Options->KindPredefined, 1);
}

TEST_F(OptionsDialog, TheEnablingRulesFollowTheLoadedValues)
{
    struct Case {
        const char* ini;
        bool delayEnabled;
        bool nonActiveEnabled;
    };
    // The two rounds are opposites, so each rule is seen both enabling and disabling its controls;
    // the hint delay follows Hints Enabled and the non-active rectangle group follows SimpleDraw.
    for (const Case c : {Case{"[Hints]\nEnabled=0\n[Interface]\nSimpleDraw=0\n", false, false},
                         Case{"[Hints]\nEnabled=1\n[Interface]\nSimpleDraw=1\n", true, true}}) {
        SCOPED_TRACE(c.ini);
        CreateWith(c.ini);
        Open([&] {
            EXPECT_EQ(FOptions->CSEHintsDelay->Enabled(), c.delayEnabled);
            EXPECT_EQ(FOptions->GBNonActiveDesktopRectagle->Enabled(), c.nonActiveEnabled);
            EXPECT_EQ(FOptions->BNonActiveDesktopRectagleChange->Enabled(), c.nonActiveEnabled);
            FOptions->CBHintsEnabled->SetChecked(!FOptions->CBHintsEnabled->Checked());
            EXPECT_EQ(FOptions->CSEHintsDelay->Enabled(), !c.delayEnabled) << "a change runs the rule";
            // In the second round the box has just been switched off, so this value goes into a
            // disabled field and must still reach the settings.
            FOptions->CSEHintsDelay->SetValue(2500);
            FOptions->BBApply->Click();
        });
        EXPECT_EQ(Options->HintsInterval, 2500) << "written also while the field is disabled";
        Restart();
    }
}

TEST_F(OptionsDialog, ASpinEditHoldingNoNumberIsReadAsItsMinimumAndLineBreaksAreTakenOut)
{
    CreateWith("");
    Open([&] {
        FOptions->CSEVisibleWhenHide->SetText(QStringLiteral("abc"));
        FOptions->CSETimeoutRefresh->SetText(QStringLiteral("12\r\n00"));
        // Checked before Apply: the line break is gone as soon as the text is set, not only when
        // the number is read.
        EXPECT_EQ(FOptions->CSETimeoutRefresh->Text(), QStringLiteral("1200"));
        FOptions->BBApply->Click();
        EXPECT_EQ(FOptions->CSEVisibleWhenHide->Text(), QStringLiteral("4")) << "the field shows its minimum";
    });
    EXPECT_EQ(Options->VisibleWhenHide, 4);
    EXPECT_EQ(Options->RefreshInterval, 1200);
}

TEST_F(OptionsDialog, AFailedSaveShowsTheErrorAndKeepsTheDialogOpenAfterOk)
{
    // The steps of CreateWith are repeated by hand because it would write the settings file into
    // the existing test folder, while here the parent folder must be absent for the save to fail.
    delete Options;
    const std::string path = FDir.File("missing-folder/vexilon.ini");
    Options = new TOptions(path);
    Create();
    FApp->CreateForm(FOptions);
    // The failed save leaves the modal result at mrNone, so Open finds the dialog still open,
    // cancels it and returns false.
    const bool closed = Open([&] {
        FOptions->CSETimeoutRefresh->SetValue(800);
        FOptions->BBOk->Click();
    });
    EXPECT_FALSE(closed);
    ASSERT_EQ(FErrors.size(), 1u);
    EXPECT_EQ(FErrors[0], "Unable to write to " + path);
    EXPECT_EQ(FMain->TimerRefresh->Interval(), 300) << "the main window is not updated after a failed save";
}

TEST_F(OptionsDialog, ColorChooserStartsFromTheSwatchWithItInTheFirstCustomSlot)
{
    CreateWith("[Hints]\nColorVDesktopHint=-2147483624\n");
    QColor shown;
    std::vector<QColor> custom;
    bool confirm = true;
    // The hook stands in for the user: it records what the chooser would show, picks a colour and
    // returns whether it was confirmed. The custom colours are static in QColorDialog, so they are
    // copied while the chooser is running.
    TColorDialog::OnRun = [&](QColorDialog& dialog) {
        shown = dialog.currentColor();
        custom.clear();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            custom.push_back(QColorDialog::customColor(i));
        dialog.setCurrentColor(QColor(10, 20, 30));
        return confirm;
    };
    Open([&] {
        const QColor infoBk = ColorToQColor(clInfoBk);
        FOptions->BColorHintVDesktopChange->Click();
        EXPECT_EQ(shown, infoBk) << "a system colour is shown as the colour it stands for";
        ASSERT_EQ(custom.size(), 16u);
        EXPECT_EQ(custom[0], infoBk);
        for (std::size_t i = 1; i < custom.size(); ++i)
            EXPECT_EQ(custom[i], QColor(Qt::white)) << "slot " << i << " is empty";
        // The colour number keeps red in the lowest byte: red 10 is 0A, green 20 is 14 and blue 30
        // is 1E, which gives 0x1E140A.
        EXPECT_EQ(FOptions->PColorHintVDesktop->Color(), 0x1E140A) << "the plain colour chosen";
        confirm = false;
        FOptions->BColorHintVDesktopChange->Click();
        // The chooser starts from the swatch as edited in the dialog, not from the settings, which
        // still hold clInfoBk.
        EXPECT_EQ(shown, QColor(10, 20, 30));
        EXPECT_EQ(FOptions->PColorHintVDesktop->Color(), 0x1E140A) << "cancel keeps the colour";
        EXPECT_EQ(Options->ColorVDesktopHint, clInfoBk) << "nothing reaches the settings before OK";
    });
    // The hook is static and refers to locals of this test, so it must be cleared before they go
    // out of scope.
    TColorDialog::OnRun = nullptr;
}

TEST_F(OptionsDialog, StartAtLoginIsShownFromTheEntryAndMadeOrRemovedOnEveryApply)
{
    CreateWith("");
    // The fixture points XDG_CONFIG_HOME at the config folder of the test directory, so the entry
    // never lands in the real user's autostart folder.
    const std::string entry = FDir.File("config/autostart/Vexilon.desktop");
    EXPECT_EQ(FOptions->CBAutoStart->Caption(), QStringLiteral("Start Vexilon at login")) << "the Linux event, by its built-in caption";
    Open([&] {
        EXPECT_FALSE(FOptions->CBAutoStart->Checked());
        FOptions->CBAutoStart->SetChecked(true);
        FOptions->BBApply->Click();
        EXPECT_TRUE(std::filesystem::exists(entry));
    });
    Open([&] {
        EXPECT_TRUE(FOptions->CBAutoStart->Checked()) << "the entry's presence is the setting";
        FOptions->CBAutoStart->SetChecked(false);
        FOptions->BBOk->Click();
    });
    EXPECT_FALSE(std::filesystem::exists(entry));
}

TEST_F(OptionsDialog, TheOptionsCommandBringsAnOpenDialogForwardAndThePageStays)
{
    CreateWith("");
    // Stays -1 if the line after the second command is never reached, which keeps that case apart
    // from 0, a dialog no longer open.
    int nested = -1;
    Open([&] {
        FOptions->PageControl->SetActivePageIndex(4);
        // Runs inside the modal loop of the first command. It has to return without starting a
        // loop of its own, or the next line would wait for that loop to end.
        FMain->ActionShowOptions->Execute();
        nested = FOptions->IsModal() && FOptions->isVisible() ? 1 : 0;
    });
    EXPECT_EQ(nested, 1) << "the second command returned at once, the dialog still open";
    Open([&] { EXPECT_EQ(FOptions->PageControl->ActivePageIndex(), 4); });
}

TEST_F(OptionsDialog, EscapeAppliesNothingAndReturnIsOk)
{
    CreateWith("[Interface]\nRefreshInterval=700\n");
    const std::string before = File();
    // The key goes where the user's typing goes: the focused field, or the dialog itself.
    auto press = [&](Qt::Key key) {
        QWidget* target = FOptions->focusWidget() ? FOptions->focusWidget() : FOptions;
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers the key before it returns and does not take ownership, so the event
        // can live on the stack and the modal result can be read straight afterwards.
        QApplication::sendEvent(target, &event);
    };
    int result = mrNone;
    Open([&] {
        FOptions->CSETimeoutRefresh->SetValue(1500);
        FOptions->CBMouseInvert->SetChecked(true);
        press(Qt::Key_Escape);
        result = FOptions->ModalResult();
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Options->RefreshInterval, 700) << "Escape applied nothing";
    EXPECT_FALSE(Options->MouseInvert);
    EXPECT_EQ(File(), before) << "nothing saved";

    Open([&] {
        FOptions->CSETimeoutRefresh->SetValue(1500);
        press(Qt::Key_Return);
        result = FOptions->ModalResult();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Options->RefreshInterval, 1500) << "Return is OK: the edit is applied";
    EXPECT_EQ(Saved()->RefreshInterval, 1500);
}

}  // namespace
