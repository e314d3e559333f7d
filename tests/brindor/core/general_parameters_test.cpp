/*
 * Drives a request machine with parameter replies and button clicks, then checks what the
 * general-parameters page, the page control and the sensor end up with. BareMachine tests hand
 * replies built by paramData to a machine on a closed port, so each feed is handled at once.
 * MachineOnSensor tests click buttons on a machine wired to a simulated sensor. They wait for
 * reply lines ("=> ") in the trace before checking messages or the sensor's stored state.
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

TEST(GeneralParameters, IdentificationFillsThePageAndTheRecords)
{
    BareMachine b;
    // paramData sends the serial as three little-endian bytes, so 12345 comes back whole. Byte 20
    // and bytes 0xE8 0x03 give capDac 20 and capOff 1000 (0x03E8). Address 9 in both the data and
    // the frame sets both address boxes.
    b.feed(Comander.READ_PARAM, paramData(176, 0x83, 12345, 0xD1, 9), 9);
    const brindor::TParamKT& kt = b.machine.ParamKT;
    EXPECT_EQ(b.view.model, QStringLiteral("KW2"));
    EXPECT_EQ(b.view.version, QStringLiteral("v.8.3"));
    EXPECT_EQ(b.view.serial, 12345);
    EXPECT_EQ(b.view.date, QDate(2016, 1, 1));
    EXPECT_EQ(b.view.current, 9);
    EXPECT_EQ(b.view.fresh, 9);
    EXPECT_EQ(b.view.period, 5);
    EXPECT_EQ(b.view.capDac, 20);
    EXPECT_EQ(b.view.capOff, 1000);
    EXPECT_EQ(kt.Version_H, 8);
    EXPECT_EQ(kt.IntModel, 176);
    EXPECT_EQ(kt.DigitData, QStringLiteral("12"));
    EXPECT_EQ(kt.Centre, 0);  // bit 6: averaging off
    EXPECT_TRUE(b.view.wide);
    EXPECT_TRUE(b.machine.link.ProbeSetupLocked);
    const std::vector<Page> order = {Page::TabSheet3, Page::TabSheet1, Page::TabSheet6, Page::TabSheet7};
    // The fake's applyPageOrder puts the given pages first and appends the rest, so only the
    // leading four are compared.
    EXPECT_TRUE(std::equal(order.begin(), order.end(), b.view.order.begin()));
    EXPECT_EQ(b.view.controls.at("cbModeIncl").visible, std::optional<bool>(true));
    EXPECT_EQ(b.view.formHeight, 590);

    // A later parameter reply with another width shows that width, firmware 8.3 too.
    b.feed(Comander.READ_PARAM, paramData(176, 0x83, 12345, 0x51, 9), 9);
    // 0x51 differs from 0xD1 only in bit 7, which moves the width choice to index 0 and the digit
    // count from 12 to 10.
    EXPECT_EQ(b.machine.ParametrSDA.RadioGrupIndex, 0);
    EXPECT_EQ(b.view.mode.widthIndex, 0);
    EXPECT_EQ(kt.DigitData, QStringLiteral("10"));
    b.machine.portClosed();
}

TEST(GeneralParameters, AnotherSensorHidesThePagesClosesTheProtocolAndForgetsWhatWasRead)
{
    using enum Page;
    BareMachine b;
    // Stands for a fitter who has opened more pages, the protocol and every read, so each later
    // feed shows what a reply keeps and what it resets.
    const auto walkedThrough = [&] {
        b.view.visible = {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4};
        b.view.protocol = true;
        b.machine.reads = {true, true, true, true};
    };
    b.view.protocol = true;  // opened before any sensor answered
    // Model 1 leaves the probe unlocked, and a first identification hides all pages but TabSheet3
    // while keeping a protocol opened beforehand.
    b.feed(Comander.READ_PARAM, paramData(1, 0x54));
    EXPECT_FALSE(b.machine.link.ProbeSetupLocked);
    EXPECT_EQ(b.view.visible, std::set<Page> {TabSheet3});  // the first identification
    EXPECT_TRUE(b.view.protocol);

    walkedThrough();
    b.feed(Comander.READ_PARAM, paramData(1, 0x54));  // the same sensor again
    EXPECT_EQ(b.view.visible.size(), 5u);
    EXPECT_TRUE(b.view.protocol);
    EXPECT_TRUE(b.machine.reads.extParam);

    // A new serial alone keeps pages and protocol but clears the extended-parameter read.
    b.feed(Comander.READ_PARAM, paramData(1, 0x54, 777));  // same model and firmware, another serial
    EXPECT_EQ(b.view.visible.size(), 5u);
    EXPECT_TRUE(b.view.protocol);
    EXPECT_FALSE(b.machine.reads.extParam);

    walkedThrough();
    // A changed firmware byte counts as another sensor: pages hidden, protocol closed, reads
    // cleared.
    b.feed(Comander.READ_PARAM, paramData(1, 0x53, 777));  // another firmware
    EXPECT_EQ(b.view.visible, std::set<Page> {TabSheet3});
    EXPECT_FALSE(b.view.protocol);
    EXPECT_FALSE(b.machine.reads.extParam);
    b.machine.portClosed();
}

TEST(GeneralParameters, IdentityResetWithThePasswordThenASerialWrite)
{
    brindor::LanguageIndex = 0;
    MachineOnSensor m(sensorConfig(0x54, 1));
    m.view.current = 1;
    // Waits up to a second for the trace to hold this many reply lines, a running total since the
    // fixture started.
    const auto answered = [&](int replies) {
        return waitUntil([&] { return m.view.trace.filter(QStringLiteral("=> ")).size() >= replies; }, 1000);
    };
    m.view.date = QDate(2021, 3, 4);
    m.view.typedSerial = QStringLiteral("654321");
    // The simulated sensor already has a serial stored, so this first write is refused with a
    // message.
    m.machine.general.bbWriteSNClick();  // a serial is stored: the sensor refuses
    ASSERT_TRUE(answered(1));
    ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 1000));
    EXPECT_EQ(m.view.messages.value(0),
              QString::fromUtf8("Команда записи серийного номера прошла с ошибкой\nВозможно серийный номер уже записан"));

    m.view.password = QStringLiteral("0000");
    m.machine.general.bbOutputClick();
    ASSERT_TRUE(answered(3));  // the refusal, then the identity read again
    EXPECT_EQ(m.view.messages.value(1), QString::fromUtf8("Пароль введен неверно"));
    // Every byte after the command is masked in the trace, so the typed password never appears
    // there.
    const QString resetLine = m.view.trace.filter(QStringLiteral("<= 31  01  5F")).value(0);
    EXPECT_EQ(resetLine, QStringLiteral("<= 31  01  5F  **  **  **  **  **"));

    m.view.password = QStringLiteral("7777");
    m.machine.general.bbOutputClick();
    ASSERT_TRUE(answered(5));
    EXPECT_EQ(m.view.messages.size(), 2);
    // The accepted password clears the identity, and the re-read shows serial 0; after that the
    // same serial write is accepted.
    EXPECT_EQ(m.view.serial, 0);

    m.view.date = QDate(2021, 3, 4);
    m.machine.general.bbWriteSNClick();
    ASSERT_TRUE(answered(6));
    EXPECT_TRUE(staysTrueFor([&] { return m.view.messages.size() == 2; }, 100ms));
    EXPECT_EQ(m.view.messages.size(), 2);
    // The date 2021-03-04 is stored as year 21, month 2 and day 3, with month and day counted from
    // zero.
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        EXPECT_EQ(s.serial, 654321u);
        EXPECT_EQ(s.year, 21);
        EXPECT_EQ(s.month, 2);
        EXPECT_EQ(s.day, 3);
    });

    // What cannot be written is named and nothing goes out.
    const int requests = static_cast<int>(m.view.requestCodes().size());
    // A blank serial and a non-Latin password each add a message, and the cancelled dialog adds
    // none. None of them sends a request, so messages go from 2 to 4 while the request count stays
    // put.
    m.view.typedSerial = QStringLiteral("      ");
    m.machine.general.bbWriteSNClick();
    m.view.password = QString::fromUtf8("пароль");
    m.machine.general.bbOutputClick();
    m.view.password.reset();  // cancelled
    m.machine.general.bbOutputClick();
    EXPECT_EQ(m.view.messages.size(), 4);
    EXPECT_EQ(static_cast<int>(m.view.requestCodes().size()), requests);
    m.machine.portClosed();
}

TEST(GeneralParameters, FactoryDefaultsAreWrittenByTheChain)
{
    MachineOnSensor m(sensorConfig(0x45, 1));
    m.view.current = 1;
    m.view.period = 3;
    m.machine.general.bbResetRefClick();
    ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 3000));
    EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(452)});
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        EXPECT_EQ(s.address, 1);
        EXPECT_EQ(s.reportModeA, 0x90);  // averaging, 19200, 12 bit, no periodic output
        // The stored period is 2 even though the page's period position was set to 3 beforehand.
        EXPECT_EQ(s.periodAuto, 2);
    });
    m.machine.portClosed();
}

}  // namespace
