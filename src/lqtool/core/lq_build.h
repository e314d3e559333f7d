#pragma once

#include <cstdint>
#include <string_view>

namespace lqtool {

// What tells the LQ20 build of the tool from its LQ25 build: the device it accepts.
struct LqBuild {
    std::string_view deviceType;  // the four letters of the 0x80 reply
    uint8_t firmwareMin;
    uint8_t firmwareMax;

    // The 0x80 value of the device type: four ASCII letters, the first in the lowest byte.
    constexpr uint32_t deviceTypeValue() const
    {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && i < deviceType.size(); ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(deviceType[i])) << (8 * i);
        return v;
    }
};

inline constexpr LqBuild kLq20Build {"LQ20", 17, 25};
inline constexpr LqBuild kLq25Build {"LQ25", 18, 25};

// The highest major version of the device's table structure the tool reads.
inline constexpr uint8_t kHubDataMajorMax = 2;

}  // namespace lqtool
