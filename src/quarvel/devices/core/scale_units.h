#pragma once

#include "src/quarvel/record/sensor_session.h"

#include <cstdint>
#include <vector>

namespace quarvel {

// The four units of the scale-stretching page: capacitance code C, level code N at the sensor's
// data width, output frequency in Hz and percent of the code range. Every conversion is worked out
// in double precision, rounded to single precision and truncated toward zero.

// The frequency output's range, for codes 0 to 65535.
inline constexpr int kLowestHertz = 500;
inline constexpr int kHighestHertz = 1500;

// The output frequency of a 16-bit code: 500 + code x 1000/65535 (0 gives 500, 65535 gives 1500).
int16_t CodeToFrequency(uint16_t code);

// The N edit of a DataClass (0 to 3 for 10 to 16 bit): its largest value (1024 for 10 bit) and length.
struct LevelRange {
    int maximum;
    int maxLength;
};
LevelRange levelRangeOf(int dataClass);

int codeToLevel(int code, int dataClass);
int levelToCode(int level, int dataClass);
int frequencyToCode(int hertz);
int codeToPercent(int code);
int percentToCode(int percent);

// cbFMSModeClick's writes for the box's new state. On: byte B with scale stretching, then, where the
// page is shown, the start and end codes; refused with Caption140 while the page is shown and the
// start is not below the end. Off: byte B without it. `setBack` asks for the box to return to its
// other state (byte B not acknowledged, or the refusal); `message` is the entry to show, or 0:
// after the codes, Caption138 when both were acknowledged, else Caption139 with the entries of
// those not written in `unwritten`.
struct StretchSwitch {
    int message = 0;
    bool setBack = false;
    std::vector<int> unwritten;
};
StretchSwitch switchScaleStretch(SensorSession& session, bool on, bool pageShown, uint16_t start, uint16_t end);

}  // namespace quarvel
