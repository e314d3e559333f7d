#pragma once

#include "src/brindor/core/page_views.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace brindor {

class ExtendedParameters;
class RequestMachine;

// TabSheet5: the scale page of firmware 5: the scale's start (Up) and end (Down), each shown as
// capacitance code, level code, per cent and frequency, and the full-scale switch.
class ScalePage : public QWidget, public ScaleView {
    Q_OBJECT
public:
    explicit ScalePage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);

    // One bound's edits.
    struct BoundEdits {
        QSpinBox* value = nullptr;    // seUpVal / seDownVal
        QSpinBox* code = nullptr;     // seUpNCode / seDownNCode
        QSpinBox* percent = nullptr;  // seUpInterRest / seDownInterRest
        QSpinBox* frequency = nullptr;  // seUpFreq / seDownFreq
        QSlider* track = nullptr;     // TrackBar2 / TrackBar3
    };

    QGroupBox* GroupBox27 = nullptr;  // the measuring range
    QLabel* Label73 = nullptr;        // "Начало шкалы"
    QLabel* Label74 = nullptr;        // "Конец шкалы"
    QLabel* Label75 = nullptr;        // code-C labels of the start and the end
    QLabel* Label76 = nullptr;
    QLabel* Label77 = nullptr;  // level-code labels
    QLabel* Label78 = nullptr;
    QLabel* Label79 = nullptr;  // per-cent labels
    QLabel* Label80 = nullptr;
    QLabel* Label81 = nullptr;  // frequency labels
    QLabel* Label82 = nullptr;
    QSpinBox *seUpVal = nullptr, *seUpNCode = nullptr, *seUpInterRest = nullptr, *seUpFreq = nullptr;
    QSpinBox *seDownVal = nullptr, *seDownNCode = nullptr, *seDownInterRest = nullptr, *seDownFreq = nullptr;
    QSlider* TrackBar2 = nullptr;  // the start, upside down (65535 - value)
    QSlider* TrackBar3 = nullptr;  // the end
    QPushButton* BitBtn13 = nullptr;  // the last reading into the start
    QPushButton* BitBtn14 = nullptr;  // the last reading into the end
    QPushButton* SpeedButton1 = nullptr;  // full-scale switch
    QPushButton* BitBtn12 = nullptr;  // "Назад"
    QPushButton* BitBtn7 = nullptr;   // "Далее"

    // ScaleView
    void showBound(ScaleEnd end, const ScaleBound& bound) override;
    int boundValue(ScaleEnd end) const override;
    bool speedButton1Down() const override;
    void showSpeedButton1(bool down) override;

private:
    BoundEdits edits(ScaleEnd end) const;
    // An edit of a bound changed: the one the fitter is in sets the other three.
    void editChanged(ScaleEnd end, QSpinBox* edit);

    ExtendedParameters* extended_ = nullptr;
};

}  // namespace brindor
