#pragma once

#include "src/quarvel/devices/device_page.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace quarvel {

class DeviceFrame;
class MaskedNumberEdit;
class SpinButton;

// The inclinometer page of the KW engineering view (TabSheet3 of TForm7): the tilt angles, read
// with every poll while the page is current, and the azimuth, read when the page is entered and
// written by its apply button; its next button opens the tank calibration for good.
class InclinometerPage : public DevicePage {
    Q_OBJECT
public:
    InclinometerPage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    void Button9Click();
    void SpinButton3UpClick();
    void SpinButton3DownClick();
    // Shows the azimuth the sensor holds; a silent sensor leaves the edit as it was.
    void ShowAzimuth();

    void showLevel(const DeviceState& state, bool answered) override;
    void entered() override;
    void captionsApplied() override;

    QGroupBox* GroupBox5;  // GroupBox5: the installation of the sensor
    QLabel* Label8;
    MaskedNumberEdit* MaskEdit3;  // MaskEdit3: Azimuth, degrees
    SpinButton* SpinButton3;
    QPushButton* Button9;  // Button9: writes the azimuth
    QLabel* Label9;
    QLabel* lbAngleX;
    QLabel* Label10;
    QLabel* lbAngleY;
    QPushButton* Button8;  // Button8: the scale page's write, hidden
    QPushButton* Button7;  // Button7: the scale page's read, hidden
    QPushButton* Button6;  // Button6: on to the tank calibration

private:
    DeviceFrame& frame_;
};

}  // namespace quarvel
