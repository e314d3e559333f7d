#include "src/quarvel/devices/core/km_procedures.h"

#include "src/quarvel/devices/core/probe_presets.h"
#include "src/quarvel/devices/core/report_mode.h"

#include <optional>

namespace quarvel {

namespace {

using namespace probe_status;

constexpr int kPresetSettleMs = 500;
constexpr uint16_t kProbeFound = 15000;

// FindProbePreset: the preset the sensor holds now (255 when none matches), which a stopped
// search gives back when both its reads were answered.
uint8_t savePresetHeld(ProbeRun& run)
{
    const PresetRead held = run.exchange([](THandlerCommand1& link) { return readProbePreset(link); });
    if (held.answered)
        run.savePreset(held.row);
    return held.row;
}

void showPresetStatus(ProbeRun& run, uint8_t row)
{
    if (row < kLastProbePreset)
        run.ShowScanStatus(kFirstPresetStatus + row);
}

// Tries the presets from the shortest until one reads below 15000, each after 500 ms; the presets
// not reached keep C 0.
std::array<uint16_t, 22> tryPresets(ProbeRun& run, bool named)
{
    std::array<uint16_t, 22> codes {};
    for (uint8_t row = 0; row <= kLastProbePreset; ++row) {
        if (named)
            showPresetStatus(run, row);
        run.applyPreset(row);
        run.sleep(kPresetSettleMs);
        run.StepScanProgress();
        codes[row] = run.readCodeC();
        if (codes[row] < kProbeFound)
            break;
    }
    return codes;
}

// The deviations, then the pick, a progress step for each preset at each.
PresetPick pickWithProgress(ProbeRun& run, const std::array<uint16_t, 22>& codes)
{
    for (size_t i = 0; i < 2 * codes.size(); ++i)
        run.StepScanProgress();
    return pickProbePreset(codes);
}

}  // namespace

void FindProbeLength(ProbeRun& run)
{
    run.StepScanProgress();
    savePresetHeld(run);
    run.saveAndQuiet();
    run.StepScanProgress();
    const PresetPick pick = pickWithProgress(run, tryPresets(run, false));
    if (pick.failed())
        run.ShowScanStatus(kConfigurationError);
    run.applyPreset(pick.row);
    run.restoreBoth();
    run.window(&ProbeView::EndProbePresetSearch);
}

void FindProbeLengthNamed(ProbeRun& run)
{
    run.ShowScanStatus(kCheckingProbe);
    run.StepScanProgress();
    const uint8_t previous = savePresetHeld(run);

    DeviceState& state = run.state();
    constexpr uint8_t quietB = report_mode::kScaleStretch | report_mode::kKmLitresOutput;
    run.saveModes();
    state.ModeA |= report_mode::kAveragingOff;
    run.ApplyPReportMode();
    // An offset that got no reply is neither zeroed nor written back: C, which the search reads,
    // does not depend on it, and a guess written back would replace the sensor's own.
    const std::optional<uint16_t> offset = run.exchange([](THandlerCommand1& link) { return link.GetFMSOffSet(); });
    if (offset) {
        run.saveFMSOffSet(*offset);
        run.writeFMSOffSet(0);
    }
    state.ModeB = static_cast<uint8_t>(state.ModeB & ~quietB);
    run.ApplyReportMode2();
    run.StepScanProgress();

    run.ShowScanStatus(kSelectingType);
    const PresetPick pick = pickWithProgress(run, tryPresets(run, true));
    run.applyPreset(pick.row);
    showPresetStatus(run, pick.row);
    if (pick.failed()) {
        run.ShowScanStatus(kConfigurationError);
        run.applyPreset(previous);
    }

    run.restoreBoth(quietB);
    if (offset)
        run.writeFMSOffSet(*offset);
    // Success once the closing writes were taken.
    if (!pick.failed())
        run.ShowScanStatus(kDone);
    run.window(&ProbeView::EndKmPreparation);
}

}  // namespace quarvel
