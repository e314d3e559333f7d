/*
 * Runs the device routines that the command thread dispatches for the device pages. Read and write
 * routines carry out chains of UART exchanges on the shared DeviceRecord and show the results
 * through synchronised view calls. Each of them then posts its page's poll code. Poll routines
 * return true to be re-armed, after 250 ms or 500 ms for the probe page. When the device stops
 * answering, they post CmdCodeCheckLink instead. Each routine holds its own reference to the
 * record for the whole chain. The tank table is built from the page on the user-interface thread
 * and written block by block with the table output switched off.
 */
#include "src/lqtool/core/lq20_commands.h"

#include "src/lqtool/shared/text_format.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/uart_speed.h"

#include <chrono>
#include <thread>

namespace lqtool {

namespace {

constexpr auto kSettleTime = std::chrono::milliseconds(200);
constexpr int kPollMs = 250;
constexpr int kProbePollMs = 500;

}  // namespace

Lq20Commands::Lq20Commands(Links links) : links_(std::move(links)) {}

// The lambdas capture this, so this object must outlive the command thread that runs them. Codes
// without a re-arm delay run once.
std::vector<CmdRoutine> Lq20Commands::Routines()
{
    return {
        {CmdCodeReadInfo, [this] { return CmdReadInfo(); }},
        {CmdCodePollInfo, [this] { return CmdPollInfo(); }, kPollMs},
        {CmdCodeReadParams, [this] { return CmdReadParams(); }},
        {CmdCodeWriteParams, [this] { return CmdWriteParams(); }},
        {CmdCodePollParams, [this] { return CmdPollParams(); }, kPollMs},
        {CmdCodeReadScale, [this] { return CmdReadScale(); }},
        {CmdCodeWriteScale, [this] { return CmdWriteScale(); }},
        {CmdCodePollScale, [this] { return CmdPollScale(); }, kPollMs},
        {CmdCodeReadProbe, [this] { return CmdReadProbe(); }},
        {CmdCodeWriteProbe, [this] { return CmdWriteProbe(); }},
        {CmdCodePollProbe, [this] { return CmdPollProbe(); }, kProbePollMs},
        {CmdCodeReadTankTable, [this] { return CmdReadTankTable(); }},
        {CmdCodeWriteTankTable, [this] { return CmdWriteTankTable(); }},
        {CmdCodePollTankPage, [this] { return CmdPollTankPage(); }, kPollMs},
        {CmdCodePollTareEditor, [this] { return CmdPollTareEditor(); }, kPollMs},
    };
}

std::shared_ptr<DeviceRecord> Lq20Commands::CreateRecord()
{
    // Returns the existing record when there is one, so repeated calls share the same record.
    std::lock_guard lock(recordLock_);
    if (!record_)
        record_ = std::make_shared<DeviceRecord>();
    return record_;
}

void Lq20Commands::FreeRecord()
{
    std::lock_guard lock(recordLock_);
    record_.reset();
}

std::shared_ptr<DeviceRecord> Lq20Commands::Record() const
{
    // The copy taken here keeps the record alive for its holder even after FreeRecord resets
    // record_.
    std::lock_guard lock(recordLock_);
    return record_;
}

// The address is read from the settings for each exchange, so a new address from ApplyNewAddress
// applies from the next exchange on.
uint8_t Lq20Commands::address() const { return static_cast<uint8_t>(links_.mailbox.settings().ADDR); }

void Lq20Commands::ShowRecordStatus(const DeviceRecord& r)
{
    const std::string& text = links_.statusTexts[r.status];
    sync([&] { links_.view.ShowRecordStatus(text); });
}

void Lq20Commands::errorBox(const std::string& text)
{
    sync([&] { links_.view.ShowErrorBox(text); });
}

// On Done the status is only stored. On failure it is shown, and the error box puts the
// consequence on the next line, or shows the status text alone when the consequence is empty.
// Chaining steps with && skips every later exchange after the first failure.
bool Lq20Commands::step(DeviceRecord& r, UartStatus status, const std::string& consequence)
{
    r.status = status;
    if (status == uart_status::Done)
        return true;
    ShowRecordStatus(r);
    const std::string& text = links_.statusTexts[status];
    errorBox(consequence.empty() ? text : text + '\n' + consequence);
    return false;
}

UartStatus Lq20Commands::readInfo(DeviceRecord& r, bool flagsOnly)
{
    // The reply starts from the record's values. The flags are always copied back, and the other
    // fields only when flagsOnly is false, so the tank-table read refreshes only settings byte A.
    UartInfo info {r.date, r.serial, r.model, r.version, r.address, r.interval, r.flags};
    const UartStatus status = links_.uart.UartReadInfo(address(), info);
    r.flags = static_cast<uint8_t>(info.flags);
    if (!flagsOnly) {
        r.date = info.date;
        r.serial = info.serial;
        r.model = info.model;
        r.version = info.version;
        r.address = info.address;
        r.interval = info.interval;
    }
    return status;
}

UartStatus Lq20Commands::readState(DeviceRecord& r, StateFields fields)
{
    UartState state {r.revision, r.flags2, r.scaleStart, r.scaleEnd, r.cpuTemperature, r.averaging};
    const UartStatus status = UartReadState(links_.uart, address(), state);
    // Flags2 copies only flags2, CpuTemperature copies only the CPU temperature, and All copies
    // every field. Example: with Flags2, the first test passes and the other two fail.
    if (fields != StateFields::CpuTemperature)
        r.flags2 = static_cast<uint8_t>(state.flags2);
    if (fields != StateFields::Flags2)
        r.cpuTemperature = state.cpuTemperature;
    if (fields == StateFields::All) {
        r.revision = state.revision;
        r.scaleStart = state.scaleStart;
        r.scaleEnd = state.scaleEnd;
        r.averaging = state.averaging;
    }
    return status;
}

UartStatus Lq20Commands::readLevel(DeviceRecord& r)
{
    UartLevel level {r.temperature, r.levelN, r.codeC};
    const UartStatus status = links_.uart.UartReadLevel(address(), level);
    r.temperature = level.temperature;
    r.levelN = level.levelN;
    r.codeC = level.codeC;
    return status;
}

UartStatus Lq20Commands::readValue(uint8_t command, uint32_t& field)
{
    return links_.uart.UartReadValue(command, address(), field);
}

UartStatus Lq20Commands::write(uint8_t command, uint32_t value)
{
    return links_.uart.UartWriteValue(command, address(), value);
}

// The level reading's result is ignored; it and the 200 ms pause come before the page's poll is
// posted.
void Lq20Commands::settleAfterWrite()
{
    UartLevel unused;
    links_.uart.UartReadLevel(address(), unused);
    std::this_thread::sleep_for(kSettleTime);
}

bool Lq20Commands::pollLevel(DeviceRecord& r, bool keepValues, bool showNoAnswer)
{
    // Without keepValues, the reply goes to a throwaway, so the record's level fields stay as they
    // were.
    if (keepValues) {
        r.status = readLevel(r);
    } else {
        UartLevel unused;
        r.status = links_.uart.UartReadLevel(address(), unused);
    }
    // A missing answer is shown only when showNoAnswer is set. Any other status, Done included, is
    // always shown.
    if (r.status != uart_status::NoAnswer || showNoAnswer)
        ShowRecordStatus(r);
    // Returning false stops the poll's re-arm; the link check takes over.
    if (r.status == uart_status::NoAnswer) {
        post(CmdCodeCheckLink);
        return false;
    }
    return true;
}

void Lq20Commands::ApplyNewAddress(const DeviceRecord& r)
{
    links_.mailbox.changeSettings([&](UartSettings& s) { s.ADDR = r.address; });
    const UartSettings settings = links_.mailbox.settings();
    sync([&] { links_.view.ShowLinkSettings(settings); });
}

void Lq20Commands::ApplyNewBaud(const DeviceRecord& r)
{
    // When the flags hold no known speed, the settings and the port are left unchanged.
    const auto baud = sensor::speedIn(r.flags);
    if (!baud)
        return;
    links_.mailbox.changeSettings([&](UartSettings& s) { s.BAUD = *baud; });
    const UartSettings settings = links_.mailbox.settings();
    sync([&] { links_.view.ShowLinkSettings(settings); });
    // The port is reopened at the new speed, so the rest of the write chain uses it.
    links_.uart.UartOpen(settings.NUM, settings.BAUD);
}

bool Lq20Commands::CmdReadInfo()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        if (step(r, readInfo(r)) && step(r, readState(r)) && step(r, readValue(sensor::READ_SOND_LEN, r.probeLength))) {
            // The bytes as read are kept apart from the edited ones.
            r.flagsRead = r.flags;
            r.flags2Read = r.flags2;
            ShowRecordStatus(r);
            sync([&] { links_.view.ShowInfo(r); });
        }
    }
    // The poll is posted even when the record is missing or a read failed.
    post(CmdCodePollInfo);
    return false;
}

