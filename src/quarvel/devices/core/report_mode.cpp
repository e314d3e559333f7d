/*
 * Translates the three report-mode bytes to and from the settings page's control values. The show
 * functions copy single bits into SettingsControls. dataClassOf joins byte A's low DataClass bit
 * with the high bit from byte B or C, as the family's DataClassHighBit says. The build functions
 * start from the bytes as read and change only the bits whose controls have a value, so an
 * unchosen list or an unset inclinometer option leaves its bits as they were.
 */
#include "src/quarvel/devices/core/report_mode.h"

namespace quarvel {

using namespace report_mode;

void showByteA(uint8_t a, SettingsControls& controls)
{
    controls.AutoData = (a & kAutoData) != 0;
    controls.TextFormat = (a & kTextFormat) != 0;
    controls.SpeedIndex = sensor::speedIndexIn(a);
    // Only the low bit is shown here; dataClassOf adds the high bit from the other byte.
    controls.DataClass = (a & kDataClassLow) != 0 ? 1 : 0;
    controls.Filter = (a & kAveragingOff) == 0;
}

void showByteB(uint8_t b, SettingsControls& controls)
{
    controls.FreqOut = (b & kFreqOut) != 0;
    controls.NetMode = (b & kNetModeOff) == 0;
}

int dataClassOf(DataClassHighBit where, uint8_t a, uint8_t b, uint8_t c)
{
    const bool high = where == DataClassHighBit::ByteB ? (b & kKmDataClassHigh) != 0 : (c & kDataClassHigh) != 0;
    // Example: with ByteC, a = 0x80 and c = 0x01 give 1 + 2 = 3; with ByteB, c is ignored and b's
    // kKmDataClassHigh bit decides.
    return ((a & kDataClassLow) != 0 ? 1 : 0) + (high ? 2 : 0);
}

bool thermoCompOf(uint8_t c) { return (c & kThermoMask) != 0; }

uint8_t buildByteA(uint8_t a, const SettingsControls& controls)
{
    a = withBit(a, kAutoData, controls.AutoData);
    a = withBit(a, kTextFormat, controls.TextFormat);
    if (controls.SpeedIndex >= 0)
        a = sensor::withSpeedIndex(a, controls.SpeedIndex);
    a = withBit(a, kAveragingOff, !controls.Filter);
    if (controls.DataClass >= 0)
        a = withBit(a, kDataClassLow, (controls.DataClass & 1) != 0);
    return a;
}

uint8_t buildByteB(DataClassHighBit where, uint8_t b, const SettingsControls& controls)
{
    b = withBit(b, kFreqOut, controls.FreqOut);
    b = withBit(b, kNetModeOff, !controls.NetMode);
    if (controls.PortAssignment >= 0)
        b = withBit(b, kPortAssignment, (controls.PortAssignment & 1) != 0);
    if (where == DataClassHighBit::ByteB && controls.DataClass >= 0)
        b = withBit(b, kKmDataClassHigh, controls.DataClass >= 2);
    return b;
}

uint8_t buildByteC(DataClassHighBit where, uint8_t c, const SettingsControls& controls, bool withThermo)
{
    if (where == DataClassHighBit::ByteC && controls.DataClass >= 0)
        c = withBit(c, kDataClassHigh, controls.DataClass >= 2);
    if (controls.InclinometerOutput)
        c = withBit(c, kInclinometerOff, !*controls.InclinometerOutput);
    if (withThermo)
        c = static_cast<uint8_t>((c & ~kThermoMask) | (controls.ThermoComp ? kThermoOn : 0));
    return c;
}

}  // namespace quarvel
