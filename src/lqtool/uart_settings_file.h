#pragma once

#include "cmd_mailbox.h"

#include <string>

namespace lqtool {

// The port the settings name when they name none: the first serial port.
inline constexpr const char* kDefaultPort = "/dev/ttyS0";

// A device address: below 0 gives 0, above 255 gives 255.
uint32_t ClampAddress(long long address);

// Section UART of the tool's settings file: NUM (the port's device path), BAUD, ADDR
// (limited to 0..255).
UartSettings ReadUartSettings(const std::string& iniPath);
// False when the file cannot be written.
bool WriteUartSettings(const std::string& iniPath, const UartSettings& settings);

// LoadUartSettings and SaveUartSettings: the same, under the mailbox lock.
void LoadUartSettings(CmdMailbox& mailbox, const std::string& iniPath);
bool SaveUartSettings(CmdMailbox& mailbox, const std::string& iniPath);

}  // namespace lqtool
