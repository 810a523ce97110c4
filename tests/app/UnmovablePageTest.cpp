// The Options dialog's unmovable-windows page and the window picker, on the simulated window
// table: the grid as a working copy of the list, its editor, the picker's filters and lookups.

#include "OptionsDialogFixture.h"

#include "dialogs/FOListOfRealWindows.h"
#include "toolkit/Edit.h"
#include "toolkit/MenuItem.h"
#include "toolkit/PageControl.h"
#include "toolkit/SpinEdit.h"
#include "toolkit/TabSheet.h"
#include "toolkit/RadioButton.h"
#include "toolkit/StringGrid.h"
#include "toolkit/ToolButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Copies the stored items into plain pairs, because the list holds pointers and comparing those
// would compare addresses instead of titles and classes.
Entries List(const TOptions& options)
{
    Entries out;
    for (const TUnmovabeWindowsListItem* item : *options.UnmovableWindows)
        out.emplace_back(item->Title, item->Class);
    return out;
}

// The grid's rows below the headings.
Entries Rows(TStringGrid* grid)
{
    Entries out;
    // Row 0 holds the headings, so a grid without entries gives an empty result. Column 0 is the
    // title and column 1 the class.
    for (int r = 1; r < grid->RowCount(); ++r)
        out.emplace_back(grid->Cells(0, r).toStdString(), grid->Cells(1, r).toStdString());
    return out;
}

