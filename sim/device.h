#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class FaultPlan;

// One frame the device sends, with the code the fault plan matches it by.
struct Reply {
    std::vector<uint8_t> bytes;
    int code = -1;
};

// The device side of a protocol. The server hands it what arrived from the program, with the speed
// the program's side is set to, and sends what it returns.
class Device {
public:
    virtual ~Device() = default;
    virtual std::vector<Reply> receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults) = 0;
    // Spoils a reply's checksum in the device's own framing.
    virtual void corruptChecksum(std::vector<uint8_t>& frame) { frame.back() ^= 0x5A; }
    // Recomputes the checksum after a fault changed the start or address byte.
    virtual void reseal(std::vector<uint8_t>&) {}
    // Called after a reply went out (a speed change takes effect after its acknowledgement).
    virtual void afterReply(const Reply&) {}
    // The line has been quiet for a few character times since the last byte: as a device's
    // receiver does, the device drops a request cut short there, so the next one is heard whole.
    virtual void lineQuiet() {}
};

}  // namespace sim
