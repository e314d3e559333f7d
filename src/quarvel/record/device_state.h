#pragma once

#include "src/protocols/sensor/sensor_reply_layouts.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quarvel {

// DeviceState: the main window's mirror of the connected sensor (identity, settings bytes, last
// measurement), zero at start and never cleared. Its 96-byte image is part of the calibration
// record; encode and decode touch only the fields, so the padding bytes of an image keep what
// they held.
struct DeviceState {
    static constexpr size_t kSize = 96;

    std::array<uint8_t, 9> DataFrame {};  // the last 0x06 reply exactly as received
    double ManufactureDate = 0;           // day count since 30 December 1899
    uint32_t SerialNumber = 0;
    uint8_t TypeByte = 0;
    uint8_t FirmwareVersion = 0;          // high four bits major, low four bits minor
    uint8_t InfoByte11 = 0;
    uint8_t InfoByte12 = 0;
    uint16_t InfoWord13 = 0;
    uint8_t Address = 0;
    uint8_t PeriodAuto = 0;
    uint8_t ModeA = 0;                    // PReportMode; bit 7 the low bit of DataClass
    uint8_t ModeB = 0;                    // ReportMode2; bit 1 scale stretching, bit 3 HubOnOff, bit 6 FMS reference
    uint8_t ModeC = 0;                    // ReportMode3; bit 0 the high bit of DataClass
    uint16_t FMSOffSet = 0;
    uint16_t FMSScale = 0;
    uint8_t Reserved44 = 0;
    sensor::ProbeReferenceBlock ProbeReferenceBlock {};
    int16_t AngleX = 0;                   // 1/256 degree
    int16_t AngleY = 0;
    uint8_t Reserved86 = 0;
    uint8_t Reserved87 = 0;
    uint16_t Reserved88 = 0;

    // The live values of DataFrame.
    uint8_t Temperature() const { return DataFrame[3]; }
    uint16_t CodeN() const { return static_cast<uint16_t>(DataFrame[4] | (DataFrame[5] << 8)); }
    uint16_t codeC() const { return static_cast<uint16_t>(DataFrame[6] | (DataFrame[7] << 8)); }

    // 0..3 for 10, 12, 14, 16 bit: ModeA bit 7 plus twice ModeC bit 0.
    int DataClass() const { return ((ModeA >> 7) & 1) + 2 * (ModeC & 1); }
    bool scaleStretched() const { return (ModeB & 0x02) != 0; }
    // A KW sensor by its type byte (176..183).
    bool isKW() const { return TypeByte >= 176 && TypeByte <= 183; }

    // image holds kSize bytes.
    void encode(uint8_t* image) const;
    static DeviceState decode(const uint8_t* image);
};

// Byte offsets of the fields in the 96-byte image.
namespace device_state_layout {
constexpr size_t kDataFrame = 0;
constexpr size_t kManufactureDate = 16;
constexpr size_t kSerialNumber = 24;
constexpr size_t kTypeByte = 28;
constexpr size_t kFirmwareVersion = 29;
constexpr size_t kInfoByte11 = 30;
constexpr size_t kInfoByte12 = 31;
constexpr size_t kInfoWord13 = 32;
constexpr size_t kAddress = 34;
constexpr size_t kPeriodAuto = 35;
constexpr size_t kModeA = 36;
constexpr size_t kModeB = 37;
constexpr size_t kModeC = 38;
constexpr size_t kFMSOffSet = 40;
constexpr size_t kFMSScale = 42;
constexpr size_t kReserved44 = 44;
constexpr size_t kProbeReferenceBlock = 45;
constexpr size_t kAngleX = 82;
constexpr size_t kAngleY = 84;
constexpr size_t kReserved86 = 86;
constexpr size_t kReserved87 = 87;
constexpr size_t kReserved88 = 88;
constexpr size_t kPaddingAtEnd = 90;

static_assert(kDataFrame + 9 <= kManufactureDate);
static_assert(kModeC + 1 < kFMSOffSet, "one padding byte after ModeC");
static_assert(kProbeReferenceBlock + sensor::ProbeReferenceBlock::kLength == kAngleX, "the block has no gaps");
static_assert(kReserved88 + 2 == kPaddingAtEnd && kPaddingAtEnd + 6 == DeviceState::kSize);
}  // namespace device_state_layout

}  // namespace quarvel
