#pragma once

#include "src/quarvel/devices/device_page.h"

#include "src/quarvel/devices/core/kw_scale.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quarvel {

class DeviceFrame;
class MaskedNumberEdit;
class RadioGroup;
class SpinButton;

// The scale-stretching page of the KW engineering view (TabSheet2 of TForm7): the lower limit of
// the stretched scale, the upper limit set by hand or computed by the sensor from its probe
// reference block, and the two mode boxes (scale stretching, HUB mode), whose toggling alone writes
// the page. Limits and mode can be edited only while both boxes are unchecked.
class KwScaleStretchingPage : public DevicePage {
    Q_OBJECT
public:
    KwScaleStretchingPage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    void bbReloadFMSClick();
    // The page's write, reached from the mode boxes' handlers (and the hidden Button5 and Button8).
    void Button5Click();
    void cbFMSModeClick();
    void cbHUBModeClick();
    void rgModeRefFMSScaleClick();
    void cbTypeProbeSelect();
    void Button3Click();
    void Button4Click();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void SpinButton2UpClick();
    void SpinButton2DownClick();
    void EnableLowerLimit(bool on);
    void EnableManualUpperLimit(bool on);
    void EnableAutomaticUpperLimit(bool on);

    // The page as values, for its write.
    KwScaleValues values() const;

    void showModeFrame(const sensor::ModeFrame& mode) override;
    void showProbeReference(const sensor::ProbeReferenceBlock& block) override;
    void entered() override;
    void captionsApplied() override;

    QGroupBox* GroupBox1;  // GroupBox1: the lower limit
    QLabel* Label3;
    QSpinBox* SpinEdit2;   // SpinEdit2: FMSOffSet
    QPushButton* Button3;  // Button3: the lower limit := the live C
    RadioGroup* rgModeRefFMSScale;
    QGroupBox* GroupBox2;  // GroupBox2: the manual upper limit
    QLabel* Label2;
    QSpinBox* SpinEdit1;   // SpinEdit1: FMSScale
    QPushButton* Button4;  // Button4: the upper limit := the live C
    QGroupBox* GroupBox3;  // GroupBox3: the automatic upper limit
    QLabel* Label4;
    QComboBox* cbTypeProbe;
    QLabel* Label5;
    MaskedNumberEdit* MaskEdit1;  // MaskEdit1: ZeroCapacitance of the chosen type, pF
    SpinButton* SpinButton1;
    QLabel* Label6;
    MaskedNumberEdit* MaskEdit2;  // MaskEdit2: Permittivity
    SpinButton* SpinButton2;
    QGroupBox* GroupBox4;  // GroupBox4: the mode boxes
    QCheckBox* cbHUBMode;
    QLabel* Label7;        // Label7: a HUB change takes effect after a power reset
    QCheckBox* cbFMSMode;
    QPushButton* bbReloadFMS;
    QPushButton* bbNextPage2;
    QPushButton* Button5;  // Button5: the page's write, hidden

private:
    void buildLayout();
    bool modeBoxesClear() const;

    DeviceFrame& frame_;
};

}  // namespace quarvel
