#pragma once

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/com_port.h"
#include "src/brindor/protocol/calibration_monitor.h"
#include "src/brindor/protocol/protocol_selection.h"
#include "src/brindor/protocol/protocol_session.h"
#include "src/brindor/reports/report_commands.h"
#include "src/brindor/settings/settings_store.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace brindor {

class CalibrationPage;
class CoordinationPage;
class FsmScalePage;
class GeneralPage;
class InformationPage;
class ProtocolDataPage;
class ScalePage;
class TAboutBox;
class TForm2;
class TForm3;
class TForm5;
class TForm6;
class TForm7;
class TForm9;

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

// TForm1: Brindor's main form: the port, the pages of the identified sensor, the menus and the
// timers.
class TForm1 : public QMainWindow, public MachineView, public PagesView, public CalibrationHost, public ReportView {
    Q_OBJECT
public:
    TForm1(SettingsStore& store, const QString& fmsParameterPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // The forms created after the main form that its menu items show.
    void attachForms(TForm3* terminal, TAboutBox* about);

    TComPort FPort;
    // The open calibration protocol and the calibration's state.
    ProtocolSession session;

    QMenu* N1 = nullptr;         // File
    QAction* N14 = nullptr;      // File > New protocol
    QAction* N6 = nullptr;       // File > Export to a spreadsheet
    QAction* txt1 = nullptr;     // File > Export for VIGIL
    QAction* N20 = nullptr;      // File > Print current data
    QAction* WORD1 = nullptr;    // the word-processor report: in no menu, run by Ctrl+W
    QAction* N3 = nullptr;       // File > Exit
    QMenu* N2 = nullptr;         // Options
    QAction* COM1 = nullptr;     // Options > Open port
    QAction* COM2 = nullptr;     // Options > Close port
    QAction* N5 = nullptr;       // Options > Show/hide the terminal window
    QMenu* N8 = nullptr;         // Options > Settings
    QAction* N16 = nullptr;      // Options > Settings > Auto-save
    QAction* N9 = nullptr;       // Options > Settings > Probe-length calculation
    QMenu* N15 = nullptr;        // Options > Settings > Interface language
    QAction* English1 = nullptr;
    QAction* Rus1 = nullptr;
    QMenu* N19 = nullptr;        // View
    QAction* N21 = nullptr;      // View > Normal
    QAction* N22 = nullptr;      // View > Engineering
    QMenu* HelpMenu = nullptr;   // "?"
    QAction* N10 = nullptr;      // ? > About
    QAction* N13 = nullptr;      // ? > Help (F1)

    QGroupBox* GroupBox5 = nullptr;  // port settings ("Настройки порта")
    QLabel* Label1 = nullptr;        // port-list label
    QComboBox* cbComNum = nullptr;
    QPushButton* Button1 = nullptr;  // "Обновить": lists the ports again
    QLabel* Label34 = nullptr;       // speed label
    QComboBox* cbSpeedCom = nullptr;
    QPushButton* bbDublComOpen = nullptr;
    QPushButton* bbDublComClose = nullptr;
    QCheckBox* cbRTS = nullptr;
    QCheckBox* cbDTR = nullptr;
    QLabel* Image = nullptr;           // the picture shown while no sensor answers
    QProgressBar* Animate = nullptr;   // the search animation
    LinkIndicator* sInd = nullptr;
    QLabel* StatusPanels[4] = {};
    // The progress of a workbook, report or export; shown only while one is written. The save and
    // print dialogs (SaveDialog1, PrintDialog1) are those of the dialogs seam.
    QProgressBar* ProgressBar1 = nullptr;

    QTabWidget* PageControl = nullptr;
    InformationPage* TabSheet3 = nullptr;
    GeneralPage* TabSheet1 = nullptr;
    CalibrationPage* TabSheet2 = nullptr;
    ScalePage* TabSheet5 = nullptr;
    FsmScalePage* TabSheet6 = nullptr;
    CoordinationPage* TabSheet7 = nullptr;
    ProtocolDataPage* TabSheet4 = nullptr;

    TForm2* Form2 = nullptr;  // the progress of a search or of the probe-length estimate
    TForm9* Form9 = nullptr;  // the probe-length settings
    // Built after the pages, whose views it talks to.
    std::unique_ptr<RequestMachine> machine;
    // The windows of a calibration, each a window of its own (the main form may be disabled while
    // they are shown), and the calibration's core behind them.
    std::unique_ptr<CalibrationMonitor> monitor;
    std::unique_ptr<ProtocolSelection> selection;
    std::unique_ptr<TForm5> Form5;  // the calibration monitor
    std::unique_ptr<TForm7> Form7;  // the auto-save settings
    std::unique_ptr<TForm6> Form6;  // the protocol selection

    // The arguments a protocol on the command line comes from.
    void setCommandLine(const QStringList& arguments) { commandLine_ = arguments; }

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
    void N14Click();
    void N16Click();
    void TimerWriteDataParamTimer();
    void N9Click();
    // The open protocol as a workbook, a report and a VIGIL unit profile; the form printed.
    void N6Click();
    void WORD1Click();
    void N20Click();
    void txt1Click();
    void N21Click();
    void N22Click();
    void N10Click();
    void N13Click();
    void English1Click();
    void Rus1Click();
    void PageControlChange();

    // MachineView
    void traceLine(const QString& line) override;
    void showReplyAccepted() override;
    void showLinkAlive() override;
    void showSearching() override;
    void showMessage(const QString& text) override;
    bool askOkCancel(const QString& text) override;
    bool askYesNo(const QString& text) override;

    // PagesView
    int pagePosition() const override;
    Page shownPage() const override;
    void selectPage(Page page) override;
    void selectPosition(int position) override;
    void setPageVisible(Page page, bool visible) override;
    void applyPageOrder(const std::vector<Page>& order) override;
    void applyControlStates(const ControlStates& states) override;
    void setFormHeight(int height) override { resize(width(), height); }
    bool protocolOpen() const override { return session.open(); }
    void closeProtocol() override { session.close(); }
    bool askProtocolQuestion() override;
    void openProtocolSelection() override;
    bool monitorPlaying() const override;
    bool monitorHidden() const override;

    // CalibrationHost
    bool autoSaveOn() const override;
    int autoSaveConstant() const override;
    void setMainFormEnabled(bool on) override;
    void showMainForm() override;
    void showFirstPage() override;
    void closePort() override { COM2Click(); }
    void exportProtocol() override;
    void reopenProtocol() override;
    GeneralData generalData() const override;
    void showGeneralData(const GeneralData& data) override;
    void clearHeaderFields() override;
    int probeVariantIndex() const override;
    QString probeVariantText() const override;
    ProbeHeader probeHeader() const override;
    SensorHeader sensorHeader() const override;
    QString serialText() const override;
    int widthItem() const override;

    // ReportView (showMessage is MachineView's)
    Answer askExportAutoSavePoints(const QString& text) override;
    QString askReportFileName(const QString& initial, const QString& filter) override;
    bool confirmReplace(const QString& path) override;
    void showReportProgress(int value, int maximum) override;
    void hideReportProgress() override;
    void openDocument(const std::string& path, platform::OpenOutcome opened) override;

signals:
    // The main form closed: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout(const QStringList& probeTypes);
    void buildCalibrationForms();
    void buildMenus();
    QWidget* buildPortGroup();
    void buildPages(const QStringList& probeTypes);
    void connectHandlers();
    void creationSteps();
    QWidget* pageWidget(Page page) const;
    // The pages in place of the port settings and the picture, or back.
    void showPageControl(bool on);
    // Status-bar panel 0, the port's state, as wide as its text.
    void showPortState(const QString& text);

    SettingsStore& store_;
    TForm3* terminal_ = nullptr;
    TAboutBox* about_ = nullptr;
    QStringList commandLine_;
    ReportCommands reports_ {*this};
};

}  // namespace brindor
