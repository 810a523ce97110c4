// The form layer the program's forms are built on: layout, modal showing, the close
// protocol, button groups, fields, by-name lookup and the error guard.

#include "TestForm.h"

#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/Timer.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Edit.h"
#include "toolkit/PublishedProperties.h"
#include "toolkit/RadioButton.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/StringGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QMessageBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QKeyEvent>
#include <QTimer>
#include <QStyle>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

// Gives each test its own application object and a list of the error messages reported to it, so a
// test can check what a user would have been told.
class FormLayer : public ::testing::Test {
protected:
    // The handler takes the place of the error box, which would otherwise wait for a click. It is
    // set in the constructor's body, when both members already exist.
    FormLayer() { app.OnException = [this](const QString& m) { errors.push_back(m.toStdString()); }; }

    TApplication app;
    std::vector<std::string> errors;
};

TEST_F(FormLayer, AlignedControlsShareTheClientAreaAndHiddenOnesTakeNoSpace)
{
    TForm form(nullptr, QStringLiteral("FAlign"));
    form.SetClientWidth(200);
    form.SetClientHeight(300);
    auto* top = new TPanel(&form, QStringLiteral("Top"));
    top->SetHeight(30);
    top->SetAlign(alTop);
    auto* hidden = new TPanel(&form, QStringLiteral("Hidden"));
    hidden->SetHeight(40);
    hidden->SetAlign(alTop);
    hidden->SetVisible(false);
    auto* bottom = new TPanel(&form, QStringLiteral("Bottom"));
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    auto* client = new TPanel(&form, QStringLiteral("Client"));
    client->SetAlign(alClient);
    // The client panel gets what the edges leave: 300 - 30 - 20 = 250, starting at y = 30. Once
    // the hidden panel shows, its 40 pixels move the start to 70 and leave 210.
    EXPECT_EQ(top->geometry(), QRect(0, 0, 200, 30));
    EXPECT_EQ(bottom->geometry(), QRect(0, 280, 200, 20));
    EXPECT_EQ(client->geometry(), QRect(0, 30, 200, 250));
    hidden->SetVisible(true);
    EXPECT_EQ(hidden->geometry(), QRect(0, 30, 200, 40));
    EXPECT_EQ(client->geometry(), QRect(0, 70, 200, 210));
}

TEST_F(FormLayer, ButtonWithAModalResultEndsShowModalUnlessCloseQuerySaysNo)
{
    TForm form(nullptr, QStringLiteral("FModal"));
    auto* ok = new TBitBtn(&form, QStringLiteral("BBOk"));
    ok->SetKind(bkOK);
    int queries = 0;
    // The first query counts to 1 and refuses, the second counts to 2 and agrees, so one handler
    // covers both outcomes.
    form.OnCloseQuery = [&](QObject*, bool& canClose) { canClose = ++queries > 1; };
    // The clicks have to be queued before ShowModal, which does not return until the form is
    // closed; the zero timer fires inside its event loop.
    QTimer::singleShot(0, [&] {
        ok->Click();  // refused by the first query
        EXPECT_TRUE(form.isVisible());
        // A refused close must also take the button's result back, or the form would still hold
        // mrOk while it stays open.
        EXPECT_EQ(form.ModalResult(), mrNone);
        ok->Click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(queries, 2);
}

TEST_F(FormLayer, ABitBtnTakesItsKindsGlyphFromTheStyleWhenFirstShown)
{
    // The glyph is looked up only when the button shows: a dialog never opened costs nothing.
    TForm form(nullptr, QStringLiteral("FGlyphs"));
    // The icon sits on the QPushButton inside the TBitBtn, so the test reads it from that child.
    auto glyph = [](TBitBtn* b) { return b->findChild<QPushButton*>()->icon(); };
    auto* ok = new TBitBtn(&form, QStringLiteral("BBOk"));
    ok->SetKind(bkOK);
    auto* cancel = new TBitBtn(&form, QStringLiteral("BBCancel"));
    // Two kinds in a row before the first showing: the glyph must come from the second, not from
    // the first or from both.
    cancel->SetKind(bkOK);
    cancel->SetKind(bkCancel);
    EXPECT_TRUE(glyph(ok).isNull());
    form.Show();
    // Handles the events that showing the form has queued before the icons are compared.
    QApplication::processEvents();
    const QSize size(16, 16);
    // QIcon has no comparison of its own, so both icons are drawn at the same 16 by 16 size and
    // the pixels are compared.
    EXPECT_EQ(glyph(ok).pixmap(size).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_DialogOkButton).pixmap(size).toImage());
    EXPECT_EQ(glyph(cancel).pixmap(size).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton).pixmap(size).toImage())
        << "the last kind set";
    // Set while shown: at once.
    ok->SetKind(bkClose);
    EXPECT_EQ(glyph(ok).pixmap(size).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(size).toImage());
    form.Hide();
}

