#pragma once

#include "src/lqtool/shared/uart_protocol.h"

#include <cstdint>
#include <vector>

// The LQ20 tool's command subset: its request frames, reply lengths and decoders, and its waits.
namespace lqtool {

// The request frame of the tool's table (0x31, address, command, data, CRC-8), or empty for a
// command outside it.
std::vector<uint8_t> UartBuildRequest(const UartPending& request);
const UartReplyEntry* UartFindReply(uint8_t command);
// Both waits are 230400 / baud + 1500000 / baud + 500 ms.
UartWaits UartCommonWaits(uint32_t baud);

const UartProtocol& UartCommonProtocol();

}  // namespace lqtool
