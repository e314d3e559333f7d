#pragma once

#include <cstdint>

namespace quarvel {

// What one run of the scan thread does: the address scan after a port opens, or one of the
// automatic probe procedures a device window starts.
enum class ScanMode : uint8_t {
    None = 0,
    ScanBus = 1,
    PrepareProbe = 2,          // KT 0800, normal view
    FindProbeType = 3,         // KT 0800, engineering view
    FindZero = 4,              // KT 0800, engineering view
    CheckProbe = 5,            // KT XXL, normal view
    AdjustFMSProbe = 6,        // KW, normal view
    FindProbeLength = 7,       // KM, engineering view
    FindProbeLengthNamed = 8,  // KM, normal view
};

}  // namespace quarvel