// Fixture for the page and its picker. CreateWith builds the forms from an ini text, OpenPage runs
// a test body while the dialog is open, and Pick nests the picker's modal loop inside that body.
// Checks on the stored list come after OpenPage has returned.
class UnmovablePage : public OptionsDialog {
protected:
    // The picker pointer is a global, so it is cleared here to keep the next test from seeing this
    // one's form.
    ~UnmovablePage() override { FListOfRealWindows = nullptr; }
    void CreateWith(const std::string& ini)
    {
        OptionsDialog::CreateWith(ini);
        FApp->CreateForm(FListOfRealWindows);
    }
    TStringGrid* Grid() const { return FOptions->SGUnmovableWindows; }
    // Opens the dialog on the unmovable-windows page.
    bool OpenPage(const std::function<void()>& whileOpen)
    {
        // The page is made active before the body runs, so the body finds the grid on the showing
        // page.
        return Open([&] {
            FOptions->PageControl->SetActivePage(FOptions->TSUnmovableWindows);
            whileOpen();
        });
    }
    // The open cell editor, or null.
    QLineEdit* Editor() const
    {
        // Qt parents cell editors to the table's viewport. A closed editor can linger there until
        // its deferred deletion, so only a visible one counts.
        for (QLineEdit* e : Grid()->QtTable()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types text into the open editor (replacing what it holds); false without an editor.
    bool Type(const QString& text) const
    {
        QLineEdit* e = Editor();
        if (!e)
            return false;
        // This changes the line edit only; the cell gets the text when the grid closes the editor.
        e->setText(text);
        return true;
    }
    // Runs whileOpen inside the picker's modal loop once "Select from list..." opened it.
    void Pick(const std::function<void()>& whileOpen)
    {
        // The timer must be queued before the click, which blocks in the picker's modal loop; the
        // timer then fires inside that loop. The captured references stay valid because Click
        // returns only after the loop has ended.
        QTimer::singleShot(0, [&] {
            whileOpen();
            // No result yet means whileOpen left the picker open, as Pick([] {}) does. Cancelling
            // ends the loop, without which the click below would not return.
            if (FListOfRealWindows->ModalResult() == mrNone)
                FListOfRealWindows->BBCancel->Click();
        });
        FOptions->NSelectFromList->Click();
    }
};

TEST_F(UnmovablePage, EnterCustomOnAnEmptyListMakesRowOneWhichApplyWritesAndAReloadKeeps)
{
    CreateWith("");
    OpenPage([&] {
        EXPECT_EQ(Grid()->RowCount(), 1) << "the heading row only";
        EXPECT_EQ(Grid()->Cells(0, 0), QStringLiteral("Windows titles"));
        EXPECT_FALSE(FOptions->TBRemoveWindow->Enabled());
        EXPECT_FALSE(FOptions->TBEditWindow->Enabled());
        FOptions->NEnterCustom->Click();
        EXPECT_EQ(Grid()->RowCount(), 2);
        EXPECT_EQ(Grid()->Row(), 1);
        EXPECT_EQ(Grid()->Col(), 0);
        EXPECT_TRUE(Grid()->EditorMode());
        EXPECT_TRUE(Type(QStringLiteral("Clock")));
        // Moves along the same row to the class column; the editor is then requested explicitly
        // for that cell.
        Grid()->SetCol(1);
        Grid()->SetEditorMode(true);
        EXPECT_TRUE(Type(QStringLiteral("XClock")));
        // The editor still holds "XClock" at this point, so adding the next row must first store
        // that text in row 1.
        FOptions->NEnterCustom->Click();
        EXPECT_TRUE(Type(QStringLiteral("Mixer")));
        // OK is pressed with the editor open on "Mixer". The expected list contains that title, so
        // the text has to reach the grid before the rows are written.
        FOptions->BBOk->Click();
    });
    const Entries expected = {{"Clock", "XClock"}, {"Mixer", ""}};
    EXPECT_EQ(List(*Options), expected) << "in grid order; closing the editor keeps its text";
    // The saved options are compared too, which shows that the entries went beyond the list in
    // memory.
    EXPECT_EQ(List(*Saved()), expected);
}

TEST_F(UnmovablePage, EnterCustomWhileEditingAnotherRowOpensTheEditorOnTheNewRowsTitle)
{
    CreateWith("[UnmovableWindows]\nTitle0=Clock\nClass0=XClock\n");
    OpenPage([&] {
        Grid()->SetRow(1);
        FOptions->TBEditWindow->Click();
        ASSERT_TRUE(Grid()->EditorMode());
        EXPECT_TRUE(Type(QStringLiteral("Clock 2")));
        // Row 1 is the only entry and is being edited, so the new entry becomes row 2 and the
        // editor has to change rows.
        FOptions->NEnterCustom->Click();
        EXPECT_EQ(Grid()->Row(), 2);
        EXPECT_EQ(Grid()->Col(), 0);
        EXPECT_TRUE(Grid()->EditorMode()) << "the command's own move keeps editing";
        EXPECT_EQ(Grid()->Cells(0, 1), QStringLiteral("Clock 2")) << "the other row's editor left its text";
        // The same kind of row change as above, but made directly instead of by the command, and
        // here the editor must close.
        Grid()->SetRow(1);
        EXPECT_FALSE(Grid()->EditorMode()) << "moving to another row ends editing";
        EXPECT_FALSE(Grid()->Editing());
        EXPECT_TRUE(Grid()->RowSelect());
    });
}

TEST_F(UnmovablePage, FocusMovingIntoTheEditorKeepsEditingAndLeavingTheGridEndsIt)
{
    CreateWith("[UnmovableWindows]\nTitle0=Clock\nClass0=XClock\n");
    OpenPage([&] {
        FOptions->activateWindow();
        // Qt gives keyboard focus only within the active window, so the focus steps below depend
        // on this wait.
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == FOptions; }));
        // Focus starts on the table, so that the later step into the editor is a move within the
        // grid.
        Grid()->QtTable()->setFocus();
        Grid()->SetRow(1);
        FOptions->TBEditWindow->Click();
        ASSERT_NE(Editor(), nullptr);
        Editor()->setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Editor(); }));
        EXPECT_TRUE(Grid()->Editing()) << "the grid's own editor is no exit of the grid";
        EXPECT_TRUE(Type(QStringLiteral("Clock 3")));
        // CSECols lies outside the grid, so this is a real exit, and the typed text must be kept
        // by it.
        FOptions->CSECols->setFocus();
        ASSERT_TRUE(WaitFor([&] { return !Grid()->QtTable()->isAncestorOf(QApplication::focusWidget()); }));
        EXPECT_FALSE(Grid()->Editing());
        EXPECT_FALSE(Grid()->EditorMode());
        EXPECT_EQ(Grid()->Cells(0, 1), QStringLiteral("Clock 3"));
    });
}

