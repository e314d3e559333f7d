#pragma once

#include "src/quarvel/devices/device_page.h"

#include "src/quarvel/devices/core/tank_calibration.h"
#include "src/quarvel/record/calibration_view.h"

class QBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quarvel {

class CalibrationChart;
class DeviceFrame;

// The tank-calibration page of the KT and KW windows: points taken after each portion poured, the
// chart of litres against the level code N, and the end of the calibration.
class TankCalibrationPage : public DevicePage, public CalibrationView {
    Q_OBJECT
public:
    TankCalibrationPage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    void SetChartAxisTitles();
    void Button2Click();
    virtual void bbEndTarirovkaClick();

    void showLevel(const DeviceState& state, bool answered) override;

    // CalibrationView
    Family viewFamily() const override;
    void clearChartSeries() override;
    void addChartPoint(double litres, double levelCode) override;
    void setBottomAxisMaximum(double litres) override;
    void setDrinkFuel(int litres) override;
    int drinkFuel() const override;
    void setOllFuel(int litres) override;
    void SetChartRange(int dataClass) override;

    CalibrationChart* Chart1;
    QLabel* lbDrinkFuel;
    QSpinBox* csDrinkFuel;  // csDrinkFuel: the step in litres
    QLabel* lbOllFuel;
    QSpinBox* csOllFuel;    // csOllFuel: the volume expected at the next point
    QLabel* lbcodeNlb;
    QLabel* lbConeN;        // lbConeN: the live level code N
    QPushButton* Button2;   // Button2: adds a point
    QPushButton* bbEndTarirovka;

protected:
    // The points the page's record takes at most.
    virtual size_t pointLimit() const { return kMaxCalibrationPoints; }
    // A point Button2Click took, once it is on the chart.
    virtual void pointTaken(const CalibrationRow&) {}

    DeviceFrame& frame_;
    // The column right of the chart: the fields and the buttons.
    QBoxLayout* side_;
    bool pollAnswered_ = false;
};

}  // namespace quarvel
