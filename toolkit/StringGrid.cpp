// The string grid on Qt's table widget: the heading row is the table's header (fixed while
// the rows scroll, its sections the columns the user may resize), the other rows are items.

#include "toolkit/StringGrid.h"

#include "toolkit/Application.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

// The table with the view's editor protocol reachable by the grid.
class TGridTable : public QTableWidget {
public:
    // The table starts with five columns and five rows, so the grid's initial FRow 1 and FCol 0
    // already name a real cell.
    TGridTable() : QTableWidget(5, 5) {}
    using QTableWidget::closeEditor;
    using QTableWidget::commitData;
    using QTableWidget::state;

    // The cell editor now open, or null.
    QPointer<QWidget> Editor;
};

namespace {

// Remembers the editor it made, so that the grid can close it and keep its text.
class EditorDelegate : public QStyledItemDelegate {
public:
    // The table is also the delegate's parent and so deletes it; setItemDelegate takes no
    // ownership.
    EditorDelegate(TGridTable* table) : QStyledItemDelegate(table), FTable(table) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Every way of opening an editor, by key, by double click or by SetEditorMode, comes
        // through here, so EditorMode needs no other bookkeeping.
        FTable->Editor = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        // The base class deletes the editor later, from the event loop, so the pointer is cleared
        // now for EditorMode to report the close at once. The comparison keeps a newer editor from
        // being forgotten when an older one goes.
        if (FTable->Editor == editor)
            FTable->Editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

private:
    TGridTable* FTable;
};

// Every move of the current cell, by the user or by Qt, passes the grid's select-cell rule first.
class SelectionModel : public QItemSelectionModel {
public:
    // The allow callback decides whether the cell may become current, and records the new cell in
    // the grid when it agrees.
    SelectionModel(QAbstractItemModel* model, std::function<bool(const QModelIndex&)> allow)
        : QItemSelectionModel(model), FAllow(std::move(allow))
    {
    }
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        // An invalid index (no current cell) and the cell that is already current pass without
        // asking. On a refusal the base class is not called, so this call changes neither the
        // current cell nor the selection.
        if (index.isValid() && index != currentIndex() && !FAllow(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    std::function<bool(const QModelIndex&)> FAllow;
};

}  // namespace

TStringGrid::TStringGrid(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FTable = new TGridTable;
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setHighlightSections(false);
    FTable->horizontalHeader()->setSectionsClickable(false);
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setItemDelegate(new EditorDelegate(FTable));
    auto* selection = new SelectionModel(FTable->model(), [this](const QModelIndex& index) {
        // ShowCurrent is pushing the grid's own FRow and FCol into the table; SetCurrentCell has
        // already asked the handler, which must not run a second time.
        if (FMoving)
            return true;
        if (index.row() < FFixedRows)
            return false;
        // The answer starts as yes, so a missing handler, or one that leaves it alone, allows the
        // move. The handler takes the column first, the model index the row first.
        bool can = true;
        if (OnSelectCell)
            TApplication::Guard([&] { OnSelectCell(this, index.column(), index.row(), can); });
        if (can) {
            FRow = index.row();
            FCol = index.column();
        }
        return can;
    });
    // The view does not delete the selection model it is given up for, so the old one is fetched
    // before the swap and deleted after it.
    QItemSelectionModel* old = FTable->selectionModel();
    FTable->setSelectionModel(selection);
    delete old;
    SetInnerWidget(FTable);
    SetBounds(Left(), Top(), 320, 120);
    // Both setters run with the default values to bring the rows the table was made with into
    // line: their heights, the header standing in for row 0, and the heading styles.
    SetDefaultRowHeight(FDefaultRowHeight);
    SetFixedRows(FFixedRows);
    // Focus moving between the table and its own cell editor is no entry or exit of the grid.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // The signal reports every focus change in the application, so only a difference from
        // FHadFocus counts as an entry or exit.
        const bool inside = FocusInside();
        if (inside == FHadFocus)
            return;
        // Stored before the handler runs, so that a handler which moves the focus itself is
        // compared with the new state.
        FHadFocus = inside;
        TApplication::CallEvent(inside ? OnEnter : OnExit, this);
    });
    ShowCurrent();
}

