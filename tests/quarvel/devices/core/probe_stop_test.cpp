// Probe procedures that end before their own ends: a line that dies under them, and a stop request
// (the port closing) under way, after which the run gives back what it changed.
#include "src/quarvel/devices/core/probe_presets.h"
#include "src/quarvel/devices/core/probe_procedures.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_table.h"
#include "tests/quarvel/devices/core/recording_probe_view.h"
#include "tests/quarvel/record/simulated_session.h"
#include "tests/support/poll_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace quarvel;

namespace {

using Calls = std::vector<std::string>;
using Codes = std::vector<uint8_t>;

constexpr uint8_t kClassL = 0;
constexpr uint8_t kClassH = 1;

HeldValues heldOf(std::initializer_list<HeldValue> values)
{
    HeldValues held;
    for (HeldValue v : values)
        held.add(v);
    return held;
}

// A sensor of each family with averaging on (A 0x91) and scale stretching on (B 0x03, the KW and KM
// sensors with their table bit too, 0x0B; the start code 1234), for the procedure of a mode.
struct ModeCase {
    ScanMode mode;
    const char* identity;
    uint8_t typeByte;
    int probeMm;
    uint8_t byteB;
};
const ModeCase kEveryMode[] = {
    {ScanMode::PrepareProbe, "LQ11", 1, 400, 0x03},   {ScanMode::FindProbeType, "LQ11", 1, 400, 0x03},
    {ScanMode::FindZero, "LQ11", 1, 400, 0x03},       {ScanMode::CheckProbe, "LQ11", 17, 2000, 0x03},
    {ScanMode::AdjustFMSProbe, "LQ16", 178, 400, 0x0B}, {ScanMode::FindProbeLength, "LQ20", 0, 1100, 0x0B},
    {ScanMode::FindProbeLengthNamed, "LQ20", 0, 1100, 0x0B},
};
const ModeCase& kPreparation = kEveryMode[0];
const ModeCase& kKwPreparation = kEveryMode[4];

void useLanguage(lang::Language language)
{
    lang::CaptionTable::Texts texts;
    for (int n = 0; n < lang::kCaptionCount; ++n)
        texts[static_cast<size_t>(n)] = lang::builtinCaption(n, language);
    lang::captionTable().fill(texts, language);
}

bool isKm(const ModeCase& c) { return c.identity == std::string("LQ20"); }

class ProbeStopTest : public ::testing::Test {
protected:
    void connectFor(const ModeCase& c)
    {
        sim::ProbeConfig probe;
        probe.lengthMm = c.probeMm;
        session.connect(c.identity, c.typeByte, 0x54, probe);
        session.preset([&c](auto& s) {
            s.reportModeA = 0x91;
            s.reportMode2 = c.byteB;
            s.fmsOffset = 1234;
        });
        session.deviceState.ModeA = 0x91;
        session.deviceState.ModeB = c.byteB;
        session.takeRequestCodes();
    }
    void run(ScanMode mode, std::function<bool()> stop = {})
    {
        view = {};
        runProbeProcedure(mode, session, view, waits, std::move(stop));
    }
    // A stop request that comes once `sent` holds of the requests the sensor received; the sensor
    // goes silent for good at that moment when `silent`.
    std::function<bool()> stopWhen(std::function<bool()> sent, bool silent)
    {
        stoppedAt = 0;
        return [this, sent = std::move(sent), silent] {
            if (stoppedAt == 0 && sent()) {
                stoppedAt = requestCount();
                if (silent)
                    session.fault(sim::FaultKind::Silence, -1);
            }
            return stoppedAt != 0;
        };
    }
    // The requests sent after the stop request came.
    Codes afterStop()
    {
        const Codes sent = session.takeRequestCodes();
        EXPECT_NE(stoppedAt, 0u) << "the stop request never came";
        return {sent.begin() + static_cast<long>(std::min(stoppedAt, sent.size())), sent.end()};
    }
    size_t requestCount() { return session.sensor->traffic().requests().size(); }
    // How many requests of a code carried a value (a 16-bit one where `word`).
    size_t sentWithValue(uint8_t code, int value, bool word = true)
    {
        size_t n = 0;
        for (const auto& r : session.requestsOf(code))
            n += (word ? r.at(3) | r.at(4) << 8 : r.at(3)) == value ? 1 : 0;
        return n;
    }
    testsupport::SimulatedSession::SensorState sensor() { return session.sensorState(); }
    // The zero a write of the class loads, the sensor's class and its zero written back after.
    std::pair<uint8_t, uint16_t> zeroLoadedBy(uint8_t sondLen)
    {
        const uint8_t held = sensor().sondLenClass;
        session.link.SetSondLen(sondLen);
        const auto s = sensor();
        session.link.SetSondLen(held);
        return {s.capDacA, s.capOff};
    }
    // How many of a run's requests go out when the sensor answers only the first `answered`: the
    // run stops at the first write left unanswered, whose give-back's first attempt goes unanswered
    // too, or at the third request in a row without a reply.
    static size_t sentWhenSilentFrom(const Codes& healthy, size_t answered)
    {
        size_t write = answered;
        while (write < healthy.size() && !sensor::isAcknowledgedWrite(healthy[write]))
            ++write;
        return std::min(write + 2, answered + ProbeRun::kUnansweredLimit);
    }

