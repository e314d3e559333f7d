/*
 * Decodes the extended devices' replies into TParametrSDA, TFsmCalcParams and TInclinometerValues.
 * It also encodes the bytes sent back: flags2, the FSM block, the azimuth, report-mode byte 3 and
 * the scale bounds. Reply fields are read at fixed offsets from byte 4. The four boundFrom
 * functions convert the one scale edit the fitter changed into the other three views, and each
 * result is rounded down.
 */
#include "src/brindor/core/extended_param_codecs.h"

#include "src/protocols/sensor/sensor_reply_layouts.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <cmath>

namespace brindor {

namespace {

int floorOf(double v) { return static_cast<int>(std::floor(v)); }

}  // namespace

void readExtParam(const ReplyFields& reply, TParametrSDA& sda)
{
    const uint8_t board = reply.at(4);
    // Bit 0 selects the interface and bits 1 to 3 the revision, so 0x0B gives RS232 and revision
    // 5.
    sda.TypeCard = (board & 0x01) != 0 ? QStringLiteral("RS232") : QStringLiteral("RS485");
    sda.NamberRev = static_cast<uint8_t>((board >> 1) & 0x07);
    // Bits 3, 4 and 6 of flags2 are not stored here; flags2Controls passes them to the controls.
    const uint8_t flags2 = reply.at(5);
    sda.ModeFreqOut = (flags2 & 0x01) != 0;
    sda.ModeFSM = (flags2 & 0x02) != 0;
    sda.CurMode = (flags2 & 0x04) != 0;
    sda.MashtabAXLS = (flags2 & 0x20) != 0;
    sda.ModeSeting = (flags2 & 0x80) != 0;
    sda.FSMOffset = reply.u16(6);
    sda.FSMScale = reply.u16(8);
    sda.CPUTmp = static_cast<int8_t>(reply.at(10));
    sda.AvrgTime = reply.at(11);
}

Flags2Controls flags2Controls(uint8_t flags2)
{
    return {(flags2 & 0x08) != 0, (flags2 & 0x10) != 0 ? 1 : 0, (flags2 & 0x40) != 0};
}

uint8_t encodeFlags2(const Flags2& f)
{
    // The array index is the bit number, and portAssignment sets bit 4 only for item 1. For
    // example, fsm and hub alone give 0x0A.
    const bool bits[8] = {f.freqOut, f.fsm, f.errMode, f.hub, f.portAssignment == 1, f.scaleFlag, f.autoReference,
                          f.networkMode};
    uint8_t v = 0;
    for (int i = 0; i < 8; ++i)
        if (bits[i])
            v |= static_cast<uint8_t>(1u << i);
    return v;
}

TFsmCalcParams readFsmCalcParam(const ReplyFields& reply, bool autoReference)
{
    const auto block = reply.run<sensor::ProbeReferenceBlock::kLength>(4);
    const sensor::ProbeReferenceBlock decoded = sensor::decodeProbeReference(block.data());
    TFsmCalcParams p;
    // AutoRef is not part of the block; it comes from the caller.
    p.AutoRef = autoReference;
    p.CalcIndex = decoded.ProbeType;
    p.Permittivity = decoded.Permittivity;
    p.ZeroLen = decoded.ZeroCapacitance;
    return p;
}

std::vector<uint8_t> fsmCalcParamData(int probeType, float permittivity, const std::array<float, 8>& zeroLen)
{
    sensor::ProbeReferenceBlock block;
    block.ProbeType = static_cast<uint8_t>(probeType);
    block.Permittivity = permittivity;
    block.ZeroCapacitance = zeroLen;
    const auto bytes = sensor::encodeProbeReference(block);
    return {bytes.begin(), bytes.end()};
}

void readAxisK(const ReplyFields& reply, TInclinometerValues& values)
{
    values.AxisK1 = reply.u32(4);
    values.AxisK2 = reply.u32(8);
    values.AxisK3 = reply.u32(12);
}

void readAzimuth(const ReplyFields& reply, TInclinometerValues& values)
{
    const auto bytes = reply.run<4>(4);
    values.Azimuth = platform::getF32(bytes.data());
}

void readInclinometerData(const ReplyFields& reply, TInclinometerValues& values)
{
    // Casting the u16 to int16_t makes the inclination signed, so 0xFFFF gives -1.
    values.InclX = static_cast<int16_t>(reply.u16(4));
    values.InclY = static_cast<int16_t>(reply.u16(6));
}

std::vector<uint8_t> azimuthData(float azimuth)
{
    std::vector<uint8_t> data(4);
    platform::putF32(data.data(), azimuth);
    return data;
}

RepMode3Reading readRepMode3(uint8_t repMode3, int radioGrupIndex)
{
    static const char* const kWidths[] = {"10", "12", "14", "16"};
    // radioGrupIndex chooses 10 or 12, with any out-of-range index clamped to 0 or 1; a set bit 0
    // moves the choice to 14 or 16. For example, index 1 with bit 0 set gives item 3, "16".
    const int index = std::clamp(radioGrupIndex, 0, 1);
    const int item = (repMode3 & 0x01) != 0 ? index + 2 : index;
    return {item, QString::fromLatin1(kWidths[item]), (repMode3 & 0x40) == 0};
}

uint8_t buildRepMode3(uint8_t repMode3, int widthItem, bool inclinometerOutput)
{
    uint8_t v = repMode3;
    // Items 0 and 1 clear bit 0, items 2 and 3 set it, and any other item such as -1 leaves it.
    // Every bit except 0 and 6 keeps its read value.
    if (widthItem == 0 || widthItem == 1)
        v &= static_cast<uint8_t>(~0x01);
    else if (widthItem == 2 || widthItem == 3)
        v |= 0x01;
    if (inclinometerOutput)
        v &= static_cast<uint8_t>(~0x40);
    else
        v |= 0x40;
    return v;
}

// Only the exact text "12" gives 4095.
int codeRange(const QString& digitData) { return digitData == QLatin1String("12") ? 4095 : 1023; }

ScaleBound boundFromValue(int value, int range)
{
    // Values above 65535 are capped first. For example, value 32768 with range 1023 gives code
    // floor(511.5) = 511, percent 50 and frequency floor(500.0076 + 500) = 1000.
    const int v = std::min(value, 65535);
    return {v, floorOf(v / 65535.0 * range), floorOf(v / 65535.0 * 100.0), floorOf(v / 65.535 + 500.0)};
}

ScaleBound boundFromCode(int code, int range)
{
    // For example, code 511 of 1023 gives value floor(32735.5) = 32735.
    const int v = floorOf(static_cast<double>(code) / range * 65535.0);
    return {v, code, floorOf(v / 65535.0 * 100.0), floorOf(v / 65.535 + 500.0)};
}

ScaleBound boundFromPercent(int percent, int range)
{
    const int v = floorOf(percent / 100.0 * 65535.0);
    // The +1 makes 50 % give frequency 1000 rather than 999. The value is floor(32767.5) = 32767,
    // and floor(32768 / 65.535 + 500) = 1000, while 32767 alone would give 999.
    return {v, floorOf(percent / 100.0 * range), percent, floorOf((v + 1) / 65.535 + 500.0)};
}

ScaleBound boundFromFrequency(int frequency, int range)
{
    // Frequency 500 maps to value 0 and 1500 to 65535. Below 500 the value turns negative, which
    // scaleBoundData refuses.
    const int v = floorOf((frequency - 500) * 65535.0 / 1000.0);
    return {v, floorOf(v / 65535.0 * range), floorOf((v + 1) / 65535.0 * 100.0), frequency};
}

std::optional<std::vector<uint8_t>> scaleBoundData(int value)
{
    if (value < 0 || value > 65535)
        return std::nullopt;
    // The low byte comes first, so 0x1234 gives {0x34, 0x12}.
    return std::vector<uint8_t> {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

}  // namespace brindor
