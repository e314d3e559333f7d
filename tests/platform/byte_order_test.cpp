#include "platform/byte_order.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ByteOrder, LittleEndianFields)
{
    uint8_t b[8];
    putU16(b, 0x1234);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(getU16(b), 0x1234);
    putU32(b, 0xA1B2C3D4);
    EXPECT_EQ(getU24(b), 0xB2C3D4u);
    putF32(b, 2.5f);
    EXPECT_EQ(getF32(b), 2.5f);
    // A date as the calibration record stores it: 2.5 days, low word first.
    putF64(b, 2.5);
    EXPECT_EQ(b[7], 0x40);
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(getF64(b), 2.5);
}
