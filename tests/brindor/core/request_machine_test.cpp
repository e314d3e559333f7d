/*
 * Tests drive the request machine against a simulated sensor (MachineOnSensor) or by feeding it
 * single replies (BareMachine), then check what its view recorded: request codes with their
 * addresses and times, messages, countdown text and fall-back times. Timing checks combine three
 * helpers. waitUntil polls for a condition up to a limit. staysTrueFor requires a condition to
 * hold over a span. DueMark tells whether an event came before a mark. Lower bounds come from the
 * elapsed clock with 1 ms of slack, and upper bounds come from the mark. Most machine tests finish
 * by calling portClosed on the machine.
 */
#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

#include "tests/support/due_mark.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using testsupport::DueMark;
using testsupport::staysTrueFor;
using testsupport::waitUntil;
using namespace std::chrono_literals;
using brindor::Comander;
using brindor::ProgramTimer;

// Each case fires no earlier than its time (the clock) and no later than a mark 50 ms past it (the
// event loop's own order), so that a restart, which would fire 150 ms late, is told apart on a
// machine of any speed.
TEST(ProgramTimer, EnablingARunningTimerOrRepeatingItsIntervalDoesNotRestartIt)
{
    // at150 is the change made once 150 ms have passed without a firing, and fromStart says
    // whether firesAfter counts from the timer's start or from that change.
    struct Case {
        const char* name;
        std::function<void(ProgramTimer&)> at150;
        qint64 firesAfter;  // ms after the start, or after the change at 150 ms
        bool fromStart;
    };
    // Worked times: the first two rows must fire at about 300 ms after the start, not 450. The
    // third must fire 200 ms after the change, at about 350.
    const Case cases[] = {
        {"start again", [](ProgramTimer& t) { t.start(); }, 300, true},
        {"same interval", [](ProgramTimer& t) { t.setInterval(300); }, 300, true},
        {"new interval", [](ProgramTimer& t) { t.setInterval(200); }, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramTimer timer(QStringLiteral("T"), 300);
        QElapsedTimer clock;
        qint64 fired = -1;
        // The handler keeps the elapsed time of the first firing and then stops the timer, so
        // fired never moves past that first value.
        timer.setHandler([&] {
            fired = clock.elapsed();
            timer.stop();  // a one-shot timer stops itself
        });
        clock.start();
        timer.start();
        // Precondition: nothing fired in the first 150 ms, so the change acts on a timer that is
        // still running.
        ASSERT_TRUE(staysTrueFor([&] { return fired < 0; }, 150ms));
        // Read before the change is applied, so a new interval is measured from the moment it was
        // set.
        const qint64 changed = clock.elapsed();
        c.at150(timer);
        const qint64 from = c.fromStart ? 0 : changed;
        // For fromStart the mark lands 350 ms after the start, whatever time has already gone:
        // with 152 ms elapsed, markIn is 300 + 50 - 152 = 198. For a new interval it lands 250 ms
        // after the change.
        const qint64 markIn = c.firesAfter + 50 - (c.fromStart ? clock.elapsed() : 0);
        const DueMark late(std::chrono::milliseconds(markIn), [&] { return fired >= 0; });
        // The 5000 limit turns a timer that never fires into a failure instead of a hang.
        ASSERT_TRUE(waitUntil([&] { return late.passed(); }, 5000));
        EXPECT_TRUE(late.metInTime());
        EXPECT_GE(fired - from, c.firesAfter - 1);  // timers count whole milliseconds
        // Over 400 ms the timer must stay off after firing, so the change at 150 ms left no second
        // start behind it.
        EXPECT_TRUE(staysTrueFor([&] { return !timer.enabled(); }, 400ms));
    }
}

TEST(RequestMachine, SearchWithoutASensorRepeatsAndFallsBackEveryThreeSeconds)
{
    // The first argument of sensorConfig is the firmware byte. Ignoring broadcasts means the
    // search, addressed to 255, gets no answer, which is why aliveCount stays 0.
    auto config = sensorConfig(0x54);
    config.broadcastIgnored = true;
    MachineOnSensor m(config);
    // Restarted so that requestTimes and searchingTimes count from the start of the search.
    m.view.clock.restart();
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.view.searchingTimes.size() >= 1; }, 4000));
    // True only while every request sent so far is a parameter read.
    const auto onlyParameterReads = [&] {
        const auto codes = m.view.requestCodes();
        return std::all_of(codes.begin(), codes.end(), [](uint8_t code) { return code == Comander.READ_PARAM; });
    };
    EXPECT_TRUE(staysTrueFor(onlyParameterReads, 100ms));
    // No request comes early (the clock), and the fall-back comes with the fourth request, after
    // the third and before the fifth: the timers' own order, on a machine of any speed.
    ASSERT_GE(m.view.requestTimes.size(), 3u);
    // Worked bounds: the first three requests may not come before 199, 1199 and 2199 ms, that is
    // 200 ms after the start and then every 1000 ms.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GE(m.view.requestTimes[i], qint64 {200 + 1000 * static_cast<qint64>(i)} - 1) << i;
    // The fall-back comes at least 3000 ms after the first request, for example no earlier than
    // 3199 ms if that request went out at 200.
    EXPECT_GE(m.view.searchingTimes[0] - m.view.requestTimes[0], 3000 - 1);
    // The fourth request and the fall-back are both due near 3200 ms, so either three or four
    // requests may have gone out when the fall-back is recorded.
    EXPECT_GE(m.view.requestsAtSearching[0], 3u);
    EXPECT_LE(m.view.requestsAtSearching[0], 4u);
    for (uint8_t code : m.view.requestCodes())
        EXPECT_EQ(code, Comander.READ_PARAM);
    EXPECT_EQ(m.view.lastAddressOf(Comander.READ_PARAM), 255);
    // Both timers are still running after the fall-back, so the search goes on.
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    EXPECT_TRUE(m.machine.TimerReset.enabled());
    EXPECT_EQ(m.view.aliveCount, 0);
}

