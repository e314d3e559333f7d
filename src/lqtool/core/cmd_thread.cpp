/*
 * Runs the command thread's loop. It waits on the mailbox in 10 ms slices, finds the routine for
 * each code in a table, runs it, and re-arms it after its delay when it asks to run again. The
 * table holds the connection routines first, then the device routines. The connection routines
 * open or search the port, then identify the device by its type, firmware range and table major
 * version. Device pages are shown only for a matching device, and each display step goes through
 * SyncCall. Showing the pages posts CmdCodeReadInfo, which starts the device routines' chain.
 */
#include "src/lqtool/core/cmd_thread.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <algorithm>
#include <chrono>

namespace lqtool {

namespace {

constexpr int kIdleWaitMs = 10;
constexpr int kCheckLinkReArmMs = 250;
constexpr auto kSettleTime = std::chrono::milliseconds(200);

}  // namespace

// The device routines are appended after the connection codes, and the lookup takes the first
// match. A device routine given a connection code would therefore never run.
TCmdThread::TCmdThread(Links links, std::vector<CmdRoutine> deviceRoutines) : links_(std::move(links))
{
    routines_ = {
        {CmdCodeConnect, [this] { return CmdConnect(); }},
        {CmdCodeDisconnect, [this] { return CmdDisconnect(); }},
        {CmdCodeSearch, [this] { return CmdSearch(); }},
        {CmdCodeCheckLink, [this] { return CmdCheckLink(); }, kCheckLinkReArmMs},
    };
    routines_.insert(routines_.end(), std::make_move_iterator(deviceRoutines.begin()),
                     std::make_move_iterator(deviceRoutines.end()));
    // The thread starts only after the table is complete, so Execute never sees a partial table.
    thread_ = std::thread([this] { Execute(); });
}

TCmdThread::~TCmdThread()
{
    Terminate();
    if (thread_.joinable())
        thread_.join();
}

void TCmdThread::Terminate() { terminated_ = true; }

void TCmdThread::SyncCall(const std::function<void()>& routine)
{
    if (links_.sync)
        links_.sync(routine);
    else
        routine();
}

void TCmdThread::Execute()
{
    // terminated_ is checked only between codes, so a running routine always finishes. When idle,
    // the 10 ms wait bounds how long an end request waits.
    while (!terminated_) {
        int code = CmdEmpty;
        if (!links_.mailbox.TakeCmd(kIdleWaitMs, code))
            continue;
        const auto routine =
            std::find_if(routines_.begin(), routines_.end(), [&](const CmdRoutine& r) { return r.code == code; });
        if (routine == routines_.end())
            continue;  // 0 among them: posting it stops a poll
        // PostCmdDelayed itself refuses when the slot holds a code, so a code posted while the
        // routine ran wins over the re-arm. Example: CmdCheckLink returns true while the device
        // does not answer, so it is tried again after 250 ms.
        if (routine->run() && routine->reArmMs > 0)
            links_.mailbox.PostCmdDelayed(code, routine->reArmMs);
    }
    // Any pending re-arm is killed so that no delayed code lands after the loop has ended.
    // finished_ is set last.
    links_.mailbox.KillReArmTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finished_ = true;
}

void TCmdThread::setPortState(PortState state)
{
    portState_ = state;
    // The port-state texts are indexed from kPortOpened by the enum value. PortOpened is 0,
    // PortClosed is 1 and PortError is 2, so PortError uses kPortOpened + 2.
    const std::string& text = links_.statusTexts[StatusTexts::kPortOpened + state];
    SyncCall([&] { links_.view.ShowPortState(text); });
}

void TCmdThread::ShowLinkStatus()
{
    const std::string& text = links_.statusTexts[lastStatus_];
    SyncCall([&] { links_.view.ShowLinkStatus(text); });
}

void TCmdThread::ShowDevicePages()
{
    // The pages are shown only when the last type read matches this build's device type.
    // VerifyDevice stores that type even when it then refuses the device.
    if (deviceType_ != links_.build.deviceTypeValue())
        return;
    SyncCall([&] { links_.view.ShowDevicePages(); });
    // PostCmd replaces any waiting code and kills its re-arm, so the info read starts next.
    links_.mailbox.PostCmd(CmdCodeReadInfo);
}

void TCmdThread::HideDevicePages()
{
    // CmdNone replaces any waiting device code and kills its poll timer before the pages are
    // hidden. No routine has code 0, so taking it runs nothing.
    links_.mailbox.PostCmd(CmdNone);
    SyncCall([&] { links_.view.HideDevicePages(); });
}

bool TCmdThread::CmdConnect()
{
    const UartSettings settings = links_.mailbox.settings();
    if (links_.uart.UartOpen(settings.NUM, settings.BAUD) != 0) {
        const std::string text =
            PortOpenErrorText(links_.texts.msg_error_open_port, settings.NUM, links_.uart.lastOpenResult());
        SyncCall([&] { links_.view.ShowErrorBox(text); });
        setPortState(PortError);
        return false;
    }
    UartInfo info;
    // The result of this read is ignored. The read and the 200 ms pause come before the port is
    // reported opened and the device is identified.
    links_.uart.UartReadInfo(static_cast<uint8_t>(settings.ADDR), info);  // wakes the device
    std::this_thread::sleep_for(kSettleTime);
    setPortState(PortOpened);
    if (Identify())
        ShowDevicePages();
    // Both outcomes return false, so a connect is never re-armed.
    return false;
}

bool TCmdThread::CmdDisconnect()
{
    setPortState(PortClosed);
    HideDevicePages();
    links_.uart.UartClose();
    return false;
}

bool TCmdThread::CmdSearch()
{
    // The speed in use is kept so that it can be restored when no speed gets an answer.
    const uint32_t rememberedBaud = links_.mailbox.settings().BAUD;
    SyncCall([&] { links_.view.SetCursorHourglass(); });
    bool found = false;
    uint32_t networkAddress = 0;
    for (const uint32_t baud : kSearchBauds) {
        if (terminated_)
            break;
        // Each speed tried is stored in the settings before the port is opened at it. After a
        // successful search, the settings keep the speed that answered.
        links_.mailbox.changeSettings([&](UartSettings& s) { s.BAUD = baud; });
        const UartSettings settings = links_.mailbox.settings();
        setPortState(links_.uart.UartOpen(settings.NUM, baud) == 0 ? PortOpened : PortError);
        UartInfo info;
        // A broadcast read goes out first and its result is ignored. After the 200 ms pause, the
        // read at the configured address decides whether this speed is the one.
        links_.uart.UartReadInfo(sensor::kBroadcastAddress, info);
        std::this_thread::sleep_for(kSettleTime);
        lastStatus_ = links_.uart.UartReadInfo(static_cast<uint8_t>(settings.ADDR), info);
        // The address the device reports becomes the settings' address after a successful search.
        networkAddress = info.address;
        ShowLinkStatus();
        if (lastStatus_ == uart_status::Done) {
            found = true;
            break;
        }
    }
    if (!found) {
        SyncCall([&] { links_.view.SetCursorDefault(); });
        ShowLinkStatus();
        links_.mailbox.changeSettings([&](UartSettings& s) { s.BAUD = rememberedBaud; });
        links_.uart.UartClose();
        // The panel said "opened" for the last speed tried; the port is closed now.
        setPortState(PortClosed);
        return false;
    }
    SyncCall([&] { links_.view.SetCursorDefault(); });
    links_.mailbox.changeSettings([&](UartSettings& s) { s.ADDR = networkAddress; });
    const UartSettings settings = links_.mailbox.settings();
    SyncCall([&] { links_.view.ShowLinkSettings(settings); });
    if (Identify())
        ShowDevicePages();
    return false;
}

bool TCmdThread::CmdCheckLink()
{
    UartInfo info;
    // Returns true while the device does not answer, so the check repeats every 250 ms until an
    // answer or another posted code ends it.
    lastStatus_ = links_.uart.UartReadInfo(static_cast<uint8_t>(links_.mailbox.settings().ADDR), info);
    ShowLinkStatus();
    if (lastStatus_ != uart_status::Done)
        return true;
    // Hiding then showing frees and recreates the device record and restarts the info read. A
    // device that no longer identifies stays hidden.
    if (Identify()) {
        HideDevicePages();
        ShowDevicePages();
    } else {
        HideDevicePages();
    }
    return false;
}

bool TCmdThread::exchangeDone(UartStatus status)
{
    lastStatus_ = status;
    ShowLinkStatus();
    if (status == uart_status::Done)
        return true;
    // A failed status's own text is the message of the error box.
    const std::string& text = links_.statusTexts[status];
    SyncCall([&] { links_.view.ShowErrorBox(text); });
    return false;
}

void TCmdThread::refuse(const std::string& reason)
{
    const std::string text = reason + "\n" + links_.texts.msg_update_program;
    SyncCall([&] { links_.view.ShowErrorBox(text); });
}

bool TCmdThread::Identify()
{
    const auto address = static_cast<uint8_t>(links_.mailbox.settings().ADDR);
    // The && means the firmware and the table version are read only after the device type matches.
    return VerifyDevice(address) && CheckFirmware(address);
}

bool TCmdThread::VerifyDevice(uint8_t address)
{
    uint32_t type = 0;
    const UartStatus status = links_.uart.UartReadValue(sensor::GET_DEVICE_TYPE, address, type);
    deviceType_ = type;
    if (!exchangeDone(status))
        return false;
    if (type != links_.build.deviceTypeValue()) {
        refuse(links_.texts.msg_device_wrong);
        return false;
    }
    return true;
}

bool TCmdThread::CheckFirmware(uint8_t address)
{
    UartVersion version;
    if (!exchangeDone(UartReadVersion(links_.uart, address, version)))
        return false;
    firmwareVersion_ = version.firmware;
    // Both limits are inclusive: firmwareMin and firmwareMax are themselves accepted.
    if (version.firmware < links_.build.firmwareMin || version.firmware > links_.build.firmwareMax) {
        refuse(links_.texts.msg_firmware_version_wrong);
        return false;
    }
    uint32_t tableVersion = 0;
    if (!exchangeDone(links_.uart.UartReadValue(sensor::GET_HUB_DATA_VER, address, tableVersion)))
        return false;
    tableVersion_ = tableVersion;
    // Only bits 8..15 are checked, as the major number. Example: 0x0203 gives major 2 and is
    // refused only when kHubDataMajorMax is below 2. The low byte is never checked.
    if (((tableVersion >> 8) & 0xFF) > kHubDataMajorMax) {
        refuse(links_.texts.msg_hub_data_version_wrong);
        return false;
    }
    return true;
}

}  // namespace lqtool