TEST_F(FormLayer, ClosingAModalFormGivesCancel)
{
    TForm form(nullptr, QStringLiteral("FModal"));
    // No button is involved here, so the result must come from the closing itself.
    QTimer::singleShot(0, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(FormLayer, CloseActionDecidesWhatCloseDoes)
{
    TForm form(nullptr, QStringLiteral("FClose"));
    form.Show();
    // The handler holds a reference to next, so changing the variable changes the answer to the
    // following Close without a new handler.
    TCloseAction next = caNone;
    form.OnClose = [&](QObject*, TCloseAction& action) { action = next; };
    form.Close();
    EXPECT_TRUE(form.isVisible());
    next = caHide;
    form.Close();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormLayer, SpeedButtonsOfAGroupReleaseEachOther)
{
    TForm form(nullptr, QStringLiteral("FGroup"));
    TSpeedButton* b[3];
    // The reference to the array's slot is what stores each new button in b; a plain pointer copy
    // would leave the array unset.
    for (auto*& button : b) {
        button = new TSpeedButton(&form, QString());
        button->SetGroupIndex(1);
    }
    auto* other = new TSpeedButton(&form, QString());
    other->SetGroupIndex(2);
    other->SetDown(true);
    // Clicking b[0] presses it, and clicking b[2] then releases it because both have group index
    // 1. The button with index 2 was pressed beforehand to show that it is left alone.
    b[0]->Click();
    b[2]->Click();
    EXPECT_FALSE(b[0]->Down());
    EXPECT_TRUE(b[2]->Down());
    b[2]->Click();
    EXPECT_TRUE(b[2]->Down()) << "a pressed button stays down without AllowAllUp";
    EXPECT_TRUE(other->Down()) << "another group is independent";
}

TEST_F(FormLayer, RadioButtonsOfOneParentExcludeEachOtherAndClickWhenChecked)
{
    TFTest form;
    auto* a = new TRadioButton(&form, QStringLiteral("A"));
    auto* b = new TRadioButton(&form, QStringLiteral("B"));
    // Exclusion goes by parent: this button sits on Panel1, so checking it or b does not disturb
    // the other, while b does release a.
    auto* elsewhere = new TRadioButton(form.Panel1, QStringLiteral("C"));
    int clicks = 0;
    b->OnClick = [&](QObject*) { ++clicks; };
    a->SetChecked(true);
    elsewhere->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(elsewhere->Checked());
    // b is already checked, so this changes nothing and raises no click; the count stays at 1.
    b->SetChecked(true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormLayer, CheckBoxClicksWheneverCheckedChanges)
{
    TForm form(nullptr, QStringLiteral("FCheck"));
    auto* box = new TCheckBox(&form, QStringLiteral("Box"));
    int clicks = 0;
    box->OnClick = [&](QObject*) { ++clicks; };
    box->SetChecked(true);
    // The repeated value is no change. The clicks come from false to true and from true to false,
    // which makes 2.
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormLayer, SpinEditClampsWhenSetButReadsTheTextAsItStands)
{
    TForm form(nullptr, QStringLiteral("FSpin"));
    auto* spin = new TCSpinEdit(&form, QStringLiteral("Spin"));
    spin->SetMinValue(4);
    spin->SetMaxValue(16);
    // SetValue holds the number to the range 4 to 16, so 99 becomes 16. SetText below does not,
    // and 40 is read back as 40.
    spin->SetValue(99);
    EXPECT_EQ(spin->Value(), 16);
    spin->SetText(QStringLiteral("40"));
    EXPECT_EQ(spin->Value(), 40) << "no clamping on reading";
    // Text that is no number reads as the minimum, 4. The field's text is checked after the
    // reading, when it must show the same number.
    spin->SetText(QStringLiteral("abc"));
    EXPECT_EQ(spin->Value(), 4);
    EXPECT_EQ(spin->Text(), QStringLiteral("4")) << "put back to the minimum";
}

TEST_F(FormLayer, SpinEditLeftWithATypedValueOutsideItsRangeClampsIt)
{
    TForm form(nullptr, QStringLiteral("FSpin"));
    auto* spin = new TCSpinEdit(&form, QStringLiteral("Spin"));
    spin->SetMinValue(1);
    spin->SetMaxValue(120);
    // Qt's own spin box lies inside the TCSpinEdit and is the widget that receives focus events,
    // so the event below must be sent to it.
    auto* box = form.findChild<QAbstractSpinBox*>();
    ASSERT_NE(box, nullptr);
    // Each pair is the typed text and what remains after leaving the field with a range of 1 to
    // 120: 500 drops to 120, 0 rises to 1, and 7 is kept.
    for (const auto& [typed, left] : {std::pair{"500", "120"}, std::pair{"0", "1"}, std::pair{"7", "7"}}) {
        spin->SetText(QString::fromLatin1(typed));
        // The focus loss is delivered as an event, so the test does not depend on a window manager
        // giving or moving the real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(spin->Text(), QString::fromLatin1(left)) << typed;
    }
}

TEST_F(FormLayer, MessageBoxWithYesNoCancelAndAWarningGivesTheButtonChosen)
{
    // Pairs a button of Qt's box with the code that MessageBox must return for it.
    struct Case {
        QMessageBox::StandardButton press;
        int result;
    };
    for (const Case c : {Case{QMessageBox::Yes, IDYES}, Case{QMessageBox::No, IDNO}, Case{QMessageBox::Cancel, IDCANCEL}}) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        QString text;
        // Queued ahead of the call because MessageBox blocks until a button is pressed; the lambda
        // runs in the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // What the box shows is copied out before the click ends it, so the checks after the
            // call do not touch the box.
            icon = box->icon();
            buttons = static_cast<int>(box->standardButtons());
            text = box->text() + QLatin1Char('|') + box->windowTitle();
            box->button(c.press)->click();
        });
        EXPECT_EQ(app.MessageBox(QStringLiteral("<b>Restore?</b>"), QStringLiteral("Warning"), MB_YESNOCANCEL | MB_ICONWARNING), c.result);
        EXPECT_EQ(icon, QMessageBox::Warning);
        EXPECT_EQ(buttons, static_cast<int>(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel));
        EXPECT_EQ(text, QStringLiteral("<b>Restore?</b>|Warning"));
    }
}

