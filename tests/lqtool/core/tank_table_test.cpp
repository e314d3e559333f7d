/*
 * Drives the tank-table builder and checker through their results. BuildHubData turns a volume
 * text and up to 120 tare points into a sealed 512-byte version 0x0200 structure on a
 * DeviceRecord, or it refuses with an error and a row and leaves the bytes as they were.
 * CheckHubData is fed structures sealed by hand, where the version and length rules answer before
 * the word sum does. The last test covers the version text, the ml-per-bit index and decoding
 * points back into litres.
 */
#include "src/lqtool/core/tank_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

using namespace lqtool;

namespace {

// Adds the bytes as little-endian 16-bit words, wrapping at 65536. For a sealed structure the
// words, checksum included, add up to 0.
uint16_t wordSum(const sensor::HubDataV2& hub)
{
    uint16_t sum = 0;
    for (size_t i = 0; i < hub.bytes.size(); i += 2)
        sum = static_cast<uint16_t>(sum + (hub.bytes[i] | (hub.bytes[i + 1] << 8)));
    return sum;
}

// Copies the points into the front of a value-initialised table, so every later entry is code 0
// with 0 litres, which the builder takes as the table's end.
TarePoints tableOf(std::initializer_list<TarePoint> points)
{
    TarePoints table {};
    std::copy(points.begin(), points.end(), table.begin());
    return table;
}

}  // namespace

TEST(BuildHubData, BuildsASealedStructure)
{
    const TarePoints points = tableOf({{100, 0}, {2000, 50.0f}, {4000, 100.0f}});
    DeviceRecord r;
    r.hubData.bytes[20] = 0x5A;                // behind the fields: kept
    r.hubData.setPoint(5, 0x1111, 0x2222);     // behind the count: kept
    r.hubData.setFlags(0x81);
    // The first field turns hubActive on, and index 2 selects 100 ml per bit, as MlPerBitIndex
    // maps it. The flags 0x81 set before come back with 0x04 added, and the spaces around the
    // volume text are accepted.
    const TankBuildResult result = BuildHubData({true, " 100.0 ", true, 2}, points, r);
    ASSERT_EQ(result.error, TankBuildResult::None);
    const sensor::HubDataV2& h = r.hubData;
    EXPECT_EQ(r.hubDataValid, 1);
    EXPECT_EQ(r.hubActive, 1);
    EXPECT_EQ(h.Length(), 512);
    EXPECT_EQ(h.Version(), 0x0200);
    EXPECT_EQ(wordSum(h), 0);
    EXPECT_TRUE(h.isValid());
    EXPECT_EQ(h.PointCount(), 3);
    EXPECT_FLOAT_EQ(h.TankVolume(), 100.0f);
    EXPECT_EQ(h.MlPerBit(), 100);
    EXPECT_EQ(h.Flags(), 0x85);
    EXPECT_EQ(h.LevelCode(1), 2000);
    // Litres are stored as a share of the volume in 0..65535, so 0 litres gives 0 and the full 100
    // litres gives 65535.
    EXPECT_EQ(h.VolumeFraction(0), 0);
    EXPECT_EQ(h.VolumeFraction(1), 32768);  // 50 x 65535 / 100 + 0.5, whole part
    EXPECT_EQ(h.VolumeFraction(2), 65535);
    EXPECT_EQ(h.bytes[20], 0x5A);
    EXPECT_EQ(h.LevelCode(5), 0x1111);

    // Rebuilding the same record with everything off writes 0 ml per bit, returns the flags to the
    // 0x81 set at the start and drops hubActive to 0.
    const TankBuildResult noItem = BuildHubData({false, "100", false, -1}, points, r);
    ASSERT_EQ(noItem.error, TankBuildResult::None);
    EXPECT_EQ(r.hubData.MlPerBit(), 0);
    EXPECT_EQ(r.hubData.Flags(), 0x81);
    EXPECT_EQ(r.hubActive, 0);
}

TEST(BuildHubData, EmptyTablePassesWithVolumeZero)
{
    DeviceRecord r;
    // A volume of 0 is accepted when no point follows it and the output is off, and the result is
    // still marked valid.
    ASSERT_EQ(BuildHubData({false, "0", false, 0}, TarePoints {}, r).error, TankBuildResult::None);
    EXPECT_EQ(r.hubData.PointCount(), 0);
    EXPECT_EQ(r.hubDataValid, 1);
}

