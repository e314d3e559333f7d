/*
 * Tests the probe procedures against a simulated sensor session. Each fixture test connects a
 * simulated sensor with a probe of a given length and wiring and presets its settings bytes. It
 * then runs runProbeProcedure for one ScanMode and checks the statuses and view calls that
 * RecordingProbeView recorded, along with the sensor state the run left behind. Most tests are
 * table-driven over probe outcomes and reconnect for every case, so no state carries between
 * cases. The ProbeSteps tests call the averaging, threshold and bisection helpers directly,
 * through a CodeFunction that maps the DAC value written to a code reading.
 */
#include "src/quarvel/devices/core/probe_procedures.h"

#include "src/protocols/sensor/command_family.h"
#include "tests/quarvel/devices/core/recording_probe_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quarvel;

namespace {

// Builds a probe of `mm` millimetres, fitted unless a wiring is given; the open, shorted and
// over-length outcomes below all come from this config alone.
sim::ProbeConfig probe(int mm, sim::ProbeConfig::Wiring wiring = sim::ProbeConfig::Wiring::Fitted)
{
    sim::ProbeConfig config;
    config.lengthMm = mm;
    config.wiring = wiring;
    return config;
}

using Wiring = sim::ProbeConfig::Wiring;
using Calls = std::vector<std::string>;
using Statuses = std::vector<int>;
using SimulatedSession = testsupport::SimulatedSession;

class ProbeProcedureTest : public ::testing::Test {
protected:
    // A KT sensor whose settings bytes have averaging on (A bit 6 clear) and scale stretching on
    // (B bit 1 set), holding the probe class `held`.
    void connect(uint8_t typeByte, const sim::ProbeConfig& config, uint8_t held = 3)
    {
        // The type byte picks the sensor family: 1 is the KT used by most tests, and 17 is the KT
        // XXL of CheckProbe.
        session.connect("LQ11", typeByte, 0x54, config);
        session.preset([held](auto& s) {
            s.reportModeA = 0x91;
            s.reportMode2 = 0x03;
            s.sondLenClass = held;
        });
        // DeviceState gets the same bytes the sensor holds; PrepareProbe's cases later compare
        // deviceState.ModeB with the sensor's byte B, so the two must start equal.
        session.deviceState.ModeA = 0x91;
        session.deviceState.ModeB = 0x03;
        // Only classes 2 and up are written here; classes 0 and 1 are set by the preset alone,
        // with no SetSondLen.
        if (held >= 2) {
            // The sensor holds its class's zero, as a class write leaves it.
            session.link.SetSondLen(held);
        }
    }
    void run(ScanMode mode)
    {
        // The view is reset so each run's statuses and calls start empty; the session and the
        // counted waits carry over between runs.
        view = {};
        runProbeProcedure(mode, session, view, waits);
    }
    SimulatedSession::SensorState sensor() { return session.sensorState(); }

    testsupport::SimulatedSession session;
    testsupport::RecordingProbeView view;
    testsupport::CountedWaits waits;
};

TEST_F(ProbeProcedureTest, PrepareProbeFindsAndSetsEveryKindOfKtProbe)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        uint8_t held;
        Statuses statuses;
        Calls calls;
        uint8_t sondLen;
        uint8_t sondParam;
        uint8_t byteA;
        uint8_t byteB;
    };
    // A failed preparation shows only the first page, and a prepared one fills the bar and enables
    // the next page; every run ends with EndProcedure.
    const Calls failed {"ShowFirstPageOnly", "EndProcedure"};
    const Calls prepared {"FillProgressBar", "EnableNextPage", "EndProcedure"};
    // The status lists grow with each class tried: the held class 4 passes straight to 18, class 7
    // steps through 8 to 11 first, and L and H probes go on to 16 or 17. Only the prepared cases
    // leave byte B at 0x01, with bit 1 cleared.
    const Case cases[] = {
        {"no probe", probe(400, Wiring::Open), 3, {6, 1, 1, 2}, failed, 3, 0, 0x91, 0x03},
        {"shorted", probe(400, Wiring::Shorted), 3, {6, 7, 3}, failed, 3, 0, 0x91, 0x03},
        {"too long", probe(1200), 3, {6, 7, 4}, failed, 3, 0, 0x91, 0x03},
        {"held class right", probe(400), 4, {6, 7, 18}, prepared, 4, 0, 0x91, 0x01},
        {"another class", probe(400), 7, {6, 7, 8, 9, 10, 11, 18}, prepared, 4, 0, 0x91, 0x01},
        {"L probe", probe(150), 3, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18}, prepared, 0, 0, 0x91, 0x01},
        {"H probe", probe(900), 3, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}, prepared, 1, 1, 0x91, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reconnects, so the class and the bytes of one case never reach the next.
        connect(1, c.probe, c.held);
        run(ScanMode::PrepareProbe);
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.calls, c.calls);
        const auto s = sensor();
        EXPECT_EQ(s.sondLenClass, c.sondLen);
        EXPECT_EQ(s.sondParam, c.sondParam);
        EXPECT_EQ(s.reportModeA, c.byteA) << "averaging as it was";
        EXPECT_EQ(s.reportMode2, c.byteB) << "scale stretching back only after an early end";
        EXPECT_EQ(session.deviceState.ModeB, c.byteB);
    }
}

