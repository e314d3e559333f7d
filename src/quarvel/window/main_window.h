#pragma once

#include "src/quarvel/window/main_window_dialogs.h"

#include "src/quarvel/devices/core/window_table.h"
#include "src/quarvel/devices/device_window_host.h"
#include "src/quarvel/devices/km_window_host.h"
#include "src/quarvel/devices/litres_dialog.h"
#include "src/quarvel/devices/point_editor.h"
#include "src/quarvel/devices/profile_delete_dialog.h"
#include "src/quarvel/editor/translation_editor.h"
#include "src/quarvel/link/error_watcher.h"
#include "src/quarvel/link/scan_dev_thread.h"
#include "src/quarvel/record/program_objects.h"
#include "src/quarvel/record/protocol_load.h"
#include "src/quarvel/record/speed_cycle.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quarvel {

class CategoryPanel;
class DeviceWindow;
class KmWindow;

// TForm1: Quarvel's main window, a multiple-document frame. Its left column holds the port
// controls, the search progress, the identified device's data and the calibration-file buttons; its
// client area holds at most one device window at a time.
class TForm1 : public QMainWindow,
               public TranslationEditorHost,
               public LinkErrorDisplay,
               public ProtocolLoadHost,
               public DeviceWindowHost,
               public KmWindowHost,
               public ProfileDialogHost,
               public KmDialogHost {
    Q_OBJECT
public:
    // The creation step: start-up folder, language, registry settings, caption, speed and port lists.
    explicit TForm1(QuarvelObjects& objects);
    // Stops the scan thread, closes the port and stops the link watcher.
    ~TForm1() override;

    // ProtocolLoadHost, and what the device windows work on.
    THandlerCommand1& handlerCommand1() override { return objects_.HandlerCommand1; }
    DeviceState& state() override { return objects_.State; }
    CalibrationProtocol& Protocol() override { return objects_.Protocol; }
    sensor::HubDataV2& hubData() override { return objects_.HubData; }
    CalibrationView* openCalibrationView() override;
    MainView& view() override { return dialogs_; }
    void setTranslationEditor(TForm9* editor) { Form9 = editor; }
    void setProfileDialog(TForm8* dialog) { Form8 = dialog; }
    void setPointEditor(TForm11* editor) { Form11 = editor; }
    void setLitresDialog(TDialSelLitToDit* dialog) { DialSelLitToDit = dialog; }

    // DeviceWindowHost and ProfileDialogHost
    ProfileTable& profiles() override { return objects_.Profiles; }
    void showDevicePanel(uint32_t serialNumber, std::optional<QString> model, double manufactureDate) override;
    void showProfileDeleteDialog(const QStringList& names, int chosen) override;
    void shareProfileList(const QStringList& names) override;
    void deviceWindowCreated(DeviceWindow* window) override;
    ProbeWaits& waits() override { return probeWaits_; }
    void setProcedureRunning(bool running) override;
    void showProtocolPanel() override;
    void showScaleStretchHelp(bool show) override;
    void setFMSScaleBox(bool checked) override;
    void showProbeHint(ProbeHint hint, bool expandPanel) override;
    void closePortClick() override { lbCloseComClick(); }
    KmWindowHost* kmHost() override { return this; }

    // KmWindowHost
    void showKmPanel(bool show) override;
    void setKmPanelBoxes(bool litresOutput, bool scaleStretching) override;
    void setFullScaleBox(bool checked) override;
    bool fullScaleChecked() const override;
    bool litresChecked() const override;
    void showLitresOutput(bool on) override;
    void showStartCode(const QString& text) override;
    void showPointEditor(QWidget* page, PointEditorTarget& target, size_t point, const QString& codeN,
                         const QString& volume) override;
    void preselectLitresPerBit(uint16_t mlPerBit) override;
    void showLitresDialog(QWidget* window, LitresDialogTarget& target) override;

    // The device window of a class, or null while none exists.
    DeviceWindow* deviceWindowOf(DeviceWindowKind kind) const;
    TScanDevThread* ScanThread() const { return scanThread_.get(); }
    QString statusText() const;

    // Port control and device search.
    void FillComPortList();
    void FillSpeedList();
    void lbLoadItemCOMClick();
    bool OpenComPort();
    bool CloseComPort();
    void NextAutoSpeed();
    void lbOpenComClick();
    void lbCloseComClick();
    void TimerSelectDeviseTimer();
    // Starts a run of the scan thread once the previous run has ended; a probe procedure comes
    // with its mode from the device window that starts it.
    void StartScanDevThread(ScanMode mode, ScanProcedure procedure = {}) override;
    void StartErrorWatcher();

    // Identification and the report-mode writes (these touch no control: the scan thread uses them).
    void IdentifyDevice(const std::string& identity);
    bool ApplyPReportMode() override;
    bool ApplyReportMode2() override;
    bool ApplyReportMode3() override;

    // Menus and small handlers.
    void N8Click();
    void N9Click();
    void N5Click();
    void N6Click();
    void bbLanguage1Click();
    void bbLanguage2Click();
    void bbLanguage3Click();
    void bbLanguageRedactionClick();
    void cbKLIneONClick();
    void TimerLoadCCodeTimer();

    // The calibration-file and export buttons (a finish's closing questions click three of them).
    void bbSaveProtocoleClick() override;
    void bbLoadProtocleClick();
    void bbExportToTxtClick() override;
    void bbExportToExelClick() override;
    // The engineering window's scale stretching switched from the help panel.
    void cbFMSScaleClick();
    // The KM panel's handlers, acting on the KM engineering window while it exists.
    void cbFullScale1Click();
    void cbLiterToBitClick();
    void bbResetOffSetClick();
    void bdx2txt1Click();

    void LoadSettings();
    void SaveSettings();

    // TranslationEditorHost
    void setMainWindowEnabled(bool enabled) override { setEnabled(enabled); }
    std::optional<lang::Language> checkedLanguage() const override;
    std::string StartupFolder() const override { return objects_.StartupFolder; }
    void ApplyLanguage() override;

    // LinkErrorDisplay
    void showLinkError() override;

    // Controls, named as the form names them.
    QWidget* CategoryPanelGroup1;
    CategoryPanel* cpRefCOMPort;
    QLabel* lbComPort;
    QComboBox* cbComPort;
    QLabel* lbSpeedCOMPort;
    QComboBox* cbSpeedCOMPort;
    QCheckBox* cbKLIneON;
    QPushButton* lbLoadItemCOM;
    QPushButton* lbOpenCom;
    QPushButton* lbCloseCom;
    CategoryPanel* cpTypeDevise;
    QLabel* lbDateManufact;
    QDateEdit* dtpManuf;
    QLabel* lbSN;
    QLineEdit* edSN;
    QLabel* lbtypeDev;
    QLineEdit* edTypeDev;
    QLabel* lbCodeCLoad;
    QLineEdit* edCodeCLoad;
    CategoryPanel* cpRefLitrToBit;
    QLabel* Label2;  // Label2: the KM panel's hint on scale stretching
    QCheckBox* cbFullScale1;
    QCheckBox* cbLiterToBit;
    QLabel* lbOffSetScaleBegin;
    QLineEdit* edOffSetReal;
    QPushButton* bbResetOffSet;
    CategoryPanel* cpHelpFMSScale;
    QLabel* Label1;  // Label1: the hint that the page's settings need scale stretching off
    QCheckBox* cbFMSScale;
    CategoryPanel* cpImegProbe;
    QLabel* ImUpper;
    QLabel* ImLower;
    CategoryPanel* cpFindDevise;
    QLabel* lbFondDev;
    QProgressBar* ProgressBar1;  // ProgressBar1: addresses tried by the search
    QProgressBar* ProgressBar2;  // ProgressBar2: speeds tried by the automatic cycle
    CategoryPanel* cpControlFileTar;
    QPushButton* bbSaveProtocole;
    QPushButton* bbLoadProtocle;
    QPushButton* bbExportToExel;
    QPushButton* bbExportToTxt;
    QMdiArea* MdiArea;
    QLabel* StatusPanel0;
    QTimer* TimerSelectDevise;
    QTimer* TimerLoadCCode;

    QMenu* N1;       // N1: the File menu
    QAction* bdx2txt1;
    QMenu* N3;       // N3: the Port menu
    QAction* N8;     // N8: Port > Open
    QAction* N9;     // N9: Port > Close
    QMenu* N4;       // N4: the View menu
    QAction* N5;     // N5: View > Engineering
    QAction* N6;     // N6: View > Normal
    QMenu* bbLanguage;
    QAction* bbLanguage1;
    QAction* bbLanguage2;
    QAction* bbLanguage3;
    QAction* bbLanguageRedaction;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildMenus();
    void connectHandlers();

    // Frees every device window (after the running handler returns) and clears their pointers.
    void freeDeviceWindows();
    // Makes the window of the model for the marked view, unless it exists already.
    void makeDeviceWindow(sensor::SensorModel model);
    // Closes the port as "Close port" does and tells the fitter why (a message-table entry).
    void refuseDevice(int captionEntry);
    // Waits for the scan thread to end while serving its synchronised calls; the search timer does
    // nothing meanwhile.
    void waitForScanThread();
    // Asks the scan thread to stop and waits for it: the port never closes or opens under a request.
    void endScanDevThread();
    void stopThreads();
    void setPortControlsForOpenPort(bool open);
    // Every device window gives back what it took from the sensor, while the port is still open.
    void releaseSensorFromWindows();
    // The KM engineering window's side, or null while none exists.
    KmWindow* kmEngineeringWindow() const;

    QuarvelObjects& objects_;
    MainWindowDialogs dialogs_ {this};
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm11* Form11 = nullptr;
    TDialSelLitToDit* DialSelLitToDit = nullptr;
    std::unique_ptr<TScanDevThread> scanThread_;
    std::unique_ptr<TErrorConnectDev> linkWatcher_;
    AutoSpeedState autoSpeed_;
    bool waitingForScanThread_ = false;
    SleepingWaits probeWaits_;
    std::array<QPointer<DeviceWindow>, kDeviceWindows.size()> deviceWindows_;
};

}  // namespace quarvel
