#pragma once

#include "src/lqtool/core/lq_build.h"

#include <string>

namespace lqtool {

// One of the two programs built from the tool's source: the device it accepts, its window
// caption and the name its settings and language files take.
struct LqProgram {
    LqBuild build;
    const char* caption;
    const char* name;

    std::string iniFileName() const { return std::string(name) + ".ini"; }
    std::string lngFileName() const { return std::string(name) + ".lng"; }
};

inline constexpr LqProgram kLq20Program {kLq20Build, "LQ20 Install v.1.0.0.3", "LQ20_Install"};
inline constexpr LqProgram kLq25Program {kLq25Build, "LQ25 Install v.1.0.0.4", "LQ25_Install"};

}  // namespace lqtool
