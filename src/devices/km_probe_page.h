#pragma once

#include "device_page.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quarvel {

class DeviceWindow;

// The sensor-calibration page of the KM engineering view (TabSheet2): the probe's length preset
// chosen by hand or found automatically (mode 7), and the live codes.
class KmProbePage : public DevicePage {
    Q_OBJECT
public:
    KmProbePage(DeviceWindow& window, QWidget* parent = nullptr);

    bool Built() const override { return true; }

    void cbTypeProbeSelect(int item);
    void bbFindProbeClick();
    // The poll timer, cbTypeProbe and bbFindProbe usable (or not), the progress back to 0.
    void EnableProbeControls(bool on);
    // cbTypeProbe and bbFindProbe alone (the main window's KM panel).
    void EnablePresetControls(bool on);
    // cbTypeProbe shows the preset the sensor holds now (no item for none).
    void ShowPresetHeld();

    void ShowLevel(const DeviceState& state, bool answered) override;
    void ProcedureRunning(bool running) override;
    void StepScanProgress() override;
    void EndProbePresetSearch() override;

    QGroupBox* GroupBox1;  // GroupBox1: the probe's parameters
    QLabel* Label3;
    QComboBox* cbTypeProbe;
    QPushButton* bbFindProbe;
    QGroupBox* GroupBox3;  // GroupBox3: the live codes
    QLabel* Label4;
    QLabel* Label6;        // Label6: C
    QLabel* Label5;
    QLabel* Label7;        // Label7: N
    QLabel* Label8;
    QLabel* Label9;        // Label9: the output frequency of C
    QProgressBar* Gauge1;  // Gauge1: C as a bar
    QProgressBar* ProgressBar1;
    QPushButton* bbNextPage2;

private:
    DeviceWindow& window_;
};

}  // namespace quarvel
