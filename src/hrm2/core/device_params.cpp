/*
 * Converts between the hub's raw parameter bytes and the device-parameters page. DeviceParamsShown
 * turns the replies, the settings block and the connection speed into list items and texts.
 * DeviceParamsToWrite reverses the page into the bytes to send, keeping every bit it does not show
 * from the bytes first read. ApplyOutputUnit copies the output unit back into the settings block.
 */
#include "src/hrm2/core/device_params.h"

#include "src/lqtool/shared/device_texts.h"
#include "src/protocols/sensor/uart_speed.h"

#include <algorithm>
#include <array>

namespace hrm2 {

namespace {

// The ml-per-bit values in list order, so an item's index selects its value.
constexpr std::array<uint16_t, 5> kMlPerBit = {1, 10, 100, 1000, 10000};
constexpr uint8_t kWidthLowBit = 0x80;   // in the 0x41 flags
constexpr uint8_t kWidthHighBit = 0x01;  // in the mode byte
constexpr uint8_t kPassive = 0x80;       // in the mode byte

// A speed the list does not hold (14400) gives the item past its end, which selects none.
int baudItem(uint32_t baud)
{
    // The speed is first passed through UartEffectiveBaud, and then its position in the speed list
    // is looked up.
    const int index = sensor::uartSpeedIndex(lqtool::UartEffectiveBaud(baud));
    return index < 0 ? static_cast<int>(sensor::kUartSpeeds.size()) : index;
}

}  // namespace

DeviceParamsPage DeviceParamsShown(const lqtool::UartInfo& info, uint8_t revision, const DeviceParamsBytes& bytes,
                                   const HubSettings& settings, uint32_t baud)
{
    DeviceParamsPage page;
    page.date = lqtool::DateText(info.date);
    page.serial = lqtool::SerialText(info.serial);
    page.model = std::to_string(info.model);
    page.version = lqtool::FirmwareText(info.version);
    // Only the low three bits of the revision byte are shown.
    page.revision = std::to_string(revision & 0x07);
    page.address = static_cast<int>(info.address);
    page.baudItem = baudItem(baud);
    // The high bit adds 2 and the low bit adds 1. A set bit 0 in mode with bit 7 clear in the
    // flags gives item 2.
    page.bitsItem = ((bytes.mode & kWidthHighBit) ? 2 : 0) + ((bytes.paramFlags & kWidthLowBit) ? 1 : 0);
    page.modeItem = (bytes.mode & kPassive) ? 1 : 0;
    page.absolute = (settings.Flags() & HubSettings::kFlagAbsoluteOutput) != 0;
    const auto unit = std::find(kMlPerBit.begin(), kMlPerBit.end(), settings.MlPerBit());
    // A stored 100 shows as item 2, and any value not in the list, such as 5, shows no item.
    page.absolutItem = unit == kMlPerBit.end() ? -1 : static_cast<int>(unit - kMlPerBit.begin());
    return page;
}

DeviceParamsWrite DeviceParamsToWrite(const DeviceParamsBytes& bytes, const DeviceParamsPage& page)
{
    // An item outside the list, such as the past-the-end item for an unknown speed, is clamped to
    // the nearest end before the speed is written.
    const int baud = std::clamp(page.baudItem, 0, static_cast<int>(sensor::kUartSpeeds.size()) - 1);
    const bool lowBit = page.bitsItem % 2 == 1;
    const bool highBit = page.bitsItem == 2 || page.bitsItem == 3;
    DeviceParamsWrite w;
    w.address = static_cast<uint8_t>(page.address);
    // Only bits 5 and 6 of the first-read flags are carried over; the speed index and the width's
    // low bit are set fresh.
    const uint8_t kept = static_cast<uint8_t>(bytes.paramFlags & 0x60);
    w.flags = static_cast<uint8_t>(sensor::withSpeedIndex(kept, baud) | (lowBit ? kWidthLowBit : 0));
    w.reportMode = static_cast<uint8_t>(bytes.stateFlags & 0xEA);
    // The mask clears bits 0 and 7, exactly the two the page sets.
    w.mode = static_cast<uint8_t>((bytes.mode & 0x7E) | (highBit ? kWidthHighBit : 0) | (page.modeItem == 1 ? kPassive : 0));
    w.baud = sensor::kUartSpeeds[static_cast<size_t>(baud)];
    return w;
}

void ApplyOutputUnit(const DeviceParamsPage& page, HubSettings& settings)
{
    const uint8_t flags = settings.Flags();
    settings.setFlags(static_cast<uint8_t>(page.absolute ? flags | HubSettings::kFlagAbsoluteOutput
                                                         : flags & ~HubSettings::kFlagAbsoluteOutput));
    const bool known = page.absolutItem >= 0 && page.absolutItem < static_cast<int>(kMlPerBit.size());
    settings.setMlPerBit(known ? kMlPerBit[static_cast<size_t>(page.absolutItem)] : 1);
}

}  // namespace hrm2
