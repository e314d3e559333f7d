/*
 * Turns device-reported numbers into fixed-form text, each built by snprintf in a 16-byte buffer;
 * only the volume goes through FormatFloat.
 */
#include "src/lqtool/shared/device_texts.h"

#include "src/lqtool/shared/text_format.h"

#include <cstdio>

namespace lqtool {

std::string DateText(uint32_t date)
{
    char buf[16];
    // For 0x0A0B18: 10+1, 11+1 and 24 give "111224".
    std::snprintf(buf, sizeof buf, "%02u%02u%02u", ((date >> 16) & 0xFF) + 1, ((date >> 8) & 0xFF) + 1, date & 0xFF);
    return buf;
}

std::string SerialText(uint32_t serial)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06u", serial);
    return buf;
}

std::string FirmwareText(uint32_t version)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%X0", (version >> 4) & 0xF, version & 0xF);
    return buf;
}

std::string VolumeText(float litres) { return FormatFloat("%.1f", litres); }

}  // namespace lqtool