TEST_F(FormLayer, StringGridAsksBeforeTheCurrentCellMovesAndKeepsItsHeadingsOutOfReach)
{
    TForm form(nullptr, QStringLiteral("FGrid"));
    auto* grid = new TStringGrid(&form, QStringLiteral("Grid"));
    grid->SetColCount(2);
    grid->SetRowCount(4);
    grid->SetCells(0, 0, QStringLiteral("<i>Title</i>"));
    // Each entry joins the position at the time of the question with the requested one, which
    // shows that the handler runs before the move.
    std::vector<std::array<int, 4>> asked;  // old col, old row, new col, new row
    bool allow = true;
    grid->OnSelectCell = [&](QObject*, int c, int r, bool& can) {
        asked.push_back({grid->Col(), grid->Row(), c, r});
        can = allow;
    };
    // Row 0 holds the headings, so the first cell that can be current lies in row 1.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_TRUE(grid->SetCurrentCell(1, 3));
    allow = false;
    EXPECT_FALSE(grid->SetCurrentCell(0, 2)) << "refused";
    EXPECT_EQ(grid->Row(), 3);
    // A click of the user's goes through the same question.
    grid->QtTable()->setCurrentCell(2, 0);
    EXPECT_EQ(grid->Row(), 3);
    allow = true;
    // Qt's table takes row before column, so this is the cell that SetCurrentCell(0, 2) names. Qt
    // reports no change for a cell that is already current, so a second question here also shows
    // that the refusal put the table's own position back.
    grid->QtTable()->setCurrentCell(2, 0);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_FALSE(grid->SetCurrentCell(0, 0)) << "the heading row is never current";
    // The try at the heading row left no entry: it is refused before the handler is asked. The
    // three equal entries are the refused call, the refused click and the allowed click.
    EXPECT_EQ(asked, (std::vector<std::array<int, 4>>{{0, 1, 1, 3}, {1, 3, 0, 2}, {1, 3, 0, 2}, {1, 3, 0, 2}}));
    EXPECT_EQ(grid->QtTable()->horizontalHeaderItem(0)->text(), QStringLiteral("<i>Title</i>")) << "headings as plain text";
    EXPECT_EQ(grid->QtTable()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    grid->SetColSizing(true);
    EXPECT_EQ(grid->QtTable()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive) << "the user may resize columns";

    // Editing on and row selection off at run time, the editor opened and closed by the program.
    grid->SetEditorMode(true);
    EXPECT_FALSE(grid->EditorMode()) << "no editor without Editing";
    grid->SetRowSelect(false);
    grid->SetEditing(true);
    grid->SetEditorMode(true);
    EXPECT_TRUE(grid->EditorMode());
    grid->SetEditorMode(false);
    EXPECT_FALSE(grid->EditorMode());
    // Editing is still on at this point, so the missing entry row alone is what keeps the editor
    // closed.
    grid->SetRowCount(1);
    EXPECT_EQ(grid->RowCount(), 1) << "the headings only";
    grid->SetEditorMode(true);
    EXPECT_FALSE(grid->EditorMode()) << "no entry row to edit";
}

TEST_F(FormLayer, PublishedPropertiesAreTheLayersOwnWithTheirKinds)
{
    TFTest form;
    using Kind = TPublishedProperties::Kind;
    EXPECT_EQ(TPublishedProperties::Find(form.Label1, "Caption"), Kind::String);
    EXPECT_EQ(TPublishedProperties::Find(form.Label1, "Tag"), Kind::Integer);
    // A yes-or-no property such as Visible is reported as an enumeration, the same kind as Align.
    EXPECT_EQ(TPublishedProperties::Find(form.Label1, "Visible"), Kind::Enumeration);
    EXPECT_EQ(TPublishedProperties::Find(form.Label1, "Align"), Kind::Enumeration);
    EXPECT_EQ(TPublishedProperties::Find(&form, "ModalResult"), Kind::Integer);
    EXPECT_EQ(TPublishedProperties::Find(form.Label1, "objectName"), std::nullopt) << "Qt's own properties are not published";
    // Property names must match in case, unlike the component names that FindComponent takes.
    EXPECT_EQ(TPublishedProperties::Find(form.Label1, "caption"), std::nullopt);
    // A string is not converted for an integer property: the call returns false and Tag keeps its
    // 0.
    EXPECT_FALSE(TPublishedProperties::SetString(form.Label1, "Tag", QStringLiteral("5")));
    EXPECT_EQ(form.Label1->Tag(), 0);
}

TEST_F(FormLayer, FindComponentIgnoresCaseAndQtsOwnObjects)
{
    TFTest form;
    auto* timer = new TTimer(&form);
    timer->setObjectName(QStringLiteral("TimerOne"));
    // A plain QObject with a name stands for the helpers Qt puts under a form. It must stay out of
    // reach, although the timer with the same parent is found.
    auto* internal = new QObject(&form);
    internal->setObjectName(QStringLiteral("Internal"));
    EXPECT_EQ(form.FindComponent(QStringLiteral("ITEM1")), form.Item1);
    EXPECT_EQ(form.FindComponent(QStringLiteral("action1")), form.Action1);
    EXPECT_EQ(form.FindComponent(QStringLiteral("timerone")), timer);
    EXPECT_EQ(form.FindComponent(QStringLiteral("edit1")), form.Edit1) << "inside a page";
    EXPECT_EQ(form.FindComponent(QStringLiteral("Internal")), nullptr);
    EXPECT_EQ(form.FindComponent(QString()), nullptr);
}

// ---- the keys of a dialog --------------------------------------------------------------------

// The result the test ends a dialog with when the key did not.
constexpr int kNothing = 99;

// One key press in a modal dialog. cancelFocused counts just when withCancel is set, because
// without that button the edit field gets the focus.
struct DialogKeyCase {
    const char* name;
    bool withCancel;     // an OK button (Default) and, with this, a Cancel button (Cancel)
    bool cancelFocused;  // the Cancel button has the focus, else an edit field has it
    int key;
    Qt::KeyboardModifiers modifiers;
    int result;          // what ShowModal returns
    int okClicks;
};

// googletest finds this function through the namespace of its argument, so it must stay beside the
// struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const DialogKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one FormLayer derives from.
class DialogKeys : public FormLayer, public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(DialogKeys, ReturnAndEscapeEndTheModalFormAsItsButtonsDo)
{
    const DialogKeyCase& c = GetParam();
    TForm form(nullptr, QStringLiteral("FDialog"));
    auto* edit = new TEdit(&form, QStringLiteral("Edit"));
    auto* ok = new TBitBtn(&form, QStringLiteral("BBOk"));
    ok->SetKind(bkOK);
    int okClicks = 0;
    // The counter tells a press of the OK button from a form that got its result another way.
    ok->OnClick = [&](QObject*) { ++okClicks; };
    TBitBtn* cancel = nullptr;
    if (c.withCancel) {
        cancel = new TBitBtn(&form, QStringLiteral("BBCancel"));
        cancel->SetKind(bkCancel);
    }
    // Runs inside ShowModal's event loop, where the form is visible and its fields can take the
    // focus.
    QTimer::singleShot(0, [&] {
        if (c.cancelFocused && cancel)
            cancel->setFocus();
        else
            edit->setFocus();
        // If no child holds the focus, the form itself gets the key. A key that the focused widget
        // ignores is passed by Qt to its parents and so reaches the form.
        QWidget* target = form.focusWidget() ? form.focusWidget() : &form;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QApplication::sendEvent(target, &press);
        // A key that ends nothing leaves the form open: end it with a result no key gives.
        if (form.isVisible() && form.ModalResult() == mrNone)
            form.SetModalResult(kNothing);
    });
    EXPECT_EQ(form.ShowModal(), c.result);
    // In the row with the Cancel button focused, Return must give mrCancel with 0 clicks on OK:
    // the focused button goes before the default one.
    EXPECT_EQ(okClicks, c.okClicks);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeys,
    ::testing::Values(
        DialogKeyCase{"EscapeIsCancel", true, false, Qt::Key_Escape, Qt::NoModifier, mrCancel, 0},
        DialogKeyCase{"ReturnIsTheDefaultButton", true, false, Qt::Key_Return, Qt::NoModifier, mrOk, 1},
        DialogKeyCase{"KeypadEnterIsTheDefaultButton", true, false, Qt::Key_Enter, Qt::KeypadModifier, mrOk, 1},
        DialogKeyCase{"ReturnPressesTheFocusedButton", true, true, Qt::Key_Return, Qt::NoModifier, mrCancel, 0},
        DialogKeyCase{"EscapeWithoutACancelButtonCancels", false, false, Qt::Key_Escape, Qt::NoModifier, mrCancel, 0},
        DialogKeyCase{"ShiftReturnPressesNothing", true, false, Qt::Key_Return, Qt::ShiftModifier, kNothing, 0}),
    [](const ::testing::TestParamInfo<DialogKeyCase>& info) { return std::string(info.param.name); });

TEST_F(FormLayer, AFormThatIsNotModalStaysOpenOnEscapeAndAShortCutRunsItsAction)
{
    TForm form(nullptr, QStringLiteral("FPlain"));
    auto* list = new TActionList(&form, QStringLiteral("ActionList"));
    auto* help = new TAction(list, QStringLiteral("ActionHelp"));
    int runs = 0;
    help->OnExecute = [&](QObject*) { ++runs; };
    help->SetShortCut(QKeySequence(Qt::Key_F1));
    form.Show();
    // Escape and Return end a modal form, but here they must neither close the window nor run the
    // F1 action.
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F2}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(runs, 0);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&form, &f1);
    EXPECT_EQ(runs, 1);
    help->SetEnabled(false);
    // sendEvent delivers at once and leaves the event with its caller, so the same object can be
    // sent again.
    QApplication::sendEvent(&form, &f1);
    EXPECT_EQ(runs, 1) << "a disabled action does not run";
}

TEST_F(FormLayer, ErrorsOfHandlersReachTheErrorBox)
{
    TFTest form;
    form.Action1->OnExecute = [](QObject*) { throw std::runtime_error("Unable to write to /x.ini"); };
    // The click reaches the handler through the item's action. The exception must not leave Click;
    // it has to arrive as a message in errors.
    form.Item1->Click();
    // Stops the test when the list is empty, since errors[0] below would then read past its end.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to write to /x.ini");
}

}  // namespace
