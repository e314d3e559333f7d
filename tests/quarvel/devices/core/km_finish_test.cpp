/*
 * Tests the end of a KM calibration. The sensor's HUB_DATA table is written either in litres at a
 * chosen millilitres-per-bit price (finishWithLitres) or in codes (finishWithCodes), or the window
 * is left by its close box. SetUp builds the table from a three-point record with
 * buildSensorTable, which also switches the sensor's litres output off and reports whether it was
 * on. Each test then drives one end path on a FinishHostFake and checks the sensor state, the
 * captions, the request order and the Temp.qvrn autosave.
 */
#include "src/quarvel/devices/core/km_finish.h"
#include "src/quarvel/devices/core/km_table.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/devices/core/finish_host_fake.h"
#include "tests/quarvel/record/protocol_fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

QString caption(int entry) { return lang::captionTable().Caption(entry); }

// Each item's index maps to a price and to caption 184 + index, and litresPerBitChoiceOf maps a
// price back. Two prices outside the list give kNoLitresPerBitItem, while 0 and 7 give nullopt.
TEST(LitresPerBitItems, EachPriceChoosesItsItemAndTheCutOnesChooseNone)
{
    const uint16_t prices[] = {1, 10, 100, 1000, 10000};
    for (int item = 0; item < 5; ++item) {
        EXPECT_EQ(kLitresPerBitItems[static_cast<size_t>(item)].mlPerBit, prices[item]);
        EXPECT_EQ(kLitresPerBitItems[static_cast<size_t>(item)].caption, 184 + item);
        EXPECT_EQ(litresPerBitChoiceOf(prices[item]), item);
    }
    EXPECT_EQ(litresPerBitChoiceOf(34464), kNoLitresPerBitItem);
    EXPECT_EQ(litresPerBitChoiceOf(16960), kNoLitresPerBitItem);
    EXPECT_EQ(litresPerBitChoiceOf(0), std::nullopt) << "the previous choice stays";
    EXPECT_EQ(litresPerBitChoiceOf(7), std::nullopt);
}

// A KM calibration of three points ended: HUB_DATA built, the sensor's litres output off.
class KmFinishTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        host.folder = dir.path().string();
        host.connect("LQ20", 0, 0x19);
        host.preset([](auto& s) {
            s.fmsOffset = 0;
            s.fmsScale = 65535;
            s.reportMode2 = 0x28;  // 14 bit and litres output on
        });
        // The device modes mirror the sensor preset: ModeB 0x28 matches reportMode2.
        host.deviceState.ModeA = 0x00;
        host.deviceState.ModeB = 0x28;
        host.deviceState.ModeC = 0x01;
        CalibrationProtocol& r = *host.record;
        r.RowCount = 3;
        r.Unfinished = 1;
        for (size_t i = 0; i < 3; ++i) {
            // Capacitance codes 10000, 20000 and 30000 hold level codes 2500, 5000 and 7500 and
            // 10, 20 and 30 litres. The stretched table starts equal to the normal one.
            r.NormalTable[i].CapacitanceCode = static_cast<uint16_t>(10000 * (i + 1));
            r.NormalTable[i].LevelCode = static_cast<uint16_t>(2500 * (i + 1));
            r.NormalTable[i].Litres = 10.0f * static_cast<float>(i + 1);
            r.StretchedTable[i] = r.NormalTable[i];
        }
        // Asserted because every test relies on the built table and on litresWasOn taken from this
        // call.
        const TableBuild build = buildSensorTable(host);
        ASSERT_EQ(build.refusal, 0);
        litresWasOn = build.litresWasOn;
        host.takeRequestCodes();
    }
    CalibrationProtocol autosave() { return host.autosave(); }

    testsupport::TempDir dir;
    testsupport::FinishHostFake host;
    bool litresWasOn = false;
};

