/*
 * Tests the probe presets. FindProbePreset reads KU and then the id from a simulated sensor and
 * looks up the matching row. ApplyProbePreset writes a row's length, KU and id. pickProbePreset
 * chooses a row from measured codes. The table's rows also supply the item list.
 */
#include "src/quarvel/devices/core/probe_presets.h"

#include "src/protocols/sensor/command_family.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

class ProbePresetTest : public ::testing::Test {
protected:
    void SetUp() override { session.connect("LQ20", 0, 0x19); }
    testsupport::SimulatedSession session;
};

TEST_F(ProbePresetTest, FindProbePresetTakesTheLowestRowHoldingBothValues)
{
    struct Case {
        uint8_t ku;
        uint8_t id;
        uint8_t row;
    };
    // Row 255 in this table means that no row matches.
    const Case cases[] = {
        {0, 19, 20},   // rows 20 and 21 hold the same values: 21 is never found
        {4, 1, 1},     // the same id, told apart by KU
        {3, 1, 2},
        {4, 5, 255},   // a pair no row holds
        {0, 0, 255},   // what two silent reads give
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "KU " << int(c.ku) << " id " << int(c.id));
        session.preset([&c](auto& s) {
            s.ku = c.ku;
            s.fFPerBit = c.id;
        });
        session.takeRequestCodes();
        // Each search sends exactly the KU read followed by the id read.
        EXPECT_EQ(FindProbePreset(session.link), c.row);
        EXPECT_EQ(session.takeRequestCodes(), (std::vector<uint8_t> {sensor::GET_KU, sensor::GET_FF_PER_BIT}));
    }

    session.fault(sim::FaultKind::Silence, sensor::GET_KU);
    session.fault(sim::FaultKind::Silence, sensor::GET_FF_PER_BIT);
    EXPECT_EQ(FindProbePreset(session.link), kNoProbePreset) << "silent reads count 0, and KU 0 with id 0 is no row";
}

TEST_F(ProbePresetTest, ApplyProbePresetWritesLengthGainAndIdInOrderAndTakesLargeRowsAsTheLast)
{
    session.takeRequestCodes();
    ApplyProbePreset(session.link, 6);
    EXPECT_EQ(session.takeRequestCodes(),
              (std::vector<uint8_t> {sensor::SET_SOND_LEN, sensor::SET_KU, sensor::SET_FF_PER_BIT}));
    auto s = session.sensorState();
    // Row 6 holds length 1001, KU 1 and id 5.
    EXPECT_EQ(s.sondLenKM, 1001);
    EXPECT_EQ(s.ku, 1);
    EXPECT_EQ(s.fFPerBit, 5);

    // A row past the last, such as 200, is taken as row 21.
    ApplyProbePreset(session.link, 200);
    s = session.sensorState();
    EXPECT_EQ(s.sondLenKM, 4000) << "row 21";
    EXPECT_EQ(s.ku, 0);
    EXPECT_EQ(s.fFPerBit, 19);

    // The writes are not looked at: a refused one stops none of the others.
    session.fault(sim::FaultKind::Refuse, sensor::SET_SOND_LEN, 1, 1);
    ApplyProbePreset(session.link, 0);
    s = session.sensorState();
    // The length stays at row 21's 4000 because its write was refused, while row 0's KU and id
    // went through.
    EXPECT_EQ(s.sondLenKM, 4000);
    EXPECT_EQ(s.ku, 4);
    EXPECT_EQ(s.fFPerBit, 0);
}

TEST(ProbePresetPick, TheFirstSmallestDeviationFrom21000Wins)
{
    std::array<uint16_t, 22> codes {};
    // With every code at 0, each row is 21000 off, so row 0 wins the tie and the pick fails.
    EXPECT_EQ(pickProbePreset(codes).row, 0) << "nothing read: every deviation 21000";
    EXPECT_TRUE(pickProbePreset(codes).failed());

    codes[3] = 22000;
    codes[5] = 20000;  // the same deviation: the lower row wins
    EXPECT_EQ(pickProbePreset(codes).row, 3);
    EXPECT_EQ(pickProbePreset(codes).deviation, 1000u);
    EXPECT_FALSE(pickProbePreset(codes).failed());

    codes = {};
    // failed() is true only past 20000 off: 41000 is exactly 20000 off and passes, while 41001
    // fails.
    codes[0] = 41000;  // 20000 off is still a probe, 20001 is not
    EXPECT_FALSE(pickProbePreset(codes).failed());
    codes[0] = 41001;
    EXPECT_TRUE(pickProbePreset(codes).failed());
}

TEST(ProbePresetTable, TheItemsAreTheFirst21RowsAndIdsFollowTheResolution)
{
    // Row 21 has no item text, so the list stops after 21 items.
    ASSERT_EQ(probePresetItems().size(), 21u);
    EXPECT_STREQ(probePresetItems()[20].itemText, "4000 (3800мм < L < 4000мм)");
    EXPECT_EQ(ProbePresetTable[21].itemText, nullptr);
    // Each row's resolution is half of its id plus one, so id 5 gives 3.0.
    for (const ProbePreset& p : ProbePresetTable)
        EXPECT_FLOAT_EQ(p.fFPerBit, 0.5f * (p.fFPerBitId + 1));
}

}  // namespace
