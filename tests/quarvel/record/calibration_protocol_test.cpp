/*
 * Checks the fixed-size byte image of CalibrationProtocol: where fields sit, that arbitrary bytes
 * survive decode, copy and encode, that padding belongs to the record rather than to the device
 * state, that clear zeroes the image, and that row counts are clamped to the tables. It also
 * checks the order in which CompareProtocol reports the first difference between a record and a
 * sensor. randomImage fills a kSize buffer from a seeded Mersenne Twister, so each seed gives the
 * same image on every run.
 */
#include "tests/quarvel/record/protocol_fixture.h"

#include "src/quarvel/record/calibration_protocol.h"

#include <gtest/gtest.h>

#include <random>

using namespace quarvel;

namespace {

std::vector<uint8_t> randomImage(uint32_t seed)
{
    std::mt19937 gen(seed);
    std::vector<uint8_t> bytes(CalibrationProtocol::kSize);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(gen());
    return bytes;
}

TEST(CalibrationProtocol, FieldsSitAtTheirOffsets)
{
    auto r = fixture::threePoints();
    r->Device.DataFrame = {0x3E, 1, 0x06, 22, 0x34, 0x12, 0x78, 0x56, 0xAA};
    r->Device.ManufactureDate = 42370;
    r->Device.FirmwareVersion = 0x54;
    r->Device.InfoWord13 = 0xBEEF;
    r->Device.ModeA = 0x80;
    r->Device.ModeB = 0x02;
    r->Device.ModeC = 0x01;
    r->Device.ProbeReferenceBlock.ProbeType = 7;
    r->Device.ProbeReferenceBlock.Permittivity = 2.0f;
    // In little-endian two's complement, -256 is 0x00 0xFF, which is the case checked at offset
    // 90.
    r->Device.AngleX = -256;
    r->Device.Reserved88 = 0x0102;
    const std::vector<uint8_t> b = r->encode();
    ASSERT_EQ(b.size(), CalibrationProtocol::kSize);

    struct Expect {
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Each case lists the expected little-endian bytes from an offset. Table rows are 24 bytes
    // long: the normal table starts at 104 and the stretched one at 12104, i.e. 500 rows later. In
    // the last case N 3000 is 0x0BB8, stored as B8 0B at offset 2 of row 2.
    const Expect cases[] = {
        {0, {0, 1, 3, 0}},                                // reserved, Unfinished, RowCount
        {4, {0x00, 0x00, 0x20, 0x41}},                    // StepLitres 10.0f
        {8, {0x3E, 1, 0x06, 22, 0x34, 0x12, 0x78, 0x56, 0xAA, 0}},
        {24, {0, 0, 0, 0, 0x40, 0xB0, 0xE4, 0x40}},       // ManufactureDate 42370.0
        {32, {0x40, 0xE2, 0x01, 0x00, 1, 0x54}},          // SerialNumber 123456, TypeByte, firmware
        {40, {0xEF, 0xBE}},                               // InfoWord13
        {44, {0x80, 0x02, 0x01, 0, 0xE8, 0x03, 0x88, 0x13}},  // modes, padding, FMSOffSet 1000, FMSScale 5000
        {53, {7, 0x00, 0x00, 0x00, 0x40}},                // ProbeType, Permittivity 2.0f unaligned at 54
        {90, {0x00, 0xFF}},                               // AngleX -256
        {96, {0x02, 0x01}},                               // Reserved88
        // NormalTable row 1: C 1001, N 200, temperature 21, litres 20.5f, date 45001.5
        {104 + 24, {0xE9, 0x03, 0xC8, 0x00, 21, 0, 0, 0, 0x00, 0x00, 0xA4, 0x41, 0, 0, 0, 0,
                    0x00, 0x00, 0x00, 0x00, 0x30, 0xF9, 0xE5, 0x40}},
        {12104 + 2 * 24 + 2, {0xB8, 0x0B}},               // StretchedTable row 2, N 3000
    };
    // The failing offset is printed so that a shifted field shows where it moved.
    for (const Expect& e : cases)
        for (size_t i = 0; i < e.bytes.size(); ++i)
            EXPECT_EQ(b[e.offset + i], e.bytes[i]) << "offset " << e.offset + i;
}

TEST(CalibrationProtocol, EveryByteSurvivesDecodeCopyAndEncode)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        const std::vector<uint8_t> image = randomImage(seed);
        const CalibrationProtocol decoded = CalibrationProtocol::decode(image.data());
        EXPECT_EQ(decoded.encode(), image);
        // The copy constructor has to carry every byte, padding included, and not only the named
        // fields.
        const auto copy = std::make_unique<CalibrationProtocol>(decoded);
        EXPECT_EQ(copy->encode(), image);
    }
}

