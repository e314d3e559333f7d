#pragma once

#include "src/lqtool/core/cmd_thread.h"
#include "src/lqtool/core/lq20_commands.h"
#include "src/lqtool/core/work_sheet.h"
#include "src/lqtool/lq_program.h"

#include "platform/gui/wait_cursor.h"
#include "src/lqtool/shared/uart_common.h"

#include <QMainWindow>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace lqtool::Unit_Tare {
class TForm_Tare1;
}

namespace lqtool::Unit_Main {

// TForm1: the LQ20 (or LQ25) tool's main window: the program page with the port, and six device
// pages shown while an identified device is connected. It posts mailbox codes to the command thread and shows
// what the device routines report.
class TForm1 : public QMainWindow, public lqtool::Lq20View {
    Q_OBJECT
public:
    enum Page { PageProgram, PageInfo, PageParams, PageSond, PageFullScale, PageProtocol, PageTare, PageCount };

    // `folder` holds the settings and language files.
    TForm1(const lqtool::LqProgram& program, QString folder, QWidget* parent = nullptr);
    // Shut-down: the re-arm timer, the command thread and then the serial layer.
    ~TForm1() override;

    QString iniPath() const;
    QString lngPath() const;
    bool pageLocked() const { return pageLock_; }
    lqtool::CmdMailbox& mailbox() { return mailbox_; }
    lqtool::Lq20Commands& commands() { return commands_; }
    const lqtool::Lq20Texts& texts() const { return texts_; }

    // Handlers.
    void FormShow();
    void BtnOpenClick();
    void BtnCloseClick();
    void BtnSearchClick();
    void BtnLQ20_v100_ParamsWrite2Click();
    void BtnLQ20_v100_SetSondClick();
    void BtnLQ20_v100_HubTareSetClick();
    void PageControl1Change(int index);
    void CmbComChange();
    void CmbBaudChange();
    void EditAddrChange();
    void SbAddrUpClick();
    void SbAddrDownClick();
    void CmbLangChange();
    void ChkLQ20_v100_Periodic2Click();
    void ChkLQ20_v100_Avrg2Click();
    void BtnLQ20_v100_SetFSMOffsetClick();
    void BtnLQ20_v100_SetFSMScaleClick();
    void BtnLQ20_v100_SetFSMClick();
    void BtnLQ20_v100_LoadProtClick() { LoadWorkSheet(); }
    void BtnLQ20_v100_SaveProtClick() { SelectWorkSheetFile(); }
    void BtnLQ20_v100_HubTareTableClick();

    // The protocol sheet: chosen or loaded on the protocol page, written after the tank table
    // has been edited, then cleared.
    void LoadWorkSheet();
    void SelectWorkSheetFile();
    void SaveWorkSheet();
    void ClearWorkSheet();
    void ExportProtocolToExcel();
    const QString& protocolPath() const { return protocolPath_; }

    void LoadLngTexts();
    void ListSerialCommPorts();

    // CmdView
    void ShowPortState(const std::string& text) override;
    void ShowLinkStatus(const std::string& text) override;
    void SetCursorHourglass() override;
    void SetCursorDefault() override;
    void ShowDevicePages() override;
    void HideDevicePages() override;
    void ShowLinkSettings(const lqtool::UartSettings& settings) override;
    void ShowErrorBox(const std::string& text) override;

    // Lq20View
    void ShowRecordStatus(const std::string& text) override;
    void ShowInfo(const lqtool::DeviceRecord& record) override;
    void ShowLiveLevel(const lqtool::DeviceRecord& record) override;
    void ShowParams(const lqtool::DeviceRecord& record) override;
    void CollectParams(lqtool::DeviceRecord& record) override;
    void ShowScale(const lqtool::DeviceRecord& record) override;
    void CollectScale(lqtool::DeviceRecord& record) override;
    void ShowScaleLevel(const lqtool::DeviceRecord& record) override;
    void ShowProbe(const lqtool::DeviceRecord& record) override;
    void ApplyProbeLength(lqtool::DeviceRecord& record) override;
    void ShowProbeLive(const lqtool::DeviceRecord& record) override;
    void ShowTankHeader(const lqtool::DeviceRecord& record) override;
    void ShowTankFields(const lqtool::DeviceRecord& record) override;
    lqtool::TankPageInput CollectTankPage() override;
    void ShowTankUnwritten(bool unwritten) override;
    bool AskYesNo(const std::string& text) override;
    void EnableTankButtons() override;
    void ShowTareLevel(uint32_t maxLevel, uint32_t level, int barHeight) override;

