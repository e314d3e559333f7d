#include "src/quarvel/devices/core/km_panel.h"

#include "src/quarvel/devices/core/report_mode.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"

namespace quarvel {

namespace {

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
        state.ModeB = report_mode::withBit(state.ModeB, report_mode::kKmLitresOutput, true);
    } else {
        panel.EnableScaleStretchControls((state.ModeB & report_mode::kScaleStretch) == 0);
        state.ModeB = report_mode::withBit(state.ModeB, report_mode::kKmLitresOutput, false);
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
        state.ModeB = report_mode::withBit(state.ModeB, report_mode::kScaleStretch, true);
        panel.SetFMSMode(true);
    } else {
        state.ModeB = report_mode::withBit(state.ModeB, report_mode::kScaleStretch, false);
        panel.SetFMSMode(false);
        SwitchedOff(session, panel, panel.LitresChecked());
    }
    panel.StartPoll();
}

void ResetOffSetClick(SensorSession& session, KmPanelView& panel, MainView& view)
{
    THandlerCommand1& link = session.HandlerCommand1();
    link.SetFMSOffSet(0);
    if (!link.ErrorWrite) {
        view.ShowMessageText(CaptionText(caption::kReadWriteError));
        return;
    }
    view.ShowMessageText(CaptionText(caption::kParametersSaved));
    DeviceState& state = session.State();
    panel.ShowStartCodeZero();
    state.FMSOffSet = 0;
    panel.EnableScaleStretchControls((state.ModeB & report_mode::kScaleStretch) == 0);
    panel.EnablePresetControls((state.ModeB & report_mode::kKmLitresOutput) == 0);
}

}  // namespace quarvel
