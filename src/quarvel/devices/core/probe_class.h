#pragma once

#include "src/quarvel/link/handler_command.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quarvel {

// The probe list cbTypeProbe of the KT 0800 engineering view: row r stands for the probe class
// SondLen 7 - r; rows 6 (H, above 725 mm) and 7 (L, below 185 mm) are the probes of no standard
// length, which take a zero of their own. The texts are fixed, in every language.
extern const std::array<const char*, 8> kProbeRowTexts;

// The row of a probe class; nothing for a class above 7.
std::optional<int> probeRowOf(uint8_t sondLen);
uint8_t sondLenOfRow(int row);
bool isCustomLengthRow(int row);

// The zero adjustment's values as the sensor holds them; nothing for a value whose read got no
// reply, so that its edit keeps what it showed and writes nothing back.
struct ZeroValues {
    std::optional<uint8_t> capDacA;
    std::optional<uint16_t> capOff;
};
ZeroValues readZeroValues(THandlerCommand1& link);

}  // namespace quarvel
