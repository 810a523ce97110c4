// The window picker: fills its grid from the window system's enumeration of all top-level
// windows at every showing, filter change and Refresh; looks titles and classes up by prefix.

#include "FOListOfRealWindows.h"

#include "toolkit/BitBtn.h"
#include "toolkit/Button.h"
#include "toolkit/Edit.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/RadioButton.h"
#include "toolkit/StringGrid.h"
#include "winsys/WindowSystem.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

// The constructor does not assign this pointer, but the destructor clears it.
TFListOfRealWindows* FListOfRealWindows = nullptr;

namespace {

// The size includes the closing zero, which leaves 1023 bytes of text, as many as
// kWindowTextBytes.
constexpr int kBufferSize = 1024;

BOOL ListWindowsProc(HWND Window, LPARAM Param)
{
    // The enumeration takes a plain function, so the dialog travels in Param; returning TRUE asks
    // for the next window.
    reinterpret_cast<TFListOfRealWindows*>(Param)->AddWindowRow(Window);
    return TRUE;
}

QString Text(const char* buffer)
{
    // Bytes that are not valid UTF-8, such as a character cut at the buffer's end, become
    // replacement characters.
    return QString::fromUtf8(buffer);
}

// The user's locale rules for upper case, so that a lookup ignores case in every script.
QString Upper(const QString& s)
{
    return QLocale::system().toUpper(s);
}

TRadioButton* NewRadio(TWinControl* parent, const char* name, const char* caption, int left)
{
    auto* radio = new TRadioButton(parent, QString::fromLatin1(name));
    radio->SetCaption(QString::fromLatin1(caption));
    radio->SetBounds(left, 8, 130, 17);
    return radio;
}

}  // namespace

TFListOfRealWindows::~TFListOfRealWindows()
{
    // The check leaves the pointer alone when it refers to another instance.
    if (FListOfRealWindows == this)
        FListOfRealWindows = nullptr;
}

TFListOfRealWindows::TFListOfRealWindows(QObject* Owner) : TFAutoFill(Owner, QStringLiteral("FListOfRealWindows"))
{
    SetCaption(QStringLiteral("List of real windows"));
    SetPosition(poScreenCenter);
    SetClientWidth(336);
    SetClientHeight(313);
    // The list is filled at each showing and not in the constructor, so it reflects the windows
    // that exist when the dialog opens.
    OnShow = [this](QObject* s) { FormShow(s); };

    PFilter = new TPanel(this, QStringLiteral("PFilter"));
    PFilter->SetCaption(QString());
    PFilter->SetBevelOuter(bvNone);
    PFilter->SetHeight(33);
    InsertControl(PFilter, alTop);
    RBAllWindows = NewRadio(PFilter, "RBAllWindows", "All windows", 8);
    RBVisibleWindows = NewRadio(PFilter, "RBVisibleWindows", "Visible windows", 112);
    RBNonvisibleWindows = NewRadio(PFilter, "RBNonvisibleWindows", "Nonvisible windows", 224);
    RBAllWindows->SetChecked(true);
    // The handlers are attached after the initial choice is set, so setting it cannot start a fill
    // while the grid does not exist yet. All three share one handler because AddWindowRow reads
    // the buttons itself.
    for (TRadioButton* radio : {RBAllWindows, RBVisibleWindows, RBNonvisibleWindows})
        radio->OnClick = [this](QObject* s) { RBAllWindowsClick(s); };

    PBottom = new TPanel(this, QStringLiteral("PBottom"));
    PBottom->SetCaption(QString());
    PBottom->SetBevelOuter(bvNone);
    PBottom->SetHeight(72);
    InsertControl(PBottom, alBottom);
    ELookupTitle = new TEdit(PBottom, QStringLiteral("ELookupTitle"));
    ELookupTitle->SetBounds(4, 6, 134, 21);
    ELookupTitle->OnChange = [this](QObject* s) { ELookupTitleChange(s); };
    ELookupClass = new TEdit(PBottom, QStringLiteral("ELookupClass"));
    ELookupClass->SetBounds(138, 6, 158, 21);
    ELookupClass->OnChange = [this](QObject* s) { ELookupClassChange(s); };
    BBRefresh = new TButton(PBottom, QStringLiteral("BBRefresh"));
    BBRefresh->SetCaption(QStringLiteral("Refresh"));
    BBRefresh->OnClick = [this](QObject* s) { BBRefreshClick(s); };
    BBOk = new TBitBtn(PBottom, QStringLiteral("BBOk"));
    BBOk->SetKind(bkOK);
    BBCancel = new TBitBtn(PBottom, QStringLiteral("BBCancel"));
    BBCancel->SetKind(bkCancel);

    SGUnmovableWindows = new TStringGrid(this, QStringLiteral("SGUnmovableWindows"));
    SGUnmovableWindows->SetColCount(2);
    SGUnmovableWindows->SetRowCount(2);
    SGUnmovableWindows->SetFixedRows(1);
    SGUnmovableWindows->SetDefaultRowHeight(18);
    SGUnmovableWindows->SetColWidths(0, 134);
    SGUnmovableWindows->SetColWidths(1, 158);
    SGUnmovableWindows->SetRowSelect(true);
    SGUnmovableWindows->SetColSizing(true);
    InsertControl(SGUnmovableWindows, alClient);
    // The connections come after the fields and buttons are created, because PlaceLookupFields
    // touches them all. They keep the fields under their columns while the user drags a column's
    // border.
    connect(SGUnmovableWindows->QtTable()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceLookupFields(); });
    connect(SGUnmovableWindows->QtTable()->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { PlaceLookupFields(); });

    // The two labels stay hidden and serve as holders of the column headings, which FillList
    // copies into row 0.
    LWindowsTitles = new TLabel(PBottom, QStringLiteral("LWindowsTitles"));
    LWindowsTitles->SetCaption(QStringLiteral("Windows titles"));
    LWindowsTitles->SetVisible(false);
    LWindowsClasses = new TLabel(PBottom, QStringLiteral("LWindowsClasses"));
    LWindowsClasses->SetCaption(QStringLiteral("Windows classes"));
    LWindowsClasses->SetVisible(false);

    // The first placement is made by hand, since the column widths were set before the header
    // signals were connected.
    PlaceLookupFields();
    LoadCaptions();
}

