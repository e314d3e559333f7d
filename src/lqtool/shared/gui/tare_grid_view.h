#pragma once

#include "src/lqtool/shared/tare_grid.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

namespace lqtool {

// A TareGrid as a table model: one row per data row, its titles as the column headers.
class TareGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TareGridModel(const TareGrid& grid, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Shows the grid anew after a change.
    void Refresh();

private:
    const TareGrid& grid_;
};

// The grid widget of the tank-table editors (the string grid sg_tare1, ...; its owner names it):
// whole rows selected, ranges allowed, not editable in place, the row numbers in a column of
// their own. It holds the grid it shows, so the grid lives as long as any view of it; whoever
// changes the grid calls Refresh.
class TareGridView : public QTableView {
    Q_OBJECT
public:
    explicit TareGridView(TareGrid::CodeRule codeRule = TareGrid::CodeRule::Rounded, QWidget* parent = nullptr);
    ~TareGridView() override;

    TareGrid& grid() { return grid_; }
    const TareGrid& grid() const { return grid_; }
    void Refresh();
    // The selected data rows, as grid rows (from 1); the cursor's row when none is selected.
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    // The first data row at the top, the cursor in its first column.
    void ShowFirstRow();

private:
    TareGrid grid_;
    TareGridModel* model_;
};

}  // namespace lqtool
