/*
 * Checks the table that turns a device's refusal byte into a negative loader code, and each code
 * into the text its error box shows.
 */
#include "src/loader/core/boot_errors.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BootErrors, DeviceRefusalsNameTheirTexts)
{
    struct Case {
        uint8_t deviceError;
        int code;
        const char* text;
    };
    // Bytes 255 to 251 map in order to -2101 through -2105, but 250 and 249 take -2107 and -2108,
    // while 248, 0 and other bytes fall to the unknown -2106.
    const Case cases[] = {
        {255, -2101, "Device Error. Incorrect data block."},
        {254, -2102, "Device Error. Incorrect command."},
        {253, -2103, "Device Error. Failed to write data into device."},
        {252, -2104, "Device Error. Loaded module is damaged."},
        {251, -2105, "Device Error. The file is not a valid module for this device."},
        {250, -2107, "Device Error. Temperature is too low for programming."},
        {249, -2108, "Device Error. Uploadable file is intended for a device with a different serial number."},
        {248, -2106, "Device Error. Unknown Error."},
        {0, -2106, "Device Error. Unknown Error."},
    };
    for (const Case& c : cases) {
        const int code = loader::bootErrorFromDevice(c.deviceError);
        EXPECT_EQ(code, c.code) << int(c.deviceError);
        // Codes are negative, so the text lookup is given their absolute value.
        EXPECT_EQ(loader::LoaderString(std::abs(code)), c.text) << int(c.deviceError);
    }
}

TEST(BootErrors, LoaderCodesHaveTheirTexts)
{
    // The same lookup serves the loader's own codes, each by its positive value.
    EXPECT_EQ(loader::LoaderString(2001), "Unknown Error.");
    EXPECT_EQ(loader::LoaderString(2005), "Device not found.");
    EXPECT_EQ(loader::LoaderString(2011), "Device data exchange Error.");
    EXPECT_EQ(loader::LoaderString(2016), "COM-Port is busy or not exist.");
    EXPECT_EQ(loader::LoaderString(2019), "File Open Error.");
    EXPECT_EQ(loader::LoaderString(2020), "File Read Error.");
    EXPECT_EQ(loader::LoaderString(2021), "The file is not a module of this device.");
    EXPECT_EQ(loader::LoaderString(2025), "File Create Error.");
    EXPECT_EQ(loader::LoaderString(2026), "File Write Error.");
    EXPECT_EQ(loader::LoaderString(2111), "Canceled.");
    // A file dialog's own failure code has no text: its box is empty.
    EXPECT_EQ(loader::LoaderString(12290), "");
}

}  // namespace