TEST_F(UnmovablePage, RemovingRowsKeepsTheOrderAndEveryRowCanBeEditedOrRemoved)
{
    // Five entries, the last two identical, so that dropping a duplicate anywhere would show in
    // the counts below.
    CreateWith("[UnmovableWindows]\nTitle0=A\nClass0=a\nTitle1=B\nClass1=b\nTitle2=C\nClass2=c\nTitle3=D\nClass3=d\n"
               "Title4=D\nClass4=d\n");
    OpenPage([&] {
        Grid()->SetRow(1);
        EXPECT_TRUE(FOptions->TBRemoveWindow->Enabled()) << "row 1 too";
        EXPECT_TRUE(FOptions->TBEditWindow->Enabled());
        FOptions->TBEditWindow->Click();
        EXPECT_EQ(Grid()->Col(), 0);
        EXPECT_TRUE(Type(QStringLiteral("A2")));
        // Calls the exit handler directly, which ends editing without moving the focus.
        FOptions->SGUnmovableWindowsExit(Grid());
        EXPECT_FALSE(Grid()->EditorMode());
        // Five entries and the heading make RowCount 6, so this selects row 5. Once it is removed,
        // the current row has to fall back to 4.
        Grid()->SetRow(Grid()->RowCount() - 1);
        FOptions->TBRemoveWindow->Click();
        EXPECT_EQ(Grid()->Row(), 4) << "the new last row";
        // Removes B. C moves up into row 2, so the current row number stays and now names the
        // following entry.
        Grid()->SetRow(2);
        FOptions->TBRemoveWindow->Click();
        EXPECT_EQ(Grid()->Row(), 2);
        EXPECT_EQ(Rows(Grid()), (Entries{{"A2", "a"}, {"C", "c"}, {"D", "d"}}));
        // Three entries are left and row 1 is removed three times: the next entry moves up each
        // time until only the heading remains.
        Grid()->SetRow(1);
        FOptions->TBRemoveWindow->Click();
        FOptions->TBRemoveWindow->Click();
        FOptions->TBRemoveWindow->Click();
        EXPECT_EQ(Grid()->RowCount(), 1);
        EXPECT_FALSE(FOptions->TBRemoveWindow->Enabled()) << "no entry row left";
        FOptions->BBCancel->Click();
    });
    EXPECT_EQ(List(*Options).size(), 5u) << "Cancel drops every change of the page";
    OpenPage([&] { EXPECT_EQ(Rows(Grid()).size(), 5u) << "the next showing fills the grid again, duplicates kept"; });
}

TEST_F(UnmovablePage, ARowLeftEmptyIsNotWrittenBackButAStoredEmptyEntryIsLoadedAsItIs)
{
    CreateWith("[UnmovableWindows]\nTitle0=\nClass0=\nTitle1=Clock\nClass1=\n");
    EXPECT_EQ(List(*Options), (Entries{{"", ""}, {"Clock", ""}})) << "loading is unchanged";
    OpenPage([&] {
        EXPECT_EQ(Rows(Grid()), (Entries{{"", ""}, {"Clock", ""}}));
        // Adds a third row in which nothing is typed. On OK both this row and the stored empty one
        // are skipped, which leaves only Clock.
        FOptions->NEnterCustom->Click();
        FOptions->BBOk->Click();
    });
    EXPECT_EQ(List(*Options), (Entries{{"Clock", ""}}));
}

TEST_F(UnmovablePage, SelectFromListAppendsThePickersCurrentRowAndCancelChangesNothing)
{
    FWs.Add("Editor - notes", "TextEdit", {0, 0, 100, 100});
    FWs.Add("Clock", "XClock", {0, 0, 50, 50});
    CreateWith("[UnmovableWindows]\nTitle0=Mixer\nClass0=Mix\n");
    OpenPage([&] {
        Grid()->SetRow(1);
        Pick([&] {
            TStringGrid* picker = FListOfRealWindows->SGUnmovableWindows;
            // Finds the row by its title, so the test does not depend on where the picker lists
            // Clock.
            for (int r = 1; r < picker->RowCount(); ++r)
                if (picker->Cells(0, r) == QStringLiteral("Clock"))
                    picker->SetRow(r);
            FListOfRealWindows->BBOk->Click();
        });
        EXPECT_EQ(Grid()->Row(), 1) << "the current row does not move";
        // The picker is cancelled this time, so the expected list below has Clock once and not
        // twice.
        Pick([] {});
        FOptions->BBApply->Click();
    });
    EXPECT_EQ(List(*Options), (Entries{{"Mixer", "Mix"}, {"Clock", "XClock"}}));
}

// Shows the picker by itself, without the Options dialog around it, so the filters and lookups can
// be tested directly.
class Picker : public UnmovablePage {
protected:
    // Inside these tests this name hides the free function List, which must then be written
    // ::List.
    TStringGrid* List() const { return FListOfRealWindows->SGUnmovableWindows; }
    // Shows the picker with a filter and runs whileOpen in it.
    void Show(TRadioButton* TFListOfRealWindows::*filter, const std::function<void()>& whileOpen)
    {
        // Queued before ShowModal, so that it runs inside the modal loop. A failing ASSERT in
        // whileOpen leaves only that function, so Cancel is still clicked and ShowModal returns.
        QTimer::singleShot(0, [&] {
            (FListOfRealWindows->*filter)->SetChecked(true);
            whileOpen();
            FListOfRealWindows->BBCancel->Click();
        });
        FListOfRealWindows->ShowModal();
    }
};

