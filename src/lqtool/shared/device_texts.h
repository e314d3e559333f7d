#pragma once

#include <cstdint>
#include <string>

// How the device pages of both tools write the values a device reports about itself.
namespace lqtool {

// Day, month and year digits: (bits 16..23) + 1, (bits 8..15) + 1, bits 0..7, two digits each.
std::string DateText(uint32_t date);
// Six digits at least.
std::string SerialText(uint32_t serial);
// Major in decimal, ".", the minor digit in hexadecimal followed by 0 (0x12: "1.20").
std::string FirmwareText(uint32_t version);
// The tank volume with one decimal.
std::string VolumeText(float litres);

}  // namespace lqtool