TEST(RequestMachine, AListChoiceWaitsFiveSecondsOnceWithACountdown)
{
    auto config = sensorConfig(0x54);
    config.broadcastIgnored = true;
    MachineOnSensor m(config);
    // Index 0 selects the language whose countdown text reads "N s.".
    brindor::LanguageIndex = 0;
    // Choosing from the list sets the reset wait to 5000 ms instead of 3000.
    m.machine.cbSetingAdresClick();
    EXPECT_EQ(m.machine.TimerReset.interval(), 5000);
    // The countdown text is captured before the first tick, so seven values cover six ticks.
    QStringList shown {m.view.countdown};
    for (int i = 0; i < 6; ++i) {
        m.machine.countdownTick();
        shown << m.view.countdown;
    }
    // Five ticks count down from 5 s to 0 s, and the sixth tick clears the text.
    EXPECT_EQ(shown, (QStringList {"5 s.", "4 s.", "3 s.", "2 s.", "1 s.", "0 s.", ""}));
    EXPECT_EQ(m.machine.ResetCountdown, 6);
    // Calling the reset handler directly sets the interval back to 3000 ms, which is what makes
    // the five-second wait happen only once.
    m.machine.TimerResetTimer();
    EXPECT_EQ(m.machine.TimerReset.interval(), 3000);
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    m.machine.portClosed();
}

