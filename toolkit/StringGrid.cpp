#include "toolkit/StringGrid.h"

#include "toolkit/Application.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

TStringGrid::TStringGrid(TWinControl* parent, const QString& name) : TControl(parent, name)
{
    FTable = new QTableWidget(5, 5);
    FTable->horizontalHeader()->hide();
    FTable->verticalHeader()->hide();
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->installEventFilter(this);
    SetInnerWidget(FTable);
    SetBounds(Left(), Top(), 320, 120);
    SetDefaultRowHeight(FDefaultRowHeight);
    connect(FTable, &QTableWidget::currentCellChanged, this, [this](int row, int col, int oldRow, int oldCol) {
        if (!OnSelectCell)
            return;
        bool can = true;
        TApplication::Guard([&] { OnSelectCell(this, col, row, can); });
        if (!can) {
            const QSignalBlocker block(FTable);
            FTable->setCurrentCell(oldRow, oldCol);
        }
    });
    for (int r = 0; r < FTable->rowCount(); ++r)
        StyleRow(r);
}

int TStringGrid::ColCount() const
{
    return FTable->columnCount();
}

void TStringGrid::SetColCount(int value)
{
    FTable->setColumnCount(std::max(1, value));
    for (int r = 0; r < FTable->rowCount(); ++r)
        StyleRow(r);
}

int TStringGrid::RowCount() const
{
    return FTable->rowCount();
}

void TStringGrid::SetRowCount(int value)
{
    const int old = FTable->rowCount();
    FTable->setRowCount(std::max(1, value));
    for (int r = old; r < FTable->rowCount(); ++r) {
        FTable->setRowHeight(r, FDefaultRowHeight);
        StyleRow(r);
    }
}

void TStringGrid::SetFixedRows(int value)
{
    FFixedRows = value;
    for (int r = 0; r < FTable->rowCount(); ++r)
        StyleRow(r);
}

void TStringGrid::SetDefaultRowHeight(int value)
{
    FDefaultRowHeight = value;
    for (int r = 0; r < FTable->rowCount(); ++r)
        FTable->setRowHeight(r, value);
}

int TStringGrid::Row() const
{
    return FTable->currentRow();
}

void TStringGrid::SetRow(int value)
{
    FTable->setCurrentCell(value, std::max(0, FTable->currentColumn()));
}

int TStringGrid::Col() const
{
    return FTable->currentColumn();
}

void TStringGrid::SetCol(int value)
{
    FTable->setCurrentCell(std::max(0, FTable->currentRow()), value);
}

void TStringGrid::SetRowSelect(bool value)
{
    FRowSelect = value;
    FTable->setSelectionBehavior(value ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void TStringGrid::SetEditing(bool value)
{
    FEditing = value;
    FTable->setEditTriggers(value ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

QString TStringGrid::Cells(int ACol, int ARow) const
{
    const QTableWidgetItem* item = FTable->item(ARow, ACol);
    return item ? item->text() : QString();
}

void TStringGrid::SetCells(int ACol, int ARow, const QString& value)
{
    if (ARow < 0 || ACol < 0 || ARow >= FTable->rowCount() || ACol >= FTable->columnCount())
        return;
    QTableWidgetItem* item = FTable->item(ARow, ACol);
    if (!item) {
        item = new QTableWidgetItem;
        FTable->setItem(ARow, ACol, item);
        StyleRow(ARow);
    }
    item->setText(value);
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
    // Heading rows look like buttons and cannot be selected or edited.
    if (row >= FFixedRows)
        return;
    for (int c = 0; c < FTable->columnCount(); ++c) {
        QTableWidgetItem* item = FTable->item(row, c);
        if (!item) {
            item = new QTableWidgetItem;
            FTable->setItem(row, c, item);
        }
        item->setFlags(Qt::ItemIsEnabled);
        item->setBackground(FTable->palette().button());
    }
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FTable && event->type() == QEvent::FocusIn)
        TApplication::CallEvent(OnEnter, this);
    else if (watched == FTable && event->type() == QEvent::FocusOut)
        TApplication::CallEvent(OnExit, this);
    return TControl::eventFilter(watched, event);
}
