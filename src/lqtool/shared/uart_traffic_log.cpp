/*
 * Writes each entry into a ring of 16 slots, so the seventeenth entry overwrites the oldest.
 * nextSlot always names the slot written next.
 */
#include "src/lqtool/shared/uart_traffic_log.h"

#include <algorithm>

namespace lqtool {

void UartTrafficLog::add(uint32_t dir, UartStatus stat, const uint8_t* bytes, size_t n)
{
    // The modulo also keeps a nextSlot set out of range inside the ring.
    const size_t slot = nextSlot % kSlots;
    n = std::min(n, kUartFrameMax);
    length[slot] = static_cast<uint32_t>(n);
    direction[slot] = dir;
    status[slot] = stat;
    if (n > 0)
        std::copy(bytes, bytes + n, frame[slot].begin());
    nextSlot = static_cast<uint32_t>((slot + 1) % kSlots);
}

}  // namespace lqtool
