#pragma once

#include "src/brindor/core/live_measurement.h"
#include "src/brindor/core/page_views.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brindor {

class RequestMachine;
class UpDown;

// The engineering checks in the head-parameters group of TabSheet1 (engineering view only): the
// empty-probe check and store, the temperature reference, the checks against the points "А" and
// "В", the absolute capacitance and the scale.
class EngineeringChecksPanel : public QWidget, public ChecksView, public ReadingObserver {
    Q_OBJECT
public:
    explicit EngineeringChecksPanel(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);
    // The labels the panel captions itself, in the current language.
    void retranslate();

    QWidget* Panel7 = nullptr;  // the empty-probe check
    QLabel* Label19 = nullptr;  // measured-capacitance label
    QLineEdit* edMetrNull = nullptr;
    QLabel* Label12 = nullptr;  // current-temperature label
    QLineEdit* edTermo = nullptr;
    QPushButton* bbControlRefZNull = nullptr;  // its glyph is the word "Контроль"
    QRadioButton* rbControlRefZNull = nullptr;
    QWidget* Panel11 = nullptr;  // the stored empty probe and reference temperature
    QLabel* Label18 = nullptr;   // nominal-capacitance label
    QLineEdit* edRefNull = nullptr;
    QLabel* Label28 = nullptr;  // reference-temperature label
    QLineEdit* edRefT = nullptr;
    QPushButton* bbSaveNull = nullptr;
    QLabel* LabelTermoRef = nullptr;
    QLineEdit* edTermoRef = nullptr;
    UpDown* UpDown2 = nullptr;  // -127 .. 127, shown in edTermoRef
    QPushButton* bbWriteTermo = nullptr;
    QLabel* LabelRefZH = nullptr;
    QLineEdit* edRefZH = nullptr;
    QPushButton* bbControlRefZH = nullptr;
    QRadioButton* rbControlRefZH = nullptr;
    QLabel* LabelRefZL = nullptr;
    QLineEdit* edRefZL = nullptr;
    QPushButton* bbControlRefZL = nullptr;
    QRadioButton* rbControlRefZL = nullptr;
    QLabel* LabelAbsolute = nullptr;
    QLineEdit* edAbsolute = nullptr;
    QPushButton* bbAbsolute = nullptr;     // sets CAPDAC 0 and CAPOFF 0x8000
    QPushButton* bbAbsoluteSll = nullptr;  // shows the absolute capacitance
    QLabel* LabelDiap = nullptr;
    QLineEdit* edDiap = nullptr;
    QLabel* LabelZoom = nullptr;
    QLineEdit* edZoom = nullptr;
    QPushButton* bbZoom = nullptr;

    // ChecksView
    bool refZHDown() const override;
    bool refZLDown() const override;
    bool refZNullDown() const override;
    bool absoluteDown() const override;
    void showChecks(bool refZH, bool refZL, bool refZNull) override;
    void showPointA(const QString& text, const QString& hint) override;
    void showPointB(const QString& text, const QString& hint) override;
    void showPointBHint(const QString& hint) override;
    void clearNullCheck() override;
    void showCalData(const QString& nominal, int temperature) override;
    void showScale(const QString& range, const QString& zoom) override;
    QString temperatureOffsetText() const override;

    // ReadingObserver
    void readingTaken(const Reading& reading, const ReadingDisplay& display) override;
    void pollLost() override;
};

}  // namespace brindor
