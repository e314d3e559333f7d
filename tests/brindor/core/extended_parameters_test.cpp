/*
 * Runs the extended parameter pages against a simulated KW2, or against replies fed in by hand. It
 * covers the FSM scale write and its acknowledgments, and the refusal to write values never read.
 * It also covers the buttons that copy the live reading into bounds, and the inclinometer poll.
 * Kw2OnScalePage starts the search in its constructor, and readThrough waits for the chain to end.
 * The requests a test counts afterwards are then its own.
 */
#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using testsupport::staysTrueFor;
using testsupport::waitUntil;
using namespace std::chrono_literals;
using brindor::Comander;
using brindor::Page;

// A KW2 on firmware 8.3, read through its chain on the FSM scale page (position 2).
struct Kw2OnScalePage : MachineOnSensor {
    // The sensor state gets reportMode2 before the search starts, so the read chain picks it up.
    explicit Kw2OnScalePage(uint8_t reportMode2 = 0)
        : MachineOnSensor([] {
              auto c = sensorConfig(0x83, 1);
              c.typeByte = 176;
              return c;
          }())
    {
        sensor.device().withState([&](sim::SensorDevice::State& s) { s.reportMode2 = reportMode2; });
        view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet6}, Page::TabSheet6);
        startSearch();
    }
    // The read chain has ended (GET_AXIS_K is its last step on this page) and no reply is due.
    bool readThrough()
    {
        // True once the trace holds the chain's last request and the line is idle; false if that
        // takes over 3 s.
        return waitUntil(
            [&] {
                return !view.trace.filter(QStringLiteral("=> 3E   01   67")).isEmpty() && view.lineIdle();
            },
            3000);
    }
};

TEST(ExtendedParameters, ScaleWriteGoesOnOnlyWhileTheSensorAcknowledges)
{
    struct Case {
        const char* name;
        uint8_t reportMode2;  // bit 6: automatic reference
        std::optional<uint8_t> refused;
        std::vector<uint8_t> writes;
        int message;
    };
    // With a manual reference the offset and the scale are written; with an automatic one, the
    // offset and the calc parameters. A refusal stops the writes at the refused one. Text 452
    // follows success and 358 a refusal.
    const Case cases[] = {
        {"manual reference", 0x00, std::nullopt, {Comander.SET_FSM_OFFSET, Comander.SET_FSM_SCALE}, 452},
        {"automatic reference", 0x40, std::nullopt, {Comander.SET_FSM_OFFSET, Comander.SET_FSM_CALC_PARAM}, 452},
        {"refused offset", 0x00, Comander.SET_FSM_OFFSET, {Comander.SET_FSM_OFFSET}, 358},
        {"refused scale", 0x00, Comander.SET_FSM_SCALE, {Comander.SET_FSM_OFFSET, Comander.SET_FSM_SCALE}, 358},
    };
    const std::set<uint8_t> writes = {Comander.SET_FSM_OFFSET, Comander.SET_FSM_SCALE, Comander.SET_FSM_CALC_PARAM};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kw2OnScalePage m(c.reportMode2);
        ASSERT_TRUE(m.readThrough());
        if (c.refused)
            m.sensor.faults().add(sim::Fault {sim::FaultKind::Refuse, *c.refused, 1, 1, 0});
        m.view.fsmOffsetValue = 1000;
        m.view.fsmScaleValue = 50000;
        // A permittivity of 250 reaches the sensor's probe reference as 2.5.
        m.view.permittivity = 250;
        m.machine.extended.BitBtn17Click();
        ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 3000));
        // Keeps only the three write codes, in the order they were sent.
        const auto writesSent = [&] {
            std::vector<uint8_t> sent;
            for (uint8_t code : m.view.requestCodes())
                if (writes.count(code))
                    sent.push_back(code);
            return sent;
        };
        const auto shown = writesSent();
        // For 300 ms no further write and no second message may appear.
        EXPECT_TRUE(staysTrueFor([&] { return writesSent() == shown && m.view.messages.size() == 1; }, 300ms));
        EXPECT_EQ(writesSent(), c.writes);
        EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(c.message)});
        m.sensor.device().withState([&](sim::SensorDevice::State& s) {
            // A refused offset leaves the sensor at 0. The scale stays at 4095 unless it was both
            // written and accepted, so a refused scale also keeps 4095.
            EXPECT_EQ(s.fmsOffset, c.refused == Comander.SET_FSM_OFFSET ? 0 : 1000);
            EXPECT_EQ(s.fmsScale, c.writes.back() == Comander.SET_FSM_SCALE && !c.refused ? 50000 : 4095);
            if (c.reportMode2 == 0x40) {
                EXPECT_FLOAT_EQ(sensor::decodeProbeReference(s.probeReference.data()).Permittivity, 2.5f);
            }
        });
        m.machine.portClosed();
    }
}