// After the first run saves an H zero that reads near 1600, a second run passes the class test at
// once with 6, 7, 18.
TEST_F(ProbeProcedureTest, PreparingAnHProbeAgainFindsItsZeroAtTheRewrite)
{
    connect(1, probe(900));
    run(ScanMode::PrepareProbe);
    ASSERT_EQ(view.statuses.back(), 18);
    EXPECT_NEAR(sensor().codeC, 1600, 10) << "the zero found reads the H target";
    run(ScanMode::PrepareProbe);
    EXPECT_EQ(view.statuses, (Statuses {6, 7, 18})) << "the class-1 test passes on the H zero saved";
}

// A 70 mm probe is found, but reads below the L target even uncompensated.
TEST_F(ProbeProcedureTest, PrepareProbeFailsWhereTheZeroCannotBeSet)
{
    // The 70 mm probe takes the full L path and ends at status 5 instead of 16 and 18, leaving
    // class 7 as the last one tried.
    connect(1, probe(70));
    run(ScanMode::PrepareProbe);
    EXPECT_EQ(view.statuses, (Statuses {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 5}));
    EXPECT_EQ(view.calls, (Calls {"ShowFirstPageOnly", "EndProcedure"}));
    EXPECT_EQ(sensor().reportModeA, 0x91);
    EXPECT_EQ(sensor().sondLenClass, 7) << "the last class tried stays";
}

// Each failure shows exactly one status, and each success shows none but adds ShowProbeSetUp.
// Unlike PrepareProbe, byte B comes back to 0x03 in every case.
TEST_F(ProbeProcedureTest, FindProbeTypeEndsEveryWayWithTheProbeRowShown)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        uint8_t held;
        Statuses statuses;
        bool setUp;
        uint8_t sondLen;
    };
    const Case cases[] = {
        {"no probe", probe(400, Wiring::Open), 3, {2}, false, 3},
        {"shorted", probe(400, Wiring::Shorted), 3, {3}, false, 3},
        {"too long", probe(1200), 3, {4}, false, 3},
        {"held class right", probe(400), 4, {}, true, 4},
        {"another class", probe(600), 3, {}, true, 6},
        {"L probe", probe(150), 3, {}, true, 0},
        {"H probe", probe(900), 3, {}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect(1, c.probe, c.held);
        run(ScanMode::FindProbeType);
        EXPECT_EQ(view.statuses, c.statuses);
        const Calls calls = c.setUp ? Calls {"ShowProbeSetUp", "ShowProbeTypeInWindow", "EndProcedure"}
                                    : Calls {"ShowProbeTypeInWindow", "EndProcedure"};
        EXPECT_EQ(view.calls, calls);
        EXPECT_EQ(sensor().sondLenClass, c.sondLen);
        EXPECT_EQ(sensor().reportModeA, 0x91);
        EXPECT_EQ(sensor().reportMode2, 0x03) << "both bits back on every end";
    }
}

