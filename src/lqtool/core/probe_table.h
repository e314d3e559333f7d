#pragma once

#include "src/lqtool/core/device_record.h"

#include <cstddef>
#include <cstdint>

namespace lqtool {

// One row of the probe presets: the longest probe it serves and the settings it gives.
struct ProbeRow {
    uint32_t maxLengthMm;
    uint8_t ffCode;  // capacitance step: code x 0.5 + 0.5 fF per bit
    uint8_t gain;
    bool probeClass;  // bit 6 of flags2
};

struct ProbeTable {
    static constexpr size_t kRows = 40;
    static ProbeRow row(size_t r);
    // The first row whose length is at least `lengthMm`, the last row when none is.
    static size_t rowFor(uint32_t lengthMm);
};

// Gain, step code and probe class of the record := those of the row for its probe length.
void ApplyProbeTable(DeviceRecord& record);

}  // namespace lqtool
