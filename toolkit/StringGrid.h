#pragma once
// A grid of text cells addressed by column and row; the first FixedRows rows are headings.

#include "toolkit/Control.h"

#include <functional>

class QTableWidget;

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

public:
    using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;

    TStringGrid(TWinControl* parent, const QString& name);

    int ColCount() const;
    void SetColCount(int value);
    int RowCount() const;
    void SetRowCount(int value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int value);
    // The current cell's row and column.
    int Row() const;
    void SetRow(int value);
    int Col() const;
    void SetCol(int value);
    // Whether a click selects the whole row.
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);
    // Whether cells are edited in place.
    bool Editing() const { return FEditing; }
    void SetEditing(bool value);

    // The text of cell (ACol, ARow); "" outside the grid.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& value);
    // Width of column index.
    int ColWidths(int index) const;
    void SetColWidths(int index, int value);

    TSelectCellEvent OnSelectCell;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StyleRow(int row);

    QTableWidget* FTable;
    int FFixedRows = 1;
    int FDefaultRowHeight = 24;
    bool FRowSelect = false;
    bool FEditing = false;
};
