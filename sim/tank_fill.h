#pragma once

#include "sim/devsim_options.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace sim {

// A tank being filled portion by portion: the level code rises by `step` every `seconds` (a
// negative step drains it) from its start level.
struct TankFill {
    int step = 0;
    double seconds = 1;
};

struct TankConfig {
    uint16_t level = 0;  // the level code at the start
    std::optional<TankFill> fill;  // without it the tank stays as it is
};

class FillingTank {
public:
    explicit FillingTank(const TankConfig& config);

    // The level code now, within 0 .. largest (the data width's largest code).
    uint16_t level(int largest) const;

private:
    TankConfig config_;
    std::chrono::steady_clock::time_point start_;
};

// Reads --level N and a --fill of the form STEP/SECONDS (a --fill without "/" is the probe's and
// stays for probeOptions); nothing when neither is given. Exits with a message on a bad value.
std::optional<TankConfig> tankOptions(Arguments& args);

}  // namespace sim
