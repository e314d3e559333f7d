#pragma once

#include <cstdint>

namespace quarvel {

// What the main window needs of the open device window's calibration page to show a loaded
// protocol: its chart Chart1 (series 0, the litres axis), the step and expected-volume spin
// edits csDrinkFuel and csOllFuel, SetChartRange and, in the KM windows, the table grid.
class CalibrationView {
public:
    enum class Family { KT, KW, KM };

    virtual ~CalibrationView() = default;

    virtual Family viewFamily() const = 0;
    virtual void clearChartSeries() = 0;
    virtual void addChartPoint(double litres, double levelCode) = 0;
    virtual void setBottomAxisMaximum(double litres) = 0;
    // Both spin edits clamp to their range (0 to 99999).
    virtual void setDrinkFuel(int litres) = 0;
    virtual int drinkFuel() const = 0;
    virtual void setOllFuel(int litres) = 0;
    // The left axis maximum for a DataClass (0..3); another value leaves it.
    virtual void SetChartRange(int dataClass) = 0;
    // KM windows only.
    virtual void ClearTableGrid() {}
    virtual void AddTableGridRow(uint16_t /*code*/, float /*litres*/) {}
};

}  // namespace quarvel