TEST(BuildHubData, FullTableCountsAll120)
{
    TarePoints points;
    // Codes 1 to 120 contain no code-0 end, and 0..119 litres stay under 200, so the count reaches
    // the table's full size.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = {static_cast<uint16_t>(i + 1), static_cast<float>(i)};
    DeviceRecord r;
    ASSERT_EQ(BuildHubData({false, "200", false, 0}, points, r).error, TankBuildResult::None);
    EXPECT_EQ(r.hubData.PointCount(), 120);
}

TEST(BuildHubData, RefusesAndChangesNothing)
{
    // row is the 1-based point that a refusal names, or 0 when the volume text itself is refused.
    struct Case {
        std::string volume;
        std::vector<TarePoint> points;
        TankBuildResult::Error error;
        int row;
        bool hubActive = false;
    };
    // A volume text is refused when it is empty, not wholly a number, not finite, negative or past
    // float range (1e39), and a volume of 0 with points is undefined. Litres are refused above the
    // volume, below zero or when not finite. In the row-2 infinity case, a code-0 point holding 5
    // of 100 litres keeps a non-zero fraction, so the table goes on to the infinite point.
    const Case cases[] = {
        {"", {}, TankBuildResult::VolumeWrong, 0},
        {"abc", {}, TankBuildResult::VolumeWrong, 0},
        {"12abc", {}, TankBuildResult::VolumeWrong, 0},
        {"inf", {}, TankBuildResult::VolumeWrong, 0},
        {"nan", {}, TankBuildResult::VolumeWrong, 0},
        {"-1", {}, TankBuildResult::VolumeWrong, 0},
        {"1e39", {}, TankBuildResult::VolumeWrong, 0},
        {"0", {{10, 1.0f}}, TankBuildResult::VolumeUndefined, 0},
        {"100", {{10, 120.0f}}, TankBuildResult::LitresWrong, 1},
        {"100", {{10, 1.0f}, {20, -1.0f}}, TankBuildResult::LitresNegative, 2},
        {"100", {{10, 1.0f}, {20, 2.0f}, {30, NAN}}, TankBuildResult::LitresWrong, 3},
        {"100", {{0, 5.0f}, {20, INFINITY}}, TankBuildResult::LitresWrong, 2},
        // The device's output would be turned over to a table without points.
        {"100", {}, TankBuildResult::EmptyWhileActive, 0, true},
        {"0", {}, TankBuildResult::EmptyWhileActive, 0, true},
        // The table ends at code 0 with 0 litres: points after it would be lost on the way.
        {"0", {{0, 0.0f}, {10, 1.0f}}, TankBuildResult::ZeroPointInside, 1, true},
        {"100", {{10, 1.0f}, {0, 0.0f}, {20, 2.0f}}, TankBuildResult::ZeroPointInside, 2},
        {"100", {{10, 1.0f}, {20, 2.0f}, {0, 0.0f}, {0, 0.0f}, {30, 3.0f}}, TankBuildResult::ZeroPointInside, 3},
        // A point of code 0 whose litres the volume keeps as 0 ends the table as well, also as its
        // only point.
        {"150000", {{0, 1.0f}, {1000, 50000.0f}, {2000, 150000.0f}}, TankBuildResult::LitresKeptAsZero, 1},
        {"150000", {{0, 1.1f}}, TankBuildResult::LitresKeptAsZero, 1},
        {"200000", {{10, 5.0f}, {0, 1.5f}, {20, 10.0f}}, TankBuildResult::LitresKeptAsZero, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("volume '" + c.volume + "'");
        TarePoints points {};
        std::copy(c.points.begin(), c.points.end(), points.begin());
        DeviceRecord r;
        // The record gets a count, a volume and the valid mark before the call, so any write made
        // during a refusal would show in the byte comparison.
        r.hubData.setPointCount(7);
        r.hubData.setTankVolume(55.5f);
        r.hubDataValid = 1;
        const auto before = r.hubData.bytes;
        const TankBuildResult result = BuildHubData({c.hubActive, c.volume, true, 1}, points, r);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.row, c.row);
        EXPECT_EQ(r.hubDataValid, 0);
        EXPECT_EQ(r.hubData.bytes, before);
        if (c.error == TankBuildResult::LitresKeptAsZero) {
            // A LitresKeptAsZero refusal also hands back the volume parsed from the text.
            EXPECT_EQ(result.volume, std::stof(c.volume));
        }
    }
}

