/*
 * Drives the capacitance calibration page against a simulated sensor, or against C readings fed in
 * by hand. It checks which offset writes go out, what the view shows and what the sensor stores.
 * OnCalibrationPage talks to the simulated sensor. Searching, a BareMachine, lets a test hand over
 * each C reading with reading(). Each test closes the port at its end.
 */
#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/core/cap_reference.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

#include "sim/capacitance_model.h"

#include "tests/support/due_mark.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using testsupport::DueMark;
using testsupport::staysTrueFor;
using testsupport::waitUntil;
using namespace std::chrono_literals;
using brindor::Comander;
using brindor::Page;

// True when any request code the view has listed so far is a CAPDAC or a CAPOFF write; the tests
// below use it to prove the page never moved the offsets.
bool sentAnyOffset(const FakeView& view)
{
    const auto codes = view.requestCodes();
    return std::any_of(codes.begin(), codes.end(),
                       [](uint8_t c) { return c == Comander.SET_CAPDAC_A || c == Comander.SET_CAPOFF; });
}

TEST(CapacitanceCalibration, TheReadChainOfTheCalibrationPageLeavesTheOffsetsAlone)
{
    OnCalibrationPage m;
    ASSERT_TRUE(m.identified());
    const size_t before = m.view.requestCodes().size();
    // The page's poll keeps running for 2.5 s, and the predicate must hold over that whole span,
    // not only at its end.
    EXPECT_TRUE(staysTrueFor([&] { return !sentAnyOffset(m.view); }, 2500ms));
    EXPECT_GT(m.view.requestCodes().size(), before);  // the poll goes on
    EXPECT_FALSE(sentAnyOffset(m.view));
    // The simulated sensor's CAPDAC/CAPOFF pair is still the 20 and 1000 it started with.
    EXPECT_EQ(m.sensorOffsets(), std::make_pair(20, 1000));
    EXPECT_EQ(m.machine.Reference.RefCZL, 35000);  // the chain's READ_CAL_DATA is decoded all the same
    m.machine.portClosed();
}

// Parameterised on the view variant, which sets the C the zero search aims at.
class ZeroSearchOnTheSensor : public ::testing::TestWithParam<int> {};

TEST_P(ZeroSearchOnTheSensor, EndsWithCAtItsTargetAndTheSensorsOffsetsShown)
{
    const int variant = GetParam();
    OnCalibrationPage m;
    ASSERT_TRUE(m.identified());
    m.view.variant = variant;
    // The progress window and its caption appear right at the click, before the sensor has
    // answered anything.
    m.machine.calibration.bbCalibrationClick();
    EXPECT_TRUE(m.view.progressVisible);
    EXPECT_EQ(m.view.progressCaption, brindor::uiText(210));
    // The search has ended once it shows a message; 30 s leaves room for the whole simulated
    // search.
    ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, 30000));
    EXPECT_EQ(m.view.messages, QStringList {brindor::uiText(204)});
    // Variant 6 aims at C 1600 and variant 0 at 10000, each within 15 counts.
    EXPECT_NEAR(m.sensorC(), variant == 6 ? 1600 : 10000, 15);
    EXPECT_FALSE(m.view.progressVisible);
    EXPECT_FALSE(m.machine.AvtoCalibration);
    // The search reads the sensor again; its offsets stay as found.
    const auto found = m.sensorOffsets();
    // After the search the page reads the sensor again, so wait for that chain to end with the
    // view showing the CAPDAC the search left.
    ASSERT_TRUE(waitUntil([&] { return m.readChainDone() && m.view.capDac == found.first; }, 5000));
    EXPECT_TRUE(staysTrueFor([&] { return m.sensorOffsets() == found; }, 1500ms));
    EXPECT_EQ(m.sensorOffsets(), found);
    EXPECT_EQ(std::make_pair(m.view.capDac, m.view.capOff), found);
    m.machine.portClosed();
}

// Names the cases after the variant, so a failure tells which target was missed.
INSTANTIATE_TEST_SUITE_P(Variant, ZeroSearchOnTheSensor, ::testing::Values(0, 6),
                         [](const auto& info) { return info.param == 6 ? std::string("UserH") : std::string("Item0"); });

