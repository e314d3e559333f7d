#pragma once

#include "src/brindor/core/page_views.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace brindor {

// TabSheet1: the general-parameters page, with the sensor's identity, the data-exchange settings
// and the capacitance-code displays.
class GeneralPage : public QWidget, public GeneralView {
    Q_OBJECT
public:
    explicit GeneralPage(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;  // identity ("Паспортные данные")
    QLabel* Label8 = nullptr;        // serial-number label
    QLineEdit* meSN = nullptr;
    QSpinBox* UpDown1 = nullptr;  // steps the serial number
    QLabel* Label7 = nullptr;     // manufacture-date label
    QDateEdit* DateTimePicker = nullptr;

    QGroupBox* GroupBox3 = nullptr;  // data exchange ("Параметры обмена данными")
    QLabel* Label2 = nullptr;        // address label
    QComboBox* cbSetingAdres = nullptr;
    QLabel* Label43 = nullptr;  // new-address label
    QComboBox* cbDublSetingAdres = nullptr;
    QLabel* lbTimeReset = nullptr;
    QPushButton* bbNewAdres = nullptr;
    QPushButton* bbReadAvtomod = nullptr;
    QPushButton* bbConnect = nullptr;

    QGroupBox* GroupBox20 = nullptr;  // capacitance-code displays
    QLabel* Label39 = nullptr;        // "C" caption of the engineering view
    QGroupBox* GroupBox10 = nullptr;  // frame of the code C
    QLabel* Label14 = nullptr;        // code-C label
    QLineEdit* edC = nullptr;
    QPushButton* BitBtn9 = nullptr;  // "Назад": back to the information page

    // The engineering view shows the capacitance-code displays; the normal view hides them.
    void setEngineeringView(bool on);

    // GeneralView
    int currentAddress() const override;
    int newAddress() const override;
    void setCurrentAddress(int address) override;
    void setCountdownLabel(const QString& text) override;
};

}  // namespace brindor