// A point of code 0 is kept, and the table goes on, once its litres round to a fraction of 1:
// from half a 65535th of the volume, so a litre ends the table only in a tank above 131,070
// litres. The litres a refusal names as enough are kept in any tank.
TEST(BuildHubData, ACodeZeroPointEndsTheTableByTheFractionItIsKeptAs)
{
    // Worked example: 1 litre of 131,070 is 65535/131070 = 0.5 of a step, and adding 0.5 gives
    // exactly 1, so it is kept. Of 131,071 it falls just under and rounds to 0. In 150,000 litres,
    // 1.2 l gives 0.524 and 1.1 l gives 0.481.
    const struct {
        float volume;
        float litres;
        std::optional<uint16_t> fraction;  // none: refused
    } cases[] = {
        {131070.0f, 1.0f, 1},
        {131071.0f, 1.0f, std::nullopt},
        {150000.0f, 1.2f, 1},
        {150000.0f, 1.1f, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " l, " + std::to_string(c.litres));
        DeviceRecord r;
        const TankBuildResult result =
            BuildHubData({false, std::to_string(c.volume), false, 0}, tableOf({{0, c.litres}, {10, c.volume}}), r);
        if (!c.fraction) {
            EXPECT_EQ(result.error, TankBuildResult::LitresKeptAsZero);
            continue;
        }
        ASSERT_EQ(result.error, TankBuildResult::None);
        EXPECT_EQ(r.hubData.PointCount(), 2);
        EXPECT_EQ(r.hubData.VolumeFraction(0), *c.fraction);
    }
    // The least litres named are the least tenth kept: a tenth less is refused.
    const struct {
        float volume;
        double least;
    } leasts[] = {{131071.0f, 1.1}, {150000.0f, 1.2}, {1.0e6f, 7.7}, {3.0e38f, 0}};
    for (const auto& c : leasts) {
        SCOPED_TRACE(c.volume);
        const double least = leastLitresAtCodeZero(c.volume, HubVolumeFraction);
        if (c.least > 0) {
            EXPECT_DOUBLE_EQ(least, c.least);
        }
        const auto build = [&](double litres) {
            DeviceRecord r;
            const TankBuildResult result = BuildHubData({false, std::to_string(c.volume), false, 0},
                                                        tableOf({{0, static_cast<float>(litres)}, {10, c.volume}}), r);
            // Pairs the error with the first stored fraction, so the least litres must both pass
            // and land exactly on fraction 1.
            return std::pair(result.error, r.hubData.VolumeFraction(0));
        };
        EXPECT_EQ(build(least), std::pair(TankBuildResult::None, uint16_t {1}));
        if (c.least > 0) {
            EXPECT_EQ(build(least - 0.1).first, TankBuildResult::LitresKeptAsZero);
        }
    }
}

