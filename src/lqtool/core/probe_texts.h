#pragma once

#include <cstdint>
#include <string>

// How the probe page writes the record's values.
namespace lqtool {

// The capacitance step, code x 0.5 + 0.5 fF, with one decimal.
std::string FFBitText(uint32_t ffCode);
// The supply in volts with three decimals.
std::string SupplyText(uint32_t millivolts);

}  // namespace lqtool
