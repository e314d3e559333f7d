#pragma once

#include "src/brindor/link/reply_fields.h"
#include "src/brindor/link/sensor_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The extended devices' parameters (firmware above 4): the decoders of their replies, the second
// and third report-mode bytes and the scale edits' arithmetic.
namespace brindor {

// GET_EXT_PARAM ('`'): board, flags2, FSM bounds, CPU temperature, averaging time.
void readExtParam(const ReplyFields& reply, TParametrSDA& sda);
// flags2's bits that only controls hold, as read.
struct Flags2Controls {
    bool hub = false;          // cbHUBonOff, bit 3
    int portAssignment = 0;    // cbConfigPort item, bit 4
    bool autoReference = false;  // rbFRMAutoRef, bit 6
};
Flags2Controls flags2Controls(uint8_t flags2);

// flags2 bit by bit, as a builder gathers them.
struct Flags2 {
    bool freqOut = false;      // bit 0
    bool fsm = false;          // bit 1
    bool errMode = false;      // bit 2
    bool hub = false;          // bit 3
    int portAssignment = 0;    // bit 4: cbConfigPort item (0 when none)
    bool scaleFlag = false;    // bit 5
    bool autoReference = false;  // bit 6
    bool networkMode = false;  // bit 7
};
uint8_t encodeFlags2(const Flags2& f);

// GET_FSM_CALC_PARAM ('p'): the 37-byte FSM block from byte 4.
TFsmCalcParams readFsmCalcParam(const ReplyFields& reply, bool autoReference);
// SET_FSM_CALC_PARAM's data: probe type, permittivity and the eight zero lengths.
std::vector<uint8_t> fsmCalcParamData(int probeType, float permittivity, const std::array<float, 8>& zeroLen);

// GET_AXIS_K ('g'), GET_AZIMUTH ('r'), GET_INCLINOMETER_DATA ('t').
void readAxisK(const ReplyFields& reply, TInclinometerValues& values);
void readAzimuth(const ReplyFields& reply, TInclinometerValues& values);
void readInclinometerData(const ReplyFields& reply, TInclinometerValues& values);
std::vector<uint8_t> azimuthData(float azimuth);

// Report-mode byte 3: bit 0 selects the 14/16-bit widths, bit 6 clear switches the inclinometer
// output on; the other bits stay as read.
struct RepMode3Reading {
    int widthItem;      // RadioGroup item
    QString digitData;  // "10", "12", "14" or "16"
    bool inclinometerOutput;
};
RepMode3Reading readRepMode3(uint8_t repMode3, int radioGrupIndex);
// widthItem -1: no item selected, bit 0 unchanged.
uint8_t buildRepMode3(uint8_t repMode3, int widthItem, bool inclinometerOutput);

// The four ways a scale bound is shown: value 0..65535, level code, per cent and frequency (Hz).
struct ScaleBound {
    int value = 0;
    int code = 0;
    int percent = 0;
    int frequency = 500;
};

// The code range of the output width: 4095 for "12", 1023 for every other width.
int codeRange(const QString& digitData);
// From an edit the fitter changed to the other three; every result rounded down.
ScaleBound boundFromValue(int value, int range);  // a value above 65535 counts as 65535
ScaleBound boundFromCode(int code, int range);
ScaleBound boundFromPercent(int percent, int range);
ScaleBound boundFromFrequency(int frequency, int range);
// The track bar's position for a value.
inline int trackPosition(int value) { return 65535 - value; }

// A scale bound's two bytes, or nothing when the value is outside 0..65535.
std::optional<std::vector<uint8_t>> scaleBoundData(int value);

}  // namespace brindor
