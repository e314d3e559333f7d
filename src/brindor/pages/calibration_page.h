#pragma once

#include "src/brindor/core/page_views.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brindor {

// TabSheet2: the calibration page ("Тарирование") of the KT 0800 sensors: the probe variant and the
// converter's offsets.
class CalibrationPage : public QWidget, public CalibrationView {
    Q_OBJECT
public:
    explicit CalibrationPage(QWidget* parent = nullptr);

    QLabel* Label6 = nullptr;  // probe-variant label
    QComboBox* cbFlesh = nullptr;
    QLineEdit* meCAPDAC = nullptr;
    QLineEdit* meCAPOFF = nullptr;
    QPushButton* BitBtn10 = nullptr;  // "Назад": back to the general-parameters page

    // CalibrationView
    int probeVariantIndex() const override;
};

}  // namespace brindor
