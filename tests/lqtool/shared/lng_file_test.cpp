/*
 * Checks the language file's LANG section, where a missing file reads as English with no languages
 * and WriteSelected rewrites SELECTED while keeping the LANGn lines. It also checks the UART
 * settings file, whose missing values take defaults and whose address is clamped.
 */
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/uart_settings_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>


using namespace lqtool;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

}  // namespace

TEST(LngFile, MissingFileGivesEveryDefault)
{
    testsupport::TempDir dir;
    const LngFile lng(dir.file("LQ20_Install.lng"));
    EXPECT_EQ(lng.Selected(), "English");
    EXPECT_TRUE(lng.Languages().empty());
}

TEST(LngFile, ListsLanguagesAndReadsTheChosenSection)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("LQ20_Install.lng");
    writeFile(path, "[LANG]\nSELECTED=Russian\nLANG1=English\nLANG2=Russian\nLANG4=Deutsch\n"
                    "[English]\nmsg_device_wrong=Device not supported\n"
                    "[Russian]\nmsg_device_wrong=Не то устройство\nstr_enable=\nsta_device6=Молчит\n"
                    "str_CmbBits2=14 bits\n");
    LngFile lng(path);
    EXPECT_EQ(lng.Selected(), "Russian");
    EXPECT_EQ(lng.Languages(), (std::vector<std::string> {"English", "Russian"}));  // LANG3 missing ends it

    // WriteSelected reports success, and a fresh read of the same path sees the new choice.
    EXPECT_TRUE(lng.WriteSelected("English"));
    EXPECT_EQ(LngFile(path).Selected(), "English");
    EXPECT_NE(readFile(path).find("LANG2=Russian"), std::string::npos);
}

TEST(UartSettingsFile, DefaultsAndClamping)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("LQ20_Install.ini");
    const UartSettings defaults = ReadUartSettings(path);
    EXPECT_EQ(defaults.NUM, kDefaultPort);
    EXPECT_EQ(defaults.BAUD, 19200u);
    EXPECT_EQ(defaults.ADDR, 1u);

    // Each address text with what it reads as: 300 clamps to 255, -5 to 0, 17 stays, and x, not a
    // number, falls back to the default 1.
    const std::pair<const char*, uint32_t> addresses[] = {{"300", 255}, {"-5", 0}, {"17", 17}, {"x", 1}};
    for (const auto& [text, expected] : addresses) {
        writeFile(path, std::string("[UART]\nNUM=/dev/ttyUSB0\nBAUD=9600\nADDR=") + text + "\n");
        EXPECT_EQ(ReadUartSettings(path).ADDR, expected) << text;
    }
}