QTableWidget* TStringGrid::QtTable() const
{
    return FTable;
}

bool TStringGrid::FocusInside() const
{
    const QWidget* w = QApplication::focusWidget();
    // A cell editor is a descendant of the table, which is why it counts as inside.
    return w && (w == FTable || FTable->isAncestorOf(w));
}

int TStringGrid::ColCount() const
{
    return FTable->columnCount();
}

void TStringGrid::SetColCount(int value)
{
    FTable->setColumnCount(std::max(1, value));
    // Added columns have no heading cells yet; StyleRow makes them and returns at once for
    // ordinary rows.
    for (int r = 0; r < FTable->rowCount(); ++r)
        StyleRow(r);
    // With column 4 current, a cut to 3 columns gives min(4, 2) = 2.
    FCol = std::min(FCol, FTable->columnCount() - 1);
}

int TStringGrid::RowCount() const
{
    return FTable->rowCount();
}

void TStringGrid::SetRowCount(int value)
{
    const int old = FTable->rowCount();
    // At least one row remains, and never fewer than the headings: with FFixedRows 2, asking for 0
    // gives 2.
    FTable->setRowCount(std::max({1, FFixedRows, value}));
    for (int r = old; r < FTable->rowCount(); ++r) {
        FTable->setRowHeight(r, FDefaultRowHeight);
        StyleRow(r);
    }
    // Rows taken away take the current row with them: the last one is current then.
    FRow = std::max(FFixedRows, std::min(FRow, FTable->rowCount() - 1));
    // With one heading row and nothing below it, FRow becomes max(1, min(FRow, 0)) = 1, which is
    // past the last row; ShowCurrent then leaves the table alone.
    ShowCurrent();
}

void TStringGrid::SetFixedRows(int value)
{
    FFixedRows = std::max(0, value);
    if (FTable->rowCount() < std::max(1, FFixedRows))
        FTable->setRowCount(std::max(1, FFixedRows));
    // Row 0 is shown by the header.
    FTable->horizontalHeader()->setVisible(FFixedRows >= 1);
    // Row 0 is hidden but keeps its items, so Cells and SetCells still work on it while the header
    // draws its text.
    FTable->setRowHidden(0, FFixedRows >= 1);
    for (int r = 0; r < FTable->rowCount(); ++r)
        StyleRow(r);
    // The current row may have become a heading: with FRow 1 and two fixed rows it moves to 2,
    // without asking OnSelectCell.
    FRow = std::max(FRow, FFixedRows);
    ShowCurrent();
}

void TStringGrid::SetDefaultRowHeight(int value)
{
    FDefaultRowHeight = value;
    for (int r = 0; r < FTable->rowCount(); ++r)
        FTable->setRowHeight(r, value);
    FTable->horizontalHeader()->setFixedHeight(value + 2);
}

bool TStringGrid::SetCurrentCell(int ACol, int ARow)
{
    if (ACol < 0 || ACol >= ColCount() || ARow < FFixedRows || ARow >= RowCount())
        return false;
    // Choosing the cell that is already current asks nobody and succeeds, but still scrolls it
    // into view.
    if (ACol != FCol || ARow != FRow) {
        bool can = true;
        if (OnSelectCell)
            TApplication::Guard([&] { OnSelectCell(this, ACol, ARow, can); });
        if (!can)
            return false;
        // FRow and FCol change only after the handler has agreed, so a refusal leaves the grid and
        // the table as they were.
        FRow = ARow;
        FCol = ACol;
    }
    ShowCurrent();
    return true;
}

