/*
 * Tests the end of a calibration against a simulated sensor. StretchTable and UnstretchTable are
 * run on records built by hand. runFinish is driven through FinishHostFake: dialog answers are
 * queued before the run, and the captions shown, the button clicks, the sensor state and the
 * Temp.qvrn autosave are checked afterwards. Each FinishTest starts with a sensor holding offset
 * 111, scale 222 and mode 0x40, and a three-point record whose level codes are the capacitance
 * codes divided by 64 (3000/64 gives 46). The request log is emptied in SetUp, so each test sees
 * only what runFinish sent.
 */
#include "src/quarvel/devices/core/finish.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/devices/core/finish_host_fake.h"
#include "tests/quarvel/record/protocol_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

// English captions are chosen in SetUp, so expected message lists are compared as the caption
// texts of these entries.
QString caption(int entry) { return lang::captionTable().Caption(entry); }

// Points with these capacitance and level codes, in a record of DataClass 0 without stretching.
std::unique_ptr<CalibrationProtocol> record(std::vector<std::pair<uint16_t, uint16_t>> codes)
{
    auto r = std::make_unique<CalibrationProtocol>();
    r->RowCount = static_cast<uint16_t>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
        r->NormalTable[i].CapacitanceCode = codes[i].first;
        r->NormalTable[i].LevelCode = codes[i].second;
        // Distinct litres per row let a test check that StretchTable copies the fields other than
        // the two codes.
        r->NormalTable[i].Litres = 10.0f * static_cast<float>(i);
        r->StretchedTable[i].CapacitanceCode = 7;  // what the table held before
    }
    return r;
}

// Collects (capacitance, level) pairs of the stretched table up to rows(), so a whole table can be
// compared in one expectation.
std::vector<std::pair<uint16_t, uint16_t>> stretched(const CalibrationProtocol& r)
{
    std::vector<std::pair<uint16_t, uint16_t>> rows;
    for (size_t i = 0; i < r.rows(); ++i)
        rows.emplace_back(r.StretchedTable[i].CapacitanceCode, r.StretchedTable[i].LevelCode);
    return rows;
}

using Rows = std::vector<std::pair<uint16_t, uint16_t>>;

// Offset and scale become the first and last capacitance codes. The middle point is (3000 - 1000)
// x 65535 / 4000 = 32767.5, cut to 32767. The expected level codes are the stretched codes divided
// by 64: 32767 gives 511 and 65535 gives 1023.
TEST(FinishTables, StretchTableSpreadsThePointsOverTheWholeRange)
{
    auto r = record({{1000, 15}, {3000, 46}, {5000, 78}});
    EXPECT_TRUE(StretchTable(*r));
    EXPECT_EQ(r->Device.FMSOffSet, 1000);
    EXPECT_EQ(r->Device.FMSScale, 5000);
    EXPECT_EQ(stretched(*r), (Rows {{0, 0}, {32767, 511}, {65535, 1023}}));
    EXPECT_EQ(r->StretchedTable[1].Litres, 10.0f) << "the other fields are copied";

    // A point above the last point's code saturates at the top of the range.
    r = record({{1000, 15}, {5500, 80}, {5000, 78}});
    EXPECT_TRUE(StretchTable(*r));
    EXPECT_EQ(stretched(*r), (Rows {{0, 0}, {65535, 1023}, {65535, 1023}}));

    // A point below the first one's code: the rows from it keep what the table held.
    r = record({{1000, 15}, {900, 14}, {5000, 78}});
    // Row 0 still becomes 0 before the lower code is met. The factor 16.38375 is 65535 / (5000 -
    // 1000), applied to the rows from the bad one on without subtracting the offset.
    EXPECT_FALSE(StretchTable(*r));
    EXPECT_EQ(r->StretchedTable[0].CapacitanceCode, 0);
    EXPECT_EQ(r->StretchedTable[1].CapacitanceCode, 14745) << "copied, then stretched: 900 x 16.38375";
    EXPECT_EQ(r->StretchedTable[2].CapacitanceCode, 114) << "7, stretched";

    // One point: no range. No point: nothing at all.
    r = record({{1000, 15}});
    // With a single point there is no span to divide by, so the call fails and the stretched table
    // keeps the 7 written by record.
    EXPECT_FALSE(StretchTable(*r));
    EXPECT_EQ(r->StretchedTable[0].CapacitanceCode, 7);
    r = record({});
    // The encoding is taken as a snapshot so the check proves that an empty record succeeds
    // without changing a single byte.
    const std::vector<uint8_t> before = r->encode();
    EXPECT_TRUE(StretchTable(*r));
    EXPECT_EQ(r->encode(), before);

    // A RowCount past the tables reads no row beyond the 500th.
    r = record({{1000, 15}, {5000, 78}});
    // record filled only two rows, so row 499, the last one read, holds code 0 and the scale taken
    // from it is 0.
    r->RowCount = 65535;
    StretchTable(*r);
    EXPECT_EQ(r->Device.FMSScale, 0) << "row 499's code";
}

