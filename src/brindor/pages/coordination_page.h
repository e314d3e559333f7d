#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace brindor {

// TabSheet7: the coordination page (the inclinometer of firmware 8).
class CoordinationPage : public QWidget {
    Q_OBJECT
public:
    explicit CoordinationPage(QWidget* parent = nullptr);

    QLabel* Label99 = nullptr;  // inclinometer-address label
    QComboBox* cbVisableIncAdr = nullptr;
};

}  // namespace brindor
