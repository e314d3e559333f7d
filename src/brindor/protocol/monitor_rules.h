#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The calibration monitor's rules that need no window: the auto-save band, the axes, the next
// litre value after a recorded point and the fields' integer parts.
namespace brindor {

// Auto-save: a level code outside the band of k codes around the reference (the band includes
// its ends) starts a new level.
bool leavesAutoSaveBand(int N, int reference, int k);

struct AxisRange {
    double min = 0;
    double max = 0;
};

// The time axis while recording, once the counter has counted the newest reading: 0 .. 100 up to
// 85 seconds, then a window of 98 seconds that follows the newest reading.
AxisRange recordingAxis(int64_t counter);
// Around a position: the 20-second window of the navigation.
AxisRange navigationWindow(int64_t position);
// The whole calibration with 50 seconds on either side.
AxisRange wholeCalibration(int64_t counter);
// The level axis's maximum for the data-width item (10, 12, 14, 16 bit); nothing for another.
std::optional<int> levelAxisMax(int widthItem);

// The litre field after a recorded point: litres plus the step (minus it while draining). Below
// zero it is "0000,00" and the lower limit is reached; a value too long for the field leaves it
// as it is (nothing).
struct NextLitres {
    std::optional<QString> text;
    bool lowerLimit = false;
};
NextLitres nextLitres(double litres, double step, bool draining);

// The field with its integer part replaced by the up-down's position, zero-padded to `digits`.
QString withIntegerPart(const QString& field, int position, int digits);
// The integer in the field's first `digits` characters, when they read as one.
std::optional<int> integerPart(const QString& field, int digits);

// A user point's mark on the chart: "N=" and the level code, a line break, the litres and " L.".
QString userPointMark(int N, double litres);

}  // namespace brindor
