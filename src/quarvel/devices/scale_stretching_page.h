#pragma once

#include "src/quarvel/devices/device_page.h"

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;

namespace quarvel {

class DeviceFrame;

// The scale-stretching page of the KT engineering views: the start and the end of the stretched
// scale in four units (capacitance code C, level code N, frequency, percent), by a vertical track
// bar (65535 at the top) or from the live C, and the box that switches stretching on (writing the
// start and end) or off. While stretching is on, the start and end are locked.
class ScaleStretchingPage : public DevicePage {
    Q_OBJECT
public:
    ScaleStretchingPage(DeviceFrame& frame, QWidget* parent = nullptr);

    bool built() const override { return true; }

    void spCodeC0Change();
    void spCodeCEndChange();
    void spCodeN0Change();
    void spCodeNEndChange();
    void spCodeFreq0Change();
    void spCodeFreqEndChange();
    void spCodeProc0Change();
    void spCodeProcEndChange();
    void TrackBar2Change();
    void TrackBar1Change();
    void bbEnterFMSOffSetClick();
    void bbEnterFMSScaleClick();
    void cbFMSModeClick();
    void EnableScaleStretchControls(bool enabled);
    // The mouse over the start or the end group, or leaving either: the probe picture follows.
    void GroupBox4MouseMove();
    void GroupBox5MouseMove();
    void GroupBox5MouseLeave();

    void showModeFrame(const sensor::ModeFrame& mode) override;
    void showLevel(const DeviceState& state, bool answered) override;
    void beforeRefresh() override;
    void procedureRunning(bool running) override;

    QGroupBox* GroupBox4;  // GroupBox4: the start of the scale
    QLabel* Label12;
    QSpinBox* spCodeC0;
    QLabel* Label13;
    QSpinBox* spCodeN0;
    QLabel* Label14;
    QSpinBox* spCodeFreq0;
    QLabel* Label15;
    QSpinBox* spCodeProc0;
    QPushButton* bbEnterFMSOffSet;
    QSlider* TrackBar2;    // TrackBar2: the start, position 65535 - C
    QProgressBar* Gauge2;  // Gauge2: the live C
    QSlider* TrackBar1;    // TrackBar1: the end, position 65535 - C
    QGroupBox* GroupBox5;  // GroupBox5: the end of the scale
    QLabel* Label19;
    QSpinBox* spCodeCEnd;
    QLabel* Label18;
    QSpinBox* spCodeNEnd;
    QLabel* Label17;
    QSpinBox* spCodeFreqEnd;
    QLabel* Label16;
    QSpinBox* spCodeProcEnd;
    QPushButton* bbEnterFMSScale;
    QGroupBox* GroupBox6;  // GroupBox6: the stretching mode
    QCheckBox* cbFMSMode;
    QPushButton* NextButton;  // bbNext, or Button3 in TForm5: on to the tank calibration

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The end of cbFMSModeClick, after its writes: the inputs usable exactly while the mode is off.
    virtual void modeSwitched();

    DeviceFrame& frame_;
    QHBoxLayout* bottomRow_ = nullptr;  // the next button's row

private:
    // One end of the scale: its four unit edits and its track bar.
    struct End {
        QSpinBox* code;
        QSpinBox* level;
        QSpinBox* hertz;
        QSpinBox* percent;
        QSlider* bar;
    };
    void buildLayout(const char* nextButton);
    void codeChanged(End& end);
    void levelChanged(End& end);
    void hertzChanged(End& end);
    void percentChanged(End& end);
    void setLevel(End& end, int level);
    int DataClass() const;

    End start_ {};
    End end_ {};
    bool converting_ = false;  // the units of either end are converting each other
    bool settingBack_ = false; // cbFMSModeClick runs for a box it set back
};

}  // namespace quarvel
