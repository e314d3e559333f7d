/*
 * A stub calibration page for tests. Each setter records its argument in a public field that a
 * test reads back afterwards, and drinkFuel returns whatever setDrinkFuel last stored.
 */
#pragma once

#include "src/quarvel/record/calibration_view.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

// The calibration page of a device window, as far as a load or a continuation draws on it.
class RecordingCalibrationView : public quarvel::CalibrationView {
public:
    explicit RecordingCalibrationView(Family family) : family_(family) {}
    Family viewFamily() const override { return family_; }
    void clearChartSeries() override { points.clear(); }
    void addChartPoint(double litres, double levelCode) override { points.emplace_back(litres, levelCode); }
    void setBottomAxisMaximum(double litres) override { bottomAxisMaximum = litres; }
    // Both fuel setters clamp to 0..99999, so setDrinkFuel(-5) stores 0 and 120000 stores 99999.
    void setDrinkFuel(int litres) override { drinkFuelLitres = std::clamp(litres, 0, 99999); }
    int drinkFuel() const override { return drinkFuelLitres; }
    void setOllFuel(int litres) override { ollFuel = std::clamp(litres, 0, 99999); }
    void SetChartRange(int dataClass) override { chartRange = dataClass; }
    void ClearTableGrid() override { grid.clear(); }
    void AddTableGridRow(uint16_t code, float litres) override { grid.emplace_back(code, litres); }

    // points and grid start with one sentinel entry and the int fields start at -1. A test that
    // still finds {-1, -1} or {1, 1}, or a -1, knows the matching clear or set call never
    // happened.
    std::vector<std::pair<double, double>> points {{-1, -1}};
    std::vector<std::pair<uint16_t, float>> grid {{1, 1}};
    double bottomAxisMaximum = 100;
    int drinkFuelLitres = -1;
    int ollFuel = -1;
    int chartRange = -1;

private:
    Family family_;
};

}  // namespace testsupport
