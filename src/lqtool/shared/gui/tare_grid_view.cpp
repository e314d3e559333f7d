/*
 * Shows a TareGrid in a read-only QTableView. The model maps grid row 0, the titles, to the column
 * headers, and grid rows 1 to LastRow to view rows 0 to LastRow-1. The view owns the grid that the
 * model refers to. Whoever changes the grid through grid() calls Refresh, which resets the model
 * and puts the cursor back on its row. Rows passed into and out of the view are grid rows, one
 * above the view's.
 */
#include "src/lqtool/shared/gui/tare_grid_view.h"

#include <QHeaderView>

#include <algorithm>

namespace lqtool {

TareGridModel::TareGridModel(const TareGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

// LastRow serves as the count of data rows because row 0 holds the titles; LastRow 3 gives view
// rows 0 to 2, which show grid rows 1 to 3.
int TareGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.LastRow(); }

int TareGridModel::columnCount(const QModelIndex& parent) const
{
    // The width comes from the title row, so Cells() must hold at least that row.
    return parent.isValid() ? 0 : static_cast<int>(grid_.Cells()[0].size());
}

QVariant TareGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // View row r reads grid row r + 1; the accessible text is the same as the displayed one.
    return QString::fromStdString(grid_.Cells()[static_cast<size_t>(index.row()) + 1][static_cast<size_t>(index.column())]);
}

QVariant TareGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(grid_.Cells()[0][static_cast<size_t>(section)]);
}

void TareGridModel::Refresh()
{
    // Nothing happens between begin and end because the grid has already changed; the reset makes
    // attached views drop and re-read every row and header.
    beginResetModel();
    endResetModel();
}

TareGridView::TareGridView(TareGrid::CodeRule codeRule, QWidget* parent)
    : QTableView(parent), grid_(codeRule), model_(new TareGridModel(grid_, this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTabKeyNavigation(false);  // Tab leaves the grid, as in the other fields
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 40);
}

// The view asks its model while it is hidden and torn down; by then the grid is gone.
TareGridView::~TareGridView() { setModel(nullptr); }

void TareGridView::Refresh()
{
    // The cursor's row survives the reset, clamped to the new last row: with the cursor on view
    // row 4 and 3 rows left, it goes to min(4, 2) = 2. In an empty grid, rowCount() - 1 is -1,
    // which gives an invalid index and no cursor.
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    model_->Refresh();
    setCurrentIndex(model_->index(std::min(current, model_->rowCount() - 1), 0));
}

std::vector<int> TareGridView::SelectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row() + 1);
    if (rows.empty() && currentIndex().isValid())
        rows.push_back(currentIndex().row() + 1);  // the row of the cursor is selected, as a grid has it
    // The selection model lists rows in no row order, so they are sorted ascending for the
    // callers.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TareGridView::SelectRow(int row)
{
    // row is a grid row from 1, so the view row is one less.
    setCurrentIndex(model_->index(row - 1, 0));
    selectRow(row - 1);
}

void TareGridView::ShowFirstRow()
{
    setCurrentIndex(model_->index(0, 0));
    scrollToTop();
}

}  // namespace lqtool
