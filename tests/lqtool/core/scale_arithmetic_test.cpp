/*
 * Checks the arithmetic behind the scale, resolution and probe pages. It covers the control group
 * shown for a 16-bit value and shift, the value rebuilt from one edited control, the resolution
 * code from two flag bytes, and the probe preset chosen by length.
 */
#include "src/lqtool/core/device_record.h"
#include "src/lqtool/core/probe_table.h"
#include "src/lqtool/core/scale_arithmetic.h"

#include <gtest/gtest.h>

using namespace lqtool;

TEST(ScaleArithmetic, ShownFromValue)
{
    struct Case {
        uint32_t v;
        int shift;
        ScaleGroup expected;  // C, N, N max, P, F, track
    };
    // In these rows, 70000 is limited to 65535 before the shift by 2, giving 16383. N max is 65535
    // shifted right, so 1023 at shift 6. Track is 65535 minus C, so 32767 gives 32768. P and F
    // truncate: 32767 gives 49 and 999, and 65520 gives 99 and 1499.
    const Case cases[] = {
        {0, 6, {0, 0, 1023, 0, 500, 65535}},
        {65535, 6, {65535, 1023, 1023, 100, 1500, 0}},
        {32767, 0, {32767, 32767, 65535, 49, 999, 32768}},
        {4095 << 4, 4, {65520, 4095, 4095, 99, 1499, 15}},
        {70000, 2, {65535, 16383, 16383, 100, 1500, 0}},  // limited first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " shift " + std::to_string(c.shift));
        const ScaleGroup g = ScaleShown(c.v, c.shift);
        EXPECT_EQ(g.c, c.expected.c);
        EXPECT_EQ(g.n, c.expected.n);
        EXPECT_EQ(g.nMax, c.expected.nMax);
        EXPECT_EQ(g.p, c.expected.p);
        EXPECT_EQ(g.f, c.expected.f);
        EXPECT_EQ(g.track, c.expected.track);
    }
}

TEST(ScaleArithmetic, ValueFromEditedControl)
{
    struct Case {
        ScaleControl control;
        uint32_t value;
        int shift;
        uint32_t v;
    };
    // Going back the other way, N 1023 at shift 6 is 1023 << 6 = 65472, and P 50 gives 32767 (half
    // of 65535, truncated). F at or below 500 gives 0, and Track 0 gives 65535.
    const Case cases[] = {
        {ScaleControl::C, 1234, 6, 1234},
        {ScaleControl::C, 70000, 6, 65535},
        {ScaleControl::N, 1023, 6, 65472},
        {ScaleControl::N, 65535, 4, 65535},  // past the range once shifted
        {ScaleControl::P, 50, 0, 32767},
        {ScaleControl::P, 100, 0, 65535},
        {ScaleControl::F, 1000, 0, 32767},
        {ScaleControl::F, 1500, 0, 65535},
        {ScaleControl::F, 500, 0, 0},
        {ScaleControl::F, 499, 0, 0},
        {ScaleControl::Track, 0, 0, 65535},
        {ScaleControl::Track, 65535, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.control)) + " " + std::to_string(c.value));
        EXPECT_EQ(ScaleEdited(c.control, c.value, c.shift), c.v);
    }
}

TEST(Resolution, LargestLevelAndBar)
{
    struct Case {
        uint8_t flags, flags2;
        uint8_t code;
        uint32_t largest;
    };
    // Bit 0x80 of flags gives the low bit of the code, and bit 0x20 of flags2 gives the high bit.
    const Case cases[] = {{0x00, 0x00, 0, 1023}, {0x80, 0x00, 1, 4095}, {0x00, 0x20, 2, 16383}, {0x80, 0x20, 3, 65535}};
    for (const Case& c : cases) {
        EXPECT_EQ(ResolutionCode(c.flags, c.flags2), c.code);
        EXPECT_EQ(LargestLevel(c.code), c.largest);
    }
    // 12 bits: a level of 4095 shifted to 16 bits draws 327 pixels.
    EXPECT_EQ(BarHeight(4095u << ResolutionShift(1)), 327);
}

TEST(ProbeTable, RowByProbeLength)
{
    struct Case {
        uint32_t length;
        size_t row;
        uint8_t ffCode, gain;
        bool probeClass;
    };
    // Lengths 300 and 301 sit on either side of a row boundary; 3950 and any longer length stay on
    // the last row, 39.
    const Case cases[] = {
        {0, 0, 0, 4, false},     {150, 1, 0, 4, false},   {300, 2, 1, 4, false},  {301, 3, 1, 3, false},
        {600, 5, 2, 3, false},   {700, 6, 3, 2, true},    {1000, 9, 4, 2, true},  {1600, 15, 7, 1, true},
        {1700, 16, 8, 0, true},  {3950, 39, 19, 0, true}, {4000, 39, 19, 0, true}, {4001, 39, 19, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(ProbeTable::rowFor(c.length), c.row);
        DeviceRecord r;
        r.probeLength = c.length;
        // The starting bytes 0x01 and 0xFF show bit 6 being both set (0x41) and cleared (0xBF).
        r.flags2 = c.probeClass ? 0x01 : 0xFF;
        ApplyProbeTable(r);
        EXPECT_EQ(r.ffCode, c.ffCode);
        EXPECT_EQ(r.gain, c.gain);
        EXPECT_EQ(r.flags2, c.probeClass ? 0x41 : 0xBF);  // only bit 6 changes
    }
}
