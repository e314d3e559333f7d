#pragma once

#include "src/link/sensor_frame.h"

#include <bit>
#include <cstdint>

// The 64-bit floats of the calibration record (dates), little-endian like every other field.
inline void putF64(uint8_t* p, double v)
{
    const auto bits = std::bit_cast<uint64_t>(v);
    sensor::putU32(p, static_cast<uint32_t>(bits));
    sensor::putU32(p + 4, static_cast<uint32_t>(bits >> 32));
}

inline double getF64(const uint8_t* p)
{
    return std::bit_cast<double>(sensor::getU32(p) | (static_cast<uint64_t>(sensor::getU32(p + 4)) << 32));
}
