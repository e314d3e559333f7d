#pragma once

#include "platform/byte_order.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sim {

// Cuts the requests of the sensor command family out of what arrives: each starts with 0x31, its
// length follows from its code; a frame whose checksum fails is passed over byte by byte.
class RequestFramer {
public:
    // The whole length of the frame at the front of `pending` (its first three bytes are there):
    // a length, 0 when no frame of a known code starts here, nothing while more bytes are needed.
    using LengthOf = std::function<std::optional<size_t>(std::span<const uint8_t> pending)>;

    RequestFramer(LengthOf lengthOf, sensor::FrameForm form);

    // Lengths by the family's payload table in the given form.
    static LengthOf familyLengths(sensor::PayloadForm form);

    void clear() { pending_.clear(); }
    // Appends the bytes and returns every whole request that passed its checksum (restored when
    // the K-Line form is on).
    std::vector<std::vector<uint8_t>> feed(std::span<const uint8_t> bytes);

private:
    LengthOf lengthOf_;
    sensor::FrameForm form_;
    std::vector<uint8_t> pending_;
};

// Little-endian appenders for building reply data.
inline void append16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void append24(std::vector<uint8_t>& out, uint32_t v)
{
    append16(out, static_cast<uint16_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 16));
}

inline void appendF32(std::vector<uint8_t>& out, float v)
{
    uint8_t b[4];
    platform::putF32(b, v);
    out.insert(out.end(), b, b + 4);
}

}  // namespace sim