// ModeB bit 0x02 marks the record as stretched. Code 65535 maps back to 1000 + 65535 x 4000 /
// 65535 = 5000, and level code 5000 / 64 gives 78.
TEST(FinishTables, UnstretchTableMapsBackByTheRecordsCodes)
{
    auto r = record({{0, 0}, {0, 0}});
    r->Device.ModeB = 0x02;
    r->Device.FMSOffSet = 1000;
    r->Device.FMSScale = 5000;
    r->StretchedTable[0].CapacitanceCode = 0;
    r->StretchedTable[1].CapacitanceCode = 65535;
    EXPECT_TRUE(UnstretchTable(*r));
    EXPECT_EQ(r->NormalTable[0].CapacitanceCode, 1000);
    EXPECT_EQ(r->NormalTable[1].CapacitanceCode, 5000);
    EXPECT_EQ(r->NormalTable[1].LevelCode, 78);
    EXPECT_TRUE(StretchTable(*r)) << "a stretched record is not stretched again";

    // A scale equal to the offset leaves no range to map into, so the call fails and the normal
    // table keeps 5000.
    r->Device.FMSScale = 1000;
    EXPECT_FALSE(UnstretchTable(*r));
    EXPECT_EQ(r->NormalTable[1].CapacitanceCode, 5000);
}

class FinishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        host.folder = dir.path().string();
        host.connect("LQ11", 1, 0x54);
        host.preset([](auto& s) {
            s.fmsOffset = 111;
            s.fmsScale = 222;
            s.reportMode2 = 0x40;
        });
        // Mirrors the sensor's preset reportMode2, so record and sensor start in agreement.
        host.deviceState.ModeB = 0x40;
        *host.record = *record({{1000, 15}, {3000, 46}, {5000, 78}});
        // Emptying the request log here means each test counts only the requests runFinish sends.
        host.takeRequestCodes();
    }
    CalibrationProtocol autosave() { return host.autosave(); }

    testsupport::TempDir dir;
    testsupport::FinishHostFake host;
};

TEST_F(FinishTest, YesToStretchingSwitchesTheSensorAndTheRecordOnOverTheCalibratedRange)
{
    // The answers are taken in the order the dialogs appear. Four are queued, while two buttons
    // end up clicked.
    for (bool yes : {true, true, false, true})
        host.dialogs.pushAnswer(yes);
    runFinish(FinishOperation::FinishCalibrationStretch, host);
    EXPECT_EQ(host.dialogs.messages(),
              (QStringList {caption(136), caption(138), caption(152), caption(220), caption(153)}));
    EXPECT_EQ(host.clicks, (std::vector<std::string> {"save", "workbook"}));
    const auto s = host.sensorState();
    // Mode 0x40 becomes 0x02 once the stretched range is written.
    EXPECT_EQ(s.reportMode2, 0x02) << "stretching on, FMS reference mode off";
    EXPECT_EQ(s.fmsOffset, 1000);
    EXPECT_EQ(s.fmsScale, 5000);
    EXPECT_EQ(host.record->Device.ModeB, 0x02);
    EXPECT_EQ(host.record->StretchedTable[2].CapacitanceCode, 65535);
    const CalibrationProtocol saved = autosave();
    EXPECT_EQ(saved.Unfinished, 0);
    EXPECT_EQ(saved.RowCount, 3) << "the number of rows itself";
    EXPECT_EQ(saved.Device.ModeB, 0x02);
}

