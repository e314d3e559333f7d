#pragma once

#include "src/quarvel/devices/device_page.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quarvel {

class DeviceFrame;

// The preparation page of the normal views (TabSheet2, "Preparing for any calibration"): the status
// memo and the progress of the probe procedure the settings page's next button starts, and the
// next button to the tank calibration, usable once the procedure has succeeded.
class PreparationPage : public DevicePage {
    Q_OBJECT
public:
    PreparationPage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    // Before a procedure starts: progress at 0, the memo emptied, the next button disabled.
    void reset();
    void bbNextPage2Click();

    void addStatusLine(const QString& text) override;
    void StepScanProgress() override;
    void FillProgressBar() override;
    void EnableNextPage() override;
    // The KM length search's end, whatever its outcome: the progress full, the poll on again and the
    // next page open.
    void EndKmPreparation() override;

    QPlainTextEdit* mmStatus;
    QProgressBar* ProgressBar1;
    QPushButton* bbNextPage2;

private:
    DeviceFrame& frame_;
};

}  // namespace quarvel