TEST(CapacitanceCalibration, PointsAThenBAreStoredByTheSensorAndReadBack)
{
    OnCalibrationPage m(5.0);  // the 5 pF equivalent
    ASSERT_TRUE(m.identified());
    // One click calibrates point A and then point B. The first message asks for the 5 pF
    // equivalent to be connected, and the second follows the end.
    m.machine.calibration.bbCalZHClick();
    ASSERT_TRUE(waitUntil([&] { return m.view.messages.size() >= 2; }, 40000));
    EXPECT_EQ(m.view.messages, (QStringList {QString::fromUtf8("К устройству необходимо подключить эквивалент емкости в 5 pF."),
                                             brindor::uiText(204)}));
    const brindor::CapReference found = m.machine.Reference;
    // Point A lands near C 5000 and point B near 35000, each within 15 counts.
    EXPECT_NEAR(found.RefCZH, 5000, 15);
    EXPECT_NEAR(found.RefCZL, 35000, 15);
    EXPECT_EQ(m.view.pointA, QString::number(found.RefCZH));
    EXPECT_EQ(m.view.pointAHint, brindor::referenceHint(found.RefCapDacZH, found.RefCapOffZH));
    // The simulated sensor must hold point B's offsets and C exactly as the machine kept them.
    m.sensor.device().withState([&](sim::SensorDevice::State& s) {
        EXPECT_EQ(s.refCapDac, found.RefCapDacZL);
        EXPECT_EQ(s.refCapOff, found.RefCapOffZL);
        EXPECT_EQ(s.refC, found.RefCZL);
    });

    // Reference is cleared and the line left idle, so the values checked next can come only from a
    // fresh READ_CAL_DATA reply.
    m.machine.Reference = {};
    ASSERT_TRUE(waitUntil([&] { return m.view.lineIdle(); }, 3000));
    m.machine.checks.requestCalData(false);
    ASSERT_TRUE(waitUntil([&] { return m.machine.Reference.RefCZL != 0; }, 3000));
    EXPECT_EQ(m.machine.Reference.RefCapDacZL, found.RefCapDacZL);
    EXPECT_EQ(m.machine.Reference.RefCapOffZL, found.RefCapOffZL);
    EXPECT_EQ(m.machine.Reference.RefCZL, found.RefCZL);
    EXPECT_EQ(m.view.pointBHint, brindor::referenceHint(found.RefCapDacZL, found.RefCapOffZL));
    m.machine.portClosed();
}

// A machine searching on the calibration page (position 2) of a KT 0800; replies come from the test.
struct Searching : BareMachine {
    // Firmware 5.4 with the view at CAPDAC 63 and CAPOFF 32768, the offsets a search starts from.
    explicit Searching(int variant = 0)
    {
        firmware(5, 4);
        view.current = 1;
        view.variant = variant;
        view.capDac = 63;
        view.capOff = 32768;
        view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet2}, Page::TabSheet2);
    }
};

TEST(CapacitanceCalibration, TheStepLimitClosesTheWindowAndTheNextAttemptStartsLater)
{
    // Language 0 makes the attempt caption below read in English.
    brindor::LanguageIndex = 0;
    Searching b;
    b.machine.calibration.bbCalibrationClick();
    // Twenty-one readings of C 0 leave the window open; the twenty-second reaches the step limit.
    for (int reply = 1; reply <= 21; ++reply)
        b.reading(0);
    EXPECT_TRUE(b.view.progressVisible);
    const qint64 closed = b.view.clock.elapsed();
    b.reading(0);
    EXPECT_FALSE(b.view.progressVisible);
    // The caption shows the next attempt while AvtoCalibration is already off.
    EXPECT_EQ(b.view.attempt, QStringLiteral("Attempt 2"));
    EXPECT_FALSE(b.machine.AvtoCalibration);
    const size_t sent = b.view.requestCodes().size();
    // Not before 900 ms (the clock), and before a mark 50 ms later (the event loop's order).
    const DueMark late(950ms, [&] { return b.view.firstTimeOf(Comander.SET_CAPDAC_A, sent) >= 0; });
    ASSERT_TRUE(waitUntil([&] { return late.passed(); }, 5000));
    EXPECT_TRUE(late.metInTime());
    EXPECT_TRUE(b.view.progressVisible);
    // The 1 ms slack allows for the clock's rounding of the two times.
    EXPECT_GE(b.view.firstTimeOf(Comander.SET_CAPDAC_A, sent) - closed, 900 - 1);
    // The restarted search writes the CAPDAC the view held, 63.
    EXPECT_EQ(b.view.lastDataOf(Comander.SET_CAPDAC_A), std::vector<uint8_t> {63});
    EXPECT_TRUE(b.machine.AvtoCalibration);
    EXPECT_EQ(b.machine.calibration.Search.attemptCount, 1);
    b.machine.portClosed();
}

