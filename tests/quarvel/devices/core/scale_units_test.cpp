/*
 * Tests the conversions between 16-bit sensor codes and levels, frequencies and percentages, and
 * the switch that turns scale stretching on or off. The switch runs against a simulated session,
 * and the test checks the request codes sent, the resulting byte B, and the message and
 * unwritten-caption numbers returned.
 */
#include "src/quarvel/devices/core/scale_units.h"

#include "src/protocols/sensor/command_family.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

TEST(ScaleUnits, ConversionsRoundToSinglePrecisionAndTruncate)
{
    struct Case {
        const char* what;
        int got;
        int expected;
    };
    // At 10 bit one level spans 64 codes, so code 63 truncates to 0 and 64 to 1. At 12 bit level
    // 2048 gives 32775, not 32768, and codes 32767 and 32768 land on either side of 50 %.
    // Frequencies map 500 to 1500 Hz onto the code range, so 501 Hz is only code 65.
    const Case cases[] = {
        {"10 bit: C 65535 to N", codeToLevel(65535, 0), 1024},
        {"10 bit: N 512 to C", levelToCode(512, 0), 32767},
        {"10 bit: C 63 to N", codeToLevel(63, 0), 0},
        {"10 bit: C 64 to N", codeToLevel(64, 0), 1},
        {"12 bit: N 2048 to C", levelToCode(2048, 1), 32775},
        {"12 bit: N 4095 to C", levelToCode(4095, 1), 65535},
        {"16 bit: C to N", codeToLevel(40000, 3), 40000},
        {"Hz 1500 to C", frequencyToCode(1500), 65535},
        {"Hz 1000 to C", frequencyToCode(1000), 32767},
        {"Hz 501 to C", frequencyToCode(501), 65},
        {"100 % to C", percentToCode(100), 65535},
        {"50 % to C", percentToCode(50), 32767},
        {"C 32768 to %", codeToPercent(32768), 50},
        {"C 32767 to %", codeToPercent(32767), 49},
        {"C 0 to Hz", CodeToFrequency(0), 500},
        {"C 1 to Hz", CodeToFrequency(1), 500},
        {"C 32768 to Hz", CodeToFrequency(32768), 1000},
        {"C 65535 to Hz", CodeToFrequency(65535), 1500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // Range 0 is the 10-bit one, topping out at level 1024 like the conversion above.
    EXPECT_EQ(levelRangeOf(0).maximum, 1024);
    EXPECT_EQ(levelRangeOf(2).maxLength, 5);
}

TEST(ScaleUnits, SwitchingStretchingWritesByteBFirstAndTheCodesOnlyFromItsPage)
{
    testsupport::SimulatedSession session;
    session.connect("LQ11", 1, 0x54);
    // The switch builds byte B from deviceState.ModeB; taking the codes first drops the requests
    // made while connecting.
    session.deviceState.ModeB = 0x41;
    session.takeRequestCodes();

    // Switching on while on its page sends byte B with bit 1 set (0x41 to 0x43), then the offset,
    // then the scale, and returns message 138.
    StretchSwitch s = switchScaleStretch(session, true, true, 1000, 5000);
    EXPECT_EQ(s.message, 138);
    EXPECT_FALSE(s.setBack);
    EXPECT_EQ(session.takeRequestCodes(),
              (std::vector<uint8_t> {sensor::SET_REP_MODE, sensor::SET_FSM_OFFSET, sensor::SET_FSM_SCALE}));
    EXPECT_EQ(session.sensorState().reportMode2, 0x43);
    EXPECT_EQ(session.sensorState().fmsScale, 5000);

    // Off its page the two codes are ignored, so 7 and 7 cause no refusal.
    s = switchScaleStretch(session, true, false, 7, 7);
    EXPECT_EQ(s.message, 0) << "off its page only byte B";
    EXPECT_EQ(session.takeRequestCodes(), std::vector<uint8_t> {sensor::SET_REP_MODE});

    // Equal offset and scale are refused with 140 before anything is sent, and setBack asks for
    // the switch to be undone.
    s = switchScaleStretch(session, true, true, 1000, 1000);
    EXPECT_EQ(s.message, 140);
    EXPECT_TRUE(s.setBack);
    EXPECT_TRUE(session.takeRequestCodes().empty());

    // Switching off clears bit 1 again, giving back 0x41.
    s = switchScaleStretch(session, false, true, 0, 0);
    EXPECT_FALSE(s.setBack);
    EXPECT_EQ(session.sensorState().reportMode2, 0x41);

    // Either code not written fails the switch and is named; the other is still sent.
    const std::pair<uint8_t, int> refusals[] = {{sensor::SET_FSM_OFFSET, 63}, {sensor::SET_FSM_SCALE, 69}};
    for (const auto& [code, name] : refusals) {
        session.fault(sim::FaultKind::Refuse, code, 1, 1);
        session.takeRequestCodes();
        s = switchScaleStretch(session, true, true, 1, 2);
        EXPECT_EQ(s.message, 139) << int(code);
        EXPECT_EQ(s.unwritten, std::vector<int> {name});
        // All three requests still go out after one code is refused.
        EXPECT_EQ(session.takeRequestCodes().size(), 3u);
    }
    // A refused byte B write when switching off also asks for setBack.
    session.fault(sim::FaultKind::Refuse, sensor::SET_REP_MODE, 1, 1);
    s = switchScaleStretch(session, false, true, 1, 2);
    EXPECT_TRUE(s.setBack);
}

}  // namespace
