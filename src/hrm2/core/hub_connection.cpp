/*
 * Opens, closes and searches the serial link to the hub, then checks that the device answering is
 * a hub this tool supports. Each public command returns at once while busyCount_ is nonzero;
 * otherwise it holds a Busy over busyCount_ for its whole run, so a level poll or a second command
 * cannot run in between. Open and Search both drop any device parameters read earlier, send a
 * broadcast level read whose result is ignored, and wait 50 ms before talking to the hub. Both
 * turn to the hub page only when IdentifyHub returns 0.
 */
#include "src/hrm2/core/hub_session.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <chrono>
#include <thread>

namespace hrm2 {

using lqtool::StatusTexts;
namespace uart_status = lqtool::uart_status;

namespace {

// The four letters of the hub's 0x80 reply, the first in the lowest byte.
constexpr uint32_t kHubType = 'H' | 'R' << 8 | 'M' << 16 | static_cast<uint32_t>('2') << 24;
// Firmware version bytes from 0x20 on (major version 2 and up) are refused.
constexpr uint8_t kFirmwareLimit = 0x20;
// Hub table versions above 256 are refused; 256 itself is accepted.
constexpr uint32_t kTableVersionMax = 256;
// Pause after a read that only wakes the line, before the next request.
constexpr auto kSettleTime = std::chrono::milliseconds(50);

}  // namespace

// A device-type read whose status and answer are both ignored, then the settle pause; it is used
// before the parameter reads and writes.
void HubSession::wakeHub()
{
    uint32_t unused = 0;
    uart_.UartReadValue(sensor::GET_DEVICE_TYPE, HubAddress(), unused);
    std::this_thread::sleep_for(kSettleTime);
}

void HubSession::Open()
{
    if (busyCount_ != 0)
        return;
    Busy busy(busyCount_);
    // Parameters read over an earlier link must not be written over this one, so they are dropped
    // and their write is disabled.
    forgetDeviceParams();
    if (uart_.UartOpen(settings_.NUM, settings_.BAUD) != 0) {
        refuseOpen();
        return;
    }
    lqtool::UartLevel unused;
    uart_.UartReadLevel(sensor::kBroadcastAddress, unused);  // wakes the line; its result does not count
    std::this_thread::sleep_for(kSettleTime);
    showPortState(StatusTexts::kPortOpened);
    if (IdentifyHub() == 0)
        view_.TurnToHubPage();
}

void HubSession::refuseOpen()
{
    // The message is built from the port name and the result of the last open attempt.
    view_.ShowErrorBox(lqtool::PortOpenErrorText(texts_.msg_error_open_port, settings_.NUM, uart_.lastOpenResult()));
    showPortState(StatusTexts::kPortError);
}

void HubSession::Close()
{
    if (busyCount_ != 0)
        return;
    Busy busy(busyCount_);
    forgetDeviceParams();
    uart_.UartClose();
    showPortState(StatusTexts::kPortClosed);
}

void HubSession::Search()
{
    if (busyCount_ != 0)
        return;
    Busy busy(busyCount_);
    forgetDeviceParams();
    // The loop overwrites settings_.BAUD at each speed, so the speed in use before the search is
    // kept here to restore it on failure.
    const uint32_t remembered = settings_.BAUD;
    view_.SetCursorHourglass();
    UartStatus status = uart_status::NoAnswer;
    uint8_t address = 0;
    for (const uint32_t baud : lqtool::kSearchBauds) {
        settings_.BAUD = baud;
        showPortState(uart_.UartOpen(settings_.NUM, baud) == 0 ? StatusTexts::kPortOpened : StatusTexts::kPortError);
        lqtool::UartLevel unused;
        uart_.UartReadLevel(sensor::kBroadcastAddress, unused);
        std::this_thread::sleep_for(kSettleTime);
        // Pending UI messages are handled between steps so the window stays responsive during the
        // search.
        view_.ProcessMessages();
        status = UartFindAddress(uart_, address);
        view_.ShowLinkStatus(statusTexts_[status]);
        if (status == uart_status::Done)
            break;
        view_.ProcessMessages();
    }
    view_.SetCursorDefault();
    // status holds the result at the last speed tried, and stays NoAnswer if kSearchBauds is
    // empty.
    if (status != uart_status::Done) {
        view_.ShowErrorBox(statusTexts_[status]);
        settings_.BAUD = remembered;
        uart_.UartClose();
        showPortState(StatusTexts::kPortClosed);
        return;
    }
    // The found address is stored and saved only after a speed answered.
    settings_.ADDR = address;
    saveSettings();
    view_.ShowLinkSettings(settings_);
    if (IdentifyHub() == 0)
        view_.TurnToHubPage();
}

// Returns 0 when the device is accepted and 1 otherwise; the three reads run in order and stop at
// the first failure, which stepDone has already reported.
int HubSession::IdentifyHub()
{
    uint32_t type = 0;
    if (!stepDone(uart_.UartReadValue(sensor::GET_DEVICE_TYPE, HubAddress(), type)))
        return 1;
    if (type != kHubType) {
        refuseDevice(texts_.msg_device_wrong);
        return 1;
    }
    view_.ProcessMessages();
    uint8_t version = 0;
    if (!stepDone(UartReadVersionByte(uart_, HubAddress(), version)))
        return 1;
    // Version byte 0x1F is accepted and 0x20 is refused.
    if (version >= kFirmwareLimit) {
        refuseDevice(texts_.msg_firmware_version_wrong);
        return 1;
    }
    view_.ProcessMessages();
    uint32_t tableVersion = 0;
    if (!stepDone(uart_.UartReadValue(sensor::GET_HUB_DATA_VER, HubAddress(), tableVersion)))
        return 1;
    if (tableVersion > kTableVersionMax) {
        refuseDevice(texts_.msg_hub_data_version_wrong);
        return 1;
    }
    return 0;
}

}  // namespace hrm2
