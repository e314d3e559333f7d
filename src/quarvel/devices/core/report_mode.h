#pragma once

#include "src/quarvel/devices/core/window_table.h"

#include "src/protocols/sensor/uart_speed.h"

#include <cstdint>
#include <optional>

namespace quarvel {

// The report-mode bytes A (PReportMode), B (ReportMode2) and C (ReportMode3) as the settings
// page shows them. Bits no control shows are written back as they were read. Byte A's speed
// (bits 2-4) is coded as the sensor's speed table says.
namespace report_mode {
inline constexpr uint8_t kAutoData = 0x01;       // A: periodic data output on
inline constexpr uint8_t kTextFormat = 0x02;     // A: text format on
inline constexpr uint8_t kAveragingOff = 0x40;   // A: set when averaging is not wanted
inline constexpr uint8_t kDataClassLow = 0x80;   // A: DataClass low bit
inline constexpr uint8_t kFreqOut = 0x01;        // B: frequency output on
inline constexpr uint8_t kScaleStretch = 0x02;   // B: scale stretching (FMS mode) on
inline constexpr uint8_t kHubMode = 0x08;        // B: HUB mode (HubOnOff)
inline constexpr uint8_t kKmLitresOutput = 0x08;  // B: the KM sensors' litres in the N code field, on kHubMode's bit
inline constexpr uint8_t kPortAssignment = 0x10;  // B: KW ports, set for RS232-HUB, RS485-FLS
inline constexpr uint8_t kKmDataClassHigh = 0x20;  // B: DataClass high bit of the KM sensors
inline constexpr uint8_t kFmsReference = 0x40;   // B: KW upper limit computed from the probe reference block
inline constexpr uint8_t kNetModeOff = 0x80;     // B: set when network mode is not wanted
inline constexpr uint8_t kDataClassHigh = 0x01;  // C: DataClass high bit of the KT and KW sensors
inline constexpr uint8_t kThermoMask = 0x30;     // C: thermo compensation, read as on when either is set
inline constexpr uint8_t kThermoOn = 0x10;       // C: thermo compensation as it is written
inline constexpr uint8_t kInclinometerOff = 0x40;  // C: set when the KW inclinometer output is not wanted
inline constexpr int kProfileSpeedIndex = sensor::uartSpeedIndex(19200);  // where a profile is saved without a speed

// The byte with `bit` set or cleared.
constexpr uint8_t withBit(uint8_t byte, uint8_t bit, bool on)
{
    return static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}
}  // namespace report_mode

// The settings page's controls as values: check boxes, list indexes (-1: nothing chosen), the
// base temperature and the coefficient in 1/10000 % per degree.
struct SettingsControls {
    bool AutoData = false;
    bool TextFormat = false;
    bool Filter = false;     // averaging on
    bool FreqOut = false;
    bool NetMode = false;
    bool ThermoComp = false;
    int SpeedIndex = -1;     // 0..6 for 2400 .. 115200
    int DataClass = -1;      // 0..3 for 10, 12, 14, 16 bit
    int IntervalIndex = 0;   // PeriodAuto
    int AveragingIndex = 0;  // TimerAvanteg
    int AddressIndex = 0;    // NetAddres
    // The KW settings: port assignment (byte B bit 4), inclinometer output (byte C bit 6, unset on
    // the other pages) and the inclinometer's address.
    int PortAssignment = -1;
    std::optional<bool> InclinometerOutput;
    int InclinometerAddress = -1;
    int BaseTemperature = 0;
    int16_t Coefficient = 0;
};

// What byte A shows: the two check boxes, the averaging box, the speed (none when its bits are 0)
// and the DataClass low bit.
void showByteA(uint8_t a, SettingsControls& controls);
// What byte B shows: frequency output and network mode.
void showByteB(uint8_t b, SettingsControls& controls);
// DataClass from the low bit in A and the high bit where the family keeps it.
int dataClassOf(DataClassHighBit where, uint8_t a, uint8_t b, uint8_t c);
bool thermoCompOf(uint8_t c);

// Byte A rebuilt from the controls (the speed bits only when a speed is chosen, the DataClass bit
// only when a class is chosen); the other bits stay as in `a`.
uint8_t buildByteA(uint8_t a, const SettingsControls& controls);
// Byte B: frequency output, network mode, the KW port assignment (when one is chosen) and, for the
// KM sensors, the DataClass high bit.
uint8_t buildByteB(DataClassHighBit where, uint8_t b, const SettingsControls& controls);
// Byte C: the DataClass high bit (KT and KW sensors, when a class is chosen), the KW inclinometer
// output where the page has it; the thermo bits when `withThermo`.
uint8_t buildByteC(DataClassHighBit where, uint8_t c, const SettingsControls& controls, bool withThermo);

}  // namespace quarvel
