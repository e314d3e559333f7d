/*
 * Decodes fixed-offset reply fields into structs, turns the two writable records back into bytes,
 * and maps identity strings and type bytes to sensor families and models. The decoders read fixed
 * offsets from a raw pointer, so the caller must supply at least the layout's length.
 */
#include "src/protocols/sensor/sensor_reply_layouts.h"

#include "platform/byte_order.h"

namespace sensor {

int32_t manufactureDayCount(uint8_t yearSince2000, uint8_t monthMinus1, uint8_t dayMinus1)
{
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = 2000 + yearSince2000;
    const int month = monthMinus1 + 1;
    const int day = dayMinus1 + 1;
    // count is the day number of the first of the month being visited. For example, year 0, month
    // 0, day 0 reaches January 2000 after 100 years, 25 of them leap, so count is 1 + 36525 and
    // the result is 36526.
    int32_t count = 1;
    for (int y = 1900;; ++y) {
        const bool leap = y % 4 == 0;
        for (int m = 1; m <= 12; ++m) {
            const int days = m == 2 && leap ? 29 : kMonthDays[m - 1];
            if (y == year && m == month)
                return day <= days && count + day - 1 <= 99999 ? count + day - 1 : 1;
            count += days;
            // A month byte of 12 or more never matches, and a year past the limit (year byte 200,
            // i.e. 2200) is never reached, so the walk ends here with 1.
            if (count > 99999)
                return 1;
        }
    }
}

DeviceInfo decodeDeviceInfo(const uint8_t* reply)
{
    DeviceInfo info;
    // The reply must hold 22 bytes; the date comes from bytes 3-5 and the serial number from the
    // three bytes at 6.
    std::copy(reply, reply + DeviceInfo::kLength, info.raw.begin());
    info.manufactureDate = manufactureDayCount(reply[3], reply[4], reply[5]);
    info.serialNumber = platform::getU24(reply + 6);
    return info;
}

SensorFamily familyOfIdentity(const std::string& code)
{
    if (code.size() != 4)
        return SensorFamily::Unknown;
    // Checked position by position, so LQ13 and LQ31 also count as KT; LQ16 fails at its last
    // letter and falls through.
    bool kt = true;
    for (size_t i = 0; i < 4; ++i)
        kt = kt && (code[i] == "LQ11"[i] || code[i] == "LQ33"[i]);
    if (kt)
        return SensorFamily::KT;
    if (code == "LQ16")
        return SensorFamily::KW;
    if (code == "LQ20" || code == "LQ21" || code == "LQ25")
        return SensorFamily::KM;
    if (code == "HRM2")
        return SensorFamily::Hub;
    return SensorFamily::Unknown;
}

std::optional<SensorModel> modelOf(SensorFamily family, uint8_t typeByte)
{
    switch (family) {
    case SensorFamily::KT:
        if (typeByte == 1 || typeByte == 2)
            return SensorModel::KT0800;
        // Bytes 0x11 to 0x92 whose low nibble is 1 or 2: 0x11, 0x12, 0x21, 0x22, up to 0x91, 0x92.
        if (typeByte >= 17 && typeByte <= 16 * 9 + 2 && (typeByte % 16 == 1 || typeByte % 16 == 2))
            return SensorModel::KTXXL;
        return std::nullopt;
    case SensorFamily::KW:
        if (typeByte >= 176 && typeByte <= 183)
            return SensorModel::KW;
        return std::nullopt;
    case SensorFamily::KM:
        if (typeByte <= 7)
            return SensorModel::KM;
        return std::nullopt;
    case SensorFamily::Hub:
    case SensorFamily::Unknown:
        break;
    }
    return std::nullopt;
}

LevelData decodeLevelData(const uint8_t* reply)
{
    // Fields start at byte 3, past the frame's start, address and code bytes.
    return {reply[3], platform::getU16(reply + 4), platform::getU16(reply + 6)};
}

ModeFrame decodeModeFrame(const uint8_t* reply)
{
    return {reply[3], reply[4], platform::getU16(reply + 5), platform::getU16(reply + 7), reply[9], reply[10]};
}

ThermoCompRecord decodeThermoComp(const uint8_t* bytes)
{
    ThermoCompRecord r;
    r.baseTemperature = static_cast<int8_t>(bytes[0]);
    r.coefficient = static_cast<int16_t>(platform::getU16(bytes + 1));
    r.extra = {bytes[3], bytes[4]};
    return r;
}

std::array<uint8_t, ThermoCompRecord::kLength> encodeThermoComp(const ThermoCompRecord& r)
{
    // Writes the same offsets decodeThermoComp reads, so the two round-trip.
    std::array<uint8_t, ThermoCompRecord::kLength> bytes {};
    bytes[0] = static_cast<uint8_t>(r.baseTemperature);
    platform::putU16(bytes.data() + 1, static_cast<uint16_t>(r.coefficient));
    bytes[3] = r.extra[0];
    bytes[4] = r.extra[1];
    return bytes;
}

ProbeReferenceBlock decodeProbeReference(const uint8_t* bytes)
{
    ProbeReferenceBlock b;
    b.ProbeType = bytes[0];
    b.Permittivity = platform::getF32(bytes + 1);
    for (size_t i = 0; i < b.ZeroCapacitance.size(); ++i)
        b.ZeroCapacitance[i] = platform::getF32(bytes + 5 + 4 * i);
    return b;
}

std::array<uint8_t, ProbeReferenceBlock::kLength> encodeProbeReference(const ProbeReferenceBlock& b)
{
    // 1 + 4 + 8 × 4 bytes fill kLength's 37, mirroring decodeProbeReference.
    std::array<uint8_t, ProbeReferenceBlock::kLength> bytes {};
    bytes[0] = b.ProbeType;
    platform::putF32(bytes.data() + 1, b.Permittivity);
    for (size_t i = 0; i < b.ZeroCapacitance.size(); ++i)
        platform::putF32(bytes.data() + 5 + 4 * i, b.ZeroCapacitance[i]);
    return bytes;
}

}  // namespace sensor
