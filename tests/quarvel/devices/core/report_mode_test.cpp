/*
 * Tests how SettingsControls are packed into and read from report-mode bytes A, B and C. The data
 * class is two bits: bit 7 of A holds the low bit, and the high bit goes to C bit 0 or B bit 5
 * according to DataClassHighBit. Each build function takes the old byte and changes only the bits
 * that a control with a chosen value covers.
 */
#include "src/quarvel/devices/core/report_mode.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

TEST(ReportMode, EachDataClassGoesToItsBitsAndBack)
{
    struct Case {
        int dataClass;
        uint8_t a;      // bit 7
        uint8_t c;      // bit 0, KT and KW sensors
        uint8_t kmB;    // bit 5, KM sensors
    };
    // Class 3 is binary 11, so A gets 0x80 and the high-bit byte gets its bit; class 2 sets only
    // the high bit.
    const Case cases[] = {{0, 0x00, 0x00, 0x00}, {1, 0x80, 0x00, 0x00}, {2, 0x00, 0x01, 0x20}, {3, 0x80, 0x01, 0x20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dataClass);
        SettingsControls controls;
        controls.DataClass = k.dataClass;
        EXPECT_EQ(buildByteA(0x00, controls) & 0x80, k.a);
        EXPECT_EQ(buildByteC(DataClassHighBit::ByteC, 0x00, controls, false), k.c);
        EXPECT_EQ(buildByteB(DataClassHighBit::ByteB, 0x00, controls) & 0x20, k.kmB);
        // When the high bit lives in B, buildByteC passes the old byte through.
        EXPECT_EQ(buildByteC(DataClassHighBit::ByteB, 0x00, controls, false), 0) << "KM sensors keep C";
        EXPECT_EQ(dataClassOf(DataClassHighBit::ByteC, k.a, 0, k.c), k.dataClass);
        EXPECT_EQ(dataClassOf(DataClassHighBit::ByteB, k.a, k.kmB, 0), k.dataClass);
    }
}

TEST(ReportMode, BytesShowTheirControlsAndKeepTheBitsNoControlShows)
{
    SettingsControls shown;
    showByteA(0x90, shown);  // speed 19200, averaging on, low class bit
    EXPECT_FALSE(shown.AutoData);
    EXPECT_EQ(shown.SpeedIndex, 3);
    EXPECT_TRUE(shown.Filter);
    EXPECT_EQ(shown.DataClass, 1);
    showByteA(0x63, shown);  // speed bits 0: no speed; averaging off
    EXPECT_TRUE(shown.AutoData && shown.TextFormat);
    EXPECT_EQ(shown.SpeedIndex, -1);
    EXPECT_FALSE(shown.Filter);
    showByteB(0x81, shown);
    EXPECT_TRUE(shown.FreqOut);
    EXPECT_FALSE(shown.NetMode);
    EXPECT_TRUE(thermoCompOf(0x20));
    EXPECT_FALSE(thermoCompOf(0x01));

    // Nothing chosen in the speed or class list leaves those bits; bit 5 of A is never touched.
    SettingsControls c;
    c.AutoData = true;
    c.Filter = false;
    // The speed field (bits 2 to 4, here 5) and bit 7 carry over from 0xB4; only bits 6 and 0
    // change.
    EXPECT_EQ(buildByteA(0xB4, c), 0xF5);
    c.SpeedIndex = 6;
    c.DataClass = 0;
    // Speed index 6 is stored as field 7 (0x7D has 7 in bits 2 to 4), and class 0 clears bit 7.
    EXPECT_EQ(buildByteA(0xB4, c), 0x7D);
    c.FreqOut = true;
    c.NetMode = false;
    // 0x4A gains bits 7 and 0, the same bits that showByteB read from 0x81 as FreqOut on and
    // NetMode off.
    EXPECT_EQ(buildByteB(DataClassHighBit::ByteC, 0x4A, c), 0xCB);
    c.ThermoComp = true;
    // With the last argument true the thermo bits are rebuilt: comp on turns 0x21 into 0x10, comp
    // off turns 0x31 into 0, and class 0 clears bit 0 both times.
    EXPECT_EQ(buildByteC(DataClassHighBit::ByteC, 0x21, c, true), 0x10);
    c.ThermoComp = false;
    EXPECT_EQ(buildByteC(DataClassHighBit::ByteC, 0x31, c, true), 0x00);
}

}  // namespace
