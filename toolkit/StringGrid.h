#pragma once
// A grid of text cells addressed by column and row; the first FixedRows rows are headings.
//
// Cells hold plain text. The current cell moves by the user's clicks and keys or by the
// program; OnSelectCell runs before every move, while Row and Col still give the old cell,
// and may refuse it. With Editing on, a cell is edited in place by the cell editor (opened
// by typing, a double click or EditorMode); with RowSelect on, the whole current row is shown
// selected. Both can be switched at run time.

#include "toolkit/Control.h"

#include <functional>

class QTableWidget;
class TGridTable;

class TStringGrid : public TControl {
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_PROPERTY(int Col READ Col WRITE SetCol)
    Q_PROPERTY(bool RowSelect READ RowSelect WRITE SetRowSelect)
    Q_PROPERTY(bool Editing READ Editing WRITE SetEditing)
    Q_PROPERTY(bool ColSizing READ ColSizing WRITE SetColSizing)

public:
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;

    TStringGrid(TWinControl* parent, const QString& name);

    int ColCount() const;
    void SetColCount(int value);
    // Number of rows, headings included (at least FixedRows); the current row stays inside, and
    // with the headings only there is none (Row is then FixedRows, past the last row).
    int RowCount() const;
    void SetRowCount(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    // The current cell's row and column; setting them asks OnSelectCell first and scrolls the
    // cell into view.
    int Row() const { return FRow; }
    void SetRow(int value) { SetCurrentCell(FCol, value); }
    int Col() const { return FCol; }
    void SetCol(int value) { SetCurrentCell(value, FRow); }
    // Moves the current cell (OnSelectCell first); false when it was refused or lies outside.
    bool SetCurrentCell(int ACol, int ARow);
    // The first row below the headings that is scrolled into view.
    int TopRow() const;
    // Whether the whole current row is shown selected.
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    // Whether cells are edited in place.
    bool Editing() const { return FEditing; }
    void SetEditing(bool value);
    // Whether the cell editor is open; opening it needs Editing and a cell below the headings.
    // Closing it keeps its text in the cell.
    bool EditorMode() const;
    void SetEditorMode(bool value);
    // Whether the user can resize columns by dragging their edges in the heading row.
    bool ColSizing() const { return FColSizing; }
    void SetColSizing(bool value);
    // The text of cell (ACol, ARow); "" outside the grid.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& value);
    // Width of column index.
    int ColWidths(int index) const;
    void SetColWidths(int index, int value);

    // The Qt table that shows the cells (for tests and painting).
    QTableWidget* QtTable() const;

    TSelectCellEvent OnSelectCell;
    // The grid itself (not its own cell editor) got or lost the keyboard focus.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

private:
    void StyleRow(int row);
    // Makes the table's current cell the grid's and scrolls it into view.
    void ShowCurrent();
    bool FocusInside() const;

    TGridTable* FTable;
    int FFixedRows = 1;
    int FDefaultRowHeight = 24;
    int FRow = 1;
    int FCol = 0;
    bool FRowSelect = false;
    bool FEditing = false;
    bool FColSizing = false;
    bool FMoving = false;
    bool FHadFocus = false;
};
