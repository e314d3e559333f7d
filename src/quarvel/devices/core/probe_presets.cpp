/*
 * Holds the KM length presets and moves them between the sensor and the probe list. The sensor
 * identifies a preset only by its KU and fFPerBitID pair, which two reads bring back. A preset is
 * written as three values, length included, and a stop callback can cut that sequence between
 * writes. A length search picks the preset whose code C came closest to the target.
 */
#include "src/quarvel/devices/core/probe_presets.h"

#include "src/quarvel/link/handler_command.h"

#include <algorithm>
#include <cstdlib>

namespace quarvel {

namespace {

constexpr int kTargetCode = 21000;
constexpr uint32_t kLargestDeviation = 20000;

}  // namespace

// Rows 20 and 21 both hold KU 0 and id 19. Because presetOfValues returns the lowest match,
// reading the sensor never yields row 21.
const std::array<ProbePreset, 22> ProbePresetTable {{
    {150, 4, 0.5f, 0, "200 (150мм < L < 200мм)"},
    {201, 4, 1.0f, 1, "300 (200мм < L < 300мм)"},
    {301, 3, 1.0f, 1, "400 (300мм < L < 400мм)"},
    {401, 3, 1.5f, 2, "600 (400мм < L < 600мм)"},
    {601, 2, 2.0f, 3, "800 (600мм < L < 800мм)"},
    {801, 2, 2.5f, 4, "1000 (800мм < L < 1000мм)"},
    {1001, 1, 3.0f, 5, "1200 (1000мм < L < 1200мм)"},
    {1201, 1, 3.5f, 6, "1400 (1200мм < L < 1400мм)"},
    {1401, 1, 4.0f, 7, "1600 (1400мм < L < 1600мм)"},
    {1601, 0, 4.5f, 8, "1800 (1600мм < L < 1800мм)"},
    {1801, 0, 5.0f, 9, "2000 (1800мм < L < 2000мм)"},
    {2001, 0, 5.5f, 10, "2200 (2000мм < L < 2200мм)"},
    {2201, 0, 6.0f, 11, "2400 (2200мм < L < 2400мм)"},
    {2401, 0, 6.5f, 12, "2600 (2400мм < L < 2600мм)"},
    {2601, 0, 7.0f, 13, "2800 (2600мм < L < 2800мм)"},
    {2801, 0, 7.5f, 14, "3000 (2800мм < L < 3000мм)"},
    {3001, 0, 8.0f, 15, "3200 (3000мм < L < 3200мм)"},
    {3201, 0, 8.5f, 16, "3400 (3200мм < L < 3400мм)"},
    {3401, 0, 9.0f, 17, "3600 (3400мм < L < 3600мм)"},
    {3601, 0, 9.5f, 18, "3800 (3600мм < L < 3800мм)"},
    {3801, 0, 10.0f, 19, "4000 (3800мм < L < 4000мм)"},
    {4000, 0, 10.0f, 19, nullptr},
}};

// With kLastProbePreset at 21, the span holds rows 0 to 20, the rows with item text; row 21 and
// its null text are left out.
std::span<const ProbePreset> probePresetItems() { return {ProbePresetTable.data(), kLastProbePreset}; }

uint8_t presetOfValues(uint8_t ku, uint8_t fFPerBitId)
{
    for (size_t row = 0; row < ProbePresetTable.size(); ++row)
        if (ProbePresetTable[row].ku == ku && ProbePresetTable[row].fFPerBitId == fFPerBitId)
            return static_cast<uint8_t>(row);
    return kNoProbePreset;
}

uint8_t FindProbePreset(THandlerCommand1& link) { return readProbePreset(link).row; }

PresetRead readProbePreset(THandlerCommand1& link)
{
    const uint8_t ku = link.GetKU();
    // ErrorRead is taken straight after the KU read because the fFPerBitID read overwrites it;
    // answered needs both reads replied.
    const bool kuAnswered = link.ErrorRead;
    const uint8_t id = link.GetfFPerBitID();
    return {presetOfValues(ku, id), kuAnswered && link.ErrorRead};
}

bool ApplyProbePreset(THandlerCommand1& link, uint8_t row, const std::function<bool()>& stop)
{
    // A row above 21, such as 255 from a failed match, is clamped to row 21 instead of reading
    // past the table.
    const ProbePreset& preset = ProbePresetTable[std::min<size_t>(row, kLastProbePreset)];
    const std::function<void()> writes[] = {
        [&] { link.SetSondLenLq20(preset.length); },
        [&] { link.SetKU(preset.ku); },
        [&] { link.SetfFPerBitID(preset.fFPerBitId); },
    };
    bool acknowledged = true;
    for (const auto& write : writes) {
        // stop is asked before each write; a stop after the second write leaves fFPerBitID
        // unwritten and returns false.
        if (stop && stop())
            return false;
        write();
        // Once one write goes unacknowledged the result stays false, but the later writes are
        // still sent.
        acknowledged = acknowledged && link.ErrorWrite;
    }
    return acknowledged;
}

bool PresetPick::failed() const { return deviation > kLargestDeviation; }

PresetPick pickProbePreset(const std::array<uint16_t, 22>& codes)
{
    PresetPick pick;
    // No uint16 code lies further than 44535 from 21000, so the first row always replaces this
    // start value. Strict < keeps the earliest of equal deviations: codes 20990 and 21010 both
    // give 10, and the first row wins.
    pick.deviation = 65535;
    for (size_t i = 0; i < codes.size(); ++i) {
        // For example, code 1000 gives 20000, which still counts as a pick, while code 900 gives
        // 20100, which failed() rejects.
        const auto deviation = static_cast<uint32_t>(std::abs(kTargetCode - codes[i]));
        if (deviation < pick.deviation) {
            pick.deviation = deviation;
            pick.row = static_cast<uint8_t>(i);
        }
    }
    return pick;
}

}  // namespace quarvel