bool Lq20Commands::CmdPollInfo()
{
    const auto rec = Record();
    if (!rec || !pollLevel(*rec, true, true))
        return false;
    sync([&] { links_.view.ShowLiveLevel(*rec); });
    return true;
}

bool Lq20Commands::readSettings(DeviceRecord& r)
{
    if (!step(r, readInfo(r)) || !step(r, readState(r)))
        return false;
    r.flagsRead = r.flags;
    r.flags2Read = r.flags2;
    ShowRecordStatus(r);
    return true;
}

bool Lq20Commands::CmdReadParams()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        if (readSettings(r))
            sync([&] { links_.view.ShowParams(r); });
    }
    post(CmdCodePollParams);
    return false;
}

bool Lq20Commands::CmdWriteParams()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        // The page's values are copied into the record on the user-interface thread before any
        // write.
        sync([&] { links_.view.CollectParams(r); });
        // The address goes first and is applied at once, so every later write goes to the new
        // address. If it fails, nothing else is written and the settings keep the old address.
        bool done = step(r, write(sensor::SET_ADDR, r.address));
        if (done) {
            ApplyNewAddress(r);
            // Settings byte A carries the speed bits. The new speed is applied only after the
            // device has acknowledged it.
            done = step(r, write(sensor::SET_AUTO_MODE, r.flags));
        }
        if (done) {
            ApplyNewBaud(r);
            done = step(r, write(sensor::SET_PERIOD, r.interval)) && step(r, write(sensor::SET_AVRG_TIME, r.averaging)) &&
                   step(r, write(sensor::SET_REP_MODE, r.flags2));
        }
        if (done) {
            ShowRecordStatus(r);
            settleAfterWrite();
        }
    }
    post(CmdCodePollParams);
    return false;
}

