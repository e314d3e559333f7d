#pragma once

#include <QGroupBox>
#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quarvel {

struct DeviceState;

// The probe procedures' progress bars run to this.
inline constexpr int kProgressMaximum = 150;

// The parts of the sensor-calibration pages of the KT 0800 and KM engineering views.

// GroupBox3 of the sensor-calibration pages: the live capacitance code C, level code N and output
// frequency as numbers, and C as a bar, from the last poll.
class LiveCodesGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit LiveCodesGroup(QWidget* parent = nullptr);

    void showCodes(const DeviceState& state);

    QLabel* Label4;
    QLabel* Label6;        // Label6: C
    QLabel* Label5;
    QLabel* Label7;        // Label7: N
    QLabel* Label8;
    QLabel* Label9;        // Label9: the output frequency of C
    QProgressBar* Gauge1;  // Gauge1: C as a bar
};

// GroupBox1 of the sensor-calibration pages: the probe list with its label and the button of the
// automatic search.
struct ProbeChoice {
    QGroupBox* group;  // GroupBox1
    QLabel* label;     // Label3
    QComboBox* list;   // cbTypeProbe, no item chosen
    QPushButton* find; // bbFindProbe
};
ProbeChoice makeProbeChoice(QWidget* page, const QStringList& items);

// The bottom row of the sensor-calibration pages: a procedure's progress and the next button.
struct ProgressRow {
    QHBoxLayout* row;
    QProgressBar* bar;  // ProgressBar1, 0 to 150
    QPushButton* next;  // bbNextPage2
};
ProgressRow makeProgressRow(QWidget* page);

}  // namespace quarvel
