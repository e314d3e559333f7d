#pragma once

#include <QWidget>

class QComboBox;

namespace brindor {

// TabSheet4: the general data of the calibration protocol (customer, vehicle, tank, fitter).
class ProtocolDataPage : public QWidget {
    Q_OBJECT
public:
    explicit ProtocolDataPage(QWidget* parent = nullptr);

    QComboBox* cbNameUser = nullptr;
    QComboBox* cbNameMashine = nullptr;
    QComboBox* cbYear = nullptr;
};

}  // namespace brindor
