#pragma once

#include <cstdint>

// The capacitance converter of a KT-family sensor: the code C rises with the capacitance connected
// and falls as the coarse offset CAPDAC (0..63) or the fine offset CAPOFF (0..65535) rises. CAPDAC 0
// with CAPOFF 0x8000 reads 32768 plus 4000 codes a picofarad; one CAPDAC step moves C by less than
// 2000 codes and the whole CAPOFF range by about 9800, so every offset search of the tools can
// reach its target.
namespace sim {

inline constexpr double kCodesPerPicofarad = 4000.0;  // 0.00025 pF a code
inline constexpr double kCodesPerCapDacStep = 1896.66;
inline constexpr double kCodesPerCapOffStep = 0.15;
inline constexpr uint16_t kCapOffMiddle = 0x8000;

// C for the offsets and the capacitance connected, within 0..65535.
uint16_t capacitanceCode(uint8_t capDac, uint16_t capOff, double picofarads);

// A probe of the "440" variant with its fixing, as Brindor measures it (about 380 mm); at a
// simulated sensor's default offsets (CAPDAC 20, CAPOFF 1000) it reads C = 30000, as a sensor
// without a probe model does.
inline constexpr double kDefaultProbePicofarads = 7.6;

// The factory's point "В": the offsets at which 8.192 pF read C = 35000.
inline constexpr uint8_t kFactoryRefCapDac = 16;
inline constexpr uint16_t kFactoryRefCapOff = 34031;
inline constexpr uint16_t kFactoryRefC = 35000;
inline constexpr int8_t kFactoryRefTemperature = 20;

}  // namespace sim
