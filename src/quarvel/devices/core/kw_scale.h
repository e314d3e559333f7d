#pragma once

#include "src/quarvel/devices/core/settings_model.h"

#include "src/protocols/sensor/sensor_reply_layouts.h"
#include "src/quarvel/record/device_state.h"
#include "src/quarvel/record/sensor_session.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quarvel {

// The scale-stretching page of the KW engineering view as values: the lower limit (FMSOffSet), the
// upper-limit mode with its manual value (FMSScale) or its probe reference (type, zero-length
// capacitance, permittivity), and the two mode boxes.
// rgModeRefFMSScale's items.
inline constexpr int kManualMode = 0;
inline constexpr int kAutomaticMode = 1;

struct KwScaleValues {
    uint16_t lower = 0;   // SpinEdit2
    uint16_t upper = 0;   // SpinEdit1
    int mode = -1;        // rgModeRefFMSScale: 0 manual, 1 automatic, -1 none shown
    bool fmsMode = false;  // cbFMSMode, scale stretching
    bool hubMode = false;  // cbHUBMode
    int probeType = -1;    // cbTypeProbe, -1 while no type is chosen
    std::optional<float> zeroCapacitance;  // MaskEdit1 parsed
    std::optional<float> permittivity;     // MaskEdit2 parsed
};

// What the page's write sends, in this order, and how it ends.
struct KwScaleWrite {
    uint16_t offset = 0;                               // SET_FSM_OFFSET, always
    std::optional<uint16_t> scale;                     // SET_FSM_SCALE (manual mode)
    std::optional<sensor::ProbeReferenceBlock> block;  // SET_FSM_CALC_PARAM (automatic mode)
    std::optional<uint8_t> byteB;                      // SET_REP_MODE last; its acknowledgement decides the message
    // The manual upper limit is below the lower one: this message (Caption140, or 0 for none), then
    // both mode boxes unchecked; byte B is not written.
    int refusal = 0;
    bool uncheckModeBoxes = false;
};

// Button5Click's requests from the page and DeviceState. The automatic mode sends the held probe
// reference block with the chosen type's entry, the type and the permittivity changed, so the other
// seven entries go back as held; it sends no block while no type 0 to 7 is chosen, an edit holds no
// number, or the block was neither read nor acknowledged since the window opened (`blockKnown`).
KwScaleWrite planKwScaleWrite(const KwScaleValues& page, const DeviceState& state, bool blockKnown);

// What the write left to the window: a message entry to show (0: none), then whether to uncheck both
// mode boxes (each box that was checked then runs its handler, and with it this write again), and
// after Caption139 the entries naming the settings not written.
struct KwScaleOutcome {
    int message = 0;
    bool uncheckModeBoxes = false;
    std::vector<int> unwritten;
};

// Button5Click: nothing while SettingsReloading; otherwise the planned writes, each value into
// DeviceState as it goes (the block only once acknowledged), and Caption138 when every write was
// acknowledged, else Caption139.
KwScaleOutcome writeKwScale(SensorSession& session, SettingsModel& settings, const KwScaleValues& page);

}  // namespace quarvel
