#pragma once

#include "src/quarvel/devices/device_page.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quarvel {

class DeviceFrame;
class LiveCodesGroup;
class ProbeChoiceGroup;
class ProgressRow;

// The sensor-calibration page of the KT 0800 engineering view (TabSheet2): the probe class chosen
// or found automatically, the zero of a probe of no standard length set by hand (coarse CapDacA,
// fine CapOff) or found automatically, and the live codes.
class SensorCalibrationPage : public DevicePage {
    Q_OBJECT
public:
    SensorCalibrationPage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    void cbTypeProbeSelect(int row);
    // Shows or hides the zero group and loads the sensor's DAC values into it.
    void EnableZeroSettings(bool show);
    // The page's controls and the window's poll timer.
    void EnableCalibrationControls(bool on);
    void seCapDacChange();
    void seCapOffChange();
    void bbFindProbeClick();
    void bbAutoFindZeroClick();

    void showProbeLength(uint8_t sondLen) override;
    void showModeFrame(const sensor::ModeFrame& mode) override;
    void showLevel(const DeviceState& state, bool answered) override;
    void afterRefresh(bool current) override;
    void procedureRunning(bool running) override;
    void StepScanProgress() override;
    void ShowProbeTypeInWindow() override;
    void giveControlsBack() override;

    ProbeChoiceGroup* GroupBox1;  // the probe's parameters: Label3, cbTypeProbe, bbFindProbe
    QGroupBox* GroupBox2;  // GroupBox2: the zero of a probe of no standard length
    QLabel* Label1;
    QSpinBox* seCapDac;
    QLabel* Label2;
    QSpinBox* seCapOff;
    QPushButton* bbAutoFindZero;
    LiveCodesGroup* GroupBox3;  // GroupBox3: the live codes
    ProgressRow* progressRow;   // ProgressBar1 and bbNextPage2

private:
    void showProbeRow(uint8_t sondLen);

    DeviceFrame& frame_;
};

}  // namespace quarvel