TEST(CapacitanceCalibration, ACancelWritesTheProbeVariantAgainASecondLater)
{
    // Variant 3 is the probe variant whose SET_SOND_LEN byte is checked below.
    Searching b(3);
    b.machine.calibration.bbCalibrationClick();
    const qint64 cancelled = b.view.clock.elapsed();
    // Closing the form cancels the search at once: the window goes and AvtoCalibration goes off.
    b.machine.calibration.FormClose();
    EXPECT_FALSE(b.view.progressVisible);
    EXPECT_FALSE(b.machine.AvtoCalibration);
    const DueMark late(1050ms, [&] { return b.view.firstTimeOf(Comander.SET_SOND_LEN, 0) >= 0; });
    ASSERT_TRUE(waitUntil([&] { return late.passed(); }, 5000));
    EXPECT_TRUE(late.metInTime());
    // The probe variant goes out no sooner than 1000 ms after the cancel, again with 1 ms of
    // slack.
    EXPECT_GE(b.view.firstTimeOf(Comander.SET_SOND_LEN, 0) - cancelled, 1000 - 1);
    EXPECT_EQ(b.view.lastDataOf(Comander.SET_SOND_LEN), std::vector<uint8_t> {4});  // "440"
    b.machine.portClosed();
}

TEST(CapacitanceCalibration, ALockedProbeSetUpSendsNoOffsets)
{
    Searching b;
    // With the probe setup locked, the search still runs and keeps its window, but none of these
    // readings may make it send an offset.
    b.machine.link.ProbeSetupLocked = true;
    b.machine.calibration.bbCalibrationClick();
    for (int C : {0, 0, 30000, 9000})
        b.reading(C);
    EXPECT_TRUE(staysTrueFor([&] { return !sentAnyOffset(b.view); }, 700ms));  // the CAPOFF start of TimerDACOFF
    EXPECT_FALSE(sentAnyOffset(b.view));
    EXPECT_TRUE(b.view.progressVisible);
    b.machine.portClosed();
}

TEST(CapacitanceCalibration, PointBTellsItsResultOnceTheSensorAnsweredItsStore)
{
    // One case per way the store of point B can end. The messages are the only ones the view may
    // show afterwards.
    struct Case {
        const char* name;
        std::optional<uint8_t> status;  // nothing: no answer
        QStringList messages;
        bool portClosed = false;  // before the answer
    };
    brindor::LanguageIndex = 0;
    const QString unconfirmed = QStringLiteral("The sensor did not confirm storing point \"B\": it may hold its "
                                               "previous point \"B\" or the new one. Check the connection to the "
                                               "sensor and calibrate the points again.");
    // Status 0 is taken as a stored point and status 1 as a refusal. With no answer, the
    // unconfirmed text must appear within 3 s.
    const Case cases[] = {
        {"stored", 0, {brindor::uiText(204)}},
        {"refused", 1, {brindor::uiText(358)}},
        {"no answer", std::nullopt, {unconfirmed}},
        {"the port closed", std::nullopt, {unconfirmed}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Searching b;
        b.view.capDac = 11;
        b.view.capOff = 12175;
        b.machine.calibration.bbCalZLClick();
        b.machine.calibration.Search.ZeroSearchStepArmed = true;
        // Two readings: the first ends the CAPDAC phase, and 35004 is then taken as point B.
        b.reading(35000);  // the CAPDAC phase ends
        b.reading(35004);  // success
        EXPECT_FALSE(b.view.progressVisible);
        // The store is the last request and nothing is shown yet, since the result waits for the
        // sensor's answer.
        EXPECT_EQ(b.view.requestCodes().back(), Comander.SET_CAL_DATA);
        EXPECT_TRUE(b.view.messages.isEmpty());
        EXPECT_EQ(b.machine.Reference.RefCZL, 35004);
        EXPECT_EQ(b.machine.Reference.RefCapDacZL, 11);
        EXPECT_EQ(b.machine.Reference.RefCapOffZL, 12175);
        EXPECT_EQ(b.view.pointB, QStringLiteral("35004"));
        // The read timer stays off while the store is pending.
        EXPECT_FALSE(b.machine.TimerReadData.enabled());
        if (c.status)
            b.feed(Comander.SET_CAL_DATA, {*c.status});
        else if (c.portClosed)
            b.machine.portClosed();
        else
            ASSERT_TRUE(waitUntil([&] { return !b.view.messages.isEmpty(); }, 3000));
        EXPECT_EQ(b.view.messages, c.messages);
        // No answer: the search looks for the sensor again, where the port is open.
        EXPECT_EQ(b.view.searchingTimes.empty(), c.status.has_value() || c.portClosed);
        // TimerStart runs after every outcome except a closed port.
        EXPECT_EQ(b.machine.TimerStart.enabled(), !c.portClosed);
        b.machine.portClosed();
    }
}

}  // namespace
