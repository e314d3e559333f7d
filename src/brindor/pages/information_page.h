#pragma once

#include <QWidget>

class QGroupBox;

namespace brindor {

// TabSheet3: the information page, the first page and the only one before a sensor is identified.
class InformationPage : public QWidget {
    Q_OBJECT
public:
    explicit InformationPage(QWidget* parent = nullptr);

    QGroupBox* GroupBox9 = nullptr;  // the summary ("Комплексная информация")
};

}  // namespace brindor