bool Lq20Commands::CmdPollParams()
{
    const auto rec = Record();
    return rec && pollLevel(*rec, false, true);
}

bool Lq20Commands::CmdReadScale()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        if (readSettings(r))
            sync([&] { links_.view.ShowScale(r); });
    }
    post(CmdCodePollScale);
    return false;
}

bool Lq20Commands::CmdWriteScale()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        sync([&] { links_.view.CollectScale(r); });
        // flags2 is re-read from the device, and only the ScaleStretch bit is changed. Example:
        // 0x0A with fsmFlag 0 becomes 0x08.
        if (step(r, readState(r, StateFields::Flags2))) {
            r.flags2 = static_cast<uint8_t>((r.flags2 & ~flags2_bits::ScaleStretch) |
                                            (r.fsmFlag ? flags2_bits::ScaleStretch : 0));
            if (step(r, write(sensor::SET_FSM_OFFSET, r.scaleStart)) && step(r, write(sensor::SET_FSM_SCALE, r.scaleEnd)) &&
                step(r, write(sensor::SET_REP_MODE, r.flags2))) {
                ShowRecordStatus(r);
                settleAfterWrite();
                sync([&] { links_.view.ShowScale(r); });
            }
        }
    }
    post(CmdCodePollScale);
    return false;
}

bool Lq20Commands::CmdPollScale()
{
    const auto rec = Record();
    if (!rec || !pollLevel(*rec, true, true))
        return false;
    sync([&] { links_.view.ShowScaleLevel(*rec); });
    return true;
}

bool Lq20Commands::CmdReadProbe()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        if (step(r, readValue(sensor::READ_SOND_LEN, r.probeLength)) && step(r, readValue(sensor::READ_VCC, r.supplyMv)) &&
            step(r, readValue(sensor::GET_KU, r.gain)) && step(r, readValue(sensor::GET_FF_PER_BIT, r.ffCode)) &&
            step(r, readState(r, StateFields::Flags2))) {
            ShowRecordStatus(r);
            sync([&] { links_.view.ShowProbe(r); });
        }
    }
    post(CmdCodePollProbe);
    return false;
}

