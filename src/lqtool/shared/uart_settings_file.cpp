/*
 * Reads and writes the three keys of section UART through IniFile. A key that is missing on
 * reading takes the UartSettings default, and the port falls back to kDefaultPort.
 */
#include "src/lqtool/shared/uart_settings_file.h"

#include "platform/ini_file.h"

#include <algorithm>

namespace lqtool {

namespace {

constexpr const char* kSection = "UART";

}  // namespace

// Clamps before narrowing: -5 gives 0 and 300 gives 255.
uint32_t ClampAddress(long long address) { return static_cast<uint32_t>(std::clamp<long long>(address, 0, 255)); }

UartSettings ReadUartSettings(const std::string& iniPath)
{
    const platform::IniFile ini(iniPath);
    const UartSettings defaults;
    UartSettings s;
    s.NUM = ini.readString(kSection, "NUM", kDefaultPort);
    // BAUD is stored as read, with no check against the known speeds.
    s.BAUD = static_cast<uint32_t>(ini.readInteger(kSection, "BAUD", static_cast<int>(defaults.BAUD)));
    s.ADDR = ClampAddress(ini.readInteger(kSection, "ADDR", static_cast<int>(defaults.ADDR)));
    return s;
}

bool WriteUartSettings(const std::string& iniPath, const UartSettings& settings)
{
    platform::IniFile ini(iniPath);
    // The && stops at the first failed write, so a false result can leave the earlier keys already
    // written.
    return ini.writeString(kSection, "NUM", settings.NUM) &&
           ini.writeInteger(kSection, "BAUD", static_cast<int>(settings.BAUD)) &&
           ini.writeInteger(kSection, "ADDR", static_cast<int>(settings.ADDR));
}

}  // namespace lqtool
