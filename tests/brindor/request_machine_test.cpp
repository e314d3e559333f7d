/*
 * Runs ProgramTimer and the sensor request machine against a simulated sensor from
 * machine_fixture.h. MachineOnSensor connects the machine to a sim sensor and a recording view,
 * and the tests read its request times, request codes, trace lines and messages after pumping the
 * event loop. The timers run on real time, so times are compared within a tolerance. Most tests
 * close the port at the end so that no timer outlives the test.
 */
#include "machine_fixture.h"

#include "src/brindor/core/comander.h"
#include "src/brindor/core/ui_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using brindor::Comander;
using brindor::ProgramTimer;

TEST(ProgramTimer, EnablingARunningTimerOrRepeatingItsIntervalDoesNotRestartIt)
{
    struct Case {
        const char* name;
        // This runs 150 ms after the timer was started.
        std::function<void(ProgramTimer&)> at150;
        qint64 expectedFire;
    };
    // Starting again, or setting the same interval, keeps the 300 ms deadline. A new 200 ms
    // interval restarts the count from the change, firing at 150 + 200 = 350.
    const Case cases[] = {
        {"start again", [](ProgramTimer& t) { t.start(); }, 300},
        {"same interval", [](ProgramTimer& t) { t.setInterval(300); }, 300},
        {"new interval", [](ProgramTimer& t) { t.setInterval(200); }, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramTimer timer(QStringLiteral("T"), 300);
        QElapsedTimer clock;
        qint64 fired = -1;
        timer.setHandler([&] {
            fired = clock.elapsed();
            timer.stop();  // a one-shot timer stops itself
        });
        clock.start();
        timer.start();
        pump(150);
        c.at150(timer);
        ASSERT_TRUE(waitUntil([&] { return fired >= 0; }, 1000));
        EXPECT_NEAR(fired, c.expectedFire, 70);
        // Pumping further shows the handler's stop holds, and that the calls at 150 did not leave
        // the timer enabled.
        pump(400);
        EXPECT_FALSE(timer.enabled());
    }
}

TEST(RequestMachine, SearchWithoutASensorRepeatsAndFallsBackEveryThreeSeconds)
{
    auto config = sensorConfig(0x54);
    // The sensor does not answer the broadcast address, so the search never finds it.
    config.broadcastIgnored = true;
    MachineOnSensor m(config);
    m.view.clock.restart();
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.view.searchingTimes.size() >= 1; }, 4000));
    pump(100);
    ASSERT_GE(m.view.requestTimes.size(), 4u);
    // The first request goes out at 200 ms and then one each second. After the fourth goes
    // unanswered, the fallback at about 3200 ms reports searching.
    const qint64 expected[] = {200, 1200, 2200, 3200};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(m.view.requestTimes[i], expected[i], 200) << i;
    EXPECT_NEAR(m.view.searchingTimes[0], 3200, 200);
    for (uint8_t code : m.view.requestCodes())
        EXPECT_EQ(code, Comander.READ_PARAM);
    // The search asks at the broadcast address 255.
    EXPECT_EQ(m.view.lastAddressOf(Comander.READ_PARAM), 255);
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    EXPECT_TRUE(m.machine.TimerReset.enabled());
    EXPECT_EQ(m.view.aliveCount, 0);
}

TEST(RequestMachine, AListChoiceWaitsFiveSecondsOnceWithACountdown)
{
    auto config = sensorConfig(0x54);
    config.broadcastIgnored = true;
    MachineOnSensor m(config);
    brindor::LanguageIndex = 0;
    m.machine.cbSetingAdresClick();
    // A list choice lengthens the reset wait to five seconds.
    EXPECT_EQ(m.machine.TimerReset.interval(), 5000);
    QStringList shown {m.view.countdown};
    for (int i = 0; i < 6; ++i) {
        m.machine.countdownTick();
        shown << m.view.countdown;
    }
    // Six ticks give seven shown texts: 5 down to 0 seconds, then the countdown cleared.
    EXPECT_EQ(shown, (QStringList {"5 s.", "4 s.", "3 s.", "2 s.", "1 s.", "0 s.", ""}));
    EXPECT_EQ(m.machine.ResetCountdown, 6);
    // When the reset timer fires, the interval goes back to 3000 ms and the search starts again.
    m.machine.TimerResetTimer();
    EXPECT_EQ(m.machine.TimerReset.interval(), 3000);
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    m.machine.portClosed();
}

