/*
 * Reads a tool's tables. For a request, the first entry with the command is found, its data bytes
 * are laid out by form, and sensor::buildRequest adds the start byte, address, command and CRC.
 * Replies are looked up the same way. With duplicate commands the earlier entry wins.
 */
#include "src/lqtool/shared/uart_tables.h"

#include "platform/byte_order.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <algorithm>

namespace lqtool {

namespace {

// Pads or cuts to exactly n bytes: a 3-byte payload with n = 5 gives the 3 bytes and then two
// zeros.
void appendPayload(std::vector<uint8_t>& data, const UartPending& r, size_t n)
{
    const size_t at = data.size();
    data.resize(at + n, 0);
    std::copy_n(r.payload.begin(), std::min(r.payload.size(), n), data.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<uint8_t> UartBuildRequestFrom(std::span<const UartRequestEntry> table, const UartPending& r)
{
    const auto entry =
        std::find_if(table.begin(), table.end(), [&](const UartRequestEntry& e) { return e.command == r.command; });
    // An empty frame means the command is not in the table.
    if (entry == table.end())
        return {};
    std::vector<uint8_t> data;
    switch (entry->form) {
    case RequestForm::NoData:
        break;
    case RequestForm::Value:
        // All four bytes are written, then the frame is trimmed to `size` (at most 4), keeping the
        // low bytes. For example, size 2 and value 0x12345 leave 0x45, 0x23.
        data.resize(4);
        platform::putU32(data.data(), r.value);
        data.resize(std::min<size_t>(entry->size, 4));
        break;
    case RequestForm::Payload:
        appendPayload(data, r, entry->size);
        break;
    case RequestForm::IndexAndPayload:
        // The index is the value's low byte, placed before the payload.
        data = {static_cast<uint8_t>(r.value)};
        appendPayload(data, r, entry->size);
        break;
    case RequestForm::SerialNumber:
        // Seven bytes: two 24-bit values, then one byte.
        data.resize(7);
        platform::putU24(data.data(), r.value);
        platform::putU24(data.data() + 3, r.value2);
        data[6] = static_cast<uint8_t>(r.value3);
        break;
    case RequestForm::Calibration:
        // Thirteen bytes: the last stays 0 from the resize.
        data.resize(13);
        platform::putU32(data.data(), r.value);
        platform::putU32(data.data() + 4, r.value2);
        platform::putU32(data.data() + 8, r.value3);
        break;
    }
    return sensor::buildRequest(r.address, r.command, data);
}

const UartReplyEntry* UartFindReplyIn(std::span<const UartReplyEntry> table, uint8_t command)
{
    const auto entry =
        std::find_if(table.begin(), table.end(), [&](const UartReplyEntry& e) { return e.command == command; });
    // Points into the table, so the table must outlive the pointer.
    return entry == table.end() ? nullptr : &*entry;
}

}  // namespace lqtool