    testsupport::SimulatedSession session;
    testsupport::RecordingProbeView view;
    testsupport::CountedWaits waits;
    size_t stoppedAt = 0;
};

TEST_F(ProbeStopTest, ALineThatDiesStopsTheProcedureAtItsFirstUnansweredWriteOrThirdUnansweredRequest)
{
    for (const ModeCase& c : kEveryMode) {
        connectFor(c);
        run(c.mode);
        const Codes healthyCodes = session.takeRequestCodes();
        const auto healthy = static_cast<int>(healthyCodes.size());
        // Dead right after the measurement's settings went out (the KM searches first read the
        // preset held), halfway through, and in the KM searches within a preset's three writes.
        std::vector<int> deaths {2, healthy / 2};
        if (isKm(c))
            deaths.insert(deaths.end(), {12, 13});
        for (int answered : deaths) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", dead after " << answered);
            connectFor(c);
            session.sensor->faults().add({sim::FaultKind::Silence, -1, -1, 0, answered});
            run(c.mode);
            EXPECT_EQ(requestCount(), sentWhenSilentFrom(healthyCodes, static_cast<size_t>(answered)))
                << "nothing is sent after the third request without a reply, nor after a write without one "
                   "but a first give-back";
            EXPECT_EQ(view.calls, (Calls {"showReadWriteError", "EndProcedure"}));
            EXPECT_TRUE(view.held.has(HeldValue::Averaging)) << "the fitter is told the sensor may be left measuring";
            EXPECT_EQ(view.held.has(HeldValue::ScaleStretching), !session.requestsOf(sensor::SET_REP_MODE).empty())
                << "and without stretching, once that went out";
            if (answered == 2 && !isKm(c)) {
                EXPECT_EQ(sensor().reportModeA, 0xD1) << "averaging off, as the procedure set it";
                EXPECT_EQ(sensor().reportMode2, c.byteB & ~0x02);
            }
        }
    }

    // A sensor that leaves only the procedure's last request or two unanswered may not have taken
    // its last settings: the procedure ends, and the fitter is told.
    for (const ModeCase& c : kEveryMode) {
        connectFor(c);
        run(c.mode);
        const Codes healthyCodes = session.takeRequestCodes();
        const size_t healthy = healthyCodes.size();
        for (const size_t unanswered : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", last " << unanswered);
            connectFor(c);
            session.sensor->faults().add({sim::FaultKind::Silence, -1, -1, 0, static_cast<int>(healthy - unanswered)});
            run(c.mode);
            EXPECT_EQ(requestCount(), sentWhenSilentFrom(healthyCodes, healthy - unanswered));
            ASSERT_GE(view.calls.size(), 2u);
            EXPECT_EQ(view.calls[view.calls.size() - 2], "showReadWriteError");
            EXPECT_FALSE(view.held.empty());
        }
    }

    // A port that hung up (the simulator gone) sends nothing at all, and nothing can be held.
    connectFor(kPreparation);
    session.sensor.reset();
    ASSERT_TRUE(testsupport::pollUntil([this] { return session.link.hungUp(); }));
    run(ScanMode::PrepareProbe);
    EXPECT_EQ(session.link.unansweredInRow(), 0u);
    EXPECT_EQ(view.calls, (Calls {"showReadWriteError", "EndProcedure"}));
    EXPECT_TRUE(view.held.empty());
    EXPECT_TRUE(view.statuses.empty());
}