bool Lq20Commands::CmdWriteProbe()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        // flags2 is written back as the record holds it, together with the values taken from the
        // page.
        sync([&] { links_.view.ApplyProbeLength(r); });
        if (step(r, write(sensor::SET_SOND_LEN, r.probeLength)) && step(r, write(sensor::SET_KU, r.gain)) &&
            step(r, write(sensor::SET_FF_PER_BIT, r.ffCode)) && step(r, write(sensor::SET_REP_MODE, r.flags2))) {
            ShowRecordStatus(r);
            settleAfterWrite();
        }
    }
    post(CmdCodePollProbe);
    return false;
}

bool Lq20Commands::CmdPollProbe()
{
    const auto rec = Record();
    if (!rec)
        return false;
    DeviceRecord& r = *rec;
    r.status = readValue(sensor::READ_VCC, r.supplyMv);
    // A missing answer gets the status but no error box. A failed level or state read gets both,
    // through step, before the link check.
    if (r.status == uart_status::NoAnswer) {
        ShowRecordStatus(r);
        post(CmdCodeCheckLink);
        return false;
    }
    // Any other failure of the supply reading is passed over: the level and temperatures follow.
    if (!step(r, readLevel(r)) || !step(r, readState(r, StateFields::CpuTemperature))) {
        post(CmdCodeCheckLink);
        return false;
    }
    ShowRecordStatus(r);
    sync([&] { links_.view.ShowProbeLive(r); });
    return true;
}

bool Lq20Commands::CmdReadTankTable()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        bool done = step(r, readValue(sensor::READ_SOND_LEN, r.probeLength)) && step(r, readInfo(r, true)) &&
                    step(r, readState(r, StateFields::Flags2));
        // The table's on state is taken from the TankTableActive bit of the byte just read.
        if (done)
            r.hubActive = (r.flags2 & flags2_bits::TankTableActive) ? 1 : 0;
        // Blocks are read in order from 0 and stop at the first failed one; a partial read shows
        // nothing.
        for (uint8_t block = 0; done && block < sensor::HubDataV2::kChunkCount; ++block)
            done = step(r, UartReadBlock(links_.uart, address(), block, r.hubData.bytes));
        if (done) {
            ShowRecordStatus(r);
            sync([&] { ShowTankTable(r); });
        }
    }
    // The tank buttons are enabled whether or not the read succeeded.
    sync([&] { links_.view.EnableTankButtons(); });
    post(CmdCodePollTankPage);
    return false;
}

bool Lq20Commands::CmdWriteTankTable()
{
    if (const auto rec = Record()) {
        DeviceRecord& r = *rec;
        bool valid = false;
        sync([&] {
            // The table is built and checked on the user-interface thread. It is marked unwritten
            // before any exchange, so a write that is cut short leaves the mark in place.
            valid = BuildHubData(r);
            if (valid)
                markUnwritten(true);
        });
        if (valid) {
            // Once the device may have turned its table output off, a chain cut short leaves it off
            // over a partly written table: the fitter is told so, and to write again. Before its
            // first acknowledgement the device still holds its old table, its output perhaps off; at
            // the closing switch it holds the whole new one, its output perhaps off.
            const std::string& cut = links_.texts.msg_tank_table_write_interrupted;
            const UartStatus off = write(sensor::SET_HUB_ON, 0);
            bool done = step(r, off, uart_status::unlessRefused(off, links_.texts.msg_tank_table_write_unanswered));
            for (uint8_t block = 0; done && block < sensor::HubDataV2::kChunkCount; ++block)
                done = step(r, UartWriteBlock(links_.uart, address(), block, r.hubData.bytes), cut);
            // The output is set back to the page's on state. Only once the device acknowledges
            // this is the unwritten mark cleared.
            if (done && step(r, write(sensor::SET_HUB_ON, r.hubActive), links_.texts.msg_tank_table_switch_unconfirmed)) {
                ShowRecordStatus(r);
                sync([&] { markUnwritten(false); });
            }
        }
    }
    sync([&] { links_.view.EnableTankButtons(); });
    post(CmdCodePollTankPage);
    return false;
}

bool Lq20Commands::CmdPollTankPage()
{
    const auto rec = Record();
    return rec && pollLevel(*rec, false, false);
}

