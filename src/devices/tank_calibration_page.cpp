/*
 * Builds and runs the tank-calibration page: a chart of volume in litres against level code N, two
 * volume fields, the live N code, and the add-point and finish buttons. ShowLevel records each
 * poll's code and whether the sensor answered. Button2Click uses both with the fields to ask
 * AddCalibrationPoint for a new protocol row; an accepted row is drawn, passed to PointTaken and
 * may widen the litres axis. bbEndTarirovkaClick runs the window row's finish step on a non-empty
 * protocol and then closes the port. The remaining accessors let the shared calibration code read
 * and set the fields, the chart points and the axes.
 */
#include "tank_calibration_page.h"

#include "controls.h"
#include "device_window.h"

#include "platform/gui/named.h"
#include "src/devices/core/tank_calibration.h"
#include "src/lang/caption_numbers.h"
#include "src/lang/caption_table.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace quarvel {

namespace {

using platform::named;

// Upper bound of both volume spin edits.
constexpr int kLargestVolume = 99999;
// Starting ends of the litres and level axes; SetBottomAxisMaximum and SetChartRange replace them
// later.
constexpr double kInitialLitres = 100;
constexpr double kInitialLevel = 4095;
// The area is drawn 60 % opaque so the grid shows through it.
constexpr qreal kAreaOpacity = 0.6;  // 40 % transparent
constexpr int kLiveFontPixels = 48;

}  // namespace

TankCalibrationPage::TankCalibrationPage(DeviceWindow& window, QWidget* parent)
    : DevicePage(PageKind::TankCalibration, parent), window_(window)
{
    auto* page = new QHBoxLayout(this);

    auto* chart = new QChart;
    chart->legend()->hide();
    points_ = new QLineSeries(chart);
    points_->setPointsVisible(true);
    points_->setPointLabelsVisible(true);
    points_->setPointLabelsFormat(QStringLiteral("@yPoint"));
    // The area uses points_ as its upper line, so each point added to points_ also reshapes the
    // area; only the area is added to the chart.
    area_ = new QAreaSeries(points_);
    area_->setOpacity(kAreaOpacity);
    area_->setPointsVisible(true);
    area_->setPointLabelsVisible(true);
    area_->setPointLabelsFormat(QStringLiteral("@yPoint"));
    chart->addSeries(area_);
    litresAxis_ = new QValueAxis(chart);
    litresAxis_->setRange(0, kInitialLitres);
    levelAxis_ = new QValueAxis(chart);
    levelAxis_->setRange(0, kInitialLevel);
    chart->addAxis(litresAxis_, Qt::AlignBottom);
    chart->addAxis(levelAxis_, Qt::AlignLeft);
    // Both axes are attached to the area series, the only one the chart holds.
    area_->attachAxis(litresAxis_);
    area_->attachAxis(levelAxis_);
    Chart1 = named<QChartView>("Chart1", chart, this);
    Chart1->setRenderHint(QPainter::Antialiasing);
    page->addWidget(Chart1, 1);

    auto* side = new QVBoxLayout;
    auto* fields = new QGridLayout;
    csDrinkFuel = NamedSpinEdit("csDrinkFuel", 0, kLargestVolume, this);
    lbDrinkFuel = named<QLabel>("lbDrinkFuel", this);
    lbDrinkFuel->setBuddy(csDrinkFuel);
    csOllFuel = NamedSpinEdit("csOllFuel", 0, kLargestVolume, this);
    lbOllFuel = named<QLabel>("lbOllFuel", this);
    lbOllFuel->setBuddy(csOllFuel);
    lbConeN = named<QLabel>("lbConeN", this);
    lbConeN->setText(QStringLiteral("0"));
    // The live code is drawn at 48 px bold so it stays readable from a distance.
    QFont large = lbConeN->font();
    large.setPixelSize(kLiveFontPixels);
    large.setBold(true);
    lbConeN->setFont(large);
    lbcodeNlb = named<QLabel>("lbcodeNlb", this);
    lbcodeNlb->setBuddy(lbConeN);
    fields->addWidget(lbDrinkFuel, 0, 0);
    fields->addWidget(csDrinkFuel, 0, 1);
    fields->addWidget(lbOllFuel, 1, 0);
    fields->addWidget(csOllFuel, 1, 1);
    fields->addWidget(lbcodeNlb, 2, 0, 1, 2);
    fields->addWidget(lbConeN, 3, 0, 1, 2);
    side->addLayout(fields);
    Button2 = named<QPushButton>("Button2", this);
    bbEndTarirovka = named<QPushButton>("bbEndTarirovka", this);
    side->addWidget(Button2);
    side->addStretch(1);
    side->addWidget(bbEndTarirovka);
    page->addLayout(side);

    OnButtonClick(Button2, [this] { Button2Click(); });
    OnButtonClick(bbEndTarirovka, [this] { bbEndTarirovkaClick(); });
}

