#pragma once

#include <cstdint>

// The scale page's arithmetic: one value v in 0..65535 (scale start or scale end) shown as the
// code C, the level N at the current resolution, percent P, frequency F and a vertical track bar.
namespace lqtool {

inline constexpr uint32_t kScaleMax = 65535;

struct ScaleGroup {
    uint32_t c = 0;
    uint32_t n = 0;
    uint32_t nMax = 0;  // N's upper limit at the shift
    uint32_t p = 0;
    uint32_t f = 0;      // Hz, 500..1500
    uint32_t track = 0;  // the track bar's position, 65535 at v = 0
};

enum class ScaleControl { C, N, P, F, Track };

ScaleGroup ScaleShown(uint32_t v, int shift);
// The value v an edit of one control gives, limited to 65535.
uint32_t ScaleEdited(ScaleControl control, uint32_t value, int shift);

}  // namespace lqtool
