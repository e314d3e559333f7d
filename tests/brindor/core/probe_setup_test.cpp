#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using testsupport::waitUntil;
using brindor::Comander;
using brindor::Page;

TEST(ProbeSetup, VariantReplySelectsTheItemAndLabelsAnUnknownCode)
{
    struct Case {
        int language;
        uint8_t code;
        int item;  // the list's item afterwards (it starts at 0)
        QString label;
    };
    const Case cases[] = {
        {0, 4, 3, QStringLiteral("440")},
        {1, 1, 6, QStringLiteral("H")},
        {1, 9, 0, QString::fromUtf8("н.д.")},
        {0, 9, 0, QStringLiteral("n/a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        brindor::LanguageIndex = c.language;
        BareMachine b;
        b.feed(Comander.READ_SOND_LEN, {c.code});
        EXPECT_EQ(b.view.variant, c.item);
        EXPECT_EQ(b.machine.ParamKT.SondLen, c.label);
    }
    brindor::LanguageIndex = 0;
}

TEST(ProbeSetup, VariantWritesOfTheCalibrationPage)
{
    struct Case {
        int item;
        std::vector<uint8_t> apply;  // bbSetSOND: SET_SOND_PAR's byte, nothing for a fixed length
    };
    for (const Case& c : {Case {3, {}}, Case {6, {1}}, Case {7, {0}}}) {
        SCOPED_TRACE(c.item);
        BareMachine b;
        b.view.variant = c.item;
        b.machine.probe.bbSetSONDClick();
        EXPECT_EQ(b.view.lastDataOf(Comander.SET_SOND_PAR), c.apply);
        b.machine.probe.BitBtn1Click();
        EXPECT_EQ(b.view.lastDataOf(Comander.SET_SOND_LEN), std::vector<uint8_t> {uint8_t(7 - c.item)});
        b.view.trace.clear();
        b.machine.probe.cbFleshSelect();
        EXPECT_EQ(b.view.requestCodes(), std::vector<uint8_t> {Comander.SET_SOND_LEN});
        EXPECT_EQ(b.view.controls["bbCalibration"].enabled, std::optional<bool>(c.item >= 6));
        EXPECT_EQ(b.view.controls["BitBtn1"].enabled, std::optional<bool>(c.item >= 6));
        EXPECT_TRUE(b.machine.TimerReadData.enabled());
        EXPECT_EQ(b.machine.TimerReadData.interval(), 2000);
        b.machine.portClosed();
    }
}

TEST(ProbeSetup, LengthEstimateEndsInTheVariantItPointsTo)
{
    struct Case {
        const char* name;
        int C;            // the last reading, against point "В" at 35000
        double linear;    // CLR1
        bool yes;         // the fitter's answer to a question
        std::optional<uint8_t> written;  // SET_SOND_LEN's code
        QString length;   // edLongDA
        int questions, messages;
        bool lost = false;  // the poll before the estimate went unanswered
    };
    const Case cases[] = {
        {"417.5 mm: asks for 440, Yes", 35000, 0.01633, true, 4, QStringLiteral("  418"), 2, 0},
        {"417.5 mm: No keeps the variant", 35000, 0.01633, false, 7, QStringLiteral("  418"), 2, 0},
        {"a short probe: user variant L at once", 35000, 0.1, true, 0, QStringLiteral("   86"), 1, 1},
        {"no probe: the variant is written again", 5000, 0.01633, true, 7, QString(), 1, 1},
        {"a linear capacitance of 0: nothing written", 35000, 0.0, true, std::nullopt, QString(), 1, 1},
        {"a lost reading: no length, nothing written", 35000, 0.01633, true, std::nullopt, QString(), 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        b.firmware(5, 4);
        b.view.current = 1;
        b.machine.probe.Constants.CLR1 = c.linear;
        b.machine.ParamKT.ProtocolLengProbe = QStringLiteral("  250");  // an earlier estimate
        if (c.lost) {
            b.machine.measurement.pollSent();
            b.machine.measurement.pollSent();
        }
        b.view.answers = {true, c.yes};  // OK to the probe prompt, then the variant question
        b.machine.probe.BitBtn2Click();
        EXPECT_TRUE(b.machine.ProbeDetectActive);
        EXPECT_EQ(b.view.progressMax, 7);
        EXPECT_EQ(b.view.progressCaption, brindor::uiText(214));
        b.feed(Comander.READ_CAL_DATA, {16, 0xEF, 0x84, 0xB8, 0x88, 0, 0, 20});  // point "В" at C 35000
        b.machine.ParamKT.Val_C = c.C;
        b.view.trace.clear();
        for (int tick = 1; tick <= 7; ++tick)
            b.machine.probe.TimerControlZondTimer();
        EXPECT_FALSE(b.view.progressVisible);
        EXPECT_FALSE(b.machine.TimerControlZond.enabled());
        EXPECT_FALSE(b.machine.ProbeDetectActive);
        EXPECT_EQ(b.view.probeLength, c.length);
        EXPECT_EQ(b.machine.ParamKT.ProtocolLengProbe, c.length);
        EXPECT_EQ(b.view.questions.size(), c.questions);
        EXPECT_EQ(b.view.messages.size(), c.messages);
        EXPECT_EQ(b.view.lastDataOf(Comander.SET_SOND_LEN),
                  c.written ? std::vector<uint8_t> {*c.written} : std::vector<uint8_t> {});
        if (c.lost) {
            EXPECT_EQ(b.view.messages, QStringList {QStringLiteral(
                                           "No reply from the sensor: the probe length was not determined. Check the "
                                           "connection to the sensor and try again.")});
        }
        if (!c.written) {
            EXPECT_TRUE(b.machine.TimerStartReadDate.enabled());  // the poll starts again
        }
        b.machine.portClosed();
    }
}

TEST(ProbeSetup, EstimateOnTheSensorOffersTheVariantOfItsProbe)
{
    auto config = sensorConfig(0x54);
    config.probePicofarads = sim::kDefaultProbePicofarads;  // a probe of the "440" variant; the sensor holds "350"
    MachineOnSensor m(config);
    m.view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet2}, Page::TabSheet2);
    m.startSearch();
    ASSERT_TRUE(waitUntil([&] { return m.machine.ParamKT.SondLen == QStringLiteral("350") && m.view.lineIdle(); },
                          5000));
    m.machine.probe.BitBtn2Click();
    ASSERT_TRUE(waitUntil([&] { return m.view.questions.size() == 2; }, 12000));
    EXPECT_TRUE(m.view.questions[1].contains(QStringLiteral("\"440\"")));
    ASSERT_TRUE(waitUntil([&] { return m.sensor.device().withState([](auto& s) { return s.sondLenClass; }) == 4; },
                          3000));
    EXPECT_EQ(m.view.probeLength.trimmed(), QStringLiteral("381"));
    ASSERT_TRUE(waitUntil([&] { return m.machine.ParamKT.SondLen == QStringLiteral("440"); }, 3000));
    EXPECT_TRUE(m.machine.TimerReadData.enabled());
    m.machine.portClosed();
}

TEST(ProbeSetup, ZeroLengthAndPermittivityEditsOfTheScalePage)
{
    BareMachine b;
    b.view.probeTypeIndex = 2;
    b.view.zeroLenUpDown = 1234;
    b.machine.probe.udZeroLenClick();
    EXPECT_EQ(b.view.zeroLen, QStringLiteral("12,3400"));
    EXPECT_FLOAT_EQ(b.machine.FsmCalcParams.ZeroLen[2], 12.34f);
    b.view.zeroLen = QStringLiteral(" 1,5   ");  // blanks count as 0
    b.machine.probe.meZeroLenKeyUp();
    EXPECT_EQ(b.view.zeroLenUpDown, 150);
    EXPECT_FLOAT_EQ(b.machine.FsmCalcParams.ZeroLen[2], 1.5f);
    b.view.zeroLen = QStringLiteral("1,2,3");
    b.machine.probe.meZeroLenKeyUp();
    EXPECT_EQ(b.view.messages, QStringList {QStringLiteral("Ошибка заданного значения ZeroLength")});

    b.view.permittivity = 215;
    b.machine.probe.udOrsanaClick();
    EXPECT_EQ(b.view.permittivityShown, QStringLiteral(" 2,15"));
    b.view.permittivityShown = QStringLiteral("1,85");
    b.machine.probe.meOrsanaKeyUp();
    EXPECT_EQ(b.view.permittivity, 185);

    b.machine.ParamKT.Val_C = 23456;
    b.view.fsmScaleValue = 60000;
    b.machine.probe.BitBtn15Click();
    EXPECT_EQ(b.view.fsmOffsetValue, 23456);
    EXPECT_EQ(b.view.fsmScaleValue, 60000);
    b.machine.probe.BitBtn16Click();
    EXPECT_EQ(b.view.fsmScaleValue, 23456);
}

}  // namespace