TEST(ExtendedParameters, ValuesNeverReadFromThisSensorAreNotWrittenBack)
{
    struct Case {
        const char* name;
        std::function<void(BareMachine&)> press;
    };
    const Case cases[] = {
        {"apply on 8.3", [](BareMachine& b) { b.machine.bbNewAdresClick(); }},
        {"full scale switch", [](BareMachine& b) {
             b.view.down.value = 60000;
             b.machine.extended.SpeedButton1Click();
         }},
        {"FSM bounds", [](BareMachine& b) { b.machine.extended.BitBtn17Click(); }},
        {"a flags2 switch on the scale page", [](BareMachine& b) { b.machine.extended.cbModeFSMClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        // Firmware 8.3 with nothing read yet: each press must send nothing and show text 358.
        b.firmware(8, 3, 176);
        b.view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet6}, Page::TabSheet6);
        c.press(b);
        EXPECT_TRUE(staysTrueFor([&] { return b.view.requestCodes().empty(); }, 250ms));
        EXPECT_TRUE(b.view.requestCodes().empty());
        EXPECT_EQ(b.view.messages, QStringList {brindor::uiText(358)});
        b.machine.portClosed();
    }

    // Once read, the same switch writes flags2 as the sensor sent it but for the switch.
    BareMachine b;
    b.firmware(8, 3, 176);
    b.view.current = 1;
    b.view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet6}, Page::TabSheet6);
    // A GET_EXT_PARAM reply is what counts as having read flags2; its second byte is 0x48.
    b.feed(Comander.GET_EXT_PARAM, {0x0D, 0x48, 0, 0, 0xFF, 0x0F, 25, 8});
    b.view.fsmMode = true;
    b.machine.extended.cbModeFSMClick();
    // The switch now sends SET_REP_MODE, and afterwards the poll runs at 2500 ms.
    ASSERT_EQ(b.view.requestCodes().back(), Comander.SET_REP_MODE);
    EXPECT_TRUE(b.view.trace.last().startsWith(QStringLiteral("<= 31  01  62  4A")));
    EXPECT_EQ(b.machine.TimerReadData.interval(), 2500);
    b.machine.portClosed();
}

