#pragma once

#include "src/brindor/core/live_measurement.h"
#include "src/brindor/core/page_views.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

namespace brindor {

class ProgramTimer;
class RequestMachine;

// TabSheet2: the calibration page ("Тарирование") of the KT 0800 sensors: the live readouts of the
// measurement, the probe variant and the converter's offsets.
class CalibrationPage : public QWidget, public CalibrationView, public ReadingObserver {
    Q_OBJECT
public:
    explicit CalibrationPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);

    QLabel* Label6 = nullptr;  // probe-variant label
    QComboBox* cbFlesh = nullptr;
    QLineEdit* meCAPDAC = nullptr;
    QLineEdit* meCAPOFF = nullptr;

    QLabel* lbT = nullptr;
    QLabel* Label12 = nullptr;  // current-temperature label
    QLineEdit* edTetmo1 = nullptr;
    QLabel* lbN = nullptr;
    QLabel* Label95 = nullptr;  // code-C label
    QLineEdit* edCCod = nullptr;
    QGroupBox* GroupBox7 = nullptr;  // relative position of the start of the measuring range
    QLabel* lbC = nullptr;
    QLabel* lbProc = nullptr;
    QLabel* lbRuhProc = nullptr;
    QProgressBar* Gauge1 = nullptr;  // below the zero reference
    QProgressBar* Gauge2 = nullptr;  // above it
    QLabel* Label4 = nullptr;        // the gauges' scale
    QSlider* TrackBar1 = nullptr;
    QPushButton* sbModeFSM = nullptr;  // full-scale switch

    QPushButton* BitBtn10 = nullptr;  // "Назад": back to the general-parameters page
    QPushButton* BitBtn8 = nullptr;   // "Далее"

    // CalibrationView
    int probeVariantIndex() const override;
    void showOffsets(int capDac, int capOff) override;
    bool sbModeFSMDown() const override;
    void showSbModeFSM(bool down) override;

    // ReadingObserver
    void readingTaken(const Reading& reading, const ReadingDisplay& display) override;

private:
    // TimerlbRuhProc's step: the label in red, shown and hidden in turn.
    void blinkStep();

    ProgramTimer* blinkTimer_ = nullptr;
};

}  // namespace brindor