// One write the sensor refuses or leaves unanswered while it answers the rest, a search's among
// them: the procedure stops there, gives back what it set, and ends with the read/write error
// naming what the sensor may still hold (a zero it saved for class L or H among it, which it never
// read and cannot give back), never with success (status 18). KT sensors hold class 3, KM sensors
// preset 3.
TEST_F(ProbeStopTest, AWriteRefusedOrUnansweredEndsTheProcedureAsADeadLineDoes)
{
    struct Case {
        const char* what;
        const ModeCase& mode;
        int probeMm;  // 0: the mode's
        std::vector<sim::Fault> faults;
        int lastStatus;  // 0: none shown
        Codes after;     // sent after the failed write
        HeldValues held;
    };
    const Codes bytesBack {sensor::SET_AUTO_MODE, sensor::SET_REP_MODE};
    const Codes presetBack {sensor::SET_SOND_LEN, sensor::SET_KU, sensor::SET_FF_PER_BIT};
    const auto join = [](Codes a, const Codes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto silent = [](uint8_t code, int skip) { return sim::Fault {sim::FaultKind::Silence, code, 1, 0, skip}; };
    const auto refused = [](uint8_t code, int skip) { return sim::Fault {sim::FaultKind::Refuse, code, 1, 1, skip}; };
    const Case cases[] = {
        {"mode 8, byte A's restore unanswered", kEveryMode[6], 0, {silent(sensor::SET_AUTO_MODE, 1)}, 25,
         join(join(presetBack, bytesBack), {sensor::SET_FSM_OFFSET}), {}},
        {"mode 2 on a 150 mm probe, the class after SondParam unanswered", kPreparation, 150,
         {silent(sensor::SET_SOND_LEN, 7)}, 16, join({sensor::SET_SOND_LEN}, bytesBack),
         heldOf({HeldValue::SavedZeroL})},
        {"mode 2 on a 150 mm probe, byte A's restore refused after the class was set", kPreparation, 150,
         {refused(sensor::SET_AUTO_MODE, 1)}, 16, join({sensor::SET_SOND_LEN}, bytesBack),
         heldOf({HeldValue::SavedZeroL})},
        {"mode 2 on a 900 mm probe, the class after SondParam refused", kPreparation, 900,
         {refused(sensor::SET_SOND_LEN, 7)}, 17, join({sensor::SET_SOND_LEN}, bytesBack),
         heldOf({HeldValue::SavedZeroH})},
        {"mode 2, a write of the coarse search unanswered", kPreparation, 900, {silent(sensor::SET_CAPDAC_A, 3)}, 17,
         join({sensor::SET_SOND_LEN}, bytesBack), {}},
        {"mode 4, a write of the fine search refused", kEveryMode[2], 0, {refused(sensor::SET_CAPOFF, 1)}, 0,
         join({sensor::READ_SOND_LEN, sensor::SET_SOND_LEN}, bytesBack), {}},
        {"mode 4, the class after SondParam refused", kEveryMode[2], 0, {refused(sensor::SET_SOND_LEN, 0)}, 0,
         join({sensor::SET_SOND_LEN}, bytesBack), heldOf({HeldValue::SavedZeroL})},
        {"mode 5, byte A's restore refused", kEveryMode[3], 0, {refused(sensor::SET_AUTO_MODE, 1)}, 7, bytesBack, {}},
        {"mode 6, the reference block refused", kKwPreparation, 0, {refused(sensor::SET_FSM_CALC_PARAM, 0)}, 40,
         join({sensor::SET_FSM_CALC_PARAM}, bytesBack), heldOf({HeldValue::StartCode})},
        {"mode 6, the start code refused", kKwPreparation, 0, {refused(sensor::SET_FSM_OFFSET, 0)}, 7, bytesBack,
         heldOf({HeldValue::StartCode})},
        {"mode 7, byte A's restore unanswered", kEveryMode[5], 0, {silent(sensor::SET_AUTO_MODE, 1)}, 0,
         join(presetBack, bytesBack), {}},
        {"mode 7, bytes A's and B's restores unanswered", kEveryMode[5], 0,
         {silent(sensor::SET_AUTO_MODE, 1), silent(sensor::SET_REP_MODE, 1)}, 0, join(presetBack, bytesBack),
         heldOf({HeldValue::ScaleStretching})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeCase mode = c.mode;
        mode.probeMm = c.probeMm != 0 ? c.probeMm : mode.probeMm;
        connectFor(mode);
        if (isKm(mode))
            ApplyProbePreset(session.link, 3);
        else
            session.link.SetSondLen(3);  // with its zero
        session.takeRequestCodes();
        const auto before = sensor();
        for (const sim::Fault& f : c.faults)
            session.sensor->faults().add(f);
        run(mode.mode);

        ASSERT_GE(view.calls.size(), 2u);
        EXPECT_EQ(Calls(view.calls.end() - 2, view.calls.end()), (Calls {"showReadWriteError", "EndProcedure"}));
        for (const char* success : {"EnableNextPage", "EndProbePresetSearch", "EndKmPreparation"})
            EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), success), 0) << success;
        EXPECT_EQ(view.statuses.empty() ? 0 : view.statuses.back(), c.lastStatus);
        EXPECT_EQ(std::count(view.statuses.begin(), view.statuses.end(), probe_status::kDone), 0);
        const Codes sent = session.takeRequestCodes();
        const sim::Fault& first = c.faults.front();
        auto failed = sent.begin();
        for (int n = 0; failed != sent.end(); ++failed)
            if (*failed == first.code && n++ == first.skip)
                break;
        ASSERT_NE(failed, sent.end());
        EXPECT_EQ(Codes(failed + 1, sent.end()), c.after) << "one give-back each, and nothing more";
        EXPECT_EQ(view.held, c.held);

        // The sensor as before the run, but for what the fitter is told it may hold.
        const auto s = sensor();
        EXPECT_EQ(s.reportModeA, before.reportModeA);
        if (!c.held.has(HeldValue::ScaleStretching)) {
            EXPECT_EQ(s.reportMode2, before.reportMode2);
        }
        if (!c.held.has(HeldValue::StartCode)) {
            EXPECT_EQ(s.fmsOffset, before.fmsOffset);
        }
        EXPECT_EQ(s.probeReference, before.probeReference);
        EXPECT_EQ(s.sondLenClass, before.sondLenClass);
        EXPECT_EQ(s.capDacA, before.capDacA);
        EXPECT_EQ(s.capOff, before.capOff);
        EXPECT_EQ(presetOfValues(s.ku, s.fFPerBit), presetOfValues(before.ku, before.fFPerBit));
        EXPECT_EQ(s.sondLenKM, before.sondLenKM);
        if (!isKm(mode)) {
            // The sensor had no zero saved for class L or H, so writing either class keeps the zero
            // it holds; one the run saved loads instead, left only where the fitter is told of it.
            for (const auto& [range, savedZero] :
                 {std::pair {kClassL, HeldValue::SavedZeroL}, {kClassH, HeldValue::SavedZeroH}}) {
                SCOPED_TRACE(testing::Message() << "class " << int {range});
                EXPECT_EQ(zeroLoadedBy(range) != std::pair(before.capDacA, before.capOff), c.held.has(savedZero));
            }
        }
    }
}