// The coarse miss on an open probe still sets class 0 and SondParam 0 by its target, while a fine
// miss on the H probe writes no SondParam at all.
TEST_F(ProbeProcedureTest, FindZeroSetsTheRangeByItsTargetUnlessOnlyTheFineSearchMissed)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        uint8_t held;
        bool fineReadsLost;
        uint8_t sondLen;
        uint8_t sondParam;
    };
    const Case cases[] = {
        {"H probe reached", probe(900), 1, false, 1, 1},
        {"L probe reached", probe(150), 0, false, 0, 0},
        {"coarse miss sets by target", probe(400, Wiring::Open), 3, false, 0, 0},
        {"fine miss sets nothing", probe(900), 1, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect(1, c.probe, c.held);
        // A first full run counts the coarse readings as the number of CapDacA writes; after a
        // reconnect, a Silence fault on DATA_READ then skips that many readings, so only the fine
        // search's readings go unanswered.
        if (c.fineReadsLost) {
            // Every reading of the fine search goes unanswered (and counts 0), while its writes
            // are answered: the coarse search's readings, one per CapDacA write, go through.
            session.preset([](auto& s) { s.sondParam = 0; });
            // Drains the recorded codes, so the counting run starts from none.
            session.takeRequestCodes();
            run(ScanMode::FindZero);
            const int coarseReadings = static_cast<int>(session.requestsOf(sensor::SET_CAPDAC_A).size());
            connect(1, c.probe, c.held);
            session.sensor->faults().add({sim::FaultKind::Silence, sensor::DATA_READ, -1, 0, coarseReadings});
        }
        // SondParam is cleared first, so a 1 after the run can only come from this run's write.
        session.preset([](auto& s) { s.sondParam = 0; });
        session.takeRequestCodes();
        run(ScanMode::FindZero);
        EXPECT_TRUE(view.statuses.empty()) << "the zero search shows no status";
        EXPECT_EQ(view.calls, (Calls {"ShowProbeTypeInWindow", "EndProcedure"}));
        // Taking the codes again after the run leaves `sent` holding only this run's requests;
        // SET_SOND_PAR must appear once on a reached search and never on a fine miss.
        const auto sent = session.takeRequestCodes();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), sensor::SET_SOND_PAR), c.fineReadsLost ? 0 : 1);
        EXPECT_EQ(sensor().sondLenClass, c.sondLen);
        EXPECT_EQ(sensor().sondParam, c.sondParam);
        EXPECT_EQ(sensor().reportMode2, 0x03);
    }
    // Outside the table, a plain H probe at class 1 must reach the H target near 1600.
    connect(1, probe(900), 1);
    run(ScanMode::FindZero);
    EXPECT_NEAR(sensor().codeC, 1600, 10);
}

TEST_F(ProbeProcedureTest, CheckProbeOfAKtXxl)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        Statuses statuses;
        Calls calls;
        uint8_t byteB;
    };
    const Calls failed {"ShowFirstPageOnly", "EndProcedure"};
    const Case cases[] = {
        {"no probe", probe(2000, Wiring::Open), {6, 1, 1, 2}, failed, 0x03},
        {"shorted", probe(2000, Wiring::Shorted), {6, 7, 3}, failed, 0x03},
        {"too long", probe(3100), {6, 7, 4}, failed, 0x03},
        {"fitted", probe(2000), {6, 7, 18}, {"FillProgressBar", "EnableNextPage", "EndProcedure"}, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held class 0 keeps connect() from writing any class, so the XXL's class stays as preset.
        connect(17, c.probe, 0);
        run(ScanMode::CheckProbe);
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(sensor().reportModeA, 0x91);
        EXPECT_EQ(sensor().reportMode2, c.byteB);
    }
}

// Runs AdjustFMSProbe on a KW sensor; the failing cases must leave the start code at 7 and
// DeviceState's offset at 0.
class AdjustFmsProbeTest : public ProbeProcedureTest {
protected:
    // A KW sensor with averaging on and byte B with frequency output, stretching and HUB mode on;
    // DeviceState holds another sensor's probe reference block.
    void connectKw(const sim::ProbeConfig& config)
    {
        session.connect("LQ16", 178, 0x83, config);
        session.preset([](auto& s) {
            s.reportModeA = 0x91;
            s.reportMode2 = 0x0B;
            s.fmsOffset = 7;
        });
        session.deviceState.ModeA = 0x91;
        session.deviceState.ModeB = 0x0B;
        // 99.0f differs from every value the sensor holds, so a block still showing it was never
        // replaced from the sensor.
        session.deviceState.ProbeReferenceBlock.ZeroCapacitance.fill(99.0f);
    }
};

