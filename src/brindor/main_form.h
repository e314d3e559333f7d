#pragma once

#include "com_port.h"
#include "request_machine.h"
#include "settings_store.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace Terminal_U {
class TForm3;
}
namespace Help_Progral {
class TAboutBox;
}

namespace Tuning_capa_sens_U {

// The link indicator of the status bar: a rounded shape that blinks with every good reply.
class LinkIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LinkIndicator(QWidget* parent);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// Brindor's main form: the port, the pages of the identified sensor, the menus and the timers.
class TForm1 : public QMainWindow, public brindor::MachineView {
    Q_OBJECT
public:
    TForm1(brindor::SettingsStore& store, const QString& fmsParameterPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // The forms created after the main form that its menu items show.
    void attachForms(Terminal_U::TForm3* terminal, Help_Progral::TAboutBox* about);

    ComPort::TComPort FPort;
    brindor::RequestMachine machine;
    // The open calibration protocol's file; empty while none is open.
    QString ProtocolPath;

    QMenu *N1 = nullptr, *N2 = nullptr, *N8 = nullptr, *N15 = nullptr, *N19 = nullptr, *HelpMenu = nullptr;
    QAction *N14 = nullptr, *N6 = nullptr, *txt1 = nullptr, *N20 = nullptr, *WORD1 = nullptr, *N3 = nullptr;
    QAction *COM1 = nullptr, *COM2 = nullptr, *N5 = nullptr, *N16 = nullptr, *N9 = nullptr;
    QAction *English1 = nullptr, *Rus1 = nullptr, *N21 = nullptr, *N22 = nullptr, *N10 = nullptr, *N13 = nullptr;

    QGroupBox* GroupBox5 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cbComNum = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label34 = nullptr;
    QComboBox* cbSpeedCom = nullptr;
    QPushButton* bbDublComOpen = nullptr;
    QPushButton* bbDublComClose = nullptr;
    QCheckBox* cbRTS = nullptr;
    QCheckBox* cbDTR = nullptr;
    QLabel* Image = nullptr;
    QProgressBar* Animate = nullptr;
    LinkIndicator* sInd = nullptr;
    QLabel* StatusPanels[4] = {};

    QTabWidget* PageControl = nullptr;
    QWidget *TabSheet3 = nullptr, *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet5 = nullptr,
            *TabSheet6 = nullptr, *TabSheet7 = nullptr, *TabSheet4 = nullptr;

    QGroupBox* GroupBox9 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* meSN = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* Label7 = nullptr;
    QDateEdit* DateTimePicker = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbSetingAdres = nullptr;
    QLabel* Label43 = nullptr;
    QComboBox* cbDublSetingAdres = nullptr;
    QLabel* lbTimeReset = nullptr;
    QPushButton* bbNewAdres = nullptr;
    QPushButton* bbReadAvtomod = nullptr;
    QPushButton* bbConnect = nullptr;
    QGroupBox* GroupBox20 = nullptr;
    QLabel* Label39 = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* edC = nullptr;
    QPushButton* BitBtn9 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* cbFlesh = nullptr;
    QLineEdit* meCAPDAC = nullptr;
    QLineEdit* meCAPOFF = nullptr;
    QPushButton* BitBtn10 = nullptr;
    QComboBox* cbFMSCALCPARAM = nullptr;
    QLabel* Label99 = nullptr;
    QComboBox* cbVisableIncAdr = nullptr;
    QComboBox* cbNameUser = nullptr;
    QComboBox* cbNameMashine = nullptr;
    QComboBox* cbYear = nullptr;

    // Port list, open and close.
    void CreateComPort();
    bool PortStart();
    void PortStop();

    void COM1Click();
    void COM2Click();
    void cbRTSClick();
    void cbDTRClick();
    void Button1Click();
    void Timer1Timer();
    void TimerSystemTimeTimer();
    void TimerStartWindowsTimer();
    void N3Click();
    void N5Click();
    void N21Click();
    void N22Click();
    void N10Click();
    void N13Click();
    void BitBtn9Click();
    void BitBtn10Click();
    void English1Click();
    void Rus1Click();
    void PageControlChange();

    // MachineView
    void traceLine(const QString& line) override;
    void toggleIndicator() override;
    void showLinkAlive() override;
    void showSearching() override;
    void showMessage(const QString& text) override;
    void setCountdownLabel(const QString& text) override;
    int currentAddress() const override;
    int newAddress() const override;
    void setCurrentAddress(int address) override;
    int pagePosition() const override;
    brindor::Page shownPage() const override;
    void selectPosition(int position) override;
    int probeVariantIndex() const override;
    bool protocolOpen() const override { return !ProtocolPath.isEmpty(); }

signals:
    // The main form closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    QWidget* buildPortGroup();
    void buildPages();
    void connectHandlers();
    void creationSteps(const QString& fmsParameterPath);
    void selectPage(QWidget* page);
    void showPageControl(bool on);

    brindor::SettingsStore& store_;
    Terminal_U::TForm3* terminal_ = nullptr;
    Help_Progral::TAboutBox* about_ = nullptr;
};

}  // namespace Tuning_capa_sens_U