void TankCalibrationPage::SetChartAxisTitles()
{
    litresAxis_->setTitleText(CaptionText(caption::kVolumeAxisTitle));
    levelAxis_->setTitleText(CaptionText(caption::kCodeNAxisTitle));
}

void TankCalibrationPage::Button2Click()
{
    DeviceWindowHost& host = window_.Host();
    // pollAnswered_ is the answer flag from the latest ShowLevel, so whether a point is accepted
    // depends on whether the last poll got a reply.
    const PointOutcome outcome = AddCalibrationPoint(host, host.View(), csDrinkFuel->value(), csOllFuel->value(),
                                                     pollAnswered_, PointLimit());
    // A non-zero refusal is a caption id. Its text is shown, and no point is drawn or recorded.
    if (outcome.refusal != 0) {
        window_.ShowMessage(CaptionText(outcome.refusal));
        return;
    }
    AddChartPoint(outcome.row.Litres, outcome.row.LevelCode);
    PointTaken(outcome.row);
    // The next-volume field gets the value the outcome expects next, ready for the following
    // point.
    csOllFuel->setValue(outcome.nextExpected);
    // The litres axis is widened only when the outcome carries a new maximum.
    if (outcome.bottomAxis)
        SetBottomAxisMaximum(*outcome.bottomAxis);
}

void TankCalibrationPage::bbEndTarirovkaClick()
{
    DeviceWindowHost& host = window_.Host();
    // The poll is held off while the finish step talks to the sensor, and restarted after it.
    window_.PollTimer->stop();
    // With no protocol rows there is nothing to finish, and the port is closed straight away.
    if (host.Protocol().RowCount > 0)
        RunFinish(*window_.Row().finish, host);
    window_.PollTimer->start();
    // The window goes with the port, once this handler has returned.
    host.ClosePortClick();
}

void TankCalibrationPage::ShowLevel(const DeviceState& state, bool answered)
{
    // Kept for the next Button2Click, which passes it to AddCalibrationPoint.
    pollAnswered_ = answered;
    lbConeN->setText(QString::number(state.CodeN()));
}

CalibrationView::Family TankCalibrationPage::ViewFamily() const
{
    // Only the KW model gets the KW family; every other model is shown as KT.
    return window_.Row().model == sensor::SensorModel::KW ? Family::KW : Family::KT;
}

void TankCalibrationPage::ClearChartSeries() { points_->clear(); }

void TankCalibrationPage::AddChartPoint(double litres, double levelCode)
{
    // The series keeps its points in ascending litres.
    const QList<QPointF> all = points_->points();
    // upper_bound places an equal volume after the points that already have it. With points at 10
    // and 30 litres, 20 goes in at index 1 and 30 at index 2.
    const auto at = std::upper_bound(all.begin(), all.end(), litres,
                                     [](double x, const QPointF& p) { return x < p.x(); });
    points_->insert(static_cast<int>(at - all.begin()), QPointF(litres, levelCode));
}

void TankCalibrationPage::SetBottomAxisMaximum(double litres) { litresAxis_->setMax(litres); }

void TankCalibrationPage::SetDrinkFuel(int litres) { csDrinkFuel->setValue(litres); }

int TankCalibrationPage::DrinkFuel() const { return csDrinkFuel->value(); }

void TankCalibrationPage::SetOllFuel(int litres) { csOllFuel->setValue(litres); }

void TankCalibrationPage::SetChartRange(int dataClass)
{
    // A data class with no known range leaves the level axis maximum as it was.
    if (const std::optional<int> range = ChartRangeOf(dataClass))
        levelAxis_->setMax(*range);
}

QList<QPointF> TankCalibrationPage::ChartPoints() const { return points_->points(); }

double TankCalibrationPage::LeftAxisMaximum() const { return levelAxis_->max(); }

}  // namespace quarvel