TEST(RequestMachine, FindsTheSensorSelectsItsAddressAndPollsIt)
{
    // Firmware 4.5, with the sensor at address 9.
    MachineOnSensor m(sensorConfig(0x45, 9));
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.view.requestCodes().size() >= 4; }, 3000));
    const auto codes = m.view.requestCodes();
    EXPECT_EQ(codes[0], Comander.READ_PARAM);
    EXPECT_EQ(codes[1], Comander.READ_SOND_LEN);  // a KT 0800 reads its probe variant
    EXPECT_EQ(codes[2], Comander.DATA_READ);
    EXPECT_EQ(codes[3], Comander.DATA_READ);
    // The address taken from the sensor's reply becomes the current one, and the polls then go to
    // it.
    EXPECT_EQ(m.view.current, 9);
    EXPECT_EQ(m.view.lastAddressOf(Comander.DATA_READ), 9);
    EXPECT_EQ(m.view.model, QStringLiteral("KT4-0800"));
    EXPECT_EQ(m.view.version, QStringLiteral("v.4.5"));
    // The search timer stops once the sensor is identified.
    EXPECT_FALSE(m.machine.TimerStart.enabled());
    EXPECT_EQ(m.machine.SensorAddress, std::optional<uint8_t>(9));
    EXPECT_GE(m.view.indicatorToggles, 2);
    EXPECT_GE(m.view.aliveCount, 2);
    // A sensor that answers gets no fall-back.
    EXPECT_TRUE(m.view.searchingTimes.empty());
    m.machine.portClosed();
}

TEST(RequestMachine, ReadChainFollowsTheIdentifiedFirmware)
{
    using brindor::Page;
    struct Case {
        const char* name;
        uint8_t type, firmware;
        std::vector<uint8_t> chain;
    };
    const Case cases[] = {
        {"KT4-0800 on 5.4", 1, 0x54,
         {Comander.READ_PARAM, Comander.READ_SOND_LEN, Comander.GET_EXT_PARAM, Comander.GET_FSM_CALC_PARAM,
          Comander.GET_AXIS_K}},
        {"KW2 on 8.3", 176, 0x83,
         {Comander.READ_PARAM, Comander.GET_EXT_PARAM, Comander.GET_FSM_CALC_PARAM, Comander.GET_AXIS_K,
          Comander.GET_REP_MODE_3, Comander.GET_INCL_LAN_ADR}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = sensorConfig(c.firmware);
        config.typeByte = c.type;
        MachineOnSensor m(config);
        m.view.onPages({Page::TabSheet3, Page::TabSheet1}, Page::TabSheet1);  // no poll on the general page
        m.startSearch();
        // The wait reaches the chain's length, then 300 ms without a further request shows the
        // chain ends with its last read.
        ASSERT_TRUE(waitUntil([&] { return m.view.requestCodes().size() >= c.chain.size(); }, 3000));
        // Type 1 on 5.4 adds the probe-variant read. Type 176 on 8.3 leaves it out and adds the
        // report mode 3 and inclinometer address reads.
        EXPECT_TRUE(staysTrueFor([&] { return m.view.requestCodes().size() == c.chain.size(); }, 300ms));
        EXPECT_EQ(m.view.requestCodes(), c.chain);
        m.machine.portClosed();
    }
}

// One firmware row: the type and firmware the simulated sensor reports, and the exact write
// requests expected after the click.
struct ChainCase {
    const char* name;
    uint8_t type, firmware;
    std::vector<uint8_t> sequence;
};

// Runs one instance of the test below for each ChainCase given to INSTANTIATE_TEST_SUITE_P.
class WriteChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(WriteChain, AppliesTheGeneralParametersInOrderAndReportsTheResult)
{
    using brindor::Page;
    const ChainCase& c = GetParam();
    auto config = sensorConfig(c.firmware, 1);
    config.typeByte = c.type;
    MachineOnSensor m(config);
    // Known values are preset so the checks at the end can tell written-back fields from changed
    // ones.
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        s.periodAuto = 4;
        s.reportModeA = 0x91;  // periodic, averaging, 19200, 12 bit
        s.reportMode2 = 0x48;  // hub, automatic FSM reference
        s.timerAvanteg = 2;
        s.reportMode3 = 0x41;  // 14/16 bit, inclinometer output off
        s.inclinometerAddress = 3;
    });
    m.view.onPages({Page::TabSheet3, Page::TabSheet1}, Page::TabSheet1);
    m.startSearch();
    // Firmware 0x50 and above ends its read chain with the inclinometer address. Older firmware is
    // ready once the sensor address is known.
    const bool extended = c.firmware >= 0x50;
    ASSERT_TRUE(waitUntil(
        [&] {
            // lineIdle keeps the click from landing while a read of the chain is still in flight.
            return (extended ? m.machine.reads.inclAddress : m.machine.SensorAddress.has_value()) && m.view.lineIdle();
        },
        3000));
    // Index of the first write request, so that requestCodes(before) returns only the write chain.
    const int before = static_cast<int>(m.view.requestCodes().size());

    // The fitter changes the period and the averaging time; everything else is written back as read.
    m.view.period = 10;
    // The new address entered in fresh is 5, and the later checks expect it on SET_AUTO_MODE and
    // in the sensor's state.
    m.view.averaging = 16;
    m.view.fresh = 5;
    // The click starts the write chain, which ends with a message in the view.
    m.machine.bbNewAdresClick();
    ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 3000));

    EXPECT_EQ(m.view.requestCodes(before), c.sequence);
    EXPECT_EQ(m.view.lastAddressOf(Comander.SET_ADDR), 1);  // the sensor's own address, not 255
    // SET_AUTO_MODE already goes to address 5, so the new address takes effect during the chain.
    EXPECT_EQ(m.view.lastAddressOf(Comander.SET_AUTO_MODE), 5);
    // uiText(452) is the only message, so no error was reported along the way.
    EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(452)});
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    EXPECT_TRUE(m.view.searchingTimes.empty());
    m.sensor.device().withState([&](sim::SensorDevice::State& s) {
        EXPECT_EQ(s.address, 5);
        // The period of 10 entered in the view ends as 9 in the sensor's state.
        EXPECT_EQ(s.periodAuto, 9);
        EXPECT_EQ(s.reportModeA, 0x91);
        EXPECT_EQ(s.reportMode2, 0x48);
        // Only the extended chain writes the averaging time, so firmware 4.5 keeps the preset 2.
        EXPECT_EQ(s.timerAvanteg, extended ? 16 : 2);
        EXPECT_EQ(s.reportMode3, 0x41);
        EXPECT_EQ(s.inclinometerAddress, 3);
    });
    m.machine.portClosed();
}