TEST_F(ProbeStopTest, AStopAfterTheMeasurementsSettingsGivesBackTheBytesItSaved)
{
    for (const ModeCase& c : kEveryMode) {
        for (bool silent : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << (silent ? ", sensor silent" : ""));
            connectFor(c);
            run(c.mode, stopWhen([this] { return !session.requestsOf(sensor::SET_REP_MODE).empty(); }, silent));
            const Codes after = afterStop();
            const auto s = sensor();
            const bool km8 = c.mode == ScanMode::FindProbeLengthNamed;
            if (!silent) {
                Codes giveBack {sensor::SET_AUTO_MODE, sensor::SET_REP_MODE};
                if (km8)
                    giveBack.push_back(sensor::SET_FSM_OFFSET);
                EXPECT_EQ(after, giveBack);
                EXPECT_EQ(view.calls, (Calls {"EndProcedure"})) << "nothing left to tell";
                EXPECT_EQ(s.reportModeA, 0x91);
                EXPECT_EQ(s.reportMode2, c.byteB);
                EXPECT_EQ(s.fmsOffset, 1234);
            } else {
                EXPECT_EQ(after, Codes {sensor::SET_AUTO_MODE}) << "one attempt, not one per byte";
                EXPECT_EQ(view.calls, (Calls {"showProcedureInterrupted, silent", "EndProcedure"}));
                HeldValues held = heldOf({HeldValue::Averaging, HeldValue::ScaleStretching});
                if (km8) {
                    held.add(HeldValue::LitresOutput);
                    held.add(HeldValue::StartCode);
                }
                EXPECT_EQ(view.held, held);
            }
        }
    }
}

