/*
 * Records serial requests and replies with a time and baud under one mutex, hands out copies of
 * them, and formats an entry as one text line.
 */
#include "sim/traffic_log.h"

#include <cstdio>

namespace sim {

void TrafficLog::add(bool fromProgram, uint32_t baud, std::vector<uint8_t> bytes)
{
    std::lock_guard lock(mutex_);
    entries_.push_back({std::chrono::steady_clock::now(), fromProgram, baud, std::move(bytes)});
}

std::vector<TrafficEntry> TrafficLog::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::vector<uint8_t>> TrafficLog::requests() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::vector<uint8_t>> out;
    for (const auto& e : entries_)
        if (e.fromProgram)
            out.push_back(e.bytes);
    return out;
}

void TrafficLog::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::string TrafficLog::format(const TrafficEntry& entry)
{
    // These are milliseconds since the steady clock's epoch, not wall time. An example line is
    // "1234 > 9600: 31 0A".
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(entry.time.time_since_epoch()).count();
    std::string line = std::to_string(ms) + (entry.fromProgram ? " > " : " < ") + std::to_string(entry.baud) + ":";
    // Room for a space, two hex digits and the terminator.
    char hex[4];
    for (uint8_t b : entry.bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        line += hex;
    }
    return line;
}

}  // namespace sim
