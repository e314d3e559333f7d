/*
 * Decodes the boot loader's information reply into fixed fields and turns them into the dialog's
 * display texts, replacing the all-ones values of unset fields with zeros or fixed words.
 */
#include "src/loader/core/boot_info.h"

#include "platform/byte_order.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cstdio>

namespace loader {

namespace {

// All ones in the 24 bits the serial number occupies.
constexpr uint32_t kNoSerial = 0xFFFFFF;
constexpr uint32_t kNoDate = 0xFFFFFFFF;

// The dates are BCD, so printing them in hexadecimal gives day.month.year.
std::string versionWithDate(uint16_t version, uint32_t date)
{
    char text[40];
    std::snprintf(text, sizeof text, "%02X.%02X (%02X.%02X.%04X)", version >> 8, version & 0xFF, date >> 24,
                  (date >> 16) & 0xFF, date & 0xFFFF);
    return text;
}

// For example version 0x0102 prints as 01.02.
std::string versionOnly(uint16_t version)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02X.%02X", version >> 8, version & 0xFF);
    return text;
}

}  // namespace

// Fixed offsets: type 0-3, boot version 4-5, boot date 6-9, application version 14-15, its date
// 16-19, required boot version 20-21, serial 22-24; bytes 10-13 are skipped, and the caller
// supplies at least kLength bytes.
BootInfo BootInfo::decode(std::span<const uint8_t> data)
{
    const uint8_t* p = data.data();
    BootInfo info;
    std::copy(p, p + 4, info.deviceType.begin());
    info.bootVersion = platform::getU16(p + 4);
    info.bootDate = platform::getU32(p + 6);
    info.appVersion = platform::getU16(p + 14);
    info.appDate = platform::getU32(p + 16);
    info.requiredBootVersion = platform::getU16(p + 20);
    info.serialNumber = platform::getU24(p + 22);
    return info;
}

BootInfoTexts describeBootInfo(const BootInfo& info)
{
    BootInfoTexts t;
    std::string type;
    // The type is up to four single-byte characters, ending early at a zero byte, then converted
    // from code page 1251.
    for (uint8_t c : info.deviceType) {
        if (c == 0)
            break;
        type.push_back(static_cast<char>(c));
    }
    t.deviceType = platform::cp1251ToUtf8(type);
    t.serialNumber = info.serialNumber == kNoSerial ? "not defined" : std::to_string(info.serialNumber);
    // An erased BOOT version or date reads as zero; the application's "not loaded" is its own case.
    t.bootVersion = versionWithDate(info.bootVersion == BootInfo::kNoVersion ? 0 : info.bootVersion,
                                    info.bootDate == kNoDate ? 0 : info.bootDate);
    t.appVersion = info.appVersion == BootInfo::kNoVersion ? "not loaded" : versionWithDate(info.appVersion, info.appDate);
    t.requiredBootVersion =
        info.requiredBootVersion == BootInfo::kNoVersion ? "not loaded" : versionOnly(info.requiredBootVersion);
    return t;
}

}  // namespace loader