TEST(CheckHubData, RefusesWrongVersionLengthCountAndSum)
{
    sensor::HubDataV2 good;
    good.setLength(512);
    good.setPointCount(120);
    good.seal();
    EXPECT_EQ(CheckHubData(good), HubDataCheck::Ok);

    struct Case {
        const char* what;
        void (*spoil)(sensor::HubDataV2&);
        HubDataCheck result;
    };
    // Length and version are changed without resealing, so these cases also show that those rules
    // answer before the checksum.
    const Case cases[] = {
        {"version 1", [](sensor::HubDataV2& h) { h.bytes[5] = 1; }, HubDataCheck::VersionWrong},
        {"length 514", [](sensor::HubDataV2& h) { h.setLength(514); }, HubDataCheck::LengthWrong},
        {"length 65535", [](sensor::HubDataV2& h) { h.setLength(65535); }, HubDataCheck::LengthWrong},
        {"121 points", [](sensor::HubDataV2& h) { h.setPointCount(121); }, HubDataCheck::LengthWrong},
        {"a changed byte", [](sensor::HubDataV2& h) { h.bytes[100] ^= 1; }, HubDataCheck::CrcWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sensor::HubDataV2 h = good;
        c.spoil(h);
        EXPECT_EQ(CheckHubData(h), c.result);
    }
    // A shorter length sums only its own words (a table of the header alone holds no points).
    sensor::HubDataV2 shortLength = good;
    shortLength.setPointCount(0);
    shortLength.setLength(32);
    // The checksum word in bytes 2 and 3 is zeroed before the first 16 words are summed. It is
    // then set to the negated sum, so those 16 words total 0.
    shortLength.bytes[2] = 0;
    shortLength.bytes[3] = 0;
    uint16_t sum = 0;
    for (size_t i = 0; i < 32; i += 2)
        sum = static_cast<uint16_t>(sum + (shortLength.bytes[i] | (shortLength.bytes[i + 1] << 8)));
    shortLength.bytes[2] = static_cast<uint8_t>(-sum);
    shortLength.bytes[3] = static_cast<uint8_t>(static_cast<uint16_t>(-sum) >> 8);
    EXPECT_EQ(CheckHubData(shortLength), HubDataCheck::Ok);
}

TEST(CheckHubData, ALengthThatDoesNotCoverTheHeaderAndPointsIsWrong)
{
    struct Case {
        const char* what;
        uint16_t length;
        uint16_t points;
        HubDataCheck result;
    };
    // The header takes 32 bytes and each point 4, so 3 points need 44 bytes. 42 falls short, 44 is
    // exact, and 0 fails even with no points.
    const Case cases[] = {
        {"empty, whatever it holds", 0, 0, HubDataCheck::LengthWrong},
        {"empty with points", 0, 3, HubDataCheck::LengthWrong},
        {"shorter than its points", 32 + 4 * 3 - 2, 3, HubDataCheck::LengthWrong},
        {"exact", 32 + 4 * 3, 3, HubDataCheck::Ok},
        {"the header alone", 32, 0, HubDataCheck::Ok},
        {"513", 513, 3, HubDataCheck::LengthWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sensor::HubDataV2 h;
        h.setPointCount(c.points);
        h.setTankVolume(-50.0f);  // what an unchecked decode would turn into negative litres
        for (uint16_t i = 0; i < 4; ++i)
            h.setPoint(i, static_cast<uint16_t>(100 * i), 65535);
        h.setLength(c.length);
        // Sealed over its own length, so only the length rule can refuse it.
        h.bytes[4] = 0x00;
        h.bytes[5] = 0x02;
        // WordSum takes a count of words, so the sum covers exactly the length under test.
        const uint16_t sum = WordSum(h.bytes, c.length / 2u);
        h.bytes[2] = static_cast<uint8_t>(-sum);
        h.bytes[3] = static_cast<uint8_t>(static_cast<uint16_t>(-sum) >> 8);
        EXPECT_EQ(CheckHubData(h), c.result);
        EXPECT_EQ(h.isValid(), c.result == HubDataCheck::Ok);
    }
}

TEST(TankTable, VersionTextItemIndexAndDecode)
{
    // The high byte goes before the point and the low byte after it as two hex digits, so 0x02AB
    // reads 2.AB.
    EXPECT_EQ(HubVersionText(0x0200), "2.00");
    EXPECT_EQ(HubVersionText(0x0100), "1.00");
    EXPECT_EQ(HubVersionText(0x02AB), "2.AB");
    // Each power of ten from 1 to 10000 ml maps to its exponent, 0 gives -1, and 65535 lands on 4
    // as 10000 does.
    const std::pair<uint16_t, int> items[] = {{0, -1}, {1, 0}, {10, 1}, {100, 2}, {1000, 3}, {10000, 4}, {65535, 4}};
    for (const auto& [ml, index] : items)
        EXPECT_EQ(MlPerBitIndex(ml), index) << ml;

    sensor::HubDataV2 h;
    h.setTankVolume(200.0f);
    h.setPointCount(2);
    h.setPoint(0, 10, 0);
    h.setPoint(1, 900, 65535);
    h.setPoint(2, 1000, 100);  // behind the count
    TarePoints points;
    points.fill({7, 7.0f});
    // Decoding turns each fraction back into litres of the volume, so 65535 of 200 gives 200
    // litres. It resets entries past the count to code 0 and 0 litres, over the 7s laid in first.
    DecodeTarePoints(h, points);
    EXPECT_EQ(points[0].code, 10);
    EXPECT_FLOAT_EQ(points[1].litres, 200.0f);
    EXPECT_EQ(points[2].code, 0);
    EXPECT_EQ(points[2].litres, 0.0f);
}
