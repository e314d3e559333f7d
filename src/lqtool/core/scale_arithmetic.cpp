/*
 * Converts one scale value both ways: ScaleShown derives every control's reading from the value,
 * and ScaleEdited derives the value back from one edited control, with both limited to 65535.
 */
#include "src/lqtool/core/scale_arithmetic.h"

#include <algorithm>

namespace lqtool {

ScaleGroup ScaleShown(uint32_t v, int shift)
{
    v = std::min(v, kScaleMax);
    ScaleGroup g;
    g.c = v;
    g.n = v >> shift;
    g.nMax = kScaleMax >> shift;
    // With v = 32768: p = 50, f = 500 + 500 = 1000 Hz, track = 32767; v is at most 65535, so v x
    // 1000 fits in 32 bits.
    g.p = v * 100 / kScaleMax;
    g.f = v * 1000 / kScaleMax + 500;
    g.track = kScaleMax - v;
    return g;
}

uint32_t ScaleEdited(ScaleControl control, uint32_t value, int shift)
{
    uint64_t v = 0;
    switch (control) {
    case ScaleControl::C:
        v = value;
        break;
    case ScaleControl::N:
        v = static_cast<uint64_t>(value) << shift;
        break;
    case ScaleControl::P:
        v = static_cast<uint64_t>(value) * kScaleMax / 100;
        break;
    case ScaleControl::F:
        // 32767500 is 500 x 65535, the inverse of the +500 offset: F = 1000 gives (65535000 -
        // 32767500) / 1000 = 32767, and anything below 500 gives 0.
        v = value >= 500 ? (static_cast<uint64_t>(value) * kScaleMax - 32767500) / 1000 : 0;
        break;
    case ScaleControl::Track:
        // The track bar runs inverted: position 0 is the top of the scale.
        v = kScaleMax - std::min<uint64_t>(value, kScaleMax);
        break;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(v, kScaleMax));
}

}  // namespace lqtool
