#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Decoders and builders of the reply layouts the sensor tools read.
namespace sensor {

// Day count with 1 January 1900 as day 1 and every fourth year a leap year (1900 included), for at
// most 99999 days; a date not met within them gives day 1. Arguments are the raw reply bytes.
int32_t manufactureDayCount(uint8_t yearSince2000, uint8_t monthMinus1, uint8_t dayMinus1);

struct DeviceInfo {
    static constexpr size_t kLength = 22;
    std::array<uint8_t, kLength> raw {};
    int32_t manufactureDate = 0;  // day count as above
    uint32_t serialNumber = 0;

    uint8_t typeByte() const { return raw[9]; }
    uint8_t firmwareVersion() const { return raw[10]; }
    uint8_t capDacA() const { return raw[11]; }
    uint8_t deviceByte() const { return raw[12]; }
    uint16_t capOff() const { return static_cast<uint16_t>(raw[13] | (raw[14] << 8)); }
    uint8_t netAddress() const { return raw[17]; }
    uint8_t periodAuto() const { return raw[19]; }
    uint8_t reportModeA() const { return raw[20]; }
};

DeviceInfo decodeDeviceInfo(const uint8_t* reply);

enum class SensorFamily { Unknown, KT, KW, KM, Hub };

// KT: each letter equals that position of LQ11 or of LQ33; KW: LQ16; KM: LQ20, LQ21, LQ25; HRM2.
SensorFamily familyOfIdentity(const std::string& identityCode);

enum class SensorModel { KT0800, KTXXL, KW, KM };

// The model a type byte selects within the identity's family; nothing when it is outside the ranges.
std::optional<SensorModel> modelOf(SensorFamily family, uint8_t typeByte);

// The 0x06 data frame.
struct LevelData {
    uint8_t temperature = 0;
    uint16_t codeN = 0;
    uint16_t codeC = 0;
};
LevelData decodeLevelData(const uint8_t* reply);

// The 0x60 mode frame.
struct ModeFrame {
    uint8_t revision = 0;
    uint8_t reportMode2 = 0;
    uint16_t fmsOffset = 0;
    uint16_t fmsScale = 0;
    uint8_t processorTemperature = 0;
    uint8_t timerAvanteg = 0;
};
ModeFrame decodeModeFrame(const uint8_t* reply);

// Payload of 0x89 and bytes 3-7 of the 0x88 reply.
struct ThermoCompRecord {
    static constexpr size_t kLength = 5;
    int8_t baseTemperature = 0;
    int16_t coefficient = 0;  // 1/10000 % per degree Celsius
    std::array<uint8_t, 2> extra {};
};
ThermoCompRecord decodeThermoComp(const uint8_t* bytes);
std::array<uint8_t, ThermoCompRecord::kLength> encodeThermoComp(const ThermoCompRecord& record);

// Payload of 0x71 and bytes 3-39 of the 0x70 reply.
struct ProbeReferenceBlock {
    static constexpr size_t kLength = 37;
    uint8_t ProbeType = 0;
    float Permittivity = 0;
    std::array<float, 8> ZeroCapacitance {};
};
ProbeReferenceBlock decodeProbeReference(const uint8_t* bytes);
std::array<uint8_t, ProbeReferenceBlock::kLength> encodeProbeReference(const ProbeReferenceBlock& block);

}  // namespace sensor
