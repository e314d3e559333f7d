#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace brindor {

class RequestMachine;

// TabSheet3: the information page, the first page and the only one before a sensor is identified.
class InformationPage : public QWidget {
    Q_OBJECT
public:
    explicit InformationPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);

    QGroupBox* GroupBox9 = nullptr;  // the summary ("Комплексная информация")
    QPushButton* BitBtn5 = nullptr;  // "Далее": to the general parameters
};

}  // namespace brindor
