#pragma once

#include "src/protocols/sensor/sensor_frame.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

// The data bytes of a request frame of the sensor family (between its command and its checksum),
// or nothing when its start byte, address, command or checksum is not as it should be.
inline std::optional<std::vector<uint8_t>> requestData(const std::vector<uint8_t>& frame, uint8_t address,
                                                       uint8_t command)
{
    if (frame.size() < 4 || frame[0] != sensor::kRequestStart || frame[1] != address || frame[2] != command ||
        frame.back() != sensor::crc8Maxim(frame.data(), frame.size() - 1))
        return std::nullopt;
    return std::vector<uint8_t>(frame.begin() + 3, frame.end() - 1);
}

}  // namespace testsupport
