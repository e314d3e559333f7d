/*
 * Checks how information replies become the five texts the dialog shows. Reply data is built field
 * by field, decoded, and the output of describeBootInfo is compared.
 */
#include "src/loader/core/boot_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using loader::BootInfo;
using loader::BootInfoTexts;

// The reply data of command 0x12 as the device sends it.
std::vector<uint8_t> infoBytes(const char type[4], uint16_t boot, uint32_t bootDate, uint16_t app, uint32_t appDate,
                               uint16_t required, const std::vector<uint8_t>& serial)
{
    // Bytes no field covers, 10 to 13 and those past the serial, keep the 0xAA filler.
    std::vector<uint8_t> d(32, 0xAA);
    for (int i = 0; i < 4; ++i)
        d[i] = static_cast<uint8_t>(type[i]);
    // Writes v little-endian over n bytes starting at offset at.
    const auto put = [&d](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            d[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Offsets: the boot version is at 4, the boot date at 6, the application version at 14, its
    // date at 16 and the required version at 20.
    put(4, boot, 2);
    put(6, bootDate, 4);
    put(14, app, 2);
    put(16, appDate, 4);
    put(20, required, 2);
    std::copy(serial.begin(), serial.end(), d.begin() + 22);
    return d;
}

TEST(BootInfo, ShowsEachFieldAsTheDialogDoes)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        BootInfoTexts texts;
    };
    // Serial bytes 0x40 0xE2 0x01 read little-endian as 0x01E240, which shows as 123456. Versions
    // and dates show their hex digits, so 0x0103 becomes "01.03". Only an all-0xFF serial reads
    // "not defined": 0xFF 0xFF 0x00 is 65535.
    const Case cases[] = {
        {"a loaded device",
         infoBytes("LQ25", 0x0103, 0x15032023, 0x0201, 0x01022024, 0x0100, {0x40, 0xE2, 0x01}),
         {"LQ25", "123456", "01.03 (15.03.2023)", "02.01 (01.02.2024)", "01.00"}},
        {"no application",
         infoBytes("LQ25", 0x0103, 0x15032023, 0xFFFF, 0xFFFFFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF}),
         {"LQ25", "not defined", "01.03 (15.03.2023)", "not loaded", "not loaded"}},
        {"an erased BOOT version and date read as zero",
         infoBytes("LQ25", 0xFFFF, 0xFFFFFFFF, 0x0A0B, 0xFFFFFFFF, 0x0C0D, {0xFF, 0xFF, 0x00}),
         {"LQ25", "65535", "00.00 (00.00.0000)", "0A.0B (FF.FF.FFFF)", "0C.0D"}},
        {"a type ending early", infoBytes("LQ\0X", 0x0000, 0x00000000, 0x0000, 0, 0x0000, {0, 0, 0}),
         {"LQ", "0", "00.00 (00.00.0000)", "00.00 (00.00.0000)", "00.00"}},
    };
    // A type whose bytes hold a zero is cut at that zero, so "LQ\0X" shows "LQ".
    for (const Case& c : cases)
        EXPECT_EQ(loader::describeBootInfo(BootInfo::decode(c.data)), c.texts) << c.what;
}

}  // namespace