TEST_F(AdjustFmsProbeTest, EachOutcomeOfAKwProbe)
{
    struct Case {
        const char* what;
        sim::ProbeConfig probe;
        Statuses statuses;
        Calls calls;
        uint8_t byteB;
        uint16_t offset;
    };
    const Calls failed {"ShowFirstPageOnly", "EndProcedure"};
    const Case cases[] = {
        {"no probe", probe(400, Wiring::Open), {6, 1, 1, 2}, failed, 0x0B, 7},
        {"shorted", probe(400, Wiring::Shorted), {6, 7, 3}, failed, 0x0B, 7},
        {"too long", probe(1300), {6, 7, 4}, failed, 0x0B, 7},
        {"fitted", probe(400), {6, 7, 40, 41, 18}, {"FillProgressBar", "EnableNextPage", "EndProcedure"}, 0x43, 10040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connectKw(c.probe);
        run(ScanMode::AdjustFMSProbe);
        EXPECT_EQ(view.statuses, c.statuses);
        EXPECT_EQ(view.calls, c.calls);
        const auto s = sensor();
        EXPECT_EQ(s.reportModeA, 0x91) << "averaging as it was";
        EXPECT_EQ(s.reportMode2, c.byteB) << "stretching with the automatic limit, or both bits as before";
        EXPECT_EQ(s.fmsOffset, c.offset) << "the start of the scale is the mean";
        // DeviceState's offset stays 0 when the sensor kept 7, and otherwise matches the start
        // code written.
        EXPECT_EQ(session.deviceState.FMSOffSet, c.offset == 7 ? 0 : c.offset);
    }
    // The block the fitted probe's run wrote: type 0's entry, the type and the permittivity changed,
    // the seven other entries as the sensor held them.
    const auto written = sensor::decodeProbeReference(sensor().probeReference.data());
    EXPECT_EQ(written.ProbeType, 0);
    EXPECT_EQ(written.Permittivity, 3.0f);
    EXPECT_EQ(written.ZeroCapacitance[0], 3.0f);
    // The other seven entries read 11 to 17, the values the simulator held for them.
    for (size_t i = 1; i < 8; ++i)
        EXPECT_EQ(written.ZeroCapacitance[i], 10.0f + static_cast<float>(i)) << i;
    // DeviceState ends holding exactly the block written, byte for byte once encoded.
    EXPECT_EQ(sensor::encodeProbeReference(session.deviceState.ProbeReferenceBlock), sensor().probeReference);
}

TEST_F(AdjustFmsProbeTest, WithoutTheSensorsBlockNothingIsWritten)
{
    connectKw(probe(400));
    // With the block read silenced, the run ends at status 5 before any offset or block write, and
    // byte B stays at 0x0B.
    session.fault(sim::FaultKind::Silence, sensor::GET_FSM_CALC_PARAM);
    session.takeRequestCodes();
    run(ScanMode::AdjustFMSProbe);
    EXPECT_EQ(view.statuses, (Statuses {6, 7, 5}));
    EXPECT_EQ(view.calls, (Calls {"ShowFirstPageOnly", "EndProcedure"}));
    EXPECT_TRUE(session.requestsOf(sensor::SET_FSM_OFFSET).empty());
    EXPECT_TRUE(session.requestsOf(sensor::SET_FSM_CALC_PARAM).empty());
    EXPECT_EQ(sensor().reportMode2, 0x0B);
    EXPECT_EQ(sensor().reportModeA, 0x91);

    // A block the sensor refuses is never held: the preparation ends with the read/write error, and
    // the block it gives back is the sensor's own.
    connectKw(probe(400));
    // Here the block write is refused, so the run ends at 40 with the read/write error instead.
    session.fault(sim::FaultKind::Refuse, sensor::SET_FSM_CALC_PARAM, 1, 2);
    run(ScanMode::AdjustFMSProbe);
    EXPECT_EQ(view.statuses.back(), 40);
    EXPECT_EQ(view.calls, (Calls {"showReadWriteError", "EndProcedure"}));
    EXPECT_EQ(sensor::encodeProbeReference(session.deviceState.ProbeReferenceBlock), sensor().probeReference);
    // Entry 0 reads 10, neither 99 nor the 3 a write would have set, which shows DeviceState holds
    // the sensor's own block.
    EXPECT_EQ(session.deviceState.ProbeReferenceBlock.ZeroCapacitance[0], 10.0f);
}

// The steps the procedures share, over a code function of the DAC value written.
struct CodeFunction {
    // Gives the code reading for a DAC value; linear(70000, 1000) at DAC 62 gives 8000.
    std::function<int(int)> code;
    // Holds the last DAC value written, starting at `start` from steps().
    int written = -1;
    // Counts the readings, so a miss can be checked against its number of iterations.
    int readings = 0;
    // Builds four steps: a reading that counts and clamps code(written) into 0 to 65535, a write
    // that stores the value, and two no-ops. Capturing `this` means the CodeFunction must outlive
    // the returned steps.
    ProbeSteps steps(int start)
    {
        written = start;
        return {[this] {
                    ++readings;
                    return static_cast<uint16_t>(std::clamp(code(written), 0, 65535));
                },
                [this](uint16_t v) { written = v; }, [](int) {}, [] {}};
    }
};

TEST(ProbeSteps, MeansAreFloatSumsAndTheirBoundsAreStrictAsWritten)
{
    // The reader cycles through `readings` by index modulo size; ten readings with one 4999
    // average 4999.9, which fails the check at 5000.
    const auto mean = [](std::vector<uint16_t> readings) {
        size_t i = 0;
        return AverageCodeC({[&] { return readings[i++ % readings.size()]; }, {}, [](int) {}, [] {}});
    };
    EXPECT_TRUE(probePresent(mean({5000}), 5000));
    EXPECT_FALSE(probePresent(mean({5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 4999}), 5000))
        << "4999.9";
    // These bounds are exact as written: 1700 is no fault but 1700.1 is too long, 50000 is too
    // long but 50000.1 is shorted, and the class check needs a mean above 5000 and fails at 15000.
    EXPECT_EQ(probeFaultOf(mean({1700}), 1700), ProbeFault::None);
    EXPECT_EQ(probeFaultOf(1700.1f, 1700), ProbeFault::TooLong);
    EXPECT_EQ(probeFaultOf(50000, 1700), ProbeFault::TooLong);
    EXPECT_EQ(probeFaultOf(50000.1f, 1700), ProbeFault::Shorted);
    EXPECT_FALSE(probeClassRight(5000));
    EXPECT_TRUE(probeClassRight(5000.1f));
    EXPECT_FALSE(probeClassRight(15000));
    // After a rewrite, 1500 passes only while the class read back is 1, and 2000 fails even then.
    EXPECT_TRUE(probeClassRightAfterRewrite(1500, [] { return uint8_t {1}; }));
    EXPECT_FALSE(probeClassRightAfterRewrite(1500, [] { return uint8_t {0}; }));
    EXPECT_FALSE(probeClassRightAfterRewrite(2000, [] { return uint8_t {1}; }));
}

TEST(ProbeSteps, BisectionsReachOrMissTheirTarget)
{
    // C falls by `perStep` for each DAC step from `at0`.
    const auto linear = [](int at0, int perStep) { return [=](int dac) { return at0 - perStep * dac; }; };
    struct Case {
        const char* what;
        std::function<int(int)> code;
        uint16_t target;
        bool reached;
    };
    // With 3000 per step from 101500, DAC 30 reads 11500 and DAC 31 reads 8500, so no step lands
    // within 1000 of 10000; linear(0, 0) reads 0 at every DAC value.
    const Case coarse[] = {
        {"reached from below", linear(70000, 1000), 10000, true},
        {"reached near the top", linear(64000, 1000), 1600, true},
        {"steps too large to land", linear(101500, 3000), 10000, false},
        {"nothing to compensate", linear(0, 0), 10000, false},
    };
    for (const Case& c : coarse) {
        SCOPED_TRACE(c.what);
        CodeFunction f {c.code};
        // The coarse search starts at DAC 62, and a value counts as reached when it reads within
        // 1000 of the target.
        const bool reached = bisectCapDacA(c.target, f.steps(62));
        EXPECT_EQ(reached, c.reached);
        if (reached) {
            EXPECT_LT(std::abs(c.code(f.written) - c.target), 1000);
        } else {
            EXPECT_GE(f.readings, 10) << "a miss takes at least ten iterations";
        }
    }
    // The fine search starts at 0x8000; the "above" case hits 10000 at an offset of 40000, above
    // that start, and "out of reach" reads 80000 clamped to 65535 at every offset.
    const Case fine[] = {
        {"below the middle", linear(12000, 1) , 10000, true},
        {"above the middle", [](int off) { return 10000 + 40000 - off; }, 10000, true},
        {"out of reach", linear(80000, 0), 10000, false},
    };
    for (const Case& c : fine) {
        SCOPED_TRACE(c.what);
        CodeFunction f {c.code};
        EXPECT_EQ(bisectCapOff(c.target, 18, f.steps(0x8000)), c.reached);
        if (!c.reached) {
            // A fine miss reads at least as many times as the 18 passed in.
            EXPECT_GE(f.readings, 18);
        }
    }
}

}  // namespace
