#pragma once

#include "src/quarvel/devices/device_page.h"

namespace quarvel {

class DeviceFrame;
class LiveCodesGroup;
class ProbeChoiceGroup;
class ProgressRow;

// The sensor-calibration page of the KM engineering view (TabSheet2): the probe's length preset
// chosen by hand or found automatically (mode 7), and the live codes.
class KmProbePage : public DevicePage {
    Q_OBJECT
public:
    KmProbePage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    void cbTypeProbeSelect(int item);
    void bbFindProbeClick();
    // The poll timer, cbTypeProbe and bbFindProbe usable (or not), the progress back to 0.
    void EnableProbeControls(bool on);
    // cbTypeProbe and bbFindProbe alone (the main window's KM panel).
    void enablePresetControls(bool on);
    // cbTypeProbe shows the preset the sensor holds now (no item for none).
    void showPresetHeld();

    void showLevel(const DeviceState& state, bool answered) override;
    void procedureRunning(bool running) override;
    void StepScanProgress() override;
    void EndProbePresetSearch() override;
    void giveControlsBack() override;

    ProbeChoiceGroup* GroupBox1;  // the probe's parameters: Label3, cbTypeProbe, bbFindProbe
    LiveCodesGroup* GroupBox3;    // the live codes
    ProgressRow* progressRow;     // ProgressBar1 and bbNextPage2

private:
    DeviceFrame& frame_;
};

}  // namespace quarvel
