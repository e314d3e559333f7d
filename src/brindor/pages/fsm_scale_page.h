#pragma once

#include "src/brindor/core/page_views.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace brindor {

class RequestMachine;

// TabSheet6: the scale page of firmware 8: the FSM bounds, the mode switches that write flags2,
// and the FSM calculation parameters.
class FsmScalePage : public QWidget, public FsmScaleView {
    Q_OBJECT
public:
    // probeTypes: the items of the probe-type list ("FMSParameter.ini").
    explicit FsmScalePage(const QStringList& probeTypes, QWidget* parent = nullptr);

    void attach(RequestMachine& machine);

    QCheckBox* cbModeFSM = nullptr;
    QCheckBox* cbHUBonOff = nullptr;
    QRadioButton* rbFRMRef = nullptr;
    QRadioButton* rbFRMAutoRef = nullptr;
    QLabel* Label84 = nullptr;  // lower FSM value label
    QSpinBox* seFSMOffset = nullptr;
    QPushButton* BitBtn15 = nullptr;  // the current C into the lower value
    QLabel* Label88 = nullptr;  // upper FSM value label
    QSpinBox* seFSMScale = nullptr;
    QPushButton* BitBtn16 = nullptr;  // the current C into the upper value
    QLabel* Label86 = nullptr;  // probe-type label
    QComboBox* cbFMSCALCPARAM = nullptr;
    QLabel* Label85 = nullptr;  // zero-length capacitance label
    QLineEdit* meZeroLen = nullptr;
    QSpinBox* udZeroLen = nullptr;  // hundredths of a picofarad
    QLabel* lbOrsana = nullptr;     // permittivity label
    QLineEdit* meOrsana = nullptr;
    QSpinBox* udOrsana = nullptr;  // the fuel's relative permittivity, in hundredths
    QPushButton* BitBtn17 = nullptr;  // "Применить"
    QPushButton* BitBtn18 = nullptr;  // "Сброс": read again
    QPushButton* BitBtn19 = nullptr;  // "Назад"
    QPushButton* BitBtn20 = nullptr;  // "Далее"

    // FsmScaleView
    void showFsmBounds(int offset, int scale) override;
    int fsmOffset() const override;
    int fsmScale() const override;
    bool modeFsm() const override;
    void showModeFsm(bool on) override;
    bool hub() const override;
    void showHub(bool on) override;
    bool autoReference() const override;
    bool manualReference() const override;
    void showAutoReference(bool autoReference) override;
    int probeType() const override;
    int permittivityPosition() const override;
    void showFsmCalc(const TFsmCalcParams& params) override;
    QString zeroLenText() const override;
    void showZeroLenText(const QString& text) override;
    int zeroLenPosition() const override;
    void showZeroLenPosition(int position) override;
    QString permittivityText() const override;
    void showPermittivityText(const QString& text) override;
    void showPermittivityPosition(int position) override;
};

}  // namespace brindor
