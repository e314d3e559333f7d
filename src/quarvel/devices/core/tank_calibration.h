#pragma once

#include "src/quarvel/record/calibration_view.h"
#include "src/quarvel/record/main_view.h"
#include "src/quarvel/record/sensor_session.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quarvel {

// The tank calibration page of the KT and KW windows without its widgets: points added to the
// program's calibration record from the live values of the last poll, autosaved to "Temp.qvrn",
// and an unfinished calibration taken up again when a window opens.

inline constexpr uint16_t kMaxCalibrationPoints = 498;
// The litres axis's maximum until a point lies beyond it.
inline constexpr float kLitresAxis = 100;

// Now as a point's TakenAt: local time as a day count since 30 December 1899.
double dayCountNow();
// The session's start-up folder, of "Temp.qvrn".
QString startupFolderOf(const SensorSession& session);

// The left axis maximum of the chart for a DataClass (1024, not 1023, for 10 bit); nothing for
// another value.
std::optional<int> chartRangeOf(int dataClass);

// What adding a point did.
struct PointOutcome {
    int refusal = 0;                  // the message-table entry that refused the point; 0 when taken
    CalibrationRow row;               // the point taken (X litres, Y level code on the chart)
    int nextExpected = 0;             // the expected volume of the next point: expected + step
    std::optional<float> bottomAxis;  // the litres axis grows to this
};

// Button2Click with the page's step and expected volume. `pollAnswered` tells whether the last poll
// got a reply: the live values of a silent poll are an older frame's, so no point is taken until a
// poll answers (Caption139). A record holding `maxPoints` points takes no more (Caption154).
PointOutcome addCalibrationPoint(SensorSession& session, MainView& view, int step, int expected, bool pollAnswered,
                                 size_t maxPoints = kMaxCalibrationPoints);

// The continuation in a window's creation: the record cleared, "Temp.qvrn" loaded and, when it
// holds an unfinished calibration, the fitter asked whether to continue (Caption131) and, if not,
// whether to delete it (Caption132). True when the calibration continues: its points are drawn into
// the page, the step and the expected volume set, and RowCount holds the number of rows (at most the
// 500 of a table; none for a stored 65535, the expected volume then 0). The window then enters its
// calibration page and sets the chart range by chartDataClass.
bool continueUnfinishedCalibration(SensorSession& session, MainView& view, CalibrationView& page);

}  // namespace quarvel
