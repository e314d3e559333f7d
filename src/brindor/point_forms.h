#pragma once

#include "src/brindor/protocol/calibration_window_views.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brindor {

// PropertyPoint_U.TForm8: what the protocol holds of a point. Closing it lets the monitor and the
// main form take input again.
class TForm8 : public QWidget {
    Q_OBJECT
public:
    TForm8();

    std::function<void()> onClose;

    QLabel* lbPropertyNummberPoint = nullptr;
    QLabel* lbPropertyN = nullptr;
    QLabel* lbVolumeCistern = nullptr;
    QLabel* lbPropertyTime = nullptr;
    QLabel* lbPropertySystemTime = nullptr;
    QLabel* lbPropertyWhoSave = nullptr;
    QPushButton* BitBtn1 = nullptr;  // OK

    void showProperties(const PointPropertiesText& text);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Enter_Fuil_U.TForm15: the new litres of the selected point. Closing it lets the monitor take
// input again.
class TForm15 : public QWidget {
    Q_OBJECT
public:
    TForm15();

    // OK with the litres as typed; closing.
    std::function<void(const QString&)> onOk;
    std::function<void()> onClose;

    QLabel* lblavelfuil = nullptr;  // the point's litres now
    QLineEdit* meEnterFuil = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void showCorrection(const QString& label);

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace brindor
