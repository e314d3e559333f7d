#pragma once

#include "src/lqtool/shared/uart_status.h"
#include "src/protocols/sensor/hub_data.h"

#include <cstdint>

namespace lqtool {

// Settings byte A (0x41 byte 20, written with 0x55).
namespace flags_bits {
constexpr uint8_t Periodic = 0x01;
constexpr uint8_t TextFormat = 0x02;
// Bits 2..4 hold the speed: sensor::speedIndexIn and sensor::withSpeedIndex read and write them.
constexpr uint8_t AnswerOwnAddress = 0x20;
constexpr uint8_t AveragingOff = 0x40;
constexpr uint8_t ResolutionLow = 0x80;
}  // namespace flags_bits

// Settings byte B (0x60 byte 4, written with 0x62).
namespace flags2_bits {
constexpr uint8_t FrequencyOutput = 0x01;
constexpr uint8_t ScaleStretch = 0x02;
constexpr uint8_t ExtendedErrors = 0x04;
constexpr uint8_t TankTableActive = 0x08;
constexpr uint8_t Reserved4 = 0x10;
constexpr uint8_t ResolutionHigh = 0x20;
constexpr uint8_t ProbeClass = 0x40;
constexpr uint8_t BroadcastDisabled = 0x80;
// The bits the settings page does not own: they go back as last read.
constexpr uint8_t KeptBySettingsPage = ScaleStretch | TankTableActive | Reserved4 | ProbeClass;
}  // namespace flags2_bits

// The connected device as the pages see it. The tank table being edited is the tank page's, not
// the device's (Lq20Commands::tarePoints).
struct DeviceRecord {
    uint32_t temperature = 0;
    uint32_t levelN = 0;
    uint32_t codeC = 0;
    uint32_t date = 0;
    uint32_t serial = 0;
    uint32_t model = 0;
    uint32_t version = 0;
    uint32_t address = 0;
    uint32_t interval = 0;
    uint32_t averaging = 0;
    uint32_t revision = 0;
    uint8_t flags = 0;
    uint8_t flags2 = 0;
    uint32_t scaleStart = 0;
    uint32_t scaleEnd = 0;
    uint32_t fsmFlag = 0;
    uint32_t cpuTemperature = 0;
    uint32_t probeLength = 0;
    uint32_t supplyMv = 0;
    uint32_t gain = 0;
    uint32_t ffCode = 0;
    uint8_t hubDataValid = 0;
    uint8_t hubActive = 0;
    uint8_t flagsRead = 0;
    uint8_t flags2Read = 0;
    UartStatus status = uart_status::Done;
    sensor::HubDataV2 hubData {};
};

// Resolution code 0..3 (10, 12, 14, 16 bits): bit 5 of flags2 high, bit 7 of flags low.
uint8_t ResolutionCode(uint8_t flags, uint8_t flags2);
// The shift from the resolution to 16 bits: 6 - 2 x code.
int ResolutionShift(uint8_t code);
// The largest level N at the resolution: 65535 shifted right by its shift.
uint32_t LargestLevel(uint8_t code);

// Height in pixels of a level bar: a 16-bit value over 200.
inline int BarHeight(uint32_t value16) { return static_cast<int>(value16 / 200); }

}  // namespace lqtool
