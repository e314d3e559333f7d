#pragma once

#include "src/quarvel/record/main_view.h"
#include "src/quarvel/record/sensor_session.h"

namespace quarvel {

// What the main window's KM panel cpRefLitrToBit acts on: the KM engineering window TForm10 and
// the panel itself. The main window implements it while a TForm10 exists.
class KmPanelView {
public:
    virtual ~KmPanelView() = default;
    // The start and end codes of TForm10's scale-stretching page.
    virtual void EnableScaleStretchControls(bool on) = 0;
    // cbTypeProbe and bbFindProbe.
    virtual void enablePresetControls(bool on) = 0;
    // cbFMSMode; its handler writes the scale stretching when the state changes.
    virtual void setFMSMode(bool checked) = 0;
    // spCodeC0 := 0 and edOffSetReal its text.
    virtual void showStartCodeZero() = 0;
    virtual void startPoll() = 0;
    virtual bool fullScaleChecked() const = 0;  // cbFullScale1
    virtual bool litresChecked() const = 0;     // cbLiterToBit
    // cbLiterToBit shows the state given without running its handler.
    virtual void showLitresOutput(bool on) = 0;
    // cpRefLitrToBit collapsed and hidden.
    virtual void hidePanel() = 0;
};

// The handlers of the KM panel's boxes and button, on the sensor and DeviceState: litres output
// and scale stretching each lock the probe and scale controls, which come back once both are off
// and the start code is 0.
// cbLiterToBitClick switches the sensor first: when it does not acknowledge, the box shows what
// the sensor holds (read back; without a reply, the state before the click), nothing else changes
// and the fitter is told (Caption139).
void literToBitClick(SensorSession& session, KmPanelView& panel, MainView& view, bool checked);
void fullScale1Click(SensorSession& session, KmPanelView& panel, bool checked);  // cbFullScale1Click
void resetOffSetClick(SensorSession& session, KmPanelView& panel, MainView& view);  // bbResetOffSetClick

}  // namespace quarvel