// The buttons that copy the live C (and N) into the scale's and the FSM's bounds take a reading,
// never the zeros or the last level of a sensor gone silent: they say it does not answer instead.
TEST(ExtendedParameters, CurrentValueButtonsTakeOnlyAReadingThatIsNotLost)
{
    MachineOnSensor m(sensorConfig(0x54, 1));
    m.view.current = 1;
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        s.codeN = 700;
        s.codeC = 21000;
    });
    // A 300 ms poll, until the machine holds the sensor's C of 21000.
    m.machine.TimerReadData.setInterval(300);
    m.machine.TimerReadData.start();
    ASSERT_TRUE(waitUntil([&] { return m.machine.ParamKT.Val_C == 21000; }, 3000));

    const brindor::ScaleBound untouched {12345, 1, 18, 688};
    const auto pressAll = [&] {
        m.view.up = m.view.down = untouched;
        m.view.fsmOffsetValue = 1000;
        m.view.fsmScaleValue = 50000;
        m.machine.extended.BitBtn13Click();
        m.machine.extended.BitBtn14Click();
        m.machine.probe.BitBtn15Click();
        m.machine.probe.BitBtn16Click();
    };
    const auto sameBound = [](const brindor::ScaleBound& a, const brindor::ScaleBound& b) {
        return a.value == b.value && a.code == b.code && a.percent == b.percent && a.frequency == b.frequency;
    };

    // The sensor stops answering DATA_READ until the machine counts the reading as lost.
    m.sensor.faults().add(sim::Fault {sim::FaultKind::Silence, Comander.DATA_READ, 1000, 0, 0});
    ASSERT_TRUE(waitUntil([&] { return m.machine.measurement.readingLost(); }, 3000));
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        brindor::LanguageIndex = language;
        m.view.messages.clear();
        pressAll();
        EXPECT_TRUE(sameBound(m.view.up, untouched));
        EXPECT_TRUE(sameBound(m.view.down, untouched));
        EXPECT_EQ(m.view.fsmOffsetValue, 1000);
        EXPECT_EQ(m.view.fsmScaleValue, 50000);
        const QString said = language == 1 ? QString::fromUtf8("Нет ответа от датчика: значение не установлено. Проверьте "
                                                               "подключение датчика и повторите.")
                                            : QStringLiteral("No reply from the sensor: the value was not set. Check the "
                                                             "connection to the sensor and try again.");
        // Four presses, four messages in the chosen language, and no bound moved.
        EXPECT_EQ(m.view.messages, QStringList({said, said, said, said}));
    }
    // Back to English for the rest of the test.
    brindor::LanguageIndex = 0;

    // The sensor answers again: the next reading is taken.
    m.sensor.faults().clear();
    // Up to 8 s for the poll to get a reading again after the fault is cleared.
    ASSERT_TRUE(waitUntil([&] { return !m.machine.measurement.readingLost(); }, 8000));
    m.view.messages.clear();
    pressAll();
    // The expected bound comes from C 21000 with its code set to the N of 700.
    brindor::ScaleBound taken = m.machine.extended.boundFromValue(21000);
    taken.code = 700;
    EXPECT_TRUE(sameBound(m.view.up, taken));
    EXPECT_TRUE(sameBound(m.view.down, taken));
    EXPECT_EQ(m.view.fsmOffsetValue, 21000);
    EXPECT_EQ(m.view.fsmScaleValue, 21000);
    EXPECT_TRUE(m.view.messages.isEmpty());

    // The port closed: the reading belonged to a sensor that may not be the next one polled.
    m.machine.portClosed();
    // Closing the port alone makes the reading count as lost.
    EXPECT_TRUE(m.machine.measurement.readingLost());
    m.view.messages.clear();
    pressAll();
    EXPECT_TRUE(sameBound(m.view.up, untouched));
    // With the reading lost, the presses again move nothing and give four messages.
    EXPECT_EQ(m.view.messages.size(), 4);
}

TEST(ExtendedParameters, InclinometerPollRunsFromStartToStop)
{
    Kw2OnScalePage m;
    ASSERT_TRUE(m.readThrough());
    m.view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet6, Page::TabSheet7}, Page::TabSheet7);
    // Starting the inclinometer poll stops the ordinary poll.
    m.machine.extended.Button9Click();
    EXPECT_TRUE(m.view.pollRunning);
    EXPECT_FALSE(m.machine.TimerReadData.enabled());
    QStringList angles;
    ASSERT_TRUE(waitUntil(
        [&] {
            // angles.value(-1) on an empty list gives an empty string, so the first angle shown is
            // always taken; after that only changes are kept.
            if (!m.view.angleX.isEmpty() && angles.value(angles.size() - 1) != m.view.angleX)
                angles << m.view.angleX;
            return angles.size() >= 3;
        },
        3000));
    EXPECT_EQ(angles[0], QStringLiteral(" 1,00"));  // 256/256 degree, and then it sways

    // Stopping it starts the ordinary poll again.
    m.machine.extended.Button10Click();
    EXPECT_FALSE(m.view.pollRunning);
    EXPECT_TRUE(m.machine.TimerReadData.enabled());
    const auto inclinometerRequests = [&] {
        const auto codes = m.view.requestCodes();
        return std::count(codes.begin(), codes.end(), Comander.GET_INCLINOMETER_DATA);
    };
    const auto stoppedAt = inclinometerRequests();
    // For 700 ms no further inclinometer request may go out.
    EXPECT_TRUE(staysTrueFor([&] { return inclinometerRequests() == stoppedAt; }, 700ms));
    EXPECT_EQ(inclinometerRequests(), stoppedAt);
    m.machine.portClosed();
}

}  // namespace
