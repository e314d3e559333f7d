/*
 * Handles the KM panel's litres-output and full-scale switches and its start-code reset. The
 * switches change bits of byte B in DeviceState, enable or disable the panel's other controls and
 * restart polling. The reset writes a zero start code through the command layer and updates
 * DeviceState only when the write's flag allows it.
 */
#include "km_panel.h"

#include "src/lang/caption_numbers.h"
#include "src/lang/caption_table.h"
#include "src/link/handler_command.h"

namespace quarvel {

namespace {

constexpr uint8_t kScaleStretch = 0x02;  // byte B bit 1
constexpr uint8_t kLitresOutput = 0x08;  // byte B bit 3

// Example: byte 0x0A with bit 0x08 off gives 0x02; with bit 0x02 on it stays 0x0A.
void SetBit(uint8_t& byte, uint8_t bit, bool on) { byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit); }

// After a switch went off: the probe controls come back with a zero start code, and the panel goes
// when the other switch is off too.
void SwitchedOff(SensorSession& session, KmPanelView& panel, bool otherChecked)
{
    const bool noOffset = session.State().FMSOffSet == 0;
    panel.EnablePresetControls(noOffset);
    if (!otherChecked && noOffset)
        panel.HidePanel();
}

}  // namespace

void LiterToBitClick(SensorSession& session, KmPanelView& panel, bool checked)
{
    DeviceState& state = session.State();
    if (checked) {
        panel.EnableScaleStretchControls(false);
        panel.EnablePresetControls(false);
        session.HandlerCommand1().SetHubOnOff(true);
        SetBit(state.ModeB, kLitresOutput, true);
    } else {
        // Scale-stretch controls come back only while the stretch bit is clear, so turning litres
        // off leaves them locked while full scale is on.
        panel.EnableScaleStretchControls((state.ModeB & kScaleStretch) == 0);
        SetBit(state.ModeB, kLitresOutput, false);
        session.HandlerCommand1().SetHubOnOff(false);
        SwitchedOff(session, panel, panel.FullScaleChecked());
    }
    panel.StartPoll();
}

void FullScale1Click(SensorSession& session, KmPanelView& panel, bool checked)
{
    DeviceState& state = session.State();
    if (checked) {
        panel.EnablePresetControls(false);
        SetBit(state.ModeB, kScaleStretch, true);
        panel.SetFMSMode(true);
    } else {
        SetBit(state.ModeB, kScaleStretch, false);
        panel.SetFMSMode(false);
        SwitchedOff(session, panel, panel.LitresChecked());
    }
    panel.StartPoll();
}

void ResetOffSetClick(SensorSession& session, KmPanelView& panel, MainView& view)
{
    THandlerCommand1& link = session.HandlerCommand1();
    link.SetFMSOffSet(0);
    // When ErrorWrite is false, the error is shown and neither the panel nor DeviceState changes.
    if (!link.ErrorWrite) {
        view.ShowMessageText(CaptionText(caption::kReadWriteError));
        return;
    }
    view.ShowMessageText(CaptionText(caption::kParametersSaved));
    DeviceState& state = session.State();
    panel.ShowStartCodeZero();
    state.FMSOffSet = 0;
    // Each control group comes back only if the other switch's bit in byte B is clear.
    panel.EnableScaleStretchControls((state.ModeB & kScaleStretch) == 0);
    panel.EnablePresetControls((state.ModeB & kLitresOutput) == 0);
}

}  // namespace quarvel
