/*
 * Tests the KM probe procedures run by runProbeProcedure on a simulated probe. FindProbeLength
 * tries presets and keeps the one whose reading is nearest 21000. FindProbeLengthNamed reports a
 * status per preset row and sets the probe length. connect puts the sensor into a known state (a
 * held preset, averaging, stretching, litres output and a start code of 1234), so each case can
 * check that these are back after the run. RecordingProbeView collects statuses, end calls and
 * steps; CountedWaits adds up the waits asked for.
 */
#include "src/quarvel/devices/core/probe_presets.h"
#include "src/quarvel/devices/core/probe_procedures.h"

#include "src/protocols/sensor/command_family.h"
#include "tests/quarvel/devices/core/recording_probe_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace quarvel;

namespace {

using Wiring = sim::ProbeConfig::Wiring;
using Calls = std::vector<std::string>;
using Statuses = std::vector<int>;

// A probe of the given length, fitted unless another wiring is named.
sim::ProbeConfig probe(int mm, Wiring wiring = Wiring::Fitted)
{
    sim::ProbeConfig config;
    config.lengthMm = mm;
    config.wiring = wiring;
    return config;
}

// Statuses 19 + row for the rows first to last.
Statuses named(int first, int last)
{
    Statuses s;
    // For example, named(0, 9) gives statuses 19 to 28.
    for (int row = first; row <= last; ++row)
        s.push_back(19 + row);
    return s;
}

// Joins status lists by value, so a case's expected list can be written as one expression.
Statuses operator+(Statuses a, const Statuses& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class KmProcedureTest : public ::testing::Test {
protected:
    // A KM sensor holding preset `held` with averaging on, scale stretching and litres output on
    // and a start code of 1234.
    void connect(const sim::ProbeConfig& config, uint8_t held = 3)
    {
        session.connect("LQ20", 0, 0x19, config);
        // Sets the preset the sensor holds before the run; presetHeld reads it back afterwards
        // through FindProbePreset.
        ApplyProbePreset(session.link, held);
        session.preset([](auto& s) {
            s.reportModeA = 0x91;
            s.reportMode2 = 0x0B;
            s.fmsOffset = 1234;
        });
        session.deviceState.ModeA = 0x91;
        session.deviceState.ModeB = 0x0B;
        session.takeRequestCodes();
    }
    void run(ScanMode mode)
    {
        // View and waits are reset so each run's counts are its own.
        view = {};
        waits = {};
        runProbeProcedure(mode, session, view, waits);
    }
    uint8_t presetHeld() { return FindProbePreset(session.link); }
    size_t requestsOf(uint8_t code) { return session.requestsOf(code).size(); }

    testsupport::SimulatedSession session;
    testsupport::RecordingProbeView view;
    testsupport::CountedWaits waits;
};

TEST_F(KmProcedureTest, FindProbeLengthPicksThePresetReadingNearest21000)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        Statuses statuses;
        uint8_t picked;
        size_t tried;
    };
    // The 1100 mm probe stops after 10 tries and picks preset 6. An open probe stops at the first
    // preset with status 5. The 5000 mm and shorted probes try all 22 presets, and the shorted one
    // picks 0 with status 5.
    const Case cases[] = {
        {"1100 mm", probe(1100), {}, 6, 10},
        {"no probe: the first preset reads near 0", probe(1100, Wiring::Open), {5}, 0, 1},
        {"longer than every preset", probe(5000), {}, 20, 22},
        {"shorted", probe(1100, Wiring::Shorted), {5}, 0, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect(c.probe);
        run(ScanMode::FindProbeLength);
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.calls, (Calls {"EndProbePresetSearch", "EndProcedure"}));
        EXPECT_EQ(requestsOf(sensor::DATA_READ), c.tried);
        // For 1100 mm this means 11 SET_KU, 2 + 10 + 44 = 56 steps and 10 x 500 = 5000 ms of
        // waits.
        EXPECT_EQ(requestsOf(sensor::SET_KU), c.tried + 1) << "each preset tried, then the pick";
        EXPECT_EQ(view.steps, static_cast<int>(2 + c.tried + 44));
        EXPECT_EQ(waits.total, std::chrono::milliseconds(500 * c.tried));
        EXPECT_EQ(presetHeld(), c.picked);
        const auto s = session.sensorState();
        EXPECT_EQ(s.reportModeA, 0x91) << "averaging back on";
        EXPECT_EQ(s.reportMode2, 0x0B) << "scale stretching back on";
        EXPECT_EQ(s.fmsOffset, 1234);
    }
}

