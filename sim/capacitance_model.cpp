/*
 * Computes a sensor's code from its offsets and capacitance, rounded to the nearest code and
 * clamped to 0..65535; e.g. CAPDAC 0, CAPOFF 0x8000 and 1 pF give 36768.
 */
#include "sim/capacitance_model.h"

#include <algorithm>
#include <cmath>

namespace sim {

uint16_t capacitanceCode(uint8_t capDac, uint16_t capOff, double picofarads)
{
    const double c = kCapOffMiddle + picofarads * kCodesPerPicofarad - capDac * kCodesPerCapDacStep -
                     (capOff - static_cast<double>(kCapOffMiddle)) * kCodesPerCapOffStep;
    return static_cast<uint16_t>(std::clamp(std::lround(c), 0L, 65535L));
}

}  // namespace sim
