#pragma once

#include <array>
#include <cstdint>

namespace quarvel {

// The speed list of the port panel: items 0 to 6 are fixed speeds, item 7 the automatic entry.
inline constexpr std::array<uint32_t, 7> kSpeedListBauds {2400, 4800, 9600, 19200, 38400, 57600, 115200};
inline constexpr int kDefaultSpeedIndex = 3;
inline constexpr int kAutoSpeedIndex = 7;

// The automatic speed cycle: the most common speeds first.
inline constexpr std::array<uint32_t, 7> kAutoSpeedCycle {19200, 115200, 9600, 4800, 2400, 38400, 57600};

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