TEST_F(Picker, TheThreeFiltersListTheWindowsTopmostFirstWithTheOwnOnes)
{
    const HWND own = FWs.Add("Vexilon 3.0", "vexilon", {0, 0, 100, 200});
    FWs.Add("<b>shown</b>", "Term", {0, 0, 10, 10});
    const HWND hidden = FWs.Add("hidden", "Dialog", {0, 0, 10, 10}, false);
    FWs.Add("", "Untitled", {0, 0, 10, 10});
    FWs.SetOwnWindowTest([own](HWND h) { return h == own; });
    CreateWith("");
    // The expected order is taken from the window table itself. The latest window is topmost,
    // which gives Untitled, Dialog, Term, vexilon.
    std::vector<std::string> top;
    for (HWND h : FWs.TopLevels())
        top.push_back(FWs.Find(h)->className);
    struct Case {
        TRadioButton* TFListOfRealWindows::*filter;
        std::vector<std::string> classes;
    };
    // Only the hidden window has the class Dialog, so leaving it out gives Untitled, Term,
    // vexilon.
    std::vector<std::string> visible;
    for (const std::string& c : top)
        if (c != "Dialog")
            visible.push_back(c);
    for (const Case& c : {Case{&TFListOfRealWindows::RBAllWindows, top}, Case{&TFListOfRealWindows::RBVisibleWindows, visible},
                          Case{&TFListOfRealWindows::RBNonvisibleWindows, {"Dialog"}}}) {
        Show(c.filter, [&] {
            std::vector<std::string> classes;
            for (int r = 1; r < List()->RowCount(); ++r)
                classes.push_back(List()->Cells(1, r).toStdString());
            EXPECT_EQ(classes, c.classes);
            EXPECT_EQ(List()->Row(), 1);
        });
    }
    Show(&TFListOfRealWindows::RBAllWindows, [&] {
        bool markup = false;
        for (int r = 1; r < List()->RowCount(); ++r)
            markup |= List()->Cells(0, r) == QStringLiteral("<b>shown</b>");
        EXPECT_TRUE(markup) << "titles are plain text";
    });
    // With its one hidden window shown, the table has nothing left for the non-visible filter.
    FWs.SetVisible(hidden, true);
    Show(&TFListOfRealWindows::RBNonvisibleWindows, [&] {
        EXPECT_EQ(List()->RowCount(), 2) << "one empty placeholder row";
        EXPECT_EQ(List()->Cells(0, 1), QString());
        EXPECT_EQ(List()->Cells(1, 1), QString());
    });
    EXPECT_TRUE(FListOfRealWindows->RBNonvisibleWindows->Checked()) << "the filter is kept between showings";
}

TEST_F(Picker, LookupsFindTheFirstRowBeginningWithTheTextInAnyCase)
{
    // Topmost last: the list shows them in reverse order of adding.
    for (const char* title : {"Ébauche", "Terminal", "term two", "Media Player", "Clock"})
        FWs.Add(title, std::string("C-") + title, {0, 0, 10, 10});
    CreateWith("");
    // Gives -1 for a title that is not listed, which equals no row of an entry.
    auto rowOf = [&](const QString& title) {
        for (int r = 1; r < List()->RowCount(); ++r)
            if (List()->Cells(0, r) == title)
                return r;
        return -1;
    };
    Show(&TFListOfRealWindows::RBAllWindows, [&] {
        struct Case {
            TEdit* TFListOfRealWindows::*field;
            const char* text;
            QString selects;
        };
        // The cases run in order in one open picker, and a lookup without a match leaves the row
        // where it was. The rows are Clock, Media Player, term two, Terminal, Ébauche. "te" stops
        // at row 3, before Terminal; "player" only occurs inside a title, so row 3 stays. The
        // empty text keeps Ébauche instead of jumping to row 1, and "x" keeps Media Player.
        for (const Case& c : {Case{&TFListOfRealWindows::ELookupTitle, "te", QStringLiteral("term two")},
                              Case{&TFListOfRealWindows::ELookupTitle, "player", QStringLiteral("term two")},
                              Case{&TFListOfRealWindows::ELookupTitle, "éb", QStringLiteral("Ébauche")},
                              Case{&TFListOfRealWindows::ELookupTitle, "", QStringLiteral("Ébauche")},
                              Case{&TFListOfRealWindows::ELookupClass, "c-med", QStringLiteral("Media Player")},
                              Case{&TFListOfRealWindows::ELookupClass, "x", QStringLiteral("Media Player")}}) {
            (FListOfRealWindows->*c.field)->SetText(QString::fromUtf8(c.text));
            EXPECT_EQ(List()->Row(), rowOf(c.selects)) << c.text;
        }
        // The last title case set the empty text, and the class lookups after it must not have
        // changed that.
        EXPECT_EQ(FListOfRealWindows->ELookupTitle->Text(), QString()) << "the fields are independent";
        EXPECT_EQ(rowOf(QStringLiteral("Ébauche")), List()->RowCount() - 1) << "the last row was found";
    });
    EXPECT_EQ(FListOfRealWindows->ELookupClass->Text(), QStringLiteral("x")) << "kept between showings";
}