TEST_F(KmFinishTest, YesWritesTheTableInLitresAtTheChosenPriceWithoutAStretchingOffer)
{
    // Item 2 chooses 100 millilitres per bit, as the item table test shows.
    finishWithLitres(host, 2);
    const auto s = host.sensorState();
    EXPECT_EQ(s.hubData.MlPerBit(), 100);
    EXPECT_EQ(s.hubData.Flags() & 0x04, 0x04);
    EXPECT_EQ(s.hubData.PointCount(), 3);
    EXPECT_TRUE(s.hubData.isValid());
    EXPECT_EQ(s.reportMode2 & 0x08, 0x08) << "litres output on";
    EXPECT_EQ(host.record->Device.ModeB & 0x08, 0x08);
    EXPECT_EQ(host.dialogs.messages(), (QStringList {caption(152), caption(220), caption(153)}));
    EXPECT_EQ(autosave().Unfinished, 0);
    EXPECT_EQ(autosave().RowCount, 3);
    const auto sent = host.takeRequestCodes();
    EXPECT_LT(std::find(sent.begin(), sent.end(), sensor::SET_HUB_DATA),
              std::find(sent.begin(), sent.end(), sensor::GET_EXT_PARAM))
        << "the table goes before the scale codes are read";
}

TEST_F(KmFinishTest, NoWritesTheTableInCodesAndOffersStretchingWithLitresOutputStayingOff)
{
    // The one queued answer accepts the stretching offer. The offset 10000 and scale 30000 are the
    // first and last capacitance codes. reportMode2 goes from 0x28 to 0x22: bit 0x02 is set and
    // bit 0x08 stays clear.
    host.dialogs.pushAnswer(true);  // stretching
    finishWithCodes(host);
    const auto s = host.sensorState();
    EXPECT_EQ(s.hubData.Flags() & 0x04, 0);
    EXPECT_EQ(s.hubData.MlPerBit(), 0) << "left as the end built it";
    EXPECT_EQ(s.reportMode2, 0x22) << "stretching on, litres output still off";
    EXPECT_EQ(s.fmsOffset, 10000);
    EXPECT_EQ(s.fmsScale, 30000);
    EXPECT_EQ(host.dialogs.messages(),
              (QStringList {caption(136), caption(138), caption(152), caption(220), caption(153)}));
    EXPECT_EQ(host.record->StretchedTable[2].CapacitanceCode, 65535);
    EXPECT_EQ(autosave().Unfinished, 0);
}

TEST_F(KmFinishTest, AWriteTheSensorDidNotAcknowledgeStopsTheFinishWithTheRecordUnfinished)
{
    struct Case {
        const char* what;
        uint8_t code;
        bool litresOn;
    };
    // Litres output stays off in both cases because buildSensorTable switched it off in SetUp and
    // neither write succeeds. Dialogs and requests are cleared per case, while the sensor state
    // carries over.
    for (const Case& c : {Case {"table", sensor::SET_HUB_DATA, false}, Case {"litres output", sensor::SET_HUB_ON, false}}) {
        SCOPED_TRACE(c.what);
        host.dialogs.clear();
        host.fault(sim::FaultKind::Refuse, c.code, 1, 1);
        finishWithLitres(host, 0);
        EXPECT_EQ(host.dialogs.messages(), QStringList {caption(139)});
        EXPECT_EQ((host.sensorState().reportMode2 & 0x08) != 0, c.litresOn);
        EXPECT_TRUE(host.requestsOf(sensor::GET_EXT_PARAM).empty()) << "the finish went no further";
        const CalibrationProtocol saved = autosave();
        EXPECT_EQ(saved.Unfinished, 1);
        // An autosave stores the index of the last point, so three points are saved as 2.
        EXPECT_EQ(saved.RowCount, 2) << "as an autosave of the table leaves it, for the next window";
        host.takeRequestCodes();
    }
}

TEST_F(KmFinishTest, TheCloseBoxPutsTheLitresOutputBackAsItWas)
{
    // litresWasOn is true because the SetUp preset had bit 0x08 set before the build cleared it.
    ASSERT_TRUE(litresWasOn);
    EXPECT_EQ(host.sensorState().reportMode2 & 0x08, 0);
    // Passing true sends exactly one SET_HUB_ON to restore the output; passing false sends
    // nothing.
    closeWithoutAnswer(host, litresWasOn);
    EXPECT_EQ(host.takeRequestCodes(), std::vector<uint8_t> {sensor::SET_HUB_ON});
    EXPECT_EQ(host.sensorState().reportMode2 & 0x08, 0x08);
    closeWithoutAnswer(host, false);
    EXPECT_TRUE(host.takeRequestCodes().empty());
}

}  // namespace