    QTabWidget* PageControl1 = nullptr;  // PageControl1: the seven pages, in the order of Page
    std::array<QWidget*, PageCount> pages {};
    QWidget *TsProgram = nullptr, *TsLQ20_v100_Info = nullptr, *TsLQ20_v100_Params = nullptr, *TsLQ20_v100_Sond = nullptr,
            *TsLQ20_v100_FullScale = nullptr, *TsLQ20_v100_Protocol = nullptr, *TsLQ20_v100_Tare = nullptr;

    // Program page.
    QGroupBox *GroupBoxLang = nullptr, *GroupBoxPort = nullptr;
    QLabel *LabelCom = nullptr, *LabelBaud = nullptr, *LabelAddr = nullptr;
    QComboBox *CmbLang = nullptr, *CmbCom = nullptr, *CmbBaud = nullptr;
    QLineEdit* EditAddr = nullptr;
    QWidget* SbAddr = nullptr;  // SbAddr: the address's up/down button pair
    QToolButton *SbAddrUp = nullptr, *SbAddrDown = nullptr;
    QPushButton *BtnOpen = nullptr, *BtnClose = nullptr, *BtnSearch = nullptr;

    // Information page.
    QLineEdit *EditLQ20_v100_Date = nullptr, *EditLQ20_v100_SN = nullptr, *EditLQ20_v100_Model = nullptr,
              *EditLQ20_v100_Ver = nullptr, *EditLQ20_v100_Rev = nullptr, *EditLQ20_v100_Addr = nullptr,
              *EditLQ20_v100_Bits = nullptr, *EditLQ20_v100_TextFormat = nullptr, *EditLQ20_v100_Periodic = nullptr,
              *EditLQ20_v100_Avrg = nullptr, *EditLQ20_v100_FreqOut = nullptr, *EditLQ20_v100_SondLen = nullptr,
              *EditLQ20_v100_NData = nullptr, *EditLQ20_v100_CData = nullptr;
    QLabel *LblLQ20_v100_Fuel = nullptr, *LblLQ20_v100_Max = nullptr, *LblLQ20_v100_Zero = nullptr;
    QFrame *ShapeLQ20_v100_Box = nullptr, *ShapeLQ20_v100_Fuel = nullptr;

    // Settings page.
    QCheckBox *ChkLQ20_v100_Periodic2 = nullptr, *ChkLQ20_v100_TextFormat2 = nullptr, *ChkLQ20_v100_Avrg2 = nullptr,
              *ChkLQ20_v100_FreqOut2 = nullptr, *ChkLQ20_v100_ExtendErr2 = nullptr,
              *ChkLQ20_v100_BroadcastDisable2 = nullptr;
    QComboBox *CmbLQ20_v100_Baud2 = nullptr, *CmbLQ20_v100_255Ans2 = nullptr, *CmbLQ20_v100_Bits2 = nullptr;
    QSpinBox *SpinLQ20_v100_Addr2 = nullptr, *SpinLQ20_v100_Interval2 = nullptr, *SpinLQ20_v100_Avrg2 = nullptr;
    QLabel *LblLQ20_v100_Interval2 = nullptr, *LblLQ20_v100_Avrg2 = nullptr;
    QPushButton* BtnLQ20_v100_ParamsWrite2 = nullptr;

    // Probe page.
    QSpinBox* SpinLQ20_v100_SondLen = nullptr;
    QLineEdit *EditLQ20_v100_Ku = nullptr, *EditLQ20_v100_FFBit = nullptr, *EditLQ20_v100_Vcc = nullptr,
              *EditLQ20_v100_SondTmpr = nullptr, *EditLQ20_v100_CpuTmpr = nullptr;
    QPushButton* BtnLQ20_v100_SetSond = nullptr;

    // Scale page: a group for the scale start (Offset) and one for the scale end (Scale).
    QCheckBox* ChkLQ20_v100_FSMEnabled = nullptr;
    QSlider *TrackBarLQ20_v100_Offset = nullptr, *TrackBarLQ20_v100_Scale = nullptr;
    QSpinBox *SpinLQ20_v100_OffsetC = nullptr, *SpinLQ20_v100_OffsetN = nullptr, *SpinLQ20_v100_OffsetP = nullptr,
             *SpinLQ20_v100_OffsetF = nullptr;
    QSpinBox *SpinLQ20_v100_ScaleC = nullptr, *SpinLQ20_v100_ScaleN = nullptr, *SpinLQ20_v100_ScaleP = nullptr,
             *SpinLQ20_v100_ScaleF = nullptr;
    QPushButton *BtnLQ20_v100_SetFSMOffset = nullptr, *BtnLQ20_v100_SetFSMScale = nullptr, *BtnLQ20_v100_SetFSM = nullptr;
    QLabel* LblLQ20_v100_Fuel2 = nullptr;
    QFrame *ShapeLQ20_v100_Box2 = nullptr, *ShapeLQ20_v100_Fuel2 = nullptr;