// The KT preparation stopped after its largest compensation (CapDacA 62, CapOff 0xFFFF, which
// read N = 0 at every fill), or during its class search: the class held at the start is written
// again, which loads its own zero.
TEST_F(ProbeStopTest, AStoppedKtPreparationGivesTheSensorItsClassAndZeroBack)
{
    struct Case {
        const char* what;
        uint8_t held;
        std::function<bool()> sent;
        bool silent;
        Codes after;
    };
    const auto largestCompensation = [this] { return sentWithValue(sensor::SET_CAPOFF, 0xFFFF) > 0; };
    const Case cases[] = {
        {"at the largest compensation", 4, largestCompensation, false,
         {sensor::READ_SOND_LEN, sensor::SET_SOND_LEN, sensor::SET_AUTO_MODE, sensor::SET_REP_MODE}},
        {"in the class search", 7, [this] { return sentWithValue(sensor::SET_SOND_LEN, 2, false) > 0; }, false,
         {sensor::SET_SOND_LEN, sensor::SET_AUTO_MODE, sensor::SET_REP_MODE}},
        {"at the largest compensation, sensor silent", 4, largestCompensation, true, {sensor::READ_SOND_LEN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connectFor(kPreparation);
        session.link.SetSondLen(c.held);  // with its zero
        session.takeRequestCodes();
        const auto before = sensor();
        run(ScanMode::PrepareProbe, stopWhen(c.sent, c.silent));
        EXPECT_EQ(afterStop(), c.after);
        const auto s = sensor();
        if (!c.silent) {
            EXPECT_EQ(view.calls, (Calls {"EndProcedure"}));
            EXPECT_EQ(s.sondLenClass, c.held);
            EXPECT_EQ(s.capDacA, before.capDacA);
            EXPECT_EQ(s.capOff, before.capOff);
            EXPECT_EQ(s.reportModeA, 0x91);
            EXPECT_EQ(s.reportMode2, 0x03);
        } else {
            EXPECT_EQ(view.calls, (Calls {"showProcedureInterrupted, silent", "EndProcedure"}));
            EXPECT_EQ(view.held, heldOf({HeldValue::Averaging, HeldValue::ScaleStretching, HeldValue::Zero}));
            EXPECT_EQ(s.capDacA, 62);
            EXPECT_EQ(s.capOff, 0xFFFF);
        }
    }
}

// The KM searches stopped in their preset search, on an 1100 mm probe held at its own preset 6:
// after the 300-400 mm preset (which reads N = 679 at an empty tank instead of 328), or within
// its three writes.
TEST_F(ProbeStopTest, AStoppedKmSearchGivesTheSensorThePresetItFound)
{
    struct Case {
        const char* what;
        const ModeCase& mode;
        uint8_t code;  // stopped once the third preset's write of this code went out
        bool silent;
        Codes after;
    };
    const Codes presetBack {sensor::SET_SOND_LEN, sensor::SET_KU, sensor::SET_FF_PER_BIT};
    const Codes bytesBack {sensor::SET_AUTO_MODE, sensor::SET_REP_MODE};
    const auto join = [](Codes a, const Codes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"mode 8 after a preset", kEveryMode[6], sensor::SET_FF_PER_BIT, false,
         join(join(presetBack, bytesBack), {sensor::SET_FSM_OFFSET})},
        {"mode 8 within a preset", kEveryMode[6], sensor::SET_SOND_LEN, false,
         join(join(presetBack, bytesBack), {sensor::SET_FSM_OFFSET})},
        {"mode 7 after a preset", kEveryMode[5], sensor::SET_FF_PER_BIT, false, join(presetBack, bytesBack)},
        {"mode 8, sensor silent", kEveryMode[6], sensor::SET_FF_PER_BIT, true, {sensor::SET_SOND_LEN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connectFor(c.mode);
        ApplyProbePreset(session.link, 6);
        session.takeRequestCodes();
        run(c.mode.mode, stopWhen([this, &c] { return session.requestsOf(c.code).size() == 3; }, c.silent));
        EXPECT_EQ(afterStop(), c.after);
        const auto s = sensor();
        if (!c.silent) {
            EXPECT_EQ(view.calls, (Calls {"EndProcedure"}));
            EXPECT_EQ(presetOfValues(s.ku, s.fFPerBit), 6);
            EXPECT_EQ(s.sondLenKM, 1001);
            EXPECT_EQ(s.reportModeA, 0x91);
            EXPECT_EQ(s.reportMode2, 0x0B);
            EXPECT_EQ(s.fmsOffset, 1234);
        } else {
            EXPECT_EQ(view.calls, (Calls {"showProcedureInterrupted, silent", "EndProcedure"}));
            EXPECT_EQ(view.held, heldOf({HeldValue::Averaging, HeldValue::ScaleStretching, HeldValue::LitresOutput,
                                         HeldValue::Preset, HeldValue::StartCode}));
            EXPECT_EQ(presetOfValues(s.ku, s.fFPerBit), 2) << "the 300-400 mm preset stays";
        }
    }
}

// The KW preparation stopped after its reference block went out: the block read from the sensor
// goes back, but the start code it wrote replaced one it never read, which the fitter is told.
TEST_F(ProbeStopTest, AStoppedKwPreparationGivesItsBlockBackAndTellsOfTheStartCode)
{
    connectFor(kKwPreparation);
    const auto before = sensor();
    run(kKwPreparation.mode,
        stopWhen([this] { return !session.requestsOf(sensor::SET_FSM_CALC_PARAM).empty(); }, false));
    EXPECT_EQ(afterStop(), (Codes {sensor::SET_FSM_CALC_PARAM, sensor::SET_AUTO_MODE, sensor::SET_REP_MODE}));
    EXPECT_EQ(view.calls, (Calls {"showProcedureInterrupted", "EndProcedure"}));
    EXPECT_EQ(view.held, heldOf({HeldValue::StartCode}));
    const auto s = sensor();
    EXPECT_EQ(s.probeReference, before.probeReference);
    EXPECT_EQ(sensor::encodeProbeReference(session.deviceState.ProbeReferenceBlock), before.probeReference);
    EXPECT_EQ(s.reportModeA, 0x91);
    EXPECT_EQ(s.reportMode2, 0x0B);
    EXPECT_NE(s.fmsOffset, 1234);
}

TEST(ProbeInterruption, TheFitterIsToldWhatTheSensorMayHoldAndToRunTheProcedureAgain)
{
    useLanguage(lang::Language::English);
    EXPECT_EQ(procedureInterruptedText({}), QStringLiteral("The probe procedure was interrupted. Run the procedure again."));
    EXPECT_EQ(procedureInterruptedText(heldOf({HeldValue::Preset, HeldValue::Averaging})),
              QStringLiteral("The probe procedure was interrupted. The sensor may still hold what it set: averaging, "
                             "the probe length range. Run the procedure again."));
    EXPECT_EQ(heldInModeBytes(0x40, 0x08), heldOf({HeldValue::Averaging, HeldValue::LitresOutput}));
    EXPECT_EQ(heldInModeBytes(0x00, 0x40), heldOf({HeldValue::ScaleStretching}));
    useLanguage(lang::Language::Russian);
    EXPECT_EQ(procedureInterruptedText(heldOf({HeldValue::Zero})),
              QString::fromUtf8("Процедура настройки зонда прервана. Датчик может хранить установленное ею: ноль "
                                "зонда (CapDacA, CapOff). Запустите процедуру ещё раз."));
    useLanguage(lang::Language::Ukrainian);
    EXPECT_EQ(procedureInterruptedText(heldOf({HeldValue::SavedZeroH, HeldValue::Zero})),
              QString::fromUtf8("Процедуру налаштування зонда перервано. Датчик може зберігати встановлене нею: нуль "
                                "зонда (CapDacA, CapOff), збережений нуль класу зонда H (SondParam). Запустіть "
                                "процедуру ще раз."));
}

}  // namespace
