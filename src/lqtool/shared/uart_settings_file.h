#pragma once

#include <cstdint>
#include <string>

namespace lqtool {

// The link settings (section UART of a tool's settings file); NUM holds the port's device path.
struct UartSettings {
    std::string NUM;
    uint32_t BAUD = 19200;
    uint32_t ADDR = 1;
};

// The port the settings name when they name none: the first serial port.
inline constexpr const char* kDefaultPort = "/dev/ttyS0";

// A device address: below 0 gives 0, above 255 gives 255.
uint32_t ClampAddress(long long address);

// Section UART of the tool's settings file: NUM (the port's device path), BAUD, ADDR
// (limited to 0..255).
UartSettings ReadUartSettings(const std::string& iniPath);
// False when the file cannot be written.
bool WriteUartSettings(const std::string& iniPath, const UartSettings& settings);

}  // namespace lqtool
