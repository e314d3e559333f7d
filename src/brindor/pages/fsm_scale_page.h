#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;

namespace brindor {

// TabSheet6: the scale-setting page of firmware 8, with the FSM calculation parameters.
class FsmScalePage : public QWidget {
    Q_OBJECT
public:
    // probeTypes: the items of the probe-type list ("FMSParameter.ini").
    explicit FsmScalePage(const QStringList& probeTypes, QWidget* parent = nullptr);

    QComboBox* cbFMSCALCPARAM = nullptr;
};

}  // namespace brindor
