/*
 * Converts between the scale-stretching page's units and switches scale stretching on the sensor.
 * Every conversion multiplies in double precision and is stored through truncated.
 * switchScaleStretch sets or clears the stretch bit of byte B in DeviceState and sends it with
 * ApplyReportMode2. While the page is shown, it also writes the start and end codes.
 */
#include "src/quarvel/devices/core/scale_units.h"

#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/write_tally.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/link/handler_command.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarvel {

namespace {

constexpr double kCodes = 65535;

constexpr std::array<LevelRange, 4> kLevelRanges {{{1024, 4}, {4095, 4}, {16383, 5}, {65535, 5}}};

// The stored form of a computed value: rounded to single precision, then truncated.
int truncated(double value) { return static_cast<int>(std::trunc(static_cast<float>(value))); }

}  // namespace

int16_t CodeToFrequency(uint16_t code) { return static_cast<int16_t>(truncated(kLowestHertz + code * 1000.0 / kCodes)); }

LevelRange levelRangeOf(int dataClass) { return kLevelRanges[static_cast<size_t>(std::clamp(dataClass, 0, 3))]; }

// Example: code 32768 at DataClass 0 gives 32768 x 1024/65535 = 512.0078, stored as 512, and
// levelToCode(512, 0) gives 32767.5, stored as 32767.
int codeToLevel(int code, int dataClass) { return truncated(code * (levelRangeOf(dataClass).maximum / kCodes)); }

int levelToCode(int level, int dataClass) { return truncated(level * (kCodes / levelRangeOf(dataClass).maximum)); }

// 65.535 is 65535 codes over the 1000 Hz span: 1000 Hz gives 500 x 65.535 = 32767.5, stored as
// 32767.
int frequencyToCode(int hertz) { return truncated((hertz - kLowestHertz) * 65.535); }

int codeToPercent(int code) { return truncated(code * (100 / kCodes)); }

int percentToCode(int percent) { return truncated(percent * 655.35); }

StretchSwitch switchScaleStretch(SensorSession& session, bool on, bool pageShown, uint16_t start, uint16_t end)
{
    DeviceState& state = session.state();
    StretchSwitch result;
    if (!on) {
        state.ModeB = static_cast<uint8_t>(state.ModeB & ~report_mode::kScaleStretch);
        result.setBack = !session.ApplyReportMode2();
        return result;
    }
    // Checked before byte B changes, and turning off never reaches it, so switching off is never
    // refused for the range.
    if (pageShown && start >= end) {
        result.message = caption::kStartAboveEnd;
        result.setBack = true;
        return result;
    }
    state.ModeB |= report_mode::kScaleStretch;
    if (!session.ApplyReportMode2()) {
        result.setBack = true;
        return result;
    }
    if (pageShown) {
        THandlerCommand1& link = session.handlerCommand1();
        WriteTally codes;
        // The end code is sent whatever became of the start; each write's ErrorWrite is what the
        // tally takes as its acknowledgement.
        link.SetFMSOffSet(start);
        codes.note(link.ErrorWrite, {caption::kScaleStart});
        link.SetFMSScale(end);
        codes.note(link.ErrorWrite, {caption::kScaleEnd});
        result.message = codes.message();
        result.unwritten = codes.unwritten();
    }
    return result;
}

}  // namespace quarvel
