/*
 * Exercises the engineering checks with replies fed in by hand. It covers the temperature offset
 * write, the decoding of READ_CAL_DATA and the scale check between points A and B. It also covers
 * a reference check that keeps the poll running, and the acknowledgments that decide whether a
 * write leads on. Each case builds a fresh BareMachine, so no request history carries over.
 */
#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using testsupport::waitUntil;
using brindor::Comander;
using brindor::Page;

// Both controls must encode the typed text the same way, as one two's complement byte.
TEST(EngineeringChecks, TemperatureOffsetIsTheSignedByteFromBothControls)
{
    struct Case {
        const char* typed;
        std::optional<uint8_t> sent;
    };
    // -127 to 127 fit a signed byte; -5 becomes 0xFB, the two's complement of 5. 128 is out of
    // range, and "abc" and "2,5" are no integers, so none of them sends anything.
    const Case cases[] = {{"-127", 0x81}, {"-5", 0xFB}, {"0", 0x00}, {"127", 0x7F},
                          {"128", std::nullopt}, {"abc", std::nullopt}, {"2,5", std::nullopt}};
    for (const bool upDown : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (upDown ? " UpDown2" : " bbWriteTermo"));
            BareMachine b;
            b.view.temperatureOffset = QString::fromLatin1(c.typed);
            if (upDown)
                b.machine.checks.UpDown2Click();
            else
                b.machine.checks.bbWriteTermoClick();
            if (c.sent)
                EXPECT_EQ(b.view.lastDataOf(Comander.SET_TEMP_OFFSET), std::vector<uint8_t> {*c.sent});
            else
                EXPECT_TRUE(b.view.requestCodes().empty());
            // Only the out-of-range 128 gives a message; text that is no number is dropped
            // silently.
            EXPECT_EQ(b.view.messages.size(), c.typed == std::string("128") ? 1 : 0);
        }
    }
}

TEST(EngineeringChecks, CalibrationDataReadBackWithItsSignedTemperature)
{
    BareMachine b;
    b.firmware(5, 4);
    // Point "В" at CAPDAC 11, CAPOFF 12175, C 35000; the empty probe at C 2232; -5 °C.
    b.feed(Comander.READ_CAL_DATA, {11, 0x8F, 0x2F, 0xB8, 0x88, 0xB8, 0x08, 0xFB});
    EXPECT_EQ(b.machine.Reference.RefCapDacZL, 11);
    EXPECT_EQ(b.machine.Reference.RefCapOffZL, 12175);
    EXPECT_EQ(b.machine.Reference.RefCZL, 35000);
    // The last byte, 0xFB, is read as the signed -5, both into Reference and onto the view.
    EXPECT_EQ(b.machine.Reference.RefTemperature, -5);
    EXPECT_EQ(b.view.referenceTemperature, -5);
    // The nominal is shown with a comma as decimal separator.
    EXPECT_EQ(b.view.nominal, QStringLiteral("0,000"));
    EXPECT_EQ(b.view.pointBHint, QStringLiteral("CAPDAC=11\nCAPOFF=12175"));
}

TEST(EngineeringChecks, ScaleCheckNeedsPointAAbovePointBInCapDac)
{
    BareMachine b;
    // With both references at 0 the check stops with a calibration error and leaves the range
    // empty.
    b.machine.checks.bbZoomClick();  // both references still 0
    ASSERT_EQ(b.view.messages.size(), 1);
    EXPECT_TRUE(b.view.messages[0].startsWith(QString::fromUtf8("Ошибка калибровки!!!")));
    EXPECT_TRUE(b.view.scaleRange.isEmpty());

    // Point A at CAPDAC 27 is above point B at 11, so the check goes through.
    b.machine.Reference = {.RefCZH = 5000, .RefCapDacZH = 27, .RefCapOffZH = 9892,
                           .RefCZL = 35000, .RefCapDacZL = 11, .RefCapOffZL = 12175};
    b.machine.checks.bbZoomClick();
    // Still one message, the earlier error; a check that goes through adds none.
    EXPECT_EQ(b.view.messages.size(), 1);
    EXPECT_EQ(b.view.scaleRange, QStringLiteral("29,67"));
    EXPECT_EQ(b.view.scaleZoom, QStringLiteral("1:1,41"));
}

