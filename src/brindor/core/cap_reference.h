#pragma once

#include "src/brindor/link/reply_fields.h"

#include <QString>

#include <cstdint>
#include <optional>

// The sensor's reference points of the capacitance calibration, as READ_CAL_DATA reports them and
// the reference searches find them, and what the engineering checks make of them.
namespace brindor {

// CapReference: C, CAPDAC and CAPOFF at point "А" (5 pF connected, C 5000) and at point "В"
// (C 35000), and the reference temperature; zero until found or read.
struct CapReference {
    int RefCZH = 0;
    int RefCapDacZH = 0;
    int RefCapOffZH = 0;
    int RefCZL = 0;
    int RefCapDacZL = 0;
    int RefCapOffZL = 0;
    int RefTemperature = 0;  // degrees Celsius
};

// READ_CAL_DATA ('Q'): point "В", the empty probe's C and the reference temperature.
struct CalData {
    int capDac = 0;
    int capOff = 0;
    int c = 0;
    int emptyC = 0;
    // A signed byte, as the sensor reports every temperature and as SET_TEMP_OFFSET writes it.
    int temperature = 0;
};
CalData readCalData(const ReplyFields& reply);

// edRefNull: the empty probe's capacitance, picofarads against point "В".
QString nominalCapacitance(int refCZL, int emptyC);
// The hint of edRefZH and edRefZL: the offsets the point was found at.
QString referenceHint(int capDac, int capOff);

// The scale check: the converter's range in picofarads and its zoom, or nothing while point "А"
// was not found at a higher CAPDAC than point "В".
struct ScaleCheck {
    QString range;  // edDiap
    QString zoom;   // edZoom, "1:" and the range over 21 pF
};
std::optional<ScaleCheck> scaleCheck(const CapReference& reference);

// SET_TEMP_OFFSET's byte for a temperature within -127 .. 127: the family's signed byte (two's
// complement), the form in which the sensor reports temperatures; nothing outside that range.
std::optional<uint8_t> temperatureOffsetByte(int degrees);

}  // namespace brindor
