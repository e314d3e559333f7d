/*
 * Derives the resolution code, its shift to 16 bits and the largest level from the settings bytes.
 */
#include "src/lqtool/core/device_record.h"

namespace lqtool {

uint8_t ResolutionCode(uint8_t flags, uint8_t flags2)
{
    return static_cast<uint8_t>(((flags2 & flags2_bits::ResolutionHigh) ? 2 : 0) +
                                ((flags & flags_bits::ResolutionLow) ? 1 : 0));
}

int ResolutionShift(uint8_t code) { return 6 - 2 * (code & 3); }

// Example: code 0 gives 65535 >> 6 = 1023; code 3 gives 65535.
uint32_t LargestLevel(uint8_t code) { return 65535u >> ResolutionShift(code); }

}  // namespace lqtool
