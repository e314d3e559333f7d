#pragma once

#include "src/lqtool/shared/uart_common.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The LQ20 device's own exchanges on the shared serial layer: its version and state replies and
// the 32-byte blocks of its tank table.
namespace lqtool {

inline constexpr size_t kUartBlockSize = 32;

struct UartVersion {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
    uint32_t firmware = 0;
};

struct UartState {
    uint32_t revision = 0;
    uint32_t flags2 = 0;
    uint32_t scaleStart = 0;
    uint32_t scaleEnd = 0;
    uint32_t cpuTemperature = 0;
    uint32_t averaging = 0;
};

UartStatus UartReadVersion(UartLayer& uart, uint8_t address, UartVersion& version);
UartStatus UartReadState(UartLayer& uart, uint8_t address, UartState& state);
// Block `index` of 32 bytes into (or from) buffer bytes 32 x index .. 32 x index + 31.
UartStatus UartReadBlock(UartLayer& uart, uint8_t address, uint8_t index, std::span<uint8_t> buffer);
UartStatus UartWriteBlock(UartLayer& uart, uint8_t address, uint8_t index, std::span<const uint8_t> buffer);

}  // namespace lqtool
