#pragma once

#include "src/lqtool/shared/uart_status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace lqtool {

constexpr size_t kUartFrameMax = 150;

// The last 16 frames sent or received, and the failed waits, as a ring.
struct UartTrafficLog {
    static constexpr size_t kSlots = 16;
    static constexpr uint32_t kReceived = 0;
    static constexpr uint32_t kSent = 1;

    uint32_t reserved = 0;
    uint32_t nextSlot = 0;
    std::array<uint32_t, kSlots> length {};
    std::array<uint32_t, kSlots> direction {};
    std::array<uint32_t, kSlots> status {};
    std::array<std::array<uint8_t, kUartFrameMax>, kSlots> frame {};

    // Writes the slot nextSlot (at most kUartFrameMax bytes of the frame) and advances it.
    void add(uint32_t dir, UartStatus stat, const uint8_t* bytes, size_t n);
};

// Called with a copy of the log after every entry; the window that would take the traffic message.
using UartTrafficCallback = std::function<void(const UartTrafficLog&)>;

}  // namespace lqtool
