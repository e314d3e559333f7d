#pragma once

#include "src/brindor/core/page_views.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace brindor {

class RequestMachine;

// TabSheet7: the coordination page: the sensor's azimuth and the inclinometer's angles (firmware 8).
class CoordinationPage : public QWidget, public CoordinationView {
    Q_OBJECT
public:
    explicit CoordinationPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);

    QGroupBox* GroupBox28 = nullptr;  // orientation of the sensor
    QLabel* Label89 = nullptr;        // azimuth label
    QLineEdit* meAzz = nullptr;
    QSpinBox* udAzz = nullptr;       // tenths of a degree
    QPushButton* Button8 = nullptr;  // "Записать": the azimuth write
    QLabel* Label90 = nullptr;       // X label
    QLabel* Label92 = nullptr;       // X, degrees
    QLabel* Label91 = nullptr;       // Y label
    QLabel* Label93 = nullptr;       // Y, degrees
    QPushButton* Button9 = nullptr;   // "Start": the inclinometer poll
    QPushButton* Button10 = nullptr;  // "Stop"
    QPushButton* BitBtn22 = nullptr;  // "Назад"
    QPushButton* BitBtn21 = nullptr;  // "Далее"

    // CoordinationView
    int azimuthPosition() const override;
    void showAzimuth(float degrees) override;
    void showAngles(const QString& x, const QString& y) override;
    void showPollRunning(bool running) override;

    // The up-down and the edit of the azimuth keep each other.
    void udAzzClick();
    void meAzzKeyUp();
};

}  // namespace brindor