bool Lq20Commands::CmdPollTareEditor()
{
    const auto rec = Record();
    if (!rec || !pollLevel(*rec, true, false))
        return false;
    const DeviceRecord& r = *rec;
    const uint8_t code = ResolutionCode(r.flags, r.flags2);
    const bool hub = r.hubActive != 0;
    // Example: with the table off and code 1 (12 bits), the shift is 4 and the largest level is
    // 4095. A level of 2000 gives a bar of (2000 << 4) / 200 = 160. With the table on, codeC is
    // both the level and the bar source, against 65535.
    const uint32_t maxLevel = hub ? 65535 : LargestLevel(code);
    const uint32_t level = hub ? r.codeC : r.levelN;
    const int bar = BarHeight(hub ? r.codeC : r.levelN << ResolutionShift(code));
    sync([&] { links_.view.ShowTareLevel(maxLevel, level, bar); });
    return true;
}

void Lq20Commands::ShowTankTable(DeviceRecord& r)
{
    // The header is shown even when the check fails. On any failure, the fields and the tare
    // points keep the page's values.
    links_.view.ShowTankHeader(r);
    switch (CheckHubData(r.hubData)) {
    case HubDataCheck::VersionWrong:
        links_.view.ShowErrorBox(links_.texts.cmd.msg_hub_data_version_wrong);
        return;
    case HubDataCheck::LengthWrong:
        links_.view.ShowErrorBox(links_.texts.msg_hub_data_len_wrong);
        return;
    case HubDataCheck::CrcWrong:
        links_.view.ShowErrorBox(links_.texts.msg_hub_data_crc_wrong);
        return;
    case HubDataCheck::Ok:
        break;
    }
    if (unwritten_) {
        // The fitter's table is not dropped for the device's without the fitter's word.
        if (!deviceHoldsPage(r) && !links_.view.AskYesNo(links_.texts.msg_tank_table_unwritten_replace))
            return;
        markUnwritten(false);
    }
    links_.view.ShowTankFields(r);
    // The tare points are replaced only after the fields have been shown.
    DecodeTarePoints(r.hubData, tarePoints_);
}

void Lq20Commands::markUnwritten(bool unwritten)
{
    unwritten_ = unwritten;
    links_.view.ShowTankUnwritten(unwritten);
}

bool Lq20Commands::deviceHoldsPage(const DeviceRecord& r)
{
    // Built over the structure read, as a write would build it: only a device that took the whole
    // write holds the same bytes.
    DeviceRecord built = r;
    // A build error counts as a mismatch, so the fitter is then asked before the page is replaced.
    return lqtool::BuildHubData(links_.view.CollectTankPage(), tarePoints_, built).error == TankBuildResult::None &&
           built.hubData.bytes == r.hubData.bytes && built.hubActive == r.hubActive;
}

bool Lq20Commands::BuildHubData(DeviceRecord& r)
{
    // Each error shows its own box and returns false, so no write is started.
    const TankBuildResult result = lqtool::BuildHubData(links_.view.CollectTankPage(), tarePoints_, r);
    switch (result.error) {
    case TankBuildResult::None:
        return true;
    case TankBuildResult::VolumeWrong:
        links_.view.ShowErrorBox(links_.texts.msg_wrong_tank_volume_dev0);
        break;
    case TankBuildResult::VolumeUndefined:
        links_.view.ShowErrorBox(links_.texts.msg_tank_volume_undefinded);
        break;
    case TankBuildResult::LitresNegative:
        links_.view.ShowErrorBox(FormatText(links_.texts.msg_liters_negative, {result.row}));
        break;
    case TankBuildResult::LitresWrong:
        links_.view.ShowErrorBox(FormatText(links_.texts.msg_liters_bigger_than_tank, {result.row}));
        break;
    case TankBuildResult::EmptyWhileActive:
        links_.view.ShowErrorBox(links_.texts.msg_tank_table_empty_hub_active);
        break;
    case TankBuildResult::ZeroPointInside:
        links_.view.ShowErrorBox(FormatText(links_.texts.msg_tank_table_zero_point, {result.row}));
        break;
    case TankBuildResult::LitresKeptAsZero: {
        const double least = leastLitresAtCodeZero(result.volume, HubVolumeFraction);
        links_.view.ShowErrorBox(FormatText(
            links_.texts.msg_tank_table_liters_stored_as_zero,
            {result.row, FormatFloat("%.1f", tarePoints_.at(static_cast<size_t>(result.row - 1)).litres),
             FormatFloat("%.1f", result.volume), FormatFloat("%.1f", least)}));
        break;
    }
    }
    return false;
}

}  // namespace lqtool
