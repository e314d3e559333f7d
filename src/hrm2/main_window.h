#pragma once

#include "platform/gui/wait_cursor.h"
#include "src/hrm2/core/hub_session.h"
#include "src/hrm2/core/hub_view.h"

#include <QMainWindow>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;

namespace hrm2::Form_Main {

// TForm1: the HRM2 tool's main window: the program page with the language and the connection,
// the hub page with the eight device slots, and the device-parameters page. It holds the session
// (settings, blocks, tables, texts), runs its routines from the handlers and shows what they
// report; every exchange runs on this window's thread, letting its events through between steps.
class TForm1 : public QMainWindow, public HubView {
    Q_OBJECT
public:
    enum Page { ts_program_settings_index, ts_hub_settings_index, ts_device_settings_index };

    // `folder` holds "HRM2_Install.ini" and "HRM2_Install.lng"; the session talks the hub's protocol
    // (a test's may give a reply longer to come).
    explicit TForm1(QString folder, QWidget* parent = nullptr,
                    const lqtool::UartProtocol& protocol = UartHubProtocol());
    ~TForm1() override;

    QString iniPath() const;
    QString lngPath() const;
    HubSession& session() { return session_; }

    // Handlers.
    void FormShow();
    void FormDestroy();
    void LoadHubLngTexts();
    void cmb_langChange();
    void cmb_COMChange();
    void cmb_BAUDChange();
    void edit_addrChange();
    void sb_addrUpClick();
    void sb_addrDownClick();
    void btn_COM_openClick() { session_.Open(); }
    void btn_COM_closeClick() { session_.Close(); }
    void btn_search_deviceClick() { session_.Search(); }
    void btn_hub_readClick() { session_.HubRead(); }
    void btn_hub_writeClick() { session_.HubWrite(); }
    void btn_impClick() { session_.ImportHubFile(); }
    void btn_expClick() { session_.ExportHubFile(); }
    void tmr_hub_readTimer();
    // The slot's type changed: its enabling rules, and the hub's settings count as changed.
    void cmb_dev_typeChange(int slot);
    void Control_Change() { session_.MarkSettingsModified(); }
    // Opens the tank-table editor of the slot (the button's Tag) or of the slot's group.
    void btn_open_tableClick(int slot);
    // Whether the page may change now (the hub page's question first); then the page's own work.
    bool PageControl1Changing();
    void PageControl1Change(int index);
    void rb_PercentClick();
    void rb_AbsolutClick();
    void btn_params_writeClick() { session_.WriteDeviceParams(); }

    // HubView
    void ShowPortState(const std::string& text) override;
    void ShowLinkStatus(const std::string& text) override;
    void ShowErrorBox(const std::string& text) override;
    bool AskYesNo(const std::string& text, YesNoDefault byDefault) override;
    void ProcessMessages() override;
    void SetCursorHourglass() override;
    void SetCursorDefault() override;
    void ShowLinkSettings(const lqtool::UartSettings& settings) override;
    void SetProgress(int position, int maximum) override;
    void TurnToHubPage() override;
    void ShowHubPage(const HubPage& page) override;
    HubPage CollectHubPage() override;
    std::string AskHubFileToSave() override;
    std::string AskHubFileToOpen() override;
    void ShowDeviceParams(const DeviceParamsPage& page) override;
    DeviceParamsPage CollectDeviceParams() override;
    void EnableParamsWrite(bool enabled) override;

    QTabWidget* PageControl1 = nullptr;  // PageControl1: the three pages, in the order of Page
    QWidget *ts_program_settings = nullptr, *ts_hub_settings = nullptr, *ts_device_settings = nullptr;

    // Program page.
    QGroupBox *gb_lang = nullptr, *gb_COM = nullptr;
    QComboBox *cmb_lang = nullptr, *cmb_COM = nullptr, *cmb_BAUD = nullptr;
    QLabel *lbl_COM = nullptr, *lbl_BAUD = nullptr, *lbl_addr = nullptr;
    QLineEdit* edit_addr = nullptr;
    QWidget* sb_addr = nullptr;  // sb_addr: the address's up/down button pair
    QToolButton *sb_addrUp = nullptr, *sb_addrDown = nullptr;
    QPushButton *btn_COM_open = nullptr, *btn_COM_close = nullptr, *btn_search_device = nullptr;

    // Hub page: one column of controls per slot.
    QLineEdit *edit_hub_version = nullptr, *edit_hub_name = nullptr;
    QCheckBox *chk_hub_active = nullptr, *chk_temp_avg = nullptr;
    std::array<QComboBox*, kSlots> cmb_dev_type {}, cmb_dev_bits {}, cmb_dev_group {};
    std::array<QSpinBox*, kSlots> spin_dev_addr {}, spin_dev_to {};
    std::array<QLineEdit*, kSlots> edit_dev_vol {}, edit_dev_name {}, edit_table_len {};
    std::array<QPushButton*, kSlots> btn_open_table {};
    QPushButton *btn_hub_read = nullptr, *btn_hub_write = nullptr, *btn_imp = nullptr, *btn_exp = nullptr;
    QTimer* tmr_hub_read = nullptr;

    // Device-parameters page.
    QGroupBox *gb_info = nullptr, *gb_params = nullptr;
    QGroupBox* GroupBox1 = nullptr;  // GroupBox1: the output's unit
    QLineEdit *edit_date = nullptr, *edit_sn = nullptr, *edit_model = nullptr, *edit_ver = nullptr, *edit_rev = nullptr;
    QComboBox *cmb_bits = nullptr, *cmb_baud2 = nullptr, *cmb_PassiveMode = nullptr, *cmb_Absolut = nullptr;
    QSpinBox* spin_addr2 = nullptr;
    QRadioButton *rb_Percent = nullptr, *rb_Absolut = nullptr;
    QPushButton* btn_params_write = nullptr;

    // Status bar: panel 0 the port state, panel 1 the last exchange's status, panel 2 empty.
    std::array<QLabel*, 3> StatusPanels {};
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    QWidget* buildProgramPage();
    QWidget* buildHubPage();
    QWidget* buildDeviceParamsPage();
    void buildStatusBar();
    void connectHandlers();
    void connectHubPage();
    void applySlotRules(int slot);
    void refillCombos();
    void setPage(int index);

    const QString folder_;
    HubSession session_;
    bool shown_ = false;
    platform::WaitCursor hourglass_;
    int currentPage_ = ts_program_settings_index;
};

}  // namespace hrm2::Form_Main
