/*
 * Computes the probe presets from the row index rather than storing them, and applies the matching
 * row to a record.
 */
#include "src/lqtool/core/probe_table.h"

namespace lqtool {

ProbeRow ProbeTable::row(size_t r)
{
    const uint8_t gain = r <= 2 ? 4 : r <= 5 ? 3 : r <= 9 ? 2 : r <= 15 ? 1 : 0;
    // Row r serves up to 100 x (r + 1) mm. For example, 650 mm falls to row 6 (700 mm): step code
    // 3, gain 2, probe class set.
    return {static_cast<uint32_t>(100 * (r + 1)), static_cast<uint8_t>(r / 2), gain, r >= 6};
}

size_t ProbeTable::rowFor(uint32_t lengthMm)
{
    for (size_t r = 0; r < kRows; ++r)
        if (row(r).maxLengthMm >= lengthMm)
            return r;
    // A probe longer than 4000 mm, the last row's limit, gets the last row.
    return kRows - 1;
}

void ApplyProbeTable(DeviceRecord& record)
{
    const ProbeRow row = ProbeTable::row(ProbeTable::rowFor(record.probeLength));
    record.gain = row.gain;
    record.ffCode = row.ffCode;
    // Only the ProbeClass bit of flags2 changes; the other bits keep their values.
    record.flags2 = static_cast<uint8_t>((record.flags2 & ~flags2_bits::ProbeClass) |
                                         (row.probeClass ? flags2_bits::ProbeClass : 0));
}

}  // namespace lqtool
