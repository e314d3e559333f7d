#include "src/lqtool/core/probe_texts.h"

#include "src/lqtool/shared/text_format.h"

namespace lqtool {

// Code 3 gives 3 x 0.5 + 0.5 = 2.0 fF; 3300 mV gives 3.300 V.
std::string FFBitText(uint32_t ffCode) { return FormatFloat("%.1f", ffCode * 0.5 + 0.5); }

std::string SupplyText(uint32_t millivolts) { return FormatFloat("%.3f", millivolts / 1000.0); }

}  // namespace lqtool
