#pragma once

#include "src/protocols/sensor/uart_speed.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quarvel {

// The speed list of the port panel: the sensor's speeds, then the automatic entry.
inline constexpr int kDefaultSpeedIndex = sensor::uartSpeedIndex(19200);
inline constexpr int kAutoSpeedIndex = static_cast<int>(sensor::kUartSpeeds.size());

// The automatic speed cycle: the most common speeds first.
inline constexpr std::array<uint32_t, sensor::kUartSpeeds.size()> kAutoSpeedCycle {
    19200, 115200, 9600, 4800, 2400, 38400, 57600};
static_assert(std::ranges::is_permutation(kAutoSpeedCycle, sensor::kUartSpeeds),
              "the cycle tries each of the sensor's speeds once");

// Where the automatic cycle stands: the next position and whether the next pick starts a new cycle.
struct AutoSpeedState {
    uint8_t AutoSpeedStep = 0;
    bool AutoSpeedRestart = true;

    void reset()
    {
        AutoSpeedStep = 0;
        AutoSpeedRestart = true;
    }

    struct Pick {
        uint32_t speed;
        uint8_t progress;  // how many speeds of this cycle have been picked, 1 to 7
    };
    // The next speed of the cycle; after the seventh the cycle starts again at 19200.
    Pick next();
};

}  // namespace quarvel
