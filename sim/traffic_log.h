#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct TrafficEntry {
    std::chrono::steady_clock::time_point time;
    bool fromProgram = false;  // a request, else a reply
    uint32_t baud = 0;
    std::vector<uint8_t> bytes;
};

class TrafficLog {
public:
    void add(bool fromProgram, uint32_t baud, std::vector<uint8_t> bytes);
    std::vector<TrafficEntry> entries() const;
    // The request bytes the program sent, read by the device, in order.
    std::vector<std::vector<uint8_t>> requests() const;
    void clear();
    static std::string format(const TrafficEntry& entry);

private:
    mutable std::mutex mutex_;
    std::vector<TrafficEntry> entries_;
};

}  // namespace sim
