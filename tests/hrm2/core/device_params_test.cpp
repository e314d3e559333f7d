#include "src/hrm2/core/device_params.h"

#include <gtest/gtest.h>

using namespace hrm2;

TEST(DeviceParams, WriteBytesFromTheStoredBytesAndThePage)
{
    struct Case {
        DeviceParamsBytes stored;  // 0x41 flags, interval, 0x60 flags, mode
        int baudItem, bitsItem, modeItem;
        uint8_t flags, reportMode, mode;
        uint32_t baud;
    };
    const Case cases[] = {
        // 0x60 kept from the stored flags, 0x10 the speed's index 4 (19200), 0x80 for 12 bit.
        {{0xFF, 0, 0xFF, 0xFF}, 3, 1, 0, 0xF0, 0xEA, 0x7E, 19200},
        // 10 bit clears both width bits; passive sets bit 7 of the mode byte.
        {{0x80, 0, 0x08, 0x01}, 0, 0, 1, 0x04, 0x08, 0x80, 2400},
        // 16 bit sets the flags' bit 7 and the mode's bit 0; 14 bit only the mode's.
        {{0x00, 0, 0x00, 0x00}, 6, 3, 0, 0x9C, 0x00, 0x01, 115200},
        {{0x00, 0, 0x00, 0x00}, 2, 2, 0, 0x0C, 0x00, 0x01, 9600},
    };
    for (const Case& c : cases) {
        DeviceParamsPage page;
        page.address = 42;
        page.baudItem = c.baudItem;
        page.bitsItem = c.bitsItem;
        page.modeItem = c.modeItem;
        const DeviceParamsWrite w = DeviceParamsToWrite(c.stored, page);
        SCOPED_TRACE(testing::Message() << "baud item " << c.baudItem << ", width item " << c.bitsItem);
        EXPECT_EQ(w.flags, c.flags);
        EXPECT_EQ(w.reportMode, c.reportMode);
        EXPECT_EQ(w.mode, c.mode);
        EXPECT_EQ(w.baud, c.baud);
        EXPECT_EQ(w.address, 42);
    }
}

TEST(DeviceParams, PageShowsThePassportWidthAndOutputUnit)
{
    lqtool::UartInfo info;
    info.date = 11 << 16 | 5 << 8 | 22;
    info.serial = 4321;
    info.model = 7;
    info.version = 0x21;
    info.address = 9;
    HubSettings settings;
    settings.setFlags(HubSettings::kFlagAbsoluteOutput);
    settings.setMlPerBit(1000);
    const DeviceParamsBytes bytes {0x80, 5, 0, 0x81};
    DeviceParamsPage page = DeviceParamsShown(info, 0xFA, bytes, settings, 19200);
    EXPECT_EQ(page.date, "120622");
    EXPECT_EQ(page.serial, "004321");
    EXPECT_EQ(page.model, "7");
    EXPECT_EQ(page.version, "2.10");
    EXPECT_EQ(page.revision, "2");  // bits 0-2 of 0xFA
    EXPECT_EQ(page.address, 9);
    EXPECT_EQ(page.baudItem, 3);
    EXPECT_EQ(page.bitsItem, 3);  // mode bit 0 and flags bit 7: 16 bit
    EXPECT_EQ(page.modeItem, 1);
    EXPECT_TRUE(page.absolute);
    EXPECT_EQ(page.absolutItem, 3);

    // An ml per bit the list does not have shows no item, and is written back as 1.
    settings.setMlPerBit(5);
    page = DeviceParamsShown(info, 0, bytes, settings, 19200);
    EXPECT_EQ(page.absolutItem, -1);
    page.absolute = false;
    ApplyOutputUnit(page, settings);
    EXPECT_EQ(settings.MlPerBit(), 1);
    EXPECT_EQ(settings.Flags() & HubSettings::kFlagAbsoluteOutput, 0);
    page.absolute = true;
    page.absolutItem = 4;
    ApplyOutputUnit(page, settings);
    EXPECT_EQ(settings.MlPerBit(), 10000);
    EXPECT_EQ(settings.Flags(), HubSettings::kFlagAbsoluteOutput);
}