TEST(EngineeringChecks, ACheckOfTheGeneralPageKeepsItsReadoutFollowingTheSensor)
{
    BareMachine b;
    b.firmware(5, 4);
    b.view.current = 1;
    b.view.onPages({Page::TabSheet3, Page::TabSheet1}, Page::TabSheet1);
    // Point A's offsets are what the check of ZH writes to the sensor.
    b.machine.Reference.RefCapDacZH = 27;
    b.machine.Reference.RefCapOffZH = 9892;
    b.view.checkZH = true;
    b.machine.checks.bbControlRefZHClick();
    EXPECT_TRUE(b.view.checkZH);
    EXPECT_TRUE(b.machine.TimerReadData.enabled());
    // The check starts the poll at 2000 ms and writes point A's CAPDAC at once.
    EXPECT_EQ(b.machine.TimerReadData.interval(), 2000);
    EXPECT_EQ(b.view.lastDataOf(Comander.SET_CAPDAC_A), std::vector<uint8_t> {27});
    // The CAPOFF, 9892, goes out as two bytes a little later, so wait up to 1 s for it.
    ASSERT_TRUE(waitUntil([&] { return !b.view.lastDataOf(Comander.SET_CAPOFF).empty(); }, 1000));
    EXPECT_EQ(b.view.lastDataOf(Comander.SET_CAPOFF), (std::vector<uint8_t> {0xA4, 0x26}));

    // The parameter reply and the page walk stop the poll of this page, but not while the check is on.
    b.feed(Comander.READ_PARAM, paramData(1, 0x54));
    b.machine.NextTab();
    EXPECT_TRUE(b.machine.TimerReadData.enabled());
    b.view.checkZH = false;
    // Unchecking and pressing again is what stops the poll.
    b.machine.checks.bbControlRefZHClick();
    EXPECT_FALSE(b.machine.TimerReadData.enabled());
    b.machine.portClosed();
}

TEST(EngineeringChecks, WritesOfTheChecksGoOnOnlyWhenTheSensorTookThem)
{
    struct Case {
        uint8_t ack;
        uint8_t status;
        std::vector<uint8_t> next;
        QStringList messages;
    };
    // An accepted SET_EMPTY_DATA leads to READ_CAL_DATA. An accepted SET_TEMP_OFFSET leads to
    // nothing more. Any non-zero status only shows text 358.
    const Case cases[] = {
        {Comander.SET_EMPTY_DATA, 0, {Comander.READ_CAL_DATA}, {}},
        {Comander.SET_EMPTY_DATA, 1, {}, {brindor::uiText(358)}},
        {Comander.SET_TEMP_OFFSET, 0, {}, {}},
        {Comander.SET_TEMP_OFFSET, 2, {}, {brindor::uiText(358)}},
    };
    for (const Case& c : cases) {
        // ack * 10 + status gives each case its own trace label.
        SCOPED_TRACE(int(c.ack) * 10 + c.status);
        BareMachine b;
        b.firmware(5, 4);
        b.view.current = 1;
        b.feed(c.ack, {c.status});
        EXPECT_EQ(b.view.requestCodes(), c.next);
        EXPECT_EQ(b.view.messages, c.messages);
        if (c.next.empty())
            continue;
        // The empty probe's store reads the data back and measures against point "В".
        b.feed(Comander.READ_CAL_DATA, {11, 0x8F, 0x2F, 0xB8, 0x88, 0xB8, 0x08, 20});
        // The measurement against point "В" writes its CAPDAC 11 at once, and its CAPOFF a little
        // later.
        EXPECT_EQ(b.view.lastDataOf(Comander.SET_CAPDAC_A), std::vector<uint8_t> {11});
        ASSERT_TRUE(waitUntil([&] { return !b.view.lastDataOf(Comander.SET_CAPOFF).empty(); }, 1000));
        EXPECT_EQ(b.view.lastDataOf(Comander.SET_CAPOFF), (std::vector<uint8_t> {0x8F, 0x2F}));
        b.machine.portClosed();
    }
}

}  // namespace
