/*
 * Checks how a sensor's data reply becomes a Reading through readingFrom, and how readingDisplay
 * turns that Reading into readouts: signed temperature texts, N and C, C relative to each probe
 * variant's centre with its blink thresholds, frequency, and the reference-based readouts. It also
 * checks the supply voltage, which supplyVoltage reads from a separate reply. Replies come from
 * dataReply or are written into ReplyFields entries by hand.
 */
#include "src/brindor/core/measurement.h"

#include <gtest/gtest.h>

namespace {

using brindor::Blink;
using brindor::ReplyFields;

// Lays the eight frame bytes into entries 1 to 8 and leaves entry 0 as constructed. Temperature
// lands in entry 4, and N and C follow low byte first, so n 512 gives the bytes 0x00, 0x02.
ReplyFields dataReply(uint8_t temperature, uint16_t n, uint16_t c)
{
    ReplyFields f;
    const uint8_t bytes[] = {0x3E, 1, 0x06, temperature, uint8_t(n), uint8_t(n >> 8), uint8_t(c), uint8_t(c >> 8)};
    for (size_t i = 0; i < std::size(bytes); ++i)
        f.entries[i + 1] = bytes[i];
    return f;
}

TEST(ReadData, TemperatureIsSignedWithItsOwnTexts)
{
    struct Case {
        uint8_t byte;
        int degrees;
        const char* lbT;
        const char* field;
    };
    // The byte is read as two's complement, so 0xFF gives -1 and 0x80 gives -128. Only the
    // positive case expects lbT to carry the t= prefix, sign and unit.
    const Case cases[] = {{0xFF, -1, "-1", "-1"}, {0x80, -128, "-128", "-128"}, {0x7F, 127, "t=+127*C", "+127"}};
    for (const Case& c : cases) {
        const brindor::Reading r = brindor::readingFrom(dataReply(c.byte, 0, 0), 0);
        EXPECT_EQ(r.temperature, c.degrees);
        const brindor::ReadingDisplay d = brindor::readingDisplay(r, 0, {});
        EXPECT_EQ(d.lbT, QString::fromLatin1(c.lbT));
        EXPECT_EQ(d.temperature, QString::fromLatin1(c.field));
    }
}

TEST(ReadData, AReplyOrTheZerosOfALostOne)
{
    const brindor::Reading reply = brindor::readingFrom(dataReply(22, 512, 30000), 7);
    EXPECT_EQ(reply.N, 512);
    EXPECT_EQ(reply.C, 30000);

    ReplyFields zeros;  // what a poll leaves before its reply: "0" everywhere
    for (auto& e : zeros.entries)
        e = 0;
    EXPECT_EQ(brindor::readingFrom(zeros, 7).N, 0);

    ReplyFields never;  // nothing was ever received: N keeps its value, C and t count as 0
    const brindor::Reading empty = brindor::readingFrom(never, 7);
    EXPECT_EQ(empty.N, 7);
    EXPECT_EQ(empty.C, 0);
}

TEST(ReadData, RelativePositionAndItsBlinkThresholds)
{
    struct Case {
        int variant;
        int C;
        const char* lbC;
        const char* lbRuhProc;
        Blink blink;
    };
    // Variant 0 reads C 10000 as C = 0, and variant 6 reads 1600 as C = 0, so C 1000 under variant
    // 0 shows C = -9000. Keep marks the exact threshold (-9000 or +5000 for variant 0, -1400 for
    // variant 6) and Blink one step past it. The two-decimal percentage does not change between
    // 999 and 1001.
    const Case cases[] = {
        {0, 10000, "C = 0", "+0,00%", Blink::Normal},    {0, 1000, "C = -9000", "-18,00%", Blink::Keep},
        {0, 999, "C = -9001", "-18,00%", Blink::Blink},  {0, 1001, "C = -8999", "-18,00%", Blink::Normal},
        {0, 15000, "C = 5000", "+10,00%", Blink::Keep},  {0, 15001, "C = 5001", "+10,00%", Blink::Blink},
        {6, 1600, "C = 0", "+0,00%", Blink::Normal},     {6, 200, "C = -1400", "-2,40%", Blink::Keep},
        {6, 199, "C = -1401", "-2,40%", Blink::Blink},   {6, 5601, "C = 4001", "+6,85%", Blink::Blink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.variant) + " " + std::to_string(c.C));
        brindor::Reading r;
        r.C = c.C;
        const brindor::ReadingDisplay d = brindor::readingDisplay(r, c.variant, {});
        EXPECT_EQ(d.lbC, QString::fromLatin1(c.lbC));
        EXPECT_EQ(d.lbRuhProc, QString::fromLatin1(c.lbRuhProc));
        EXPECT_EQ(d.blink, c.blink);
    }
    // Variant 6's gauge top equals the 1600 that reads as C = 0 above.
    EXPECT_EQ(brindor::gaugeLayout(6).gauge1Max, 1600);
    EXPECT_EQ(brindor::gaugeLayout(3).trackBarMax, 12);
}

TEST(ReadData, FrequencyAbsoluteAndReferenceReadouts)
{
    brindor::Reading r;
    r.C = 0;
    // The frequency readout runs from 500 at C 0 to 1500 at the top of the 16-bit range.
    EXPECT_EQ(brindor::readingDisplay(r, 0, {}).frequency, 500);
    r.C = 65535;
    EXPECT_EQ(brindor::readingDisplay(r, 0, {}).frequency, 1500);

    r.C = 35000;
    r.temperature = 20;
    const brindor::ReadingDisplay d = brindor::readingDisplay(r, 0, {.RefCZH = 35000, .RefCZL = 70000, .RefTemperature = 20});
    EXPECT_EQ(d.absolute, QStringLiteral("0,558"));
    EXPECT_EQ(d.refZH, QStringLiteral("8,192"));
    EXPECT_EQ(d.refZL, QStringLiteral("0,000"));     // never below 0
    EXPECT_EQ(d.metrNull, QStringLiteral("-0,558"));  // may be
}

TEST(ReadDC, SupplyVoltageUnlessTheSensorSentNone)
{
    // Puts the two supply bytes at entries 4 and 5, low byte first. Both 0xFFFF and an untouched
    // ReplyFields give no value.
    const auto supply = [](uint8_t low, uint8_t high) {
        ReplyFields f;
        f.entries[4] = low;
        f.entries[5] = high;
        return brindor::supplyVoltage(f);
    };
    EXPECT_EQ(supply(0xFF, 0xFF), std::nullopt);
    EXPECT_EQ(supply(0x00, 0x40), std::optional<QString>(QStringLiteral("3,510")));
    EXPECT_EQ(brindor::supplyVoltage(ReplyFields {}), std::nullopt);
}

}  // namespace