TEST(RequestMachine, FindsTheSensorThenPollsItsAddress)
{
    // The sensor has firmware 0x45 and sits at address 9.
    MachineOnSensor m(sensorConfig(0x45, 9));
    m.view.current = 9;
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.view.requestCodes().size() >= 3; }, 3000));
    const auto codes = m.view.requestCodes();
    EXPECT_EQ(codes[0], Comander.READ_PARAM);
    EXPECT_EQ(codes[1], Comander.DATA_READ);
    EXPECT_EQ(codes[2], Comander.DATA_READ);
    EXPECT_EQ(m.view.lastAddressOf(Comander.DATA_READ), 9);
    // Once the sensor is found, the start timer stops and DATA_READ polls follow at its address.
    EXPECT_FALSE(m.machine.TimerStart.enabled());
    EXPECT_EQ(m.machine.SensorAddress, std::optional<uint8_t>(9));
    EXPECT_GE(m.view.indicatorToggles, 2);
    EXPECT_GE(m.view.aliveCount, 2);
    EXPECT_TRUE(m.view.searchingTimes.empty());
    ASSERT_GE(m.view.decoded.size(), 2u);
    EXPECT_EQ(m.view.decoded[0], Comander.READ_PARAM);
    EXPECT_EQ(m.view.decoded[1], Comander.DATA_READ);
    m.machine.portClosed();
}

TEST(RequestMachine, ExtendedSensorIsReadOnAfterItsParameters)
{
    MachineOnSensor m(sensorConfig(0x54));
    m.view.current = 1;
    // No DATA_READ is sent here, so the extended reads follow READ_PARAM directly.
    m.view.page = brindor::Page::TabSheet1;  // no poll on the general page
    m.machine.ParamKT.Version_H = 5;
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.view.requestCodes().size() >= 4; }, 3000));
    // This extra wait shows that nothing is requested after GET_AXIS_K.
    pump(300);
    const std::vector<uint8_t> expected = {Comander.READ_PARAM, Comander.GET_EXT_PARAM, Comander.GET_FSM_CALC_PARAM,
                                           Comander.GET_AXIS_K};
    EXPECT_EQ(m.view.requestCodes(), expected);
    m.machine.portClosed();
}

struct ChainCase {
    const char* name;
    uint8_t firmware;
    std::vector<uint8_t> sequence;
};

class WriteChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(WriteChain, AppliesTheGeneralParametersInOrderAndReportsTheResult)
{
    const ChainCase& c = GetParam();
    MachineOnSensor m(sensorConfig(c.firmware, 1));
    m.view.current = 1;
    m.view.position = 1;
    m.view.page = brindor::Page::TabSheet1;
    m.view.values = {{Comander.SET_PERIOD, {4}},     {Comander.SET_AUTO_MODE, {0x91}}, {Comander.SET_REP_MODE, {0x48}},
                     {Comander.SET_AVRG_TIME, {8}}, {Comander.SET_REP_MODE_3, {0x40}}, {Comander.SET_INCL_LAN_ADR, {3}}};
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.machine.SensorAddress.has_value(); }, 2000));
    // The firmware byte's high nibble goes to Version_H and its low nibble to Version_L. 0x83
    // gives 8 and 3.
    m.machine.ParamKT.Version_H = c.firmware >> 4;  // as the identification stores them
    m.machine.ParamKT.Version_L = c.firmware & 0x0F;
    const int before = static_cast<int>(m.view.requestCodes().size());

    // The new address 5 is what SET_ADDR writes.
    m.view.fresh = 5;
    m.machine.bbNewAdresClick();
    ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 3000));

    // Only the commands after the search count. Their order depends on the firmware, as the
    // instantiation lists.
    EXPECT_EQ(m.view.requestCodes(before), c.sequence);
    EXPECT_EQ(m.view.lastAddressOf(Comander.SET_ADDR), 1);  // the sensor's own address, not 255
    // Once SET_ADDR has moved the sensor, the final SET_AUTO_MODE goes to its new address.
    EXPECT_EQ(m.view.lastAddressOf(Comander.SET_AUTO_MODE), 5);
    EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(452)});
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    EXPECT_TRUE(m.view.searchingTimes.empty());
    // The simulated sensor's own state must hold the written address, the period and the report
    // mode.
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        EXPECT_EQ(s.address, 5);
        EXPECT_EQ(s.periodAuto, 4);
        EXPECT_EQ(s.reportModeA, 0x91);
    });
    m.machine.portClosed();
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, WriteChain,
    ::testing::Values(ChainCase {"firmware 4.5", 0x45, {Comander.SET_ADDR, Comander.SET_PERIOD, Comander.SET_AUTO_MODE}},
                      ChainCase {"firmware 8.3", 0x83,
                                 {Comander.SET_ADDR, Comander.SET_REP_MODE, Comander.SET_AVRG_TIME, Comander.SET_PERIOD,
                                  Comander.SET_REP_MODE_3, Comander.SET_INCL_LAN_ADR, Comander.SET_AUTO_MODE}}),
    [](const auto& info) { return info.param.firmware == 0x45 ? std::string("Firmware4") : std::string("Firmware83"); });

TEST(RequestMachine, AnyNonZeroAcknowledgementIsARefusal)
{
    for (int status : {1, 2, 226}) {
        SCOPED_TRACE(status);
        MachineOnSensor m(sensorConfig(0x45, 1));
        m.view.current = 1;
        m.view.values = {{Comander.SET_PERIOD, {4}}, {Comander.SET_AUTO_MODE, {0x91}}};
        // The sensor refuses SET_AUTO_MODE with the given status. Every non-zero status must end
        // in the same refusal message.
        m.sensor.faults().add(sim::Fault {sim::FaultKind::Refuse, Comander.SET_AUTO_MODE, 1, status, 0});
        m.machine.bbNewAdresClick();
        ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 3000));
        EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(358)});
        // No search ran, so the chain starts at the broadcast address.
        EXPECT_EQ(m.view.lastAddressOf(Comander.SET_ADDR), 255);  // not identified yet
        m.machine.portClosed();
    }
}

TEST(RequestMachine, WriteChainWithoutAnswerFallsBackToTheSearch)
{
    auto config = sensorConfig(0x45, 1);
    MachineOnSensor m(config);
    m.view.current = 1;
    m.view.values = {{Comander.SET_PERIOD, {4}}};
    // SET_ADDR gets no answer at all.
    m.sensor.faults().add(sim::Fault {sim::FaultKind::Silence, Comander.SET_ADDR, 1, 0, 0});
    m.view.clock.restart();
    m.machine.bbNewAdresClick();
    ASSERT_TRUE(waitUntil([&] { return !m.view.searchingTimes.empty(); }, 2000));
    // About 800 ms after the click the machine gives up on the chain and goes back to searching,
    // with the write-error timer stopped.
    EXPECT_NEAR(m.view.searchingTimes[0], 800, 200);
    EXPECT_FALSE(m.machine.TimerErrorWrite.enabled());
    EXPECT_TRUE(m.machine.TimerStart.enabled());
    m.machine.portClosed();
}

