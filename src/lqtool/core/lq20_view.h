#pragma once

#include "src/lqtool/core/cmd_view.h"
#include "src/lqtool/core/device_record.h"
#include "src/lqtool/core/tank_table.h"

#include <string>

namespace lqtool {

// The display and collection steps of the device pages, which the main window implements. The
// device routines call each through the command thread's synchronised call, so in the program
// they run on the user-interface thread while the routine waits.
class Lq20View : public CmdView {
public:
    // Status-bar panel 1: the status of the routine's last exchange.
    virtual void ShowRecordStatus(const std::string& text) = 0;

    virtual void ShowInfo(const DeviceRecord& record) = 0;
    virtual void ShowLiveLevel(const DeviceRecord& record) = 0;

    virtual void ShowParams(const DeviceRecord& record) = 0;
    // The settings page into the record: address, interval, averaging, flags and flags2 (whose
    // bits 1, 3, 4 and 6 come from flags2Read).
    virtual void CollectParams(DeviceRecord& record) = 0;

    virtual void ShowScale(const DeviceRecord& record) = 0;
    // scaleStart, scaleEnd and fsmFlag from the scale page.
    virtual void CollectScale(DeviceRecord& record) = 0;
    virtual void ShowScaleLevel(const DeviceRecord& record) = 0;

    virtual void ShowProbe(const DeviceRecord& record) = 0;
    // probeLength from the probe page, then the presets of ApplyProbeTable, shown.
    virtual void ApplyProbeLength(DeviceRecord& record) = 0;
    virtual void ShowProbeLive(const DeviceRecord& record) = 0;

    // The probe length and the structure's version, shown before the structure is checked.
    virtual void ShowTankHeader(const DeviceRecord& record) = 0;
    // The checked structure's fields: hub active, volume, litres output, millilitres per bit, count.
    virtual void ShowTankFields(const DeviceRecord& record) = 0;
    virtual TankPageInput CollectTankPage() = 0;
    // Whether the page's table is one the device may not hold: a write of it did not complete.
    virtual void ShowTankUnwritten(bool unwritten) = 0;
    // A question with Yes and No, No the default answer; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Enables the tank page's buttons and releases the page lock.
    virtual void EnableTankButtons() = 0;

    // The live level of the tank-table editor, while one is open.
    virtual void ShowTareLevel(uint32_t maxLevel, uint32_t level, int barHeight) = 0;
};

}  // namespace lqtool
