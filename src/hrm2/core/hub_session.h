#pragma once

#include "src/hrm2/core/device_params.h"
#include "src/hrm2/core/hub_blocks.h"
#include "src/hrm2/core/hub_page.h"
#include "src/hrm2/core/hub_texts.h"
#include "src/hrm2/core/hub_view.h"
#include "src/hrm2/core/uart_hub.h"

#include "platform/scoped_count.h"
#include "src/lqtool/shared/uart_settings_file.h"

#include <memory>
#include <optional>
#include <string>

namespace hrm2 {

// Everything the HRM2 tool holds but its windows: the serial layer on the hub's protocol, the
// connection settings of "HRM2_Install.ini", the hub's blocks and tables, the texts, and the
// routines of the connection page, the hub read and write and the hub file. The main window owns
// one and calls a routine from each handler; every routine runs on the caller's thread and
// reports through the view.
class HubSession {
public:
    // The protocol is the hub's; a test gives one whose replies may take longer to come.
    HubSession(HubView& view, std::string iniPath, const lqtool::UartProtocol& protocol = UartHubProtocol());
    HubSession(const HubSession&) = delete;
    HubSession& operator=(const HubSession&) = delete;

    Hrm2Texts& texts() { return texts_; }
    lqtool::StatusTexts& statusTexts() { return statusTexts_; }
    lqtool::UartLayer& uart() { return uart_; }

    // Connection settings: read once at start; each change is saved at once.
    void LoadSettings();
    const lqtool::UartSettings& settings() const { return settings_; }
    uint8_t HubAddress() const { return static_cast<uint8_t>(settings_.ADDR); }
    void SetPort(const std::string& port);
    void SetBaud(uint32_t baud);
    // The address limited to 0..255, which the caller writes back when it differs.
    uint32_t SetAddress(long long typed);

    // The handlers of the connection page (btn_COM_openClick, btn_COM_closeClick,
    // btn_search_deviceClick).
    void Open();
    void Close();
    void Search();
    // 0 when the connected device is a supported hub, 1 after showing why not.
    int IdentifyHub();

    // The hub page's read and write (btn_hub_readClick, btn_hub_writeClick); true when done.
    bool HubRead();
    bool HubWrite();
    // The read after connecting (tmr_hub_readTimer): over changed settings and tables, which a write
    // cut short leaves changed too, only on the fitter's word.
    bool ReadAfterConnecting();
    // Leaving the hub page (PageControl1Changing): offers to write changed settings first;
    // whether the page may change.
    bool LeaveHubPage();

    // The hub file (btn_expClick, btn_impClick).
    void ExportHubFile();
    void ImportHubFile();

    // The device-parameters page: read on entering it (ReadDeviceParams), written by
    // btn_params_writeClick, which needs the bytes of a read on the port open now; true when done.
    bool ReadDeviceParams();
    bool WriteDeviceParams();

    // One level poll of a tank-table editor, at a sensor's address. Skipped while a routine of
    // the window runs, so a poll never falls between the steps of another exchange.
    enum class Poll { Done, Failed, Skipped };
    Poll PollLevel(uint8_t address, lqtool::UartLevel& level);

    int BusyCount() const { return busyCount_; }
    bool SettingsModified() const { return settingsModified_; }
    // A hub-page control or an editor changed something.
    void MarkSettingsModified() { settingsModified_ = true; }
    const HubBlocks& blocks() const { return blocks_; }
    HubTables& tables() { return *tables_; }

private:
    // BusyCount raised for the run of one handler and lowered on every way out.
    using Busy = platform::ScopedCount;

    // ProgressBar1 as the hub read and write move it.
    struct Progress {
        int position = 0;
        int maximum = 65;
    };

    void saveSettings();
    void showPortState(size_t portText);
    // The open error's box and port state.
    void refuseOpen();
    // A port opened or closed: the parameters read belong to the port before.
    void forgetDeviceParams();
    bool readDeviceParams(DeviceParamsBytes& bytes, DeviceParamsPage& page, HubSettings& settings);
    bool writeDeviceParams(const DeviceParamsBytes& bytes, const DeviceParamsPage& page);
    // Panel 1 shows the status's text; a failure also gets its error box, which ends with
    // `consequence` when one is given. True for status 0.
    bool stepDone(UartStatus status, const std::string& consequence = {});
    // The same for one exchange of the hub read or write, which moves the progress one step.
    bool transferStep(UartStatus status, Progress& progress, const std::string& consequence = {});
    // Refuses with the reason and the request to update the program.
    void refuseDevice(const std::string& reason);
    // The device-type request every block exchange starts with (its result does not count),
    // then the wait the hub needs after it.
    void wakeHub();
    // The exchanges of the hub read into the candidate; false once one failed.
    bool readBlocks(HubBlocks& candidate, Progress& progress);
    bool writeBlocks(Progress& progress);
    // Decoded blocks become the live ones, with their tables and page; false (after its
    // message) when the decoder refuses them, leaving everything as it was.
    bool acceptBlocks(HubBlocks& candidate);

    HubView& view_;
    const std::string iniPath_;
    lqtool::UartLayer uart_;
    lqtool::UartSettings settings_;
    Hrm2Texts texts_;
    lqtool::StatusTexts statusTexts_;
    int busyCount_ = 0;
    bool settingsModified_ = false;
    HubBlocks blocks_;
    std::unique_ptr<HubTables> tables_;
    std::optional<DeviceParamsBytes> paramsBytes_;
};

}  // namespace hrm2