TEST(CalibrationProtocol, DeviceTakenFromTheSensorKeepsTheRecordsPadding)
{
    std::vector<uint8_t> image = randomImage(7);
    auto r = std::make_unique<CalibrationProtocol>(CalibrationProtocol::decode(image.data()));
    DeviceState sensor;
    sensor.TypeByte = 180;
    // This replaces every device field with a default state, yet the padding offsets checked below
    // keep the decoded image's random bytes.
    r->Device = sensor;
    const std::vector<uint8_t> out = r->encode();
    for (const size_t pad : {17u, 23u, 47u, 98u, 103u})
        EXPECT_EQ(out[pad], image[pad]) << "padding at " << pad;
    // Offset 36 is TypeByte, just after the four-byte serial number that starts at 32.
    EXPECT_EQ(out[36], 180);
    EXPECT_EQ(out[52], 0) << "the reserved fields come with the sensor's state";
}

TEST(CalibrationProtocol, ClearZeroesEveryByte)
{
    const std::vector<uint8_t> image = randomImage(9);
    auto r = std::make_unique<CalibrationProtocol>(CalibrationProtocol::decode(image.data()));
    r->clear();
    EXPECT_EQ(r->encode(), std::vector<uint8_t>(CalibrationProtocol::kSize, 0));
}

TEST(CalibrationProtocol, RowCountsNeverReachPastTheTables)
{
    // A stored last-row index maps to a row count: 65535 means no rows, an index n gives n + 1
    // rows, and the count is capped at 500. So 2 gives 3, 499 gives 500, and 500 or 65534 also
    // give 500.
    const std::pair<uint16_t, size_t> lastIndex[] = {{65535, 0}, {0, 1}, {2, 3}, {499, 500}, {500, 500}, {65534, 500}};
    for (const auto& [stored, rows] : lastIndex)
        EXPECT_EQ(CalibrationProtocol::rowsFromLastIndex(stored), rows) << stored;

    auto r = fixture::points(0);
    // rows() clamps RowCount itself to 500: 501 and 65535 both give 500.
    for (const auto& [count, rows] : {std::pair<uint16_t, size_t> {0, 0}, {1, 1}, {500, 500}, {501, 500}, {65535, 500}}) {
        r->RowCount = count;
        EXPECT_EQ(r->rows(), rows) << count;
    }
}

// CompareProtocol returns -1 when nothing compared differs. Otherwise it returns the number of the
// first difference in this order: 0 model, 1 DataClass low bit (ModeA 0x80), 2 DataClass high bit
// (ModeC 0x01, only when TypeByte is 180), 3 stretching (ModeB 0x02), 4 FMSOffSet, 5 FMSScale.
// Most cases also change a later item, to show that the earliest one wins.
TEST(CompareProtocol, FirstDifferenceWins)
{
    struct Case {
        const char* what;
        uint8_t type;
        void (*change)(DeviceState&);
        int expected;
    };
    const Case cases[] = {
        {"same", 1, [](DeviceState&) {}, -1},
        {"another model, everything else too", 1,
         [](DeviceState& s) { s.TypeByte = 2; s.ModeA ^= 0x80; s.FMSScale = 1; }, 0},
        {"DataClass low bit", 1, [](DeviceState& s) { s.ModeA ^= 0x80; s.FMSScale = 1; }, 1},
        {"DataClass high bit of a KW sensor", 180, [](DeviceState& s) { s.ModeC ^= 0x01; s.ModeB ^= 0x02; }, 2},
        {"DataClass high bit of a KT sensor", 1, [](DeviceState& s) { s.ModeC ^= 0x01; }, -1},
        {"scale stretching", 1, [](DeviceState& s) { s.ModeB ^= 0x02; s.FMSOffSet = 7; }, 3},
        {"other bits of the mode bytes", 180, [](DeviceState& s) { s.ModeA ^= 0x7F; s.ModeB ^= 0xFD; s.ModeC ^= 0xFE; }, -1},
        {"FMSOffSet", 1, [](DeviceState& s) { s.FMSOffSet = 999; s.FMSScale = 1; }, 4},
        {"FMSScale", 1, [](DeviceState& s) { s.FMSScale = 4999; }, 5},
        {"serial number and data frame", 1, [](DeviceState& s) { s.SerialNumber = 1; s.DataFrame[4] = 9; }, -1},
    };
    // Every case starts from a sensor identical to the record, so only the case's change can
    // differ.
    for (const Case& c : cases) {
        auto record = fixture::points(1);
        record->Device.TypeByte = c.type;
        DeviceState sensor = record->Device;
        c.change(sensor);
        EXPECT_EQ(CompareProtocol(*record, sensor), c.expected) << c.what;
    }
}

}  // namespace