TEST_F(KmProcedureTest, FindProbeLengthNamedNamesEachPresetAndFallsBackToThePreviousOne)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        uint8_t held;
        Statuses statuses;
        uint8_t after;
        uint16_t length;
    };
    // Statuses open with 7 and 8, then 19 + row for each row tried, then 19 + the chosen row (25
    // for row 6, 39 for row 20) and 18. With no probe, the preset falls back to the one held
    // before.
    const Case cases[] = {
        {"1100 mm", probe(1100), 3, Statuses {7, 8} + named(0, 9) + Statuses {25, 18}, 6, 1001},
        {"no probe", probe(1100, Wiring::Open), 3, Statuses {7, 8, 19, 19, 5}, 3, 401},
        {"no probe, no preset held before: the last row", probe(1100, Wiring::Open), 255,
         Statuses {7, 8, 19, 19, 5}, 20, 4000},
        {"longer than every preset: no line for row 21", probe(5000), 3, Statuses {7, 8} + named(0, 20) + Statuses {39, 18},
         20, 3801},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 255 marks the case with no usable previous preset: the sensor holds preset 6, then its
        // fFPerBit is set to 9.
        connect(c.probe, c.held == 255 ? 6 : c.held);
        if (c.held == 255)
            session.preset([](auto& s) { s.fFPerBit = 9; });  // KU 1 with id 9: no row
        run(ScanMode::FindProbeLengthNamed);
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.calls, (Calls {"EndKmPreparation", "EndProcedure"}));
        EXPECT_EQ(presetHeld(), c.after);
        const auto s = session.sensorState();
        EXPECT_EQ(s.sondLenKM, c.length);
        EXPECT_EQ(s.reportModeA, 0x91);
        EXPECT_EQ(s.reportMode2, 0x0B) << "stretching and litres output back on";
        EXPECT_EQ(s.fmsOffset, 1234) << "the start code back";
        EXPECT_EQ(session.deviceState.ModeB, 0x0B);
    }
    for (int status : {5, 7, 8, 18, 19, 39})
        EXPECT_TRUE(statusIsMemoLine(ScanMode::FindProbeLengthNamed, status)) << status;
    EXPECT_FALSE(statusIsMemoLine(ScanMode::FindProbeLength, 5));
}

TEST_F(KmProcedureTest, FindProbeLengthNamedMeasuresWithoutStretchingLitresAndOffset)
{
    connect(probe(1100));
    run(ScanMode::FindProbeLengthNamed);
    // Two mode writes are expected: one for the search and one to restore. Byte 3 of the first is
    // 0x0B with bits 1 and 3 cleared, giving 0x01.
    const auto modes = session.requestsOf(sensor::SET_REP_MODE);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0][3], 0x01) << "bits 1 and 3 cleared for the search";
    const auto offsets = session.requestsOf(sensor::SET_FSM_OFFSET);
    ASSERT_EQ(offsets.size(), 2u);
    // Bytes 3 and 4 form the offset, low byte first; the first write zeroes it.
    EXPECT_EQ(offsets[0][3] | offsets[0][4] << 8, 0);

    // A start code that got no reply is neither zeroed nor written back.
    connect(probe(1100));
    // Without the read of the start code, no offset write is made at all and the last status is
    // 18.
    session.fault(sim::FaultKind::Silence, sensor::GET_EXT_PARAM);
    run(ScanMode::FindProbeLengthNamed);
    EXPECT_EQ(requestsOf(sensor::SET_FSM_OFFSET), 0u);
    EXPECT_EQ(view.statuses.back(), 18);
}

}  // namespace
