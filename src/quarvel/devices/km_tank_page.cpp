/*
 * Extends the tank-calibration page for the KM windows. The points taken are shown in a
 * code/litres grid next to the chart, and its context menu deletes (Delete key) or edits the
 * selected rows. A button removes every point. After each grid change, keepsUnfinished_ is
 * recomputed from the protocol's Unfinished field. Ending builds the sensor table with polling
 * stopped, then opens the KM host's litres dialog. An answer finishes with litres or with codes,
 * marks the page finished and closes the port. Closing without an answer restores output using the
 * litres state saved at the end click.
 */
#include "src/quarvel/devices/km_tank_page.h"

#include "src/quarvel/devices/calibration_chart.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"
#include "src/quarvel/devices/km_window_host.h"

#include "platform/gui/named.h"
#include "src/quarvel/devices/core/km_finish.h"
#include "src/quarvel/devices/core/km_table.h"
#include "src/quarvel/devices/core/tank_calibration.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quarvel {

using platform::named;

KmTankPage::KmTankPage(DeviceFrame& frame, KmWindowHost& km, QWidget* parent)
    : TankCalibrationPage(frame, parent), km_(km)
{
    auto* column = new QVBoxLayout;
    // The grid always ends in an empty row: AddTableGridRow fills the last row and appends
    // another, so after ClearTableGrid (1 row) the first point fills row 0 and the count becomes
    // 2.
    sgTarTabl = named<QTableWidget>("sgTarTabl", 1, 2, this);
    sgTarTabl->verticalHeader()->hide();
    sgTarTabl->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    sgTarTabl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One block of whole rows, as the grid's selection rectangle.
    sgTarTabl->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgTarTabl->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab leaves the grid instead of moving between its cells.
    sgTarTabl->setTabKeyNavigation(false);
    bbClearDate = named<QPushButton>("bbClearDate", this);
    column->addWidget(sgTarTabl, 1);
    column->addWidget(bbClearDate);
    // The grid stands right of the chart and the fields and buttons go below both, so that the
    // chart keeps most of the page's width.
    auto* page = static_cast<QBoxLayout*>(layout());
    auto* top = new QHBoxLayout;
    page->removeWidget(Chart1);
    // The chart gets stretch 1, so the grid column keeps only its natural width.
    top->addWidget(Chart1, 1);
    top->addLayout(column);
    page->insertLayout(0, top, 1);
    page->setDirection(QBoxLayout::TopToBottom);
    // The side fields and buttons become a horizontal row under the chart and grid.
    side_->setDirection(QBoxLayout::LeftToRight);
    setTabOrder(Chart1, sgTarTabl);
    setTabOrder(sgTarTabl, bbClearDate);
    setTabOrder(bbClearDate, csDrinkFuel);

    PMenuRedactTarTabl = named<QMenu>("PMenuRedactTarTabl", this);
    N1 = named(new QAction(this), "N1");
    N1->setShortcut(QKeySequence::Delete);
    // The action is also added to the grid, so Delete fires while focus is anywhere inside it.
    N1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    N3 = named(new QAction(this), "N3");
    PMenuRedactTarTabl->addAction(N1);
    PMenuRedactTarTabl->addAction(N3);
    sgTarTabl->addAction(N1);
    sgTarTabl->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgTarTabl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PMenuRedactTarTabl->popup(sgTarTabl->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    onButtonClick(bbClearDate, [this] { bbClearDateClick(); });
    // Sets the headers and the single empty row.
    ClearTableGrid();
}

void KmTankPage::ClearTableGrid()
{
    sgTarTabl->clearContents();
    sgTarTabl->setRowCount(1);
    sgTarTabl->setHorizontalHeaderLabels({captionText(caption::kCodeNAxisTitle), captionText(caption::kVolumeAxisTitle)});
}

void KmTankPage::AddTableGridRow(uint16_t code, float litres)
{
    // Headers are reapplied with every row, so they carry the current captions.
    sgTarTabl->setHorizontalHeaderLabels({captionText(caption::kCodeNAxisTitle), captionText(caption::kVolumeAxisTitle)});
    const int last = sgTarTabl->rowCount() - 1;
    sgTarTabl->setItem(last, 0, new QTableWidgetItem(QString::number(code)));
    sgTarTabl->setItem(last, 1, new QTableWidgetItem(gridLitresText(litres)));
    sgTarTabl->setRowCount(last + 2);
}

std::pair<int, int> KmTankPage::selectedRows() const
{
    const QList<QTableWidgetSelectionRange> ranges = sgTarTabl->selectedRanges();
    if (ranges.isEmpty()) {
        const int current = sgTarTabl->currentRow();
        // With no selection, the current row is used; with no current row (-1), the result is {0,
        // 0}, the title row.
        return {current + 1, current + 1};
    }
    // Only the first range counts: grid rows 2 to 4 give {3, 5}.
    return {ranges.front().topRow() + 1, ranges.front().bottomRow() + 1};
}

void KmTankPage::tableChanged() { keepsUnfinished_ = frame_.host().Protocol().Unfinished != 0; }

void KmTankPage::pointTaken(const CalibrationRow& row)
{
    AddTableGridRow(row.LevelCode, row.Litres);
    tableChanged();
}

void KmTankPage::N1Click()
{
    const auto [top, bottom] = selectedRows();
    DeviceWindowHost& host = frame_.host();
    // The flag is recomputed only when rows were actually deleted.
    if (deleteGridRows(host, host.view(), *this, top, bottom))
        tableChanged();
}

void KmTankPage::N3Click()
{
    DeviceWindowHost& host = frame_.host();
    // The editor works on the point this row shows, whatever else the selection covers.
    const std::optional<size_t> point = pointOfGridRow(selectedRows().first, host.Protocol().rows());
    // Null for a row that shows no point, such as the trailing empty row.
    if (!point) {
        frame_.showMessage(captionText(caption::kNotCorrectable));
        return;
    }
    const int row = static_cast<int>(*point);
    // Grid row *point supplies the code text, which relies on the grid rows following the table's
    // point order.
    km_.showPointEditor(this, *this, *point, sgTarTabl->item(row, 0)->text(),
                        editorLitresText(host.Protocol().NormalTable[*point].Litres));
}

void KmTankPage::applyPointVolume(size_t point, const QString& text)
{
    DeviceWindowHost& host = frame_.host();
    editPointVolume(host, host.view(), *this, point, text);
    tableChanged();
}

void KmTankPage::bbClearDateClick()
{
    DeviceWindowHost& host = frame_.host();
    if (clearAllPoints(host, host.view(), *this))
        tableChanged();
}

void KmTankPage::bbEndTarirovkaClick()
{
    DeviceWindowHost& host = frame_.host();
    // The dialog's litres-per-bit choice is preset from the hub data before the table is built.
    km_.preselectLitresPerBit(host.hubData().MlPerBit());
    frame_.stopPolling();
    const TableBuild build = buildSensorTable(host);
    // A nonzero refusal caption means no table was built: polling resumes and the reason is shown.
    if (build.refusal != 0) {
        frame_.startPolling();
        frame_.showMessage(captionText(build.refusal));
        return;
    }
    // Kept for litresDialogClosed, which needs the litres state from before the table was built.
    litresWasOn_ = build.litresWasOn;
    // The frame stays held until the dialog calls takeBackFromDialog.
    frame_.holdForDialog(true);
    km_.showLitresDialog(frame_.dialogOwner(), *this);
}

void KmTankPage::takeBackFromDialog() { frame_.holdForDialog(false); }

void KmTankPage::litresAnswered(std::optional<int> item)
{
    DeviceWindowHost& host = frame_.host();
    // A chosen item finishes with litres output at that item; no item finishes with codes.
    if (item)
        finishWithLitres(host, *item);
    else
        finishWithCodes(host);
    // Set before the port closes, so KmWindow::releaseSensor skips restoring the saved output.
    finished_ = true;
    frame_.startPolling();
    // The window goes with the port, once this handler has returned.
    host.closePortClick();
}

void KmTankPage::litresDialogClosed()
{
    // No answer: output is put back according to the litres state saved by the end click.
    closeWithoutAnswer(frame_.host(), litresWasOn_);
    frame_.startPolling();
}

}  // namespace quarvel