TEST_F(Picker, TheLookupFieldsStayUnderTheirColumnsAndTheButtonsAtTheBottomWhenResized)
{
    CreateWith("");
    Show(&TFListOfRealWindows::RBAllWindows, [&] {
        FListOfRealWindows->SetClientWidth(600);
        FListOfRealWindows->SetClientHeight(500);
        // Widening the first column pushes the second to the right, so both lookup fields have to
        // follow: one in width, the other in position.
        List()->SetColWidths(0, 250);
        ASSERT_TRUE(WaitFor([&] { return FListOfRealWindows->ClientHeight() == 500; }));
        QTableWidget* table = List()->QtTable();
        auto columnX = [&](int col) {
            // The column position is relative to the table's viewport, so it is mapped to the form
            // to be comparable with the fields' positions.
            return table->viewport()->mapTo(FListOfRealWindows, QPoint(table->columnViewportPosition(col), 0)).x();
        };
        auto leftOf = [&](QWidget* w) { return w->mapTo(FListOfRealWindows, QPoint(0, 0)).x(); };
        EXPECT_EQ(leftOf(FListOfRealWindows->ELookupTitle), columnX(0));
        EXPECT_EQ(leftOf(FListOfRealWindows->ELookupClass), columnX(1));
        EXPECT_EQ(FListOfRealWindows->ELookupTitle->Width(), 250);
        const QPoint cancel = FListOfRealWindows->BBCancel->mapTo(FListOfRealWindows, QPoint(0, 0));
        // The button's top left corner must lie in the last 40 pixels of the height and, below, in
        // the last 100 of the width.
        EXPECT_GT(cancel.y(), 500 - 40) << "at the bottom edge";
        EXPECT_GT(cancel.x(), 600 - 100) << "at the right";
        EXPECT_GT(List()->Height(), 300) << "the grid grew";
    });
}

TEST_F(Picker, AWindowFoundFarDownTheListIsScrolledIntoView)
{
    for (int i = 0; i < 60; ++i)
        FWs.Add("Window " + std::to_string(i), "W", {0, 0, 10, 10});
    CreateWith("");
    Show(&TFListOfRealWindows::RBAllWindows, [&] {
        EXPECT_EQ(List()->TopRow(), 1);
        // Only one title begins with this text, as "Window 10" and the like differ at the first
        // digit. It was added first, so it is in row 60, below the other 59.
        FListOfRealWindows->ELookupTitle->SetText(QStringLiteral("window 0"));
        EXPECT_EQ(List()->Row(), 60) << "the bottom of the list: the first window added";
        QTableWidget* table = List()->QtTable();
        // The heading is row 0 of the table's model too, so the grid's row number serves as the
        // model's. The check wants the whole cell inside the viewport, not just a part.
        const QRect cell = table->visualRect(table->model()->index(60, 0));
        EXPECT_TRUE(table->viewport()->rect().contains(cell)) << "scrolled into view";
        EXPECT_GT(List()->TopRow(), 1);
    });
}

TEST_F(Picker, OkOnThePlaceholderRowAddsNothingToTheList)
{
    FWs.Add("shown", "Term", {0, 0, 10, 10});
    CreateWith("");
    OpenPage([&] {
        Pick([&] {
            // The only window is visible, so this filter leaves just the placeholder row for OK to
            // take.
            FListOfRealWindows->RBNonvisibleWindows->SetChecked(true);
            FListOfRealWindows->BBOk->Click();
        });
        // The empty pair does become a row of the grid; it is dropped only when OK writes the rows
        // back.
        EXPECT_EQ(Rows(Grid()), (Entries{{"", ""}})) << "the picker handed an empty title and class";
        FOptions->BBOk->Click();
    });
    EXPECT_TRUE(::List(*Options).empty()) << "an empty row is not written back";
}

}  // namespace
