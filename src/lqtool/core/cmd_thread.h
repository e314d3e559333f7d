#pragma once

#include "src/lqtool/core/cmd_mailbox.h"
#include "src/lqtool/core/cmd_view.h"
#include "src/lqtool/core/lq20_exchanges.h"
#include "src/lqtool/core/lq_build.h"

#include "src/lqtool/shared/uart_status.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lqtool {

// One entry of the dispatch table: a routine that returns true when it wants to run again after
// reArmMs (re-armed only into an empty mailbox).
struct CmdRoutine {
    int code;
    std::function<bool()> run;
    int reArmMs = 0;
};

// Runs a routine on the user-interface thread and returns once it has run (the program passes a
// synchronised call; without one the routine runs on the calling thread).
using SyncRunner = std::function<void(const std::function<void()>&)>;

// The command thread: takes one mailbox code at a time and runs its routine: the connection
// routines here, the device routines given at construction. Created running.
class TCmdThread {
public:
    enum PortState { PortOpened = 0, PortClosed = 1, PortError = 2 };

    struct Links {
        CmdMailbox& mailbox;
        UartLayer& uart;
        CmdView& view;
        const StatusTexts& statusTexts;
        const CmdTexts& texts;
        LqBuild build;
        SyncRunner sync = {};
    };

    TCmdThread(Links links, std::vector<CmdRoutine> deviceRoutines = {});
    // Asks the thread to end and waits for it. A window that serves the synchronised calls must
    // first wait for Finished() while it pumps its events.
    ~TCmdThread();
    TCmdThread(const TCmdThread&) = delete;
    TCmdThread& operator=(const TCmdThread&) = delete;

    void Terminate();
    bool Finished() const { return finished_; }

    void SyncCall(const std::function<void()>& routine);

    PortState portState() const { return portState_; }
    uint32_t deviceType() const { return deviceType_; }
    uint32_t tableVersion() const { return tableVersion_; }
    uint32_t firmwareVersion() const { return firmwareVersion_; }

private:
    void Execute();
    bool CmdConnect();
    bool CmdDisconnect();
    bool CmdSearch();
    bool CmdCheckLink();

    // Identification: the device type, then the firmware and the table version.
    bool Identify();
    bool VerifyDevice(uint8_t address);
    bool CheckFirmware(uint8_t address);
    // The status becomes the last status and is shown; a failure also gets its error box.
    bool exchangeDone(UartStatus status);
    void refuse(const std::string& reason);

    void setPortState(PortState state);
    void ShowLinkStatus();
    void ShowDevicePages();
    void HideDevicePages();

    Links links_;
    std::vector<CmdRoutine> routines_;
    std::atomic<bool> terminated_ {false};
    std::atomic<bool> finished_ {false};
    std::atomic<UartStatus> lastStatus_ {uart_status::Done};
    std::atomic<PortState> portState_ {PortClosed};
    std::atomic<uint32_t> deviceType_ {0};
    std::atomic<uint32_t> tableVersion_ {0};
    std::atomic<uint32_t> firmwareVersion_ {0};
    std::thread thread_;
};

}  // namespace lqtool
