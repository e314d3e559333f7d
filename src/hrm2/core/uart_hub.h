#pragma once

#include "src/lqtool/shared/uart_common.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Unit_uart: the hub's request and reply tables and waits for the shared serial layer, and the
// hub's own exchanges on it. The hub's open (UartOpenHub) is the layer's UartOpen on this
// protocol; close, traffic log and the shared exchanges are the layer's.
namespace hrm2 {

using lqtool::UartLayer;
using lqtool::UartStatus;

inline constexpr size_t kSettingsSize = 112;
inline constexpr size_t kChunkSize = 64;
inline constexpr size_t kChunkCount = 63;
inline constexpr size_t kDataBufferSize = kChunkSize * kChunkCount;  // 4,032 bytes

// The hub's codes the command family leaves unnamed.
inline constexpr uint8_t kReadSettings = 0x6B;
inline constexpr uint8_t kWriteSettings = 0x6C;

// The request frame of the hub's table (0x31, address, command, data, CRC-8), or empty for a
// command outside it. 0x6C carries the 112 payload bytes, 0x6E the chunk number and 64 bytes.
std::vector<uint8_t> UartBuildHubRequest(const lqtool::UartPending& request);
const lqtool::UartReplyEntry* UartFindHubReply(uint8_t command);
// With t = 230400 / baud + 1500000 / baud ms: t + 1000 for the request, t + 100 for the answer.
lqtool::UartWaits UartHubWaits(uint32_t baud);

// No wait for a quiet line and no purge before a write.
const lqtool::UartProtocol& UartHubProtocol();

// 0x42 to 255: the address of the first device that answers, from any address.
UartStatus UartFindAddress(UartLayer& uart, uint8_t& address);
// 0x42: the firmware version byte (high nibble major, low nibble minor).
UartStatus UartReadVersionByte(UartLayer& uart, uint8_t address, uint8_t& version);
// 0x60: the revision byte and the flags byte (bit 3: hub active).
UartStatus UartReadHubState(UartLayer& uart, uint8_t address, uint8_t& revision, uint8_t& flags);
// 0x6B and 0x6C: the settings block. A read copies into the destination only on result 0.
UartStatus UartReadSettings(UartLayer& uart, uint8_t address, std::span<uint8_t, kSettingsSize> destination);
UartStatus UartWriteSettings(UartLayer& uart, uint8_t address, std::span<const uint8_t, kSettingsSize> source);
// 0x6D and 0x6E: chunk i (0..62) of the table buffer, bytes 64 x i .. 64 x i + 63. A read copies
// only on result 0.
UartStatus UartReadChunk(UartLayer& uart, uint8_t address, uint8_t chunk, std::span<uint8_t, kDataBufferSize> data);
UartStatus UartWriteChunk(UartLayer& uart, uint8_t address, uint8_t chunk,
                          std::span<const uint8_t, kDataBufferSize> data);

}  // namespace hrm2
