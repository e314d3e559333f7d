#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace quarvel {

class THandlerCommand1;

// One length preset of the KM probes: what is written to the sensor for a probe of that range.
struct ProbePreset {
    uint16_t length;        // mm, written to SondLenLq20
    uint8_t ku;             // gain code, written to KU
    float fFPerBit;         // 0.5 x (id + 1); carried, read by nothing
    uint8_t fFPerBitId;     // written to fFPerBitID
    const char* itemText;   // the item of cbTypeProbe; the last row has none
};

// ProbePresetTable: the 22 presets. Rows 20 and 21 hold the same KU and id and differ only in length.
extern const std::array<ProbePreset, 22> ProbePresetTable;
inline constexpr uint8_t kNoProbePreset = 255;
inline constexpr size_t kLastProbePreset = 21;
// What cbTypeProbe shows before an item is chosen.
inline constexpr const char* kProbePresetPlaceholder = "150 (50мм < L < 150мм)";

// The items of cbTypeProbe: rows 0 to 20.
std::span<const ProbePreset> probePresetItems();

// The lowest row whose KU and id both equal the values given; 255 where none does.
uint8_t presetOfValues(uint8_t ku, uint8_t fFPerBitId);

// FindProbePreset: reads KU, then fFPerBitID (two requests; a read without a reply counts 0) and
// returns the row presetOfValues gives. It touches no control, so the scan thread calls it too.
uint8_t FindProbePreset(THandlerCommand1& link);
// The same two reads: the row, and whether both were answered (a read without a reply counting 0
// may match another row).
struct PresetRead {
    uint8_t row = kNoProbePreset;
    bool answered = false;
};
PresetRead readProbePreset(THandlerCommand1& link);

// ApplyProbePreset: SondLenLq20, KU and fFPerBitID of the row (above 21: row 21), in this order,
// acknowledged or not; a write is left out once `stop` says so (a procedure that lost its sensor).
// True when all three were acknowledged.
bool ApplyProbePreset(THandlerCommand1& link, uint8_t row, const std::function<bool()>& stop = {});

// The pick of a length search: every preset's C against 21000 (a preset not tried holds C 0, a
// deviation of 21000), the first with the smallest deviation.
struct PresetPick {
    uint8_t row = 0;
    uint32_t deviation = 0;
    // The pick is too far off to be a probe of any preset.
    bool failed() const;
};
PresetPick pickProbePreset(const std::array<uint16_t, 22>& codes);

}  // namespace quarvel
