#pragma once

#include "src/lqtool/core/cmd_thread.h"
#include "src/lqtool/core/lq20_texts.h"
#include "src/lqtool/core/lq20_view.h"
#include "src/lqtool/core/tank_table.h"

#include <memory>
#include <mutex>
#include <vector>

namespace lqtool {

// The device routines of the mailbox codes 101..120: each a fixed chain of exchanges on the
// record of the connected device, then its display step and the code that comes next.
class Lq20Commands {
public:
    struct Links {
        CmdMailbox& mailbox;
        UartLayer& uart;
        Lq20View& view;
        const StatusTexts& statusTexts;
        const Lq20Texts& texts;
        SyncRunner sync = {};
    };

    explicit Lq20Commands(Links links);

    // The dispatch entries to hand to the command thread.
    std::vector<CmdRoutine> Routines();

    // The record exists while the device pages are shown. Whoever holds it (a routine under way)
    // keeps it valid after it has been freed here.
    std::shared_ptr<DeviceRecord> CreateRecord();
    void FreeRecord();
    std::shared_ptr<DeviceRecord> Record() const;

    // The tank page's table, which the tank-table editor edits, a table read fills and
    // "Установить" writes. It goes with the page's controls rather than the record, so that a
    // record made anew when the line comes back, and a read that fails its checks, leave the
    // fitter's table behind what the page shows. Used on the user-interface thread only.
    TarePoints& tarePoints() { return tarePoints_; }
    // The page holds a table (with its volume and output switches) that the editor put there or a
    // write did not complete: the device may hold another one. A read replaces it only on the
    // fitter's word, unless the device holds just what the page would write.
    bool tableUnwritten() const { return unwritten_; }
    // The editor's OK changed the page's table.
    void tableEdited() { markUnwritten(true); }

    // The tank page's steps, run on the user-interface thread: shows the read structure and
    // decodes its points (error boxes for a structure that fails its checks), and builds the
    // structure to write (error boxes for a page that cannot be written).
    void ShowTankTable(DeviceRecord& record);
    bool BuildHubData(DeviceRecord& record);

    bool CmdReadInfo();
    bool CmdPollInfo();
    bool CmdReadParams();
    bool CmdWriteParams();
    bool CmdPollParams();
    bool CmdReadScale();
    bool CmdWriteScale();
    bool CmdPollScale();
    bool CmdReadProbe();
    bool CmdWriteProbe();
    bool CmdPollProbe();
    bool CmdReadTankTable();
    bool CmdWriteTankTable();
    bool CmdPollTankPage();
    bool CmdPollTareEditor();

private:
    enum class StateFields { All, Flags2, CpuTemperature };

    template <typename F>
    void sync(F&& f)
    {
        if (links_.sync)
            links_.sync(f);
        else
            f();
    }
    uint8_t address() const;
    // Stores the status; a failure shows it in the status bar and in an error box, followed by
    // `consequence` when one is given.
    bool step(DeviceRecord& r, UartStatus status, const std::string& consequence = {});
    void ShowRecordStatus(const DeviceRecord& r);
    void errorBox(const std::string& text);
    void post(int code) { links_.mailbox.PostNextCmd(code); }

    UartStatus readInfo(DeviceRecord& r, bool flagsOnly = false);
    UartStatus readState(DeviceRecord& r, StateFields fields = StateFields::All);
    // The information and state blocks, their flags kept as read and the status shown; false when a
    // step failed.
    bool readSettings(DeviceRecord& r);
    UartStatus readLevel(DeviceRecord& r);
    UartStatus readValue(uint8_t command, uint32_t& field);
    UartStatus write(uint8_t command, uint32_t value);
    // The exchange that follows every write chain: its result is not used.
    void settleAfterWrite();
    // A poll of 0x06: status 6 hands over to the link check; false then.
    bool pollLevel(DeviceRecord& r, bool keepValues, bool showNoAnswer);

    void markUnwritten(bool unwritten);
    // The structure read and its output switch are what the page would write.
    bool deviceHoldsPage(const DeviceRecord& r);

    void ApplyNewAddress(const DeviceRecord& r);
    void ApplyNewBaud(const DeviceRecord& r);

    Links links_;
    mutable std::mutex recordLock_;
    std::shared_ptr<DeviceRecord> record_;
    TarePoints tarePoints_ {};
    bool unwritten_ = false;
};

}  // namespace lqtool
