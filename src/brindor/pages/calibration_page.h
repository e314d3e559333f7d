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
class UpDown;

// TabSheet2: the calibration page ("Тарирование") of the KT 0800 sensors: the probe variant and its
// length estimate, the converter's offsets with the zero search, the reference searches of the
// engineering view, and the live readouts of the measurement.
class CalibrationPage : public QWidget, public CalibrationView, public ReadingObserver {
    Q_OBJECT
public:
    explicit CalibrationPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);
    // The reference searches are offered in the engineering view only.
    void setEngineeringView(bool on);

    QGroupBox* GroupBox6 = nullptr;  // the sensor's calibration parameters
    QLabel* Label6 = nullptr;        // probe-variant label
    QComboBox* cbFlesh = nullptr;
    QPushButton* bbSetSOND = nullptr;  // "Применить": SET_SOND_PAR
    QPushButton* BitBtn1 = nullptr;    // "Сброс": SET_SOND_LEN
    QLabel* Label23 = nullptr;         // effective-length label
    QLineEdit* edLongDA = nullptr;
    QLabel* Label30 = nullptr;  // the length's unit
    QPushButton* BitBtn2 = nullptr;  // the automatic variant detection
    QLabel* Label24 = nullptr;       // "Установка нуля"
    QLabel* Label25 = nullptr;       // automatic
    QPushButton* bbCalibration = nullptr;
    QLabel* Label26 = nullptr;  // manual
    QLabel* Label3 = nullptr;   // coarse: CAPDAC
    QLineEdit* meCAPDAC = nullptr;
    UpDown* UpDownCAPDAC = nullptr;
    QLabel* Label5 = nullptr;  // fine: CAPOFF
    QLineEdit* meCAPOFF = nullptr;
    UpDown* UpDownCAPOFF = nullptr;
    QWidget* ReferencePoints = nullptr;  // the reference searches (engineering view)
    QLabel* LabelZH = nullptr;           // point "А"
    QPushButton* bbCalZH = nullptr;
    QLabel* LabelZL = nullptr;  // point "В"
    QPushButton* bbCalZL = nullptr;

    QLabel* lbT = nullptr;
    QLabel* Label13 = nullptr;  // current-temperature label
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
    void selectProbeVariant(int item) override;
    void showOffsets(int capDac, int capOff) override;
    void showCapDac(int value) override;
    void showCapOff(int value) override;
    std::optional<int> capDacText() const override;
    std::optional<int> capOffText() const override;
    int capDacPosition() const override;
    int capOffPosition() const override;
    void showProbeLength(const QString& text) override;
    bool sbModeFSMDown() const override;
    void showSbModeFSM(bool down) override;

    // ReadingObserver
    void readingTaken(const Reading& reading, const ReadingDisplay& display) override;
    void pollLost() override;

    // A numeric text moves the up-down beside its edit; nothing is sent.
    void meCAPDACChange();
    void meCAPOFFChange();

private:
    QWidget* buildCalibrationGroup();
    // TimerlbRuhProc's step: the label in red, shown and hidden in turn.
    void blinkStep();

    ProgramTimer* blinkTimer_ = nullptr;
};

}  // namespace brindor
