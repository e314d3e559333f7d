#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

namespace brindor {

class RequestMachine;

// TabSheet4: the general data of the calibration protocol (customer, vehicle, tank, fitter).
class ProtocolDataPage : public QWidget {
    Q_OBJECT
public:
    explicit ProtocolDataPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);

    QComboBox* cbNameUser = nullptr;
    QComboBox* cbNameMashine = nullptr;
    QComboBox* cbYear = nullptr;
    QPushButton* BitBtn11 = nullptr;  // "Назад"
};

}  // namespace brindor
