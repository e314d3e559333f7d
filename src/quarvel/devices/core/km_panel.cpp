/*
 * Handles the KM panel's litres-output box, its full-scale box and its reset-offset button. Each
 * handler updates ModeB or FMSOffSet in the session's DeviceState and enables or locks controls
 * through KmPanelView. The two box handlers end by restarting the poll. switchedOff holds the rule
 * both boxes share when they go off.
 */
#include "src/quarvel/devices/core/km_panel.h"

#include "src/quarvel/devices/core/km_table.h"
#include "src/quarvel/devices/core/report_mode.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"

namespace quarvel {

namespace {

// After a switch went off: the probe controls come back with a zero start code, and the panel goes
// when the other switch is off too.
void switchedOff(SensorSession& session, KmPanelView& panel, bool otherChecked)
{
    const bool noOffset = session.state().FMSOffSet == 0;
    // The probe controls return only when the start code is 0, even if both switches are off.
    panel.enablePresetControls(noOffset);
    if (!otherChecked && noOffset)
        panel.hidePanel();
}

}  // namespace

void literToBitClick(SensorSession& session, KmPanelView& panel, MainView& view, bool checked)
{
    DeviceState& state = session.state();
    // An acknowledgement lost on the way still leaves the switch made.
    const bool held =
        switchLitresOutput(session, checked) ? checked : session.handlerCommand1().GetHubOnOff().value_or(!checked);
    state.ModeB = report_mode::withBit(state.ModeB, report_mode::kKmLitresOutput, held);
    if (held != checked) {
        panel.showLitresOutput(held);
        view.showMessageText(captionText(caption::kReadWriteError));
    } else if (checked) {
        panel.EnableScaleStretchControls(false);
        panel.enablePresetControls(false);
    } else {
        // The scale controls come back only while stretching is off in ModeB.
        panel.EnableScaleStretchControls((state.ModeB & report_mode::kScaleStretch) == 0);
        switchedOff(session, panel, panel.fullScaleChecked());
    }
    panel.startPoll();
}

void fullScale1Click(SensorSession& session, KmPanelView& panel, bool checked)
{
    DeviceState& state = session.state();
    if (checked) {
        panel.enablePresetControls(false);
        state.ModeB = report_mode::withBit(state.ModeB, report_mode::kScaleStretch, true);
        panel.setFMSMode(true);
    } else {
        state.ModeB = report_mode::withBit(state.ModeB, report_mode::kScaleStretch, false);
        panel.setFMSMode(false);
        switchedOff(session, panel, panel.litresChecked());
    }
    panel.startPoll();
}

void resetOffSetClick(SensorSession& session, KmPanelView& panel, MainView& view)
{
    THandlerCommand1& link = session.handlerCommand1();
    link.SetFMSOffSet(0);
    // When the zero was not acknowledged, the state and the panel keep the old offset.
    if (!link.ErrorWrite) {
        view.showMessageText(captionText(caption::kReadWriteError));
        return;
    }
    view.showMessageText(captionText(caption::kParametersSaved));
    DeviceState& state = session.state();
    panel.showStartCodeZero();
    // The state changes only after the acknowledged write, so FMSOffSet matches what the sensor
    // holds.
    state.FMSOffSet = 0;
    panel.EnableScaleStretchControls((state.ModeB & report_mode::kScaleStretch) == 0);
    // The probe controls return only while litres output is off. Unlike switchedOff, this handler
    // never hides the panel.
    panel.enablePresetControls((state.ModeB & report_mode::kKmLitresOutput) == 0);
}

}  // namespace quarvel
