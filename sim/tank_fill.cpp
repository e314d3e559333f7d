/*
 * Models a tank level code that starts at a set value and moves by a fixed step per whole period
 * since the FillingTank was built. Also reads its --level and --fill options.
 */
#include "sim/tank_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace sim {

FillingTank::FillingTank(const TankConfig& config) : config_(config), start_(std::chrono::steady_clock::now()) {}

uint16_t FillingTank::level(int largest) const
{
    double level = config_.level;
    if (config_.fill) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        // Only whole periods count. Start 100 with 40/5 gives 100 + 40 x 2 = 180 after 12 s, and
        // the result is clamped to 0..largest.
        level += config_.fill->step * std::floor(elapsed.count() / config_.fill->seconds);
    }
    return static_cast<uint16_t>(std::clamp(level, 0.0, static_cast<double>(largest)));
}

std::optional<TankConfig> tankOptions(Arguments& args)
{
    const auto fill = args.valueIf("--fill", [](const std::string& v) { return v.find('/') != std::string::npos; });
    const auto level = args.number("--level");
    if (!fill && !level)
        return std::nullopt;
    TankConfig config;
    if (level) {
        if (*level < 0 || *level > 65535) {
            std::cerr << "devsim sensor: --level takes a level code from 0 to 65535\n";
            std::exit(2);
        }
        config.level = static_cast<uint16_t>(*level);
    }
    if (fill) {
        int step = 0;
        double seconds = 0;
        char tail = 0;
        // Exactly two fields must convert, so trailing text fails. The seconds test also rejects
        // NaN.
        if (std::sscanf(fill->c_str(), "%d/%lf%c", &step, &seconds, &tail) != 2 || !(seconds >= 0.01) ||
            std::abs(step) > 65535) {
            std::cerr << "devsim sensor: --fill takes STEP/SECONDS, such as 40/5 (a negative step drains)\n";
            std::exit(2);
        }
        config.fill = TankFill {step, seconds};
    }
    return config;
}

}  // namespace sim
