#include "src/hrm2/core/hub_session.h"

#include "src/lqtool/shared/uart_status.h"
#include "src/protocols/sensor/command_family.h"

namespace hrm2 {

namespace {

constexpr uint8_t kStateActive = 0x08;  // 0x60 byte 4

}  // namespace

void HubSession::forgetDeviceParams()
{
    paramsBytes_.reset();
    view_.EnableParamsWrite(false);
}

bool HubSession::ReadDeviceParams()
{
    if (busyCount_ != 0)
        return false;
    Busy busy(busyCount_);
    DeviceParamsBytes bytes;
    DeviceParamsPage page;
    HubSettings settings;
    // Nothing is kept until every reply came: the write builds on all of them.
    if (!readDeviceParams(bytes, page, settings)) {
        forgetDeviceParams();
        return false;
    }
    blocks_.settings = settings;
    paramsBytes_ = bytes;
    view_.ShowDeviceParams(page);
    view_.EnableParamsWrite(true);
    return true;
}

bool HubSession::readDeviceParams(DeviceParamsBytes& bytes, DeviceParamsPage& page, HubSettings& settings)
{
    wakeHub();
    lqtool::UartInfo info;
    if (!stepDone(uart_.UartReadInfo(HubAddress(), info)))
        return false;
    bytes.paramFlags = static_cast<uint8_t>(info.flags);
    bytes.interval = static_cast<uint8_t>(info.interval);
    view_.ProcessMessages();
    uint8_t revision = 0;
    if (!stepDone(UartReadHubState(uart_, HubAddress(), revision, bytes.stateFlags)))
        return false;
    view_.ProcessMessages();
    if (!stepDone(UartReadSettings(uart_, HubAddress(), settings.bytes)))
        return false;
    view_.ProcessMessages();
    uint32_t mode = 0;
    if (!stepDone(uart_.UartReadValue(sensor::GET_REP_MODE_3, HubAddress(), mode)))
        return false;
    bytes.mode = static_cast<uint8_t>(mode);
    page = DeviceParamsShown(info, revision, bytes, settings, settings_.BAUD);
    return true;
}

bool HubSession::WriteDeviceParams()
{
    if (busyCount_ != 0 || !paramsBytes_)
        return false;
    Busy busy(busyCount_);
    const DeviceParamsBytes bytes = *paramsBytes_;
    const DeviceParamsPage page = view_.CollectDeviceParams();
    ApplyOutputUnit(page, blocks_.settings);
    return writeDeviceParams(bytes, page);
}

bool HubSession::writeDeviceParams(const DeviceParamsBytes& bytes, const DeviceParamsPage& page)
{
    const DeviceParamsWrite w = DeviceParamsToWrite(bytes, page);
    wakeHub();
    // The hub takes the settings block only with its active mode off. Address and speed change
    // last, once everything else was taken: a refusal leaves the hub where the tool finds it.
    // Once the hub may have turned its active mode off, a write cut short may leave it inactive
    // with part of the new parameters: the fitter is told so, and to write again.
    const std::string& cut = texts_.msg_params_write_interrupted;
    const UartStatus off = uart_.UartWriteValue(sensor::SET_HUB_ON, HubAddress(), 0);
    if (!stepDone(off, lqtool::uart_status::unlessRefused(off, cut)))
        return false;
    view_.ProcessMessages();
    if (!stepDone(UartWriteSettings(uart_, HubAddress(), blocks_.settings.bytes), cut))
        return false;
    const std::pair<uint8_t, uint8_t> values[] = {
        {sensor::SET_HUB_ON, (bytes.stateFlags & kStateActive) ? 1 : 0},
        {sensor::SET_PERIOD, bytes.interval},
        {sensor::SET_REP_MODE, w.reportMode},
        {sensor::SET_REP_MODE_3, w.mode},
    };
    for (const auto& [command, value] : values) {
        view_.ProcessMessages();
        if (!stepDone(uart_.UartWriteValue(command, HubAddress(), value), cut))
            return false;
    }
    view_.ProcessMessages();
    if (!stepDone(uart_.UartWriteValue(sensor::SET_ADDR, HubAddress(), w.address), cut))
        return false;
    settings_.ADDR = w.address;
    saveSettings();
    view_.ShowLinkSettings(settings_);
    view_.ProcessMessages();
    if (!stepDone(uart_.UartWriteValue(sensor::SET_AUTO_MODE, HubAddress(), w.flags), cut))
        return false;
    settings_.BAUD = w.baud;
    saveSettings();
    if (uart_.UartOpen(settings_.NUM, settings_.BAUD) != 0) {
        refuseOpen();
        return false;
    }
    view_.ShowLinkSettings(settings_);
    return true;
}

HubSession::Poll HubSession::PollLevel(uint8_t address, lqtool::UartLevel& level)
{
    if (busyCount_ != 0)
        return Poll::Skipped;
    Busy busy(busyCount_);
    return uart_.UartReadLevel(address, level) == lqtool::uart_status::Done ? Poll::Done : Poll::Failed;
}

}  // namespace hrm2
