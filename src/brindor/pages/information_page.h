#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace brindor {

class RequestMachine;
struct InformationSummary;

// TabSheet3: the information page, the first page and the only one before a sensor is identified:
// the summary "Комплексная информация" of the sensor and of the open protocol, the protocol
// selection and the monitor's view of the protocol.
class InformationPage : public QWidget {
    Q_OBJECT
public:
    explicit InformationPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine);
    void showSummary(const InformationSummary& summary);

    QGroupBox* GroupBox9 = nullptr;   // the summary
    QGroupBox* GroupBox12 = nullptr;  // litres (its hint tells when there are none)
    QLabel* Label41 = nullptr;        // "В литрах"
    QLabel* Label38 = nullptr;
    QGroupBox* GroupBox15 = nullptr;  // the protocol's probe length
    QLabel* Label47 = nullptr;
    QLabel* Label45 = nullptr;
    QGroupBox* GroupBox11 = nullptr;  // the level as codes and a gauge
    QLabel* LevelCaption = nullptr;   // "Уровень в отсчетах, N"
    QLabel* Label37 = nullptr;        // N
    QProgressBar* Gauge3 = nullptr;   // N of the scale's maximum
    QLabel* Label54 = nullptr;        // N in per cent of it
    QLabel* CodeCaption = nullptr;    // "В коде емкости, C"
    QLabel* Label36 = nullptr;        // C
    QLabel* Label96 = nullptr;        // C in the engineering view's place
    QProgressBar* Gauge4 = nullptr;   // C
    QGroupBox* GroupBox16 = nullptr;  // network address
    QLabel* Label43 = nullptr;
    QLabel* Label48 = nullptr;
    QGroupBox* GroupBox17 = nullptr;  // data width
    QLabel* Label51 = nullptr;
    QLabel* Label49 = nullptr;
    QGroupBox* GroupBox13 = nullptr;  // text format
    QLabel* Label53 = nullptr;
    QLabel* Label42 = nullptr;
    QGroupBox* GroupBox18 = nullptr;  // periodic output
    QLabel* Label52 = nullptr;
    QLabel* Label50 = nullptr;
    QGroupBox* GroupBox25 = nullptr;  // averaging
    QLabel* Label69 = nullptr;
    QLabel* Label68 = nullptr;
    QGroupBox* GroupBox19 = nullptr;  // frequency output
    QLabel* Label70 = nullptr;
    QLabel* Label71 = nullptr;
    QGroupBox* GroupBox14 = nullptr;  // the probe variant
    QLabel* Label46 = nullptr;
    QLabel* Label44 = nullptr;
    QPushButton* BitBtn3 = nullptr;         // the protocol selection
    QPushButton* bbOpenDiagram1 = nullptr;  // the monitor in view mode
    QPushButton* BitBtn5 = nullptr;         // "Далее": to the general parameters

private:
    void showLevel(const InformationSummary& summary);
    // While the sensor's last reading is lost nothing passes for its level.
    void showNoLevel();
};

}  // namespace brindor