// Test names may contain only letters, digits and underscores, so the generator gives fixed names.
// Any row other than 0x45 is called Firmware83, so a third row needs a name of its own to stay
// unique.
INSTANTIATE_TEST_SUITE_P(
    Firmware, WriteChain,
    ::testing::Values(ChainCase {"firmware 4.5", 1, 0x45, {Comander.SET_ADDR, Comander.SET_PERIOD, Comander.SET_AUTO_MODE}},
                      ChainCase {"firmware 8.3", 176, 0x83,
                                 {Comander.SET_ADDR, Comander.SET_REP_MODE, Comander.SET_AVRG_TIME, Comander.SET_PERIOD,
                                  Comander.SET_REP_MODE_3, Comander.SET_INCL_LAN_ADR, Comander.SET_AUTO_MODE}}),
    [](const auto& info) { return info.param.firmware == 0x45 ? std::string("Firmware4") : std::string("Firmware83"); });

TEST(RequestMachine, TheFirstRefusalEndsTheChainWithTheWriteError)
{
    struct Case {
        // refused is the request that the simulated sensor turns down, and status is the status
        // carried in that refusal.
        uint8_t refused;
        int status;
        std::vector<uint8_t> sent;
    };
    const Case cases[] = {
        {Comander.SET_ADDR, 1, {Comander.SET_ADDR}},
        {Comander.SET_PERIOD, 2, {Comander.SET_ADDR, Comander.SET_PERIOD}},
        {Comander.SET_AUTO_MODE, 226, {Comander.SET_ADDR, Comander.SET_PERIOD, Comander.SET_AUTO_MODE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.refused));
        MachineOnSensor m(sensorConfig(0x45, 1));
        m.view.current = 1;
        m.sensor.faults().add(sim::Fault {sim::FaultKind::Refuse, c.refused, 1, c.status, 0});
        m.machine.bbNewAdresClick();
        ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 3000));
        // For 300 ms after the message, no second message, no request past the refused one and no
        // fall-back may appear.
        EXPECT_TRUE(staysTrueFor(
            [&] {
                return m.view.messages.size() == 1 && m.view.requestCodes().size() <= c.sent.size() &&
                       m.view.searchingTimes.empty();
            },
            300ms));
        // Each of the statuses 1, 2 and 226 ends with the same write error, uiText(358).
        EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(358)});
        EXPECT_EQ(m.view.requestCodes(), c.sent);
        EXPECT_EQ(m.view.lastAddressOf(Comander.SET_ADDR), 255);  // not identified yet
        EXPECT_TRUE(m.view.searchingTimes.empty());  // the no-reply wait of the chain is off
        m.machine.portClosed();
    }
}

