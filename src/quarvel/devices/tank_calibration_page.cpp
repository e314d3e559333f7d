/*
 * Builds the tank-calibration page, a chart beside a column of volume fields, the live level code
 * and two buttons. It also carries out the CalibrationView calls that draw on the chart and fill
 * the fields. showLevel keeps the latest level code and whether the last poll was answered;
 * Button2Click passes both volumes and that flag to addCalibrationPoint and applies the outcome.
 * Subclasses change the point limit and react to each taken point through the two protected hooks.
 */
#include "src/quarvel/devices/tank_calibration_page.h"

#include "src/quarvel/devices/calibration_chart.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/tank_calibration.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quarvel {

namespace {

using platform::labelFor;
using platform::named;
using platform::spinBox;

// The upper limit of both volume spin boxes, which start at 0.
constexpr int kLargestVolume = 99999;
constexpr int kLiveFontPixels = 48;

}  // namespace

TankCalibrationPage::TankCalibrationPage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::TankCalibration, parent), frame_(frame)
{
    auto* page = new QHBoxLayout(this);

    Chart1 = named<CalibrationChart>("Chart1", this);
    page->addWidget(Chart1, 1);

    side_ = new QVBoxLayout;
    auto* fields = new QGridLayout;
    csDrinkFuel = spinBox("csDrinkFuel", 0, kLargestVolume, this);
    lbDrinkFuel = labelFor("lbDrinkFuel", csDrinkFuel, this);
    csOllFuel = spinBox("csOllFuel", 0, kLargestVolume, this);
    lbOllFuel = labelFor("lbOllFuel", csOllFuel, this);
    lbConeN = named<QLabel>("lbConeN", this);
    lbConeN->setText(QStringLiteral("0"));
    QFont large = lbConeN->font();
    large.setPixelSize(kLiveFontPixels);
    large.setBold(true);
    lbConeN->setFont(large);
    lbcodeNlb = labelFor("lbcodeNlb", lbConeN, this);
    fields->addWidget(lbDrinkFuel, 0, 0);
    fields->addWidget(csDrinkFuel, 0, 1);
    fields->addWidget(lbOllFuel, 1, 0);
    fields->addWidget(csOllFuel, 1, 1);
    fields->addWidget(lbcodeNlb, 2, 0, 1, 2);
    fields->addWidget(lbConeN, 3, 0, 1, 2);
    side_->addLayout(fields);
    Button2 = named<QPushButton>("Button2", this);
    bbEndTarirovka = named<QPushButton>("bbEndTarirovka", this);
    side_->addWidget(Button2);
    side_->addStretch(1);
    side_->addWidget(bbEndTarirovka);
    page->addLayout(side_);

    onButtonClick(Button2, [this] { Button2Click(); });
    onButtonClick(bbEndTarirovka, [this] { bbEndTarirovkaClick(); });
}

void TankCalibrationPage::SetChartAxisTitles()
{
    Chart1->setAxisTitles(captionText(caption::kVolumeAxisTitle), captionText(caption::kCodeNAxisTitle));
}

void TankCalibrationPage::Button2Click()
{
    DeviceWindowHost& host = frame_.host();
    // pollAnswered_ comes from the latest showLevel, so a point is judged by whether the most
    // recent poll got an answer.
    const PointOutcome outcome = addCalibrationPoint(host, host.view(), csDrinkFuel->value(), csOllFuel->value(),
                                                     pollAnswered_, pointLimit());
    // A nonzero refusal is a caption number; it is shown as a message and nothing is added.
    if (outcome.refusal != 0) {
        frame_.showMessage(captionText(outcome.refusal));
        return;
    }
    addChartPoint(outcome.row.Litres, outcome.row.LevelCode);
    pointTaken(outcome.row);
    // The expected-volume field moves on to the next expected value, and the bottom axis is
    // widened only when the outcome asks for it.
    csOllFuel->setValue(outcome.nextExpected);
    if (outcome.bottomAxis)
        setBottomAxisMaximum(*outcome.bottomAxis);
}

void TankCalibrationPage::bbEndTarirovkaClick()
{
    DeviceWindowHost& host = frame_.host();
    // Polling stops while the finish runs and restarts afterwards. The finish runs only when the
    // protocol holds at least one row, and the port is closed last.
    frame_.stopPolling();
    if (host.Protocol().RowCount > 0)
        runFinish(*frame_.row().finish, host);
    frame_.startPolling();
    // The window goes with the port, once this handler has returned.
    host.closePortClick();
}

void TankCalibrationPage::showLevel(const DeviceState& state, bool answered)
{
    pollAnswered_ = answered;
    lbConeN->setText(QString::number(state.CodeN()));
}

CalibrationView::Family TankCalibrationPage::viewFamily() const
{
    // The KW model gives Family::KW; every other model gives KT.
    return frame_.row().model == sensor::SensorModel::KW ? Family::KW : Family::KT;
}

void TankCalibrationPage::clearChartSeries() { Chart1->clearPoints(); }

void TankCalibrationPage::addChartPoint(double litres, double levelCode) { Chart1->addPoint({litres, levelCode}); }

void TankCalibrationPage::setBottomAxisMaximum(double litres) { Chart1->setLitresMaximum(litres); }

void TankCalibrationPage::setDrinkFuel(int litres) { csDrinkFuel->setValue(litres); }

int TankCalibrationPage::drinkFuel() const { return csDrinkFuel->value(); }

void TankCalibrationPage::setOllFuel(int litres) { csOllFuel->setValue(litres); }

void TankCalibrationPage::SetChartRange(int dataClass)
{
    // A data class without a range leaves the level axis unchanged.
    if (const std::optional<int> range = chartRangeOf(dataClass))
        Chart1->setLevelMaximum(*range);
}

}  // namespace quarvel
