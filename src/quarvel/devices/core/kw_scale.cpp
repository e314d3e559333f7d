/*
 * Plans and sends the KW scale-stretching settings. planKwScaleWrite works out which requests to
 * make from the page values and DeviceState. writeKwScale sends them in a fixed order, lower limit
 * first and report-mode byte last, updating DeviceState and tallying each acknowledgement into the
 * final message.
 */
#include "src/quarvel/devices/core/kw_scale.h"

#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/write_tally.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/link/handler_command.h"

#include <tuple>

namespace quarvel {

namespace {

// One ZeroCapacitance entry per probe type.
constexpr int kProbeTypes = std::tuple_size_v<decltype(sensor::ProbeReferenceBlock::ZeroCapacitance)>;

}  // namespace

KwScaleWrite planKwScaleWrite(const KwScaleValues& page, const DeviceState& state, bool blockKnown)
{
    KwScaleWrite write;
    write.offset = page.lower;
    if (page.mode == kManualMode) {
        // Equal limits pass; a nested write, with stretching already unchecked, says nothing.
        if (page.upper < page.lower) {
            write.refusal = page.fmsMode ? caption::kStartAboveEnd : 0;
            write.uncheckModeBoxes = true;
            return write;
        }
        write.scale = page.upper;
    } else if (page.mode == kAutomaticMode) {
        const bool typeChosen = page.probeType >= 0 && page.probeType < kProbeTypes;
        if (typeChosen && blockKnown && page.zeroCapacitance && page.permittivity) {
            sensor::ProbeReferenceBlock block = state.ProbeReferenceBlock;
            block.ProbeType = static_cast<uint8_t>(page.probeType);
            block.ZeroCapacitance[block.ProbeType] = *page.zeroCapacitance;
            block.Permittivity = *page.permittivity;
            write.block = block;
        }
    }
    // Bits of ModeB not handled here keep their values from DeviceState.
    uint8_t b = report_mode::withBit(state.ModeB, report_mode::kScaleStretch, page.fmsMode);
    b = report_mode::withBit(b, report_mode::kHubMode, page.hubMode);
    // With no mode shown, the reference bit keeps its held value.
    if (page.mode >= 0)
        b = report_mode::withBit(b, report_mode::kFmsReference, page.mode == kAutomaticMode);
    write.byteB = b;
    return write;
}

KwScaleOutcome writeKwScale(SensorSession& session, SettingsModel& settings, const KwScaleValues& page)
{
    if (settings.SettingsReloading())
        return {};
    DeviceState& state = session.state();
    THandlerCommand1& link = session.handlerCommand1();
    const KwScaleWrite write =
        planKwScaleWrite(page, state, settings.marks().wasRead(SensorValue::ProbeReference));
    // The lower limit is stored and sent before the refusal check, so even a refused write sends
    // it.
    state.FMSOffSet = write.offset;
    link.SetFMSOffSet(write.offset);
    if (write.uncheckModeBoxes)
        return {write.refusal, true, {}};
    WriteTally tally;
    tally.note(link.ErrorWrite, {caption::kFmsLowerValue});
    if (write.scale) {
        state.FMSScale = *write.scale;
        link.SetFMSScale(*write.scale);
        tally.note(link.ErrorWrite, {caption::kFmsTopValue});
    }
    if (write.block) {
        link.SetFMSRefParam(*write.block);
        // Only when this write's note succeeds does the block enter DeviceState and count as known
        // for later plans.
        if (tally.note(link.ErrorWrite, {caption::kAutomaticUpperLimit})) {
            state.ProbeReferenceBlock = *write.block;
            settings.markKnown(SensorValue::ProbeReference);
        }
    }
    // ModeB is set first because ApplyReportMode2 takes no byte and sends what the state holds;
    // the byte stays in the state even when it is not acknowledged.
    state.ModeB = *write.byteB;
    tally.note(session.ApplyReportMode2(), {caption::kWorkingMode, caption::kUpperLimitMode, caption::kHubMode});
    return {tally.message(), false, tally.unwritten()};
}

}  // namespace quarvel