    // Protocol page.
    QGroupBox *GroupBoxLQ20_v100_Customer = nullptr, *GroupBoxLQ20_v100_Vehicle = nullptr,
              *GroupBoxLQ20_v100_Tank = nullptr, *GroupBoxLQ20_v100_Performer = nullptr;
    QLineEdit *EditLQ20_v100_Company = nullptr, *EditLQ20_v100_AgentFIO = nullptr, *EditLQ20_v100_VehBrand = nullptr,
              *EditLQ20_v100_VehType = nullptr, *EditLQ20_v100_VehModel = nullptr, *EditLQ20_v100_GosNum = nullptr,
              *EditLQ20_v100_PerfSealNum = nullptr, *EditLQ20_v100_PerfFIO = nullptr;
    QSpinBox *SpinLQ20_v100_VehYear = nullptr, *SpinLQ20_v100_TankVolume = nullptr, *SpinLQ20_v100_TankHeight = nullptr;
    QPushButton *BtnLQ20_v100_LoadProt = nullptr, *BtnLQ20_v100_SaveProt = nullptr;

    // The program-wide reference to the open tank-table editor, which the live level reaches.
    lqtool::Unit_Tare::TForm_Tare1* Form_Tare1 = nullptr;

    // Tank page.
    QLineEdit *EditLQ20_v100_HubTableLen = nullptr, *EditLQ20_v100_HubVolume = nullptr,
              *EditLQ20_v100_HubVersion = nullptr;
    QCheckBox *ChkLQ20_v100_HubActive = nullptr, *ChkLQ20_v100_AbsDataOut = nullptr;
    QComboBox* CmbLQ20_v100_MlPerBit = nullptr;
    // Shown while the page holds a table that a write did not complete.
    QLabel* LblLQ20_v100_HubUnwritten = nullptr;
    QPushButton *BtnLQ20_v100_HubTareTable = nullptr, *BtnLQ20_v100_HubTareSet = nullptr;

    // Status bar: panel 0 the port state, panel 1 the status of the last exchange.
    std::array<QLabel*, 2> StatusPanels {};

protected:
    void showEvent(QShowEvent* event) override;

private:
    // One group of the scale page: the start or the end of the scale.
    struct ScaleControls {
        QSlider* track;
        QSpinBox *c, *n, *p, *f;
        QPushButton* current;
    };

    void buildLayout();
    QWidget* buildProgramPage();
    QWidget* buildInfoPage();
    QWidget* buildParamsPage();
    QWidget* buildSondPage();
    QWidget* buildFullScalePage();
    QWidget* buildProtocolPage();
    QWidget* buildTarePage();
    void connectHandlers();
    void connectScaleGroup(const ScaleControls& group);
    void connectProtocolHandlers();
    lqtool::WorkSheet collectWorkSheet() const;
    void showWorkSheet(const lqtool::WorkSheet& sheet);

    void post(int code) { mailbox_.PostCmd(code); }
    void saveSettings();
    void selectPage(int index);
    void setDevicePagesVisible(bool visible);
    void setTankButtonsEnabled(bool enabled);
    void enablePeriodicControls();
    void enableAveragingControls();
    ScaleControls offsetGroup() const;
    ScaleControls scaleGroup() const;
    void showScaleGroup(const ScaleControls& group, uint32_t v, const QObject* except = nullptr);
    void scaleEdited(const ScaleControls& group, QObject* control, int value);
    void setCurrentScaleValue(const ScaleControls& group);

    const lqtool::LqProgram program_;
    const QString folder_;
    lqtool::CmdMailbox mailbox_;
    lqtool::UartLayer uart_;
    lqtool::StatusTexts statusTexts_;
    lqtool::Lq20Texts texts_;
    lqtool::Lq20Commands commands_;
    std::unique_ptr<lqtool::TCmdThread> cmdThread_;
    bool shown_ = false;
    platform::WaitCursor hourglass_;

    // The protocol sheet's file; empty while none is chosen.
    QString protocolPath_;

    // The tank page stays while its read or write is under way.
    bool pageLock_ = false;
    int currentPage_ = PageProgram;

    // Scale page: the shift of the current resolution, the guard that keeps one change from
    // running the group's other handlers, and the scale start as last read from the device.
    int scaleShift_ = 6;
    bool scaleGuard_ = false;
    uint32_t scaleStartRead_ = 0;
};

}  // namespace lqtool::Unit_Main
