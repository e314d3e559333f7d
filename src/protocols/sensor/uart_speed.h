#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

// The speeds a sensor (and the LQ20 device and the hub) can be told to answer at, and their code
// in its settings byte A (the 0x41 reply's byte 20, written with 0x55): bits 2-4 hold the speed's
// index in the table + 1, 0 when none is chosen. Every speed list of the tools shows the table in
// this order, so a list's item index is the speed's index here.
namespace sensor {

inline constexpr std::array<uint32_t, 7> kUartSpeeds {2400, 4800, 9600, 19200, 38400, 57600, 115200};

inline constexpr uint8_t kUartSpeedMask = 0x1C;
inline constexpr int kUartSpeedShift = 2;

// The speed's index in the table, or -1 for a speed that is not in it.
constexpr int uartSpeedIndex(uint32_t baud)
{
    const auto at = std::ranges::find(kUartSpeeds, baud);
    return at == kUartSpeeds.end() ? -1 : static_cast<int>(at - kUartSpeeds.begin());
}

// The index of the speed byte A holds: -1 when none is chosen (code 0).
constexpr int speedIndexIn(uint8_t byteA) { return ((byteA & kUartSpeedMask) >> kUartSpeedShift) - 1; }

// The speed byte A holds, or nothing when none is chosen.
constexpr std::optional<uint32_t> speedIn(uint8_t byteA)
{
    const int index = speedIndexIn(byteA);
    return index < 0 ? std::nullopt : std::optional<uint32_t>(kUartSpeeds[static_cast<size_t>(index)]);
}

// Byte A with its speed bits holding the index's code; -1 (nothing chosen) writes code 0. Only the
// code's three bits are written: the other bits stay as they were.
constexpr uint8_t withSpeedIndex(uint8_t byteA, int index)
{
    const int code = (index + 1) << kUartSpeedShift;
    return static_cast<uint8_t>((byteA & ~kUartSpeedMask) | (code & kUartSpeedMask));
}

}  // namespace sensor