void TFListOfRealWindows::resizeEvent(QResizeEvent* event)
{
    TFAutoFill::resizeEvent(event);
    PlaceLookupFields();
}

void TFListOfRealWindows::PlaceLookupFields()
{
    // Each field stands under its column, the buttons at the right of the bottom strip.
    QHeaderView* header = SGUnmovableWindows->QtTable()->horizontalHeader();
    // Header positions count from the table's viewport, so the grid's own offset and the
    // viewport's offset inside it are added to reach the dialog's coordinates.
    const int x0 = SGUnmovableWindows->x() + SGUnmovableWindows->QtTable()->viewport()->x();
    // The minimum of 20 pixels keeps a field usable when its column is dragged almost shut.
    ELookupTitle->SetBounds(x0 + header->sectionViewportPosition(0), 6, std::max(20, header->sectionSize(0)), 21);
    ELookupClass->SetBounds(x0 + header->sectionViewportPosition(1), 6, std::max(20, header->sectionSize(1)), 21);
    const int w = PBottom->width();
    // Positions count back from the right edge, with 8 pixels between buttons: at a width of 336,
    // Cancel starts at 253, OK at 170 and Refresh at 87.
    BBCancel->SetBounds(w - 83, 38, 75, 25);
    BBOk->SetBounds(w - 166, 38, 75, 25);
    BBRefresh->SetBounds(w - 249, 38, 75, 25);
}

void TFListOfRealWindows::FormShow(QObject*)
{
    FillList();
}

void TFListOfRealWindows::RBAllWindowsClick(QObject*)
{
    FillList();
}

void TFListOfRealWindows::BBRefreshClick(QObject*)
{
    FillList();
}

void TFListOfRealWindows::FillList()
{
    TStringGrid* grid = SGUnmovableWindows;
    // The selection moves to the first data row before the row count shrinks, so it never points
    // at a row being removed.
    grid->SetRow(1);
    grid->SetCells(0, 0, LWindowsTitles->Caption());
    grid->SetCells(1, 0, LWindowsClasses->Caption());
    // One blank data row remains below the heading. AddWindowRow recognises it as the sign of an
    // empty list, and it stays when no window passes the filter.
    grid->SetRowCount(2);
    grid->SetCells(0, 1, QString());
    grid->SetCells(1, 1, QString());
    WS().EnumWindows(&ListWindowsProc, reinterpret_cast<LPARAM>(this));
    // Adding rows may not disturb the selection, but a refill still starts at the top; the row
    // chosen earlier is not restored.
    grid->SetRow(1);
}

void TFListOfRealWindows::AddWindowRow(HWND Window)
{
    const bool visible = WS().IsWindowVisible(Window) != 0;
    // With "All windows" checked neither condition holds, so every window passes.
    if ((RBVisibleWindows->Checked() && !visible) || (RBNonvisibleWindows->Checked() && visible))
        return;
    TStringGrid* grid = SGUnmovableWindows;
    int row = 0;
    // The first window takes over the blank row 1; the next raises the count from 2 to 3 and goes
    // into row 2.
    if (grid->RowCount() == 2 && grid->Cells(0, 1).isEmpty() && grid->Cells(1, 1).isEmpty()) {
        row = 1;
    } else {
        grid->SetRowCount(grid->RowCount() + 1);
        row = grid->RowCount() - 1;
    }
    // Zero-filled buffers read as empty text if a call writes nothing, for instance because the
    // window closed during the enumeration.
    char title[kBufferSize] = {};
    char cls[kBufferSize] = {};
    WS().GetWindowTextA(Window, title, kBufferSize);
    WS().GetClassNameA(Window, cls, kBufferSize);
    grid->SetCells(0, row, Text(title));
    grid->SetCells(1, row, Text(cls));
}

void TFListOfRealWindows::ELookupTitleChange(QObject*)
{
    Lookup(0, ELookupTitle->Text());
}

void TFListOfRealWindows::ELookupClassChange(QObject*)
{
    Lookup(1, ELookupClass->Text());
}

// Moves the selection to the first row whose cell begins with the text, ignoring case, so "no"
// finds "Notepad". The rows themselves are not filtered, and without a match the selection stays
// where it is.
void TFListOfRealWindows::Lookup(int column, const QString& text)
{
    // Every cell starts with the empty string, so clearing a field would otherwise jump to row 1.
    if (text.isEmpty())
        return;
    const QString wanted = Upper(text);
    TStringGrid* grid = SGUnmovableWindows;
    // The search starts at row 1 because row 0 holds the headings.
    for (int row = 1; row < grid->RowCount(); ++row) {
        if (Upper(grid->Cells(column, row)).startsWith(wanted)) {
            grid->SetRow(row);
            return;
        }
    }
}
