#pragma once

#include <QGroupBox>
#include <QHBoxLayout>
#include <QStringList>

class QComboBox;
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
class ProbeChoiceGroup : public QGroupBox {
    Q_OBJECT
public:
    // The list holds items, none of them chosen.
    ProbeChoiceGroup(const QStringList& items, QWidget* parent);

    QLabel* Label3;
    QComboBox* cbTypeProbe;
    QPushButton* bbFindProbe;
};

// The bottom row of the sensor-calibration pages: a procedure's progress (0 to 150) and the next
// button. Its controls belong to the page, which adds the row to its own layout.
class ProgressRow : public QHBoxLayout {
public:
    explicit ProgressRow(QWidget* page);

    QProgressBar* ProgressBar1;
    QPushButton* bbNextPage2;
};

}  // namespace quarvel
