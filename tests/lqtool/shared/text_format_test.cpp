/*
 * Checks the shared text helpers behind the tools' messages and device pages: FormatText's
 * placeholder substitution, WithPortPath's replacement of a COM port name by a device path,
 * ParseFloat's strict number parsing, and the texts shown for a device's date, serial, firmware
 * and volume.
 */
#include "src/lqtool/shared/device_texts.h"
#include "src/lqtool/shared/text_format.h"

#include <gtest/gtest.h>

using namespace lqtool;

TEST(FormatText, SubstitutesOnlyItsPlaceholdersInOrder)
{
    EXPECT_EQ(FormatText("Значение в литрах превышает объем бака,cтрока %d", {3}),
              "Значение в литрах превышает объем бака,cтрока 3");
    // "%%" yields one percent sign and "%c" takes a character value, so the values fill the
    // placeholders left to right.
    EXPECT_EQ(FormatText("%d of %d, %c: 100%%", {1, 2, 'A'}), "1 of 2, A: 100%");
    // Anything else stays as written, also a placeholder without a value.
    EXPECT_EQ(FormatText("%n %x %d %d", {5}), "%n %x 5 %d");
    EXPECT_EQ(FormatText("100%", {}), "100%");
    // A port's path stands where a port number stood.
    EXPECT_EQ(FormatText("Порт %d занят", {std::string("/dev/ttyUSB0")}), "Порт /dev/ttyUSB0 занят");
    EXPECT_EQ(FormatText("Файл: %s%c", {std::string("/tmp/a.xlsx"), '\n'}), "Файл: /tmp/a.xlsx\n");
}

TEST(WithPortPath, ThePathTakesThePlaceOfComAndItsNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ошибка открытия порта COM", "Ошибка открытия порта /dev/ttyUSB0"},
        {"Ошибка открытия порта COM%d", "Ошибка открытия порта /dev/ttyUSB0"},
        {"COM%d: no answer", "/dev/ttyUSB0: no answer"},
        {"Port %d is busy", "Port /dev/ttyUSB0 is busy"},
        {"Cannot open the port ", "Cannot open the port /dev/ttyUSB0"},  // a translation without COM
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(WithPortPath(text, "/dev/ttyUSB0"), shown) << text;
}

TEST(ParseFloat, AcceptsOnlyWholeFiniteNumbers)
{
    EXPECT_EQ(ParseFloat(" 12.5 "), 12.5f);
    EXPECT_EQ(ParseFloat("-3"), -3.0f);
    // A trailing letter as in "1.5l", infinities, NaN and "1e39", which lies past the largest
    // float, all give no value.
    for (const char* bad : {"", "  ", "abc", "1.5l", "inf", "-infinity", "nan", "1e39"})
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;
}

TEST(DeviceTexts, PageFields)
{
    // The date's bytes 3, 11 and 15, highest first.
    EXPECT_EQ(DateText(0x030B0F), "041215");
    // Serials are padded with zeros to six digits; a longer serial keeps all its digits.
    EXPECT_EQ(SerialText(4321), "004321");
    EXPECT_EQ(SerialText(12345678), "12345678");
    // Each hex digit of the firmware byte becomes one character, with a 0 after them: 0x1A gives
    // "1.A0".
    EXPECT_EQ(FirmwareText(0x12), "1.20");
    EXPECT_EQ(FirmwareText(0x1A), "1.A0");
    // The volume is rounded to one decimal, so 99.96 carries over into "100.0".
    EXPECT_EQ(VolumeText(99.96f), "100.0");
}