TEST_F(FinishTest, StretchingIsTakenIntoTheRecordOnlyWhenEveryWriteWasAcknowledged)
{
    // Only the offset write is refused. Bit 0x02 must then stay clear in both the record and its
    // autosave, even though the finish still shows its messages.
    host.fault(sim::FaultKind::Refuse, sensor::SET_FSM_OFFSET, 1, 1);
    host.dialogs.pushAnswer(true);
    runFinish(FinishOperation::FinishCalibrationStretch, host);
    EXPECT_EQ(host.dialogs.messages().mid(0, 2), (QStringList {caption(136), caption(139)}));
    EXPECT_EQ(host.record->Device.ModeB & 0x02, 0);
    EXPECT_EQ(autosave().Device.ModeB & 0x02, 0);
}

TEST_F(FinishTest, InvalidPointsRefuseTheYesButTheFinishGoesOn)
{
    *host.record = *record({{1000, 15}});
    // A single point makes the yes fail: caption 134 appears again. The finish still goes on to
    // the autosave with Unfinished 0, and it sends only the two scale reads.
    host.dialogs.pushAnswer(true);
    runFinish(FinishOperation::FinishCalibrationStretch, host);
    EXPECT_EQ(host.dialogs.messages(),
              (QStringList {caption(134), caption(136), caption(134), caption(152), caption(220), caption(153)}));
    const auto sent = host.takeRequestCodes();
    EXPECT_EQ(sent, (std::vector<uint8_t> {sensor::GET_EXT_PARAM, sensor::GET_EXT_PARAM})) << "nothing written";
    EXPECT_EQ(autosave().Unfinished, 0);
}

TEST_F(FinishTest, WithoutTheScaleCodesTheFinishStopsBeforeAnything)
{
    // The scale codes cannot be read, so the finish stops at caption 139. It writes no autosave
    // and leaves the Unfinished record untouched.
    host.fault(sim::FaultKind::Silence, sensor::GET_EXT_PARAM);
    host.record->Unfinished = 1;
    runFinish(FinishOperation::FinishCalibrationStretch, host);
    EXPECT_EQ(host.dialogs.messages(), QStringList {caption(139)});
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp.qvrn")));
    EXPECT_EQ(host.record->Device.TypeByte, 0) << "the record is as it was";
}

TEST_F(FinishTest, ACalibrationTakenWithStretchingIsUnstretchedWithoutAnOffer)
{
    // The sensor already stretches over 1000 to 5000. The stretched code 32768 maps back to 1000 +
    // 32768 x 4000 / 65535 = 3000.03, kept as 3000.
    host.preset([](auto& s) {
        s.fmsOffset = 1000;
        s.fmsScale = 5000;
    });
    host.deviceState.ModeB = 0x02;
    host.record->StretchedTable[1].CapacitanceCode = 32768;
    runFinish(FinishOperation::FinishCalibrationStretch, host);
    EXPECT_EQ(host.dialogs.messages(), (QStringList {caption(152), caption(220), caption(153)}));
    EXPECT_EQ(host.record->NormalTable[1].CapacitanceCode, 3000);
}

TEST_F(FinishTest, TheKwFinishTakesTheSensorsStateAndKeepsBothTablesAsTaken)
{
    // The plain finish asks no stretching question. The two answers lead only to the text export,
    // and the record takes the sensor's offset 111 and scale 222 as read.
    host.deviceState.ModeB = 0x42;  // stretched with the automatic upper limit
    const CalibrationProtocol before = *host.record;
    host.dialogs.pushAnswer(false);
    host.dialogs.pushAnswer(true);
    runFinish(FinishOperation::FinishCalibration, host);
    EXPECT_EQ(host.dialogs.messages(), (QStringList {caption(152), caption(220), caption(153)})) << "no offer";
    EXPECT_EQ(host.clicks, std::vector<std::string> {"text"});
    EXPECT_EQ(host.takeRequestCodes(), (std::vector<uint8_t> {sensor::GET_EXT_PARAM, sensor::GET_EXT_PARAM}));
    EXPECT_EQ(host.record->Device.FMSOffSet, 111);
    EXPECT_EQ(host.record->Device.FMSScale, 222);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.record->NormalTable[i].CapacitanceCode, before.NormalTable[i].CapacitanceCode);
        EXPECT_EQ(host.record->StretchedTable[i].CapacitanceCode, before.StretchedTable[i].CapacitanceCode);
    }
    EXPECT_EQ(autosave().Unfinished, 0);
}

}  // namespace