TEST(RequestMachine, SerialNumberAndIdentityResetFollowTheSensorsStatus)
{
    MachineOnSensor m(sensorConfig(0x45, 1));
    m.view.current = 1;
    const std::vector<uint8_t> serial = {20, 1, 2, 0x39, 0x30, 0x00};
    const auto send = [&](uint8_t code, std::vector<uint8_t> data) {
        // This counts the reply lines already traced, so the wait ends at the first new reply. The
        // following pump lets the machine handle it.
        const size_t replies = static_cast<size_t>(m.view.trace.filter(QStringLiteral("=> ")).size());
        m.machine.sendToCurrent(code, data);
        EXPECT_TRUE(waitUntil(
            [&] { return static_cast<size_t>(m.view.trace.filter(QStringLiteral("=> ")).size()) > replies; }, 1000));
        pump(150);
    };
    // The first serial write is refused, and the message names the likely cause.
    send(Comander.SET_SN, serial);
    EXPECT_EQ(m.view.messages.value(0),
              QString::fromUtf8("Команда записи серийного номера прошла с ошибкой\nВозможно серийный номер уже записан"));
    // A wrong password gives its own message, and the machine then asks for the serial number
    // again.
    send(Comander.RESET_SN, {'0', '0', '0', '0'});
    EXPECT_EQ(m.view.messages.value(1), QString::fromUtf8("Пароль введен неверно"));
    EXPECT_EQ(m.view.requestCodes().back(), Comander.READ_SN);
    // With the right password no message follows, and the next serial write succeeds without one.
    send(Comander.RESET_SN, {'7', '7', '7', '7'});
    EXPECT_EQ(m.view.messages.size(), 2);
    send(Comander.SET_SN, serial);
    EXPECT_EQ(m.view.messages.size(), 2);
    m.sensor.device().withState([](sim::SensorDevice::State& s) { EXPECT_EQ(s.serial, 12345u); });
    m.machine.portClosed();
}

TEST(RequestMachine, SensorAnswersBrindorsCommandsWithTheLengthsItWaitsFor)
{
    auto config = sensorConfig(0x54, 1);
    config.identity = "LQ16";
    config.typeByte = 179;  // KQ6
    MachineOnSensor m(config);
    m.view.current = 1;
    const struct {
        uint8_t code;
        std::vector<uint8_t> data;
    } cases[] = {
        {Comander.READ_PARAM, {}},     {Comander.READ_SN, {}},        {Comander.SET_TEMP_OFFSET, {2}},
        {Comander.READ_CAL_DATA, {}},  {Comander.SET_CAL_DATA, {}},   {Comander.SET_EMPTY_DATA, {}},
        {Comander.GET_AXIS_K, {}},     {Comander.GET_EXT_PARAM, {}},  {Comander.READ_VCC, {}},
        {Comander.GET_AZIMUTH, {}},    {Comander.GET_REP_MODE_3, {}}, {Comander.GET_INCL_LAN_ADR, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        // Closing the port first resets the machine, so each command starts from the same state.
        m.machine.portClosed();
        m.view.trace.clear();
        m.machine.sendToCurrent(c.code, c.data);
        ASSERT_TRUE(waitUntil([&] { return m.view.trace.size() >= 2; }, 1000));
        // The second trace line is the reply. After its three-character mark, the third field
        // separated by three spaces is the echoed command code.
        EXPECT_EQ(m.view.trace[1].mid(3).split(QStringLiteral("   ")).value(2).toInt(nullptr, 16), c.code);
        // The number of separators in the reply line must equal the reply length the machine waits
        // for, so a reply of the wrong length shows up here.
        EXPECT_EQ(m.view.trace[1].count(QStringLiteral("   ")), brindor::expectedReplyLength(c.code).value_or(-1));
        if (c.code == Comander.READ_PARAM || c.code == Comander.READ_SN) {
            // 179 in hex is B3, so the reply carries the configured type byte at position 10.
            EXPECT_EQ(m.machine.link.ReplyBytes[10], QStringLiteral("B3"));
        }
        pump(120);
    }
    m.machine.portClosed();
}

}  // namespace
