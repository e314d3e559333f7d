#pragma once

#include "src/brindor/core/live_measurement.h"
#include "src/brindor/core/page_views.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace brindor {

class EngineeringChecksPanel;
class RequestMachine;

// TabSheet1: the general-parameters page: the sensor's identity, its head parameters, the
// data-exchange settings that the write chain writes, and the code displays.
class GeneralPage : public QWidget, public GeneralView, public ReadingObserver {
    Q_OBJECT
public:
    explicit GeneralPage(QWidget* parent = nullptr);

    // Connects the page's buttons to the core's handlers.
    void attach(RequestMachine& machine);

    QGroupBox* GroupBox1 = nullptr;  // identity ("Паспортные данные")
    QLabel* Label20 = nullptr;       // model label
    QLineEdit* edType = nullptr;
    QLabel* Label9 = nullptr;  // firmware label
    QLineEdit* edVersionPo = nullptr;
    QLabel* Label7 = nullptr;  // manufacture-date label
    QDateEdit* DateTimePicker = nullptr;
    QLabel* Label8 = nullptr;  // serial-number label
    QLineEdit* meSN = nullptr;
    QSpinBox* UpDown1 = nullptr;  // steps the serial number
    QPushButton* bbReadSN = nullptr;
    QPushButton* bbWriteSN = nullptr;
    QPushButton* bbOutput = nullptr;  // the identity reset

    QGroupBox* GroupBox4 = nullptr;  // head parameters
    QLabel* Label10 = nullptr;       // supply-voltage label
    QLineEdit* edDC = nullptr;
    QPushButton* bbControlDC = nullptr;
    EngineeringChecksPanel* checks = nullptr;  // in the engineering view only

    QGroupBox* GroupBox3 = nullptr;  // data exchange ("Параметры обмена данными")
    QLabel* Label2 = nullptr;        // address label
    QComboBox* cbSetingAdres = nullptr;
    QLabel* lbTimeReset = nullptr;
    QLabel* lbNewAdres = nullptr;  // new-address label, apart from the current address's
    QComboBox* cbDublSetingAdres = nullptr;
    QCheckBox* cbPeriod = nullptr;
    QLabel* Label22 = nullptr;    // period label
    QSpinBox* UpDown3 = nullptr;  // the period (its edit edPeriod is the spin box's own)
    QCheckBox* cbtextbinformat = nullptr;
    QLabel* Label35 = nullptr;  // UART-speed label
    QComboBox* cbSpeedUart = nullptr;
    QCheckBox* cbCenter = nullptr;
    QLabel* Label72 = nullptr;  // averaging-time label
    QSpinBox* SpinEdit1 = nullptr;
    QCheckBox* cbModeFreqOut = nullptr;
    QCheckBox* cbSetingProperty = nullptr;
    QCheckBox* cbErrMode = nullptr;
    QLabel* Label94 = nullptr;  // port-assignment label
    QComboBox* cbConfigPort = nullptr;
    QLabel* Label97 = nullptr;  // notice: the device takes two network addresses
    QLabel* Image2 = nullptr;   // the notice's picture
    QGroupBox* RadioGroup = nullptr;  // output width
    QRadioButton* widthItems[4] = {};
    QCheckBox* cbNdate = nullptr;  // hidden: the width as 10 or 12 bit
    QWidget* Panel19 = nullptr;    // the inclinometer's output and address (firmware 8.3)
    QCheckBox* cbModeIncl = nullptr;
    QLabel* Label99 = nullptr;  // inclinometer-address label
    QComboBox* cbVisableIncAdr = nullptr;
    QPushButton* bbPeriod = nullptr;  // writes the mode byte alone
    QPushButton* bbNewAdres = nullptr;
    QPushButton* bbReadAvtomod = nullptr;
    QPushButton* bbConnect = nullptr;
    QPushButton* bbResetRef = nullptr;

    QGroupBox* GroupBox20 = nullptr;  // code displays
    QLabel* Label40 = nullptr;        // N label
    QLineEdit* edN = nullptr;
    QLabel* Label83 = nullptr;  // frequency label
    QLineEdit* edFreq = nullptr;
    QLabel* Label39 = nullptr;        // "C" caption of the engineering view
    QGroupBox* GroupBox10 = nullptr;  // frame of the code C
    QLabel* Label14 = nullptr;        // code-C label
    QLineEdit* edC = nullptr;
    QLineEdit* edCProc = nullptr;

    QPushButton* BitBtn9 = nullptr;  // "Назад": back to the information page
    QPushButton* BitBtn6 = nullptr;  // "Далее"

    // The texts the page sets itself (the width items, the error-mode switch), in the current
    // language.
    void retranslate();

    // The engineering view shows the capacitance-code displays and the engineering checks; the
    // normal view hides them.
    void setEngineeringView(bool on);

    // GeneralView
    int currentAddress() const override;
    int newAddress() const override;
    void setCurrentAddress(int address) override;
    void setNewAddress(int address) override;
    void setCountdownLabel(const QString& text) override;
    void showIdentity(const QDate& date, int serial) override;
    void showVersion(const QString& text) override;
    void showModel(const QString& text) override;
    QDate manufactureDate() const override;
    QString serialText() const override;
    bool askPassword(QString& typed) override;
    ModeSettings modeSettings() const override;
    void showModeSettings(const ModeSettings& settings) override;
    void setWideOutput(bool wide) override;
    void showWidthItem(int item) override;
    int periodPosition() const override;
    void showPeriodPosition(int position) override;
    int averagingTime() const override;
    void showAveragingTime(int value) override;
    bool freqOutput() const override;
    bool errorMode() const override;
    bool networkMode() const override;
    int portAssignment() const override;
    void showExtendedSwitches(bool freqOutput, bool errorMode, bool networkMode, int portAssignment) override;
    bool inclinometerOutput() const override;
    void showInclinometerOutput(bool on) override;
    int inclinometerAddress() const override;
    void showInclinometerAddress(int address) override;
    void showSupplyVoltage(const QString& volts) override;

    // ReadingObserver
    void readingTaken(const Reading& reading, const ReadingDisplay& display) override;
    void pollLost() override;

    // Handlers of the page's own aids.
    void UpDown1Click();
    void cbPeriodClick();
    void RadioGroupClick();
    void cbModeInclClick();

private:
    void buildIdentity();
    void buildHead();
    void buildExchange();
    void buildCodes();

    QButtonGroup* widthGroup_ = nullptr;
};

}  // namespace brindor
