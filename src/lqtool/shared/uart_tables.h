#pragma once

#include "src/lqtool/shared/uart_protocol.h"

#include <cstdint>
#include <span>
#include <vector>

// The request and reply tables a tool supplies to the serial layer are data; these read them.
namespace lqtool {

// How a request's data bytes come from the pending request.
enum class RequestForm {
    NoData,
    Value,            // the value's low `size` bytes
    Payload,          // `size` payload bytes (zeros where the payload is shorter)
    IndexAndPayload,  // the value's low byte, then `size` payload bytes
    SerialNumber,     // value and second value, 3 bytes each, then the third value's low byte
    Calibration,      // value, second and third value, 4 bytes each, then a zero byte
};

struct UartRequestEntry {
    uint8_t command;
    RequestForm form;
    uint8_t size = 0;
};

// The whole request frame (0x31, address, command, data, CRC-8) of a command in the table, or
// empty for one outside it.
std::vector<uint8_t> UartBuildRequestFrom(std::span<const UartRequestEntry> table, const UartPending& request);
// The reply entry of a command, or null.
const UartReplyEntry* UartFindReplyIn(std::span<const UartReplyEntry> table, uint8_t command);

}  // namespace lqtool