void TStringGrid::ShowCurrent()
{
    if (FRow < FFixedRows || FRow >= FTable->rowCount())
        return;
    // While this is set the selection model lets the move through without asking OnSelectCell, so
    // it must be reset right after the call.
    FMoving = true;
    // NoUpdate is zero, so without row selection the command is plain ClearAndSelect, which
    // selects the one cell.
    FTable->setCurrentCell(FRow, FCol, QItemSelectionModel::ClearAndSelect |
                                           (FRowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    FMoving = false;
    FTable->scrollTo(FTable->model()->index(FRow, FCol));
}

int TStringGrid::TopRow() const
{
    // Looks up the row at the top edge of the visible area. A hidden row 0 has no height and is
    // not found; -1 means no row lies there, and the first row below the headings is given
    // instead.
    const int row = FTable->rowAt(0);
    return row < 0 ? FFixedRows : row;
}

void TStringGrid::SetRowSelect(bool value)
{
    FRowSelect = value;
    FTable->setSelectionBehavior(value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    // The selection behaviour governs later selections; this reselects the current cell or row in
    // the new manner now.
    ShowCurrent();
}

void TStringGrid::SetEditing(bool value)
{
    FEditing = value;
    FTable->setEditTriggers(value ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
}

bool TStringGrid::EditorMode() const
{
    return FTable->Editor != nullptr;
}

void TStringGrid::SetEditorMode(bool value)
{
    if (value == EditorMode())
        return;
    if (!value) {
        // Kept in a local because closing the editor makes the delegate clear FTable->Editor.
        QWidget* editor = FTable->Editor;
        // The text must be committed before the editor closes, or it would be lost. NoHint keeps
        // the table from going on to another cell.
        FTable->commitData(editor);
        FTable->closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    if (!FEditing || FRow < FFixedRows || FRow >= RowCount())
        return;
    // Cells get their item when first needed, so an empty one may have none yet.
    if (!FTable->item(FRow, FCol))
        FTable->setItem(FRow, FCol, new QTableWidgetItem);
    ShowCurrent();
    FTable->edit(FTable->model()->index(FRow, FCol));
}

void TStringGrid::SetColSizing(bool value)
{
    FColSizing = value;
    FTable->horizontalHeader()->setSectionResizeMode(value ? QHeaderView::Interactive : QHeaderView::Fixed);
}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    const QTableWidgetItem* item = FTable->item(ARow, ACol);
    // The item is null both outside the grid and for a cell never filled; either reads as empty.
    return item ? item->text() : QString();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& value)
{
    if (ARow < 0 || ACol < 0 || ARow >= FTable->rowCount() || ACol >= FTable->columnCount())
        return;
    QTableWidgetItem* item = FTable->item(ARow, ACol);
    if (!item) {
        item = new QTableWidgetItem;
        // The table owns the item from here on.
        FTable->setItem(ARow, ACol, item);
        // A new item in a heading row would be selectable and editable until StyleRow sets its
        // flags.
        StyleRow(ARow);
    }
    item->setText(value);
    // The header draws row 0, so its text is copied there; the cell's own item stays the one Cells
    // reads.
    if (ARow == 0 && FFixedRows >= 1) {
        QTableWidgetItem* heading = FTable->horizontalHeaderItem(ACol);
        if (!heading) {
            heading = new QTableWidgetItem;
            FTable->setHorizontalHeaderItem(ACol, heading);
        }
        heading->setText(value);
    }
}

int TStringGrid::ColWidths(int index) const
{
    return FTable->columnWidth(index);
}

void TStringGrid::SetColWidths(int index, int value)
{
    FTable->setColumnWidth(index, value);
}

void TStringGrid::StyleRow(int row)
{
    // Heading rows below the header look like buttons and cannot be selected or edited.
    if (row >= FFixedRows)
        return;
    // Flags and background belong to items, so a heading cell without an item is given one first.
    for (int c = 0; c < FTable->columnCount(); ++c) {
        QTableWidgetItem* item = FTable->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            FTable->setItem(row, c, item);
        }
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(FTable->palette().button());
    }
    // Without a header item Qt would show the column's number. The new item takes the text already
    // in row 0, which matters when an ordinary first row becomes a heading.
    if (row == 0 && FFixedRows >= 1)
        for (int c = 0; c < FTable->columnCount(); ++c)
            if (!FTable->horizontalHeaderItem(c))
                FTable->setHorizontalHeaderItem(c, new QTableWidgetItem(Cells(c, 0)));
}