TEST(RequestMachine, WriteChainWithoutAnswerFallsBackToTheSearch)
{
    MachineOnSensor m(sensorConfig(0x45, 1));
    m.view.current = 1;
    // The sensor stays silent on the first SET_ADDR, so the chain never gets its first answer.
    m.sensor.faults().add(sim::Fault {sim::FaultKind::Silence, Comander.SET_ADDR, 1, 0, 0});
    m.view.clock.restart();
    m.machine.bbNewAdresClick();
    // The fall-back must come between 800 and 850 ms after the click.
    const DueMark late(850ms, [&] { return !m.view.searchingTimes.empty(); });
    ASSERT_TRUE(waitUntil([&] { return late.passed(); }, 5000));
    EXPECT_TRUE(late.metInTime());
    EXPECT_GE(m.view.searchingTimes[0], 800 - 1);
    // Once the chain has fallen back, its write-error timer is off and the search timer is
    // running.
    EXPECT_FALSE(m.machine.TimerErrorWrite.enabled());
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    m.machine.portClosed();
}

TEST(RequestMachine, SensorAnswersBrindorsCommandsWithTheLengthsOfTheCommandTable)
{
    // Whole reply lengths as Brindor's command table gives them.
    const struct {
        uint8_t code;
        std::vector<uint8_t> data;
        int length;
    } cases[] = {
        {Comander.READ_PARAM, {}, 22},       {Comander.READ_SN, {}, 12},        {Comander.SET_TEMP_OFFSET, {2}, 5},
        {Comander.READ_CAL_DATA, {}, 12},    {Comander.SET_CAL_DATA, {}, 5},    {Comander.SET_EMPTY_DATA, {}, 5},
        {Comander.GET_AXIS_K, {}, 16},       {Comander.GET_EXT_PARAM, {}, 12},  {Comander.READ_VCC, {}, 6},
        {Comander.GET_AZIMUTH, {}, 8},       {Comander.GET_REP_MODE_3, {}, 5},  {Comander.GET_INCL_LAN_ADR, {}, 5},
        {Comander.GET_FSM_CALC_PARAM, {}, 41}, {Comander.GET_INCLINOMETER_DATA, {}, 8}, {Comander.DATA_READ, {}, 9},
        {Comander.READ_SOND_LEN, {}, 5},     {Comander.SET_AVRG_TIME, {8}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        auto config = sensorConfig(0x54, 1);
        config.identity = "LQ16";
        config.typeByte = 179;  // KQ6
        MachineOnSensor m(config);
        m.view.current = 1;
        // The machine's own table of reply lengths must agree with each row before the sensor is
        // asked.
        EXPECT_EQ(brindor::expectedReplyLength(c.code), std::optional<int>(c.length));
        m.machine.sendToCurrent(c.code, c.data);
        // Finds the first received line ("=> ") whose third field, split on three spaces, reads as
        // the hex code of this request.
        const auto reply = [&]() -> QString {
            for (const QString& line : m.view.trace)
                if (line.startsWith(QStringLiteral("=> ")) &&
                    line.mid(3).split(QStringLiteral("   ")).value(2).toInt(nullptr, 16) == c.code)
                    return line;
            return {};
        };
        ASSERT_TRUE(waitUntil([&] { return !reply().isEmpty(); }, 1000));
        // Counting the three-space separators gives the whole reply length, for example 22 for
        // READ_PARAM.
        EXPECT_EQ(reply().count(QStringLiteral("   ")), c.length);
        // The two identification replies must name the model from type byte 179.
        if (c.code == Comander.READ_PARAM || c.code == Comander.READ_SN) {
            EXPECT_EQ(m.view.model, QStringLiteral("KQ6"));
        }
        m.machine.portClosed();
    }
}

TEST(ReplyDispatch, RowsThatLeadToTheNextRequest)
{
    using brindor::Page;
    struct Case {
        const char* name;
        std::function<void(BareMachine&)> setup;
        uint8_t reply;
        std::vector<uint8_t> data;
        uint8_t next;  // 0: nothing follows
        int address;
    };
    // Builds a setup for firmware major.minor with type 176, with the given page shown and
    // current.
    const auto onPage = [](Page page, int major, int minor) {
        return [=](BareMachine& b) {
            b.firmware(major, minor, 176);
            b.view.onPages({Page::TabSheet3, Page::TabSheet1, page}, page);
        };
    };
    // Builds a setup for firmware major.4 whose read asks for calibration data, the point B case.
    const auto wantsPointB = [](int major) {
        return [=](BareMachine& b) {
            b.firmware(major, 4);
            b.machine.checks.requestCalData(true);
        };
    };
    // Builds a setup for firmware 8.3 with the extended and FSM parameters already read, where
    // autoRef picks the reference mode.
    const auto fsm = [](bool autoRef) {
        return [=](BareMachine& b) {
            b.firmware(8, 3, 176);
            b.machine.reads.extParam = b.machine.reads.fsmCalc = true;
            b.view.autoRef = autoRef;
        };
    };
    // Address 7 marks a follow-up sent to the current sensor. The probe-length row sends to 255
    // whatever status it carries.
    const Case cases[] = {
        {"E: CAPDAC set", [](BareMachine&) {}, Comander.SET_CAPDAC_A, {0}, Comander.READ_PARAM, 7},
        {"I: CAPOFF set", [](BareMachine&) {}, Comander.SET_CAPOFF, {0}, Comander.READ_PARAM, 7},
        {"N: probe length set, any status", [](BareMachine&) {}, Comander.SET_SOND_LEN, {1}, Comander.READ_PARAM, 255},
        {"Q of the read chain: nothing", onPage(Page::TabSheet2, 5, 4), Comander.READ_CAL_DATA,
         {12, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"Q of a read that wants point B: its CAPDAC", wantsPointB(5), Comander.READ_CAL_DATA,
         {12, 0, 0, 0, 0, 0, 0, 0}, Comander.SET_CAPDAC_A, 7},
        {"Q on 8, wanted or not: nothing", wantsPointB(8), Comander.READ_CAL_DATA, {12, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"S: empty probe stored", [](BareMachine&) {}, Comander.SET_EMPTY_DATA, {0}, Comander.READ_CAL_DATA, 7},
        {"c, manual reference", fsm(false), Comander.SET_FSM_OFFSET, {0}, Comander.SET_FSM_SCALE, 7},
        {"c, automatic reference", fsm(true), Comander.SET_FSM_OFFSET, {0}, Comander.SET_FSM_CALC_PARAM, 7},
        {"g on the general page of 8.3", onPage(Page::TabSheet1, 8, 3), Comander.GET_AXIS_K, std::vector<uint8_t>(12),
         Comander.GET_REP_MODE_3, 7},
        {"g on the general page of 8.2", onPage(Page::TabSheet1, 8, 2), Comander.GET_AXIS_K, std::vector<uint8_t>(12), 0,
         0},
        {"g on the calibration page", onPage(Page::TabSheet2, 5, 4), Comander.GET_AXIS_K, std::vector<uint8_t>(12),
         Comander.READ_CAL_DATA, 7},
        {"g on the scale page", onPage(Page::TabSheet5, 5, 4), Comander.GET_AXIS_K, std::vector<uint8_t>(12),
         Comander.GET_AZIMUTH, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        b.view.current = 7;
        c.setup(b);
        // Cleared so that only requests caused by the fed reply are counted.
        b.view.trace.clear();
        b.feed(c.reply, c.data, 7);
        // The next step's timers wait 100 ms.
        EXPECT_TRUE(staysTrueFor([&] { return b.view.requestCodes().size() <= (c.next == 0 ? 0u : 1u); }, 250ms));
        const auto codes = b.view.requestCodes();
        if (c.next == 0) {
            EXPECT_TRUE(codes.empty());
        } else {
            ASSERT_EQ(codes.size(), 1u);
            EXPECT_EQ(codes[0], c.next);
            EXPECT_EQ(b.view.lastAddressOf(c.next), c.address);
        }
        // None of the rows may produce a message.
        EXPECT_TRUE(b.view.messages.isEmpty());
        b.machine.portClosed();
    }
}

TEST(ReplyDispatch, ReadingsReachTheObserversAsRepliesAndALostPollAsNoReading)
{
    // Keeps every reading and counts the lost polls it is told about.
    struct Recorder : brindor::ReadingObserver {
        std::vector<brindor::Reading> readings;
        int pollsLost = 0;
        void readingTaken(const brindor::Reading& r, const brindor::ReadingDisplay&) override { readings.push_back(r); }
        void pollLost() override { ++pollsLost; }
    } recorder;
    MachineOnSensor m(sensorConfig(0x45, 1));
    m.view.current = 1;
    m.machine.measurement.addObserver(&recorder);
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        s.codeN = 700;
        s.codeC = 21000;
    });
    // Polls every 300 ms, directly and without a search first.
    m.machine.TimerReadData.setInterval(300);
    m.machine.TimerReadData.start();
    ASSERT_TRUE(waitUntil([&] { return !recorder.readings.empty(); }, 2000));
    EXPECT_EQ(recorder.readings[0].N, 700);
    EXPECT_EQ(recorder.readings[0].C, 21000);
    // MeasuredC follows the reading that was actually taken.
    EXPECT_EQ(m.machine.MeasuredC, 21000);
    EXPECT_EQ(recorder.pollsLost, 0);
    EXPECT_FALSE(m.machine.measurement.readingLost());

    // A reply that fails its checksum, then silence: the poll after each is told lost at once, and
    // the no-reply action gives the records the zeros although the checksum failure left the stale
    // flag set; neither is a reading.
    m.sensor.device().setBroadcastIgnored(true);
    // One corrupted reply is followed by long silence, so later polls go unanswered.
    m.sensor.faults().add(sim::Fault {sim::FaultKind::CorruptChecksum, Comander.DATA_READ, 1, 0, 0});
    m.sensor.faults().add(sim::Fault {sim::FaultKind::Silence, Comander.DATA_READ, 1000, 0, 1});
    const size_t taken = recorder.readings.size();
    ASSERT_TRUE(waitUntil([&] { return recorder.pollsLost > 0; }, 2000));
    EXPECT_TRUE(m.machine.measurement.readingLost());
    ASSERT_TRUE(waitUntil([&] { return !m.view.searchingTimes.empty(); }, 5000));
    // Two fall-backs show the polls stay unanswered and the searching goes on.
    ASSERT_TRUE(waitUntil([&] { return m.view.searchingTimes.size() >= 2; }, 5000));
    EXPECT_EQ(recorder.readings.size(), taken);
    EXPECT_TRUE(m.machine.measurement.readingLost());
    // The no-reply action zeroes the records even though no reading reached the observer.
    EXPECT_EQ(m.machine.ParamKT.Val_N, 0);
    EXPECT_EQ(m.machine.ParamKT.Val_C, 0);
    EXPECT_EQ(m.machine.MeasuredC, 21000);  // only a genuine measurement counts
    m.machine.portClosed();
}

}  // namespace
