#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

#include "sim/capacitance_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace brindortest;
using testsupport::waitUntil;
using brindor::Comander;
using brindor::Page;

// How long what follows a sensor's reply may take to show on a loaded machine, and an estimate
// with its ticks given that time (giveTheEstimateTime) to end. A wait ends as soon as it shows.
constexpr int kReplyWaitMs = 30000;
constexpr int kEstimateWaitMs = 60000;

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
        b.feed(Comander.SET_SOND_LEN, {0});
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

// A variant write whose wait another awaited write took over holds back no later variant write:
// the variant chosen next goes out at once.
TEST(ProbeSetup, AVariantWriteWhoseWaitWasTakenOverHoldsNothingBack)
{
    BareMachine b;
    b.view.variant = 3;
    b.machine.probe.BitBtn1Click();
    ASSERT_TRUE(b.machine.awaiting(Comander.SET_SOND_LEN));
    const uint8_t offset[] = {16};
    ASSERT_TRUE(b.machine.sendAwaited(Comander.SET_CAPDAC_A, offset, QString()));
    b.view.trace.clear();
    b.view.variant = 4;
    b.machine.probe.cbFleshSelect();
    EXPECT_EQ(b.view.requestCodes(), std::vector<uint8_t> {Comander.SET_SOND_LEN});
    EXPECT_EQ(b.view.lastDataOf(Comander.SET_SOND_LEN), std::vector<uint8_t> {3});
    b.machine.portClosed();
}

TEST(ProbeSetup, LengthEstimateEndsInTheVariantItPointsTo)
{
    brindor::LanguageIndex = 0;
    const QString notDetermined = QStringLiteral(": the probe length was not determined.");
    const QString noReply = QStringLiteral("No reply from the sensor") + notDetermined;
    const QString zeroBack = QStringLiteral("\nThe probe variant \"710\" was written again: the sensor has its probe "
                                            "zero back.");
    const QString failed = QStringLiteral("Probe length measuring failed.\n");
    using Ack = std::pair<uint8_t, uint8_t>;  // an offset write's acknowledgement and its status
    const std::vector<Ack> offsetsTaken = {{Comander.SET_CAPDAC_A, 0}, {Comander.SET_CAPOFF, 0}};
    enum class Reading { None, Answered, Lost };  // the reading asked for after the offsets
    struct Case {
        const char* name;
        int C;            // the reading's C, against point "В" at 35000
        double linear;    // CLR1
        bool yes;         // the fitter's answer to a question
        std::optional<uint8_t> written;  // SET_SOND_LEN's code
        QString length;   // edLongDA
        int questions, messages;
        bool pointB = true;  // READ_CAL_DATA answered, and the sensor set to point "В"
        std::vector<Ack> acks = {{Comander.SET_CAPDAC_A, 0}, {Comander.SET_CAPOFF, 0}};
        Reading reading = Reading::Answered;
        QString said = {};
        bool variantLate = false;  // the variant's acknowledgement comes once its wait ran out
    };
    const Case cases[] = {
        {"417.5 mm: asks for 440, Yes", 35000, 0.01633, true, 4, QStringLiteral("  418"), 2, 0},
        {"417.5 mm: No keeps the variant", 35000, 0.01633, false, 7, QStringLiteral("  418"), 2, 0},
        {"a short probe: user variant L at once", 35000, 0.1, true, 0, QStringLiteral("   86"), 1, 1},
        {"no probe: the variant is written again", 5000, 0.01633, true, 7, QString(), 1, 1, true, offsetsTaken,
         Reading::Answered, failed + "Check probe connection!" + zeroBack},
        // Told unconfirmed, and the answer that comes later tells nothing more.
        {"no probe, the variant's answer late", 5000, 0.01633, true, 7, QString(), 1, 1, true, offsetsTaken,
         Reading::Answered,
         failed + "Check probe connection!\nThe sensor did not confirm the probe variant \"710\": it may hold its "
                  "previous variant and the offsets of point \"B\" in place of its probe zero. Check the connection "
                  "to the sensor and choose the variant again in the list \"Probe length\".",
         true},
        {"a linear capacitance of 0: the variant is written again", 35000, 0.0, true, 7, QString(), 1, 1, true,
         offsetsTaken, Reading::Answered, failed + "Check the settings of the probe-length calculation." + zeroBack},
        {"point B never read: no length, nothing written", 35000, 0.01633, true, std::nullopt, QString(), 1, 1, false,
         {}, Reading::None, noReply + " Check the connection to the sensor and try again."},
        {"the offsets unanswered: no reading asked for, the variant written", 35000, 0.01633, true, 7, QString(), 1, 1,
         true, {}, Reading::None, "The sensor did not confirm the offsets of point \"B\"" + notDetermined + zeroBack},
        {"CAPDAC's answer lost: the variant written", 35000, 0.01633, true, 7, QString(), 1, 1, true,
         {{Comander.SET_CAPOFF, 0}}, Reading::Answered,
         "The sensor did not confirm the offsets of point \"B\"" + notDetermined + zeroBack},
        {"CAPOFF refused", 35000, 0.01633, true, 7, QString(), 1, 1, true, {{Comander.SET_CAPDAC_A, 0}, {Comander.SET_CAPOFF, 1}},
         Reading::Answered, "The sensor refused the offsets of point \"B\"" + notDetermined + zeroBack},
        // The last reading came before point "В" was in place.
        {"no reading after the offsets", 35000, 0.01633, true, 7, QString(), 1, 1, true, offsetsTaken, Reading::None,
         noReply + zeroBack},
        {"the reading after the offsets lost", 35000, 0.01633, true, 7, QString(), 1, 1, true, offsetsTaken,
         Reading::Lost, noReply + zeroBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        b.firmware(5, 4);
        b.view.current = 1;
        b.machine.probe.Constants.CLR1 = c.linear;
        b.machine.ParamKT.ProtocolLengProbe = QStringLiteral("  250");  // an earlier estimate
        b.machine.ParamKT.Val_C = c.C;  // the reading from before the press
        b.view.answers = {true, c.yes};  // OK to the probe prompt, then the variant question
        b.machine.probe.BitBtn2Click();
        EXPECT_TRUE(b.machine.ProbeDetectActive);
        EXPECT_EQ(b.view.progressMax, 7);
        EXPECT_EQ(b.view.progressCaption, brindor::uiText(214));
        if (c.pointB)
            b.feed(Comander.READ_CAL_DATA, {16, 0xEF, 0x84, 0xB8, 0x88, 0, 0, 20});  // point "В" at C 35000
        for (const auto& [command, status] : c.acks)
            b.feed(command, {status});
        if (c.reading != Reading::None) {
            b.machine.TimerReadDateLenthZond.stop();
            b.machine.TimerReadDataTimer();
            if (c.reading == Reading::Answered)
                b.reading(c.C);
        }
        b.machine.awaitedAckWait.stop();
        b.view.trace.clear();
        // A variant written at the end is on its way before anything is told.
        bool toldBeforeTheWrite = false;
        b.view.onMessage = [&] { toldBeforeTheWrite = toldBeforeTheWrite || b.view.lastDataOf(Comander.SET_SOND_LEN).empty(); };
        for (int tick = 1; tick <= 7; ++tick)
            b.machine.probe.TimerControlZondTimer();
        EXPECT_FALSE(b.view.progressVisible);
        EXPECT_FALSE(b.machine.TimerControlZond.enabled());
        EXPECT_FALSE(b.machine.ProbeDetectActive);
        EXPECT_EQ(b.view.probeLength, c.length);
        EXPECT_EQ(b.machine.ParamKT.ProtocolLengProbe, c.length);
        EXPECT_EQ(b.view.questions.size(), c.questions);
        EXPECT_EQ(b.view.lastDataOf(Comander.SET_SOND_LEN),
                  c.written ? std::vector<uint8_t> {*c.written} : std::vector<uint8_t> {});
        EXPECT_EQ(b.machine.awaitedAckWait.enabled(), c.written.has_value());  // its acknowledgement awaited
        if (c.written) {
            // Without a length, nothing is told before the sensor has answered the variant's write.
            if (c.length.isEmpty()) {
                EXPECT_TRUE(b.view.messages.isEmpty());
            }
            if (c.variantLate) {
                ASSERT_TRUE(waitUntil([&] { return !b.view.messages.isEmpty(); }, 3000));
            }
            b.feed(Comander.SET_SOND_LEN, {0});
        }
        EXPECT_EQ(b.view.messages.size(), c.messages);
        EXPECT_EQ(toldBeforeTheWrite, !c.written && c.messages > 0);
        if (!c.said.isEmpty()) {
            EXPECT_EQ(b.view.messages, QStringList {c.said});
        }
        // However it ends, the poll follows the sensor again, or the search looks for a sensor that
        // left the variant's write unanswered.
        EXPECT_TRUE(c.variantLate ? b.machine.TimerStart.enabled() : b.machine.TimerReadData.enabled());
        b.machine.portClosed();
    }
}

// The fitter cancels the estimate while point "В"'s CAPOFF awaits its answer: the cancel writes the
// variant again a second later, and the answer that never comes ends nothing more. A port closed
// before that write went out tells what the sensor may hold, once.
TEST(ProbeSetup, ACancelledEstimateSaysNothingOfAnOffsetLeftUnanswered)
{
    brindor::LanguageIndex = 0;
    BareMachine b;
    b.firmware(5, 4);
    b.view.current = 1;
    b.view.answers = {true};
    b.machine.probe.BitBtn2Click();
    b.feed(Comander.READ_CAL_DATA, {16, 0xEF, 0x84, 0xB8, 0x88, 0, 0, 20});
    b.feed(Comander.SET_CAPDAC_A, {0});
    ASSERT_TRUE(waitUntil([&] { return !b.view.lastDataOf(Comander.SET_CAPOFF).empty(); }, 3000));
    b.machine.calibration.FormClose();
    ASSERT_TRUE(waitUntil([&] { return !b.machine.awaitedAckWait.enabled(); }, 3000));
    EXPECT_TRUE(b.view.messages.isEmpty());
    EXPECT_TRUE(b.view.lastDataOf(Comander.SET_SOND_LEN).empty());  // not yet: a second after the cancel
    EXPECT_TRUE(b.machine.TimerSETCAPSET.enabled());
    b.machine.portClosed();
    EXPECT_EQ(b.view.messages.join(QLatin1Char('|')).toStdString(),
              std::string("The sensor did not confirm the probe variant \"710\": it may hold its previous variant and "
                          "the offsets of point \"B\" in place of its probe zero. Check the connection to the sensor "
                          "and choose the variant again in the list \"Probe length\"."));
    EXPECT_TRUE(b.view.lastDataOf(Comander.SET_SOND_LEN).empty());
}

// The port closes under an estimate (its carrier lost): the estimate ends there, its progress
// gone, and the fitter learns whether it left point "В"'s offsets in the sensor.
TEST(ProbeSetup, AnEstimateEndsWhenThePortClosesUnderIt)
{
    brindor::LanguageIndex = 0;
    const QString notDetermined = QStringLiteral("The port was closed: the probe length was not determined.");
    const struct {
        const char* name;
        bool offsetsSent;
        QString said;
    } cases[] = {
        {"before point B's offsets", false, notDetermined},
        {"with point B's offsets sent", true,
         notDetermined + QStringLiteral("\nThe sensor did not confirm the probe variant \"710\": it may hold its "
                                        "previous variant and the offsets of point \"B\" in place of its probe zero. "
                                        "Check the connection to the sensor and choose the variant again in the list "
                                        "\"Probe length\".")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        b.firmware(5, 4);
        b.view.current = 1;
        b.view.answers = {true};
        b.machine.probe.BitBtn2Click();
        ASSERT_TRUE(b.view.progressVisible);
        if (c.offsetsSent) {
            b.feed(Comander.READ_CAL_DATA, {16, 0xEF, 0x84, 0xB8, 0x88, 0, 0, 20});
            ASSERT_FALSE(b.view.lastDataOf(Comander.SET_CAPDAC_A).empty());
        }
        b.machine.portClosed();
        EXPECT_EQ(b.view.messages.join(QLatin1Char('|')).toStdString(), c.said.toStdString());
        EXPECT_FALSE(b.view.progressVisible);
        EXPECT_FALSE(b.machine.ProbeDetectActive);
        EXPECT_FALSE(b.machine.TimerControlZond.enabled());
        EXPECT_FALSE(b.machine.TimerSETCAPSET.enabled());
        // Nor does the variant write a cancel would make a second later come.
        EXPECT_TRUE(
            testsupport::staysTrueFor([&] { return b.view.messages.size() == 1; }, std::chrono::milliseconds(1200)));
    }
}

// Below firmware 5 the chain after point "В"'s offsets ends at the variant's read; the estimate asks
// for its reading there.
TEST(ProbeSetup, EstimateOnTheSensorOffersTheVariantOfItsProbe)
{
    for (const uint8_t firmware : {uint8_t {0x54}, uint8_t {0x43}}) {
        SCOPED_TRACE(int {firmware});
        auto config = sensorConfig(firmware);
        config.probePicofarads = sim::kDefaultProbePicofarads;  // a probe of the "440" variant; the sensor holds "350"
        MachineOnSensor m(config);
        m.view.onPages({Page::TabSheet3, Page::TabSheet1, Page::TabSheet2}, Page::TabSheet2);
        m.startSearch();
        ASSERT_TRUE(
            waitUntil([&] { return m.machine.ParamKT.SondLen == QStringLiteral("350") && m.view.lineIdle(); },
                      kReplyWaitMs));
        m.giveTheEstimateTime();
        m.machine.probe.BitBtn2Click();
        ASSERT_TRUE(waitUntil([&] { return m.view.questions.size() == 2; }, kEstimateWaitMs));
        EXPECT_TRUE(m.view.questions[1].contains(QStringLiteral("\"440\"")));
        ASSERT_TRUE(waitUntil([&] { return m.sensor.device().withState([](auto& s) { return s.sondLenClass; }) == 4; },
                              kReplyWaitMs));
        EXPECT_EQ(m.view.probeLength.trimmed(), QStringLiteral("381"));
        ASSERT_TRUE(waitUntil([&] { return m.machine.ParamKT.SondLen == QStringLiteral("440"); }, kReplyWaitMs));
        EXPECT_TRUE(m.machine.TimerReadData.enabled());
        m.machine.portClosed();
    }
}

// Whether the sensor's traffic holds this frame among the requests it read (else the replies it sent).
bool inTraffic(Sensor& sensor, bool request, const std::vector<uint8_t>& frame)
{
    std::vector<uint8_t> bytes;
    for (const sim::TrafficEntry& e : sensor.traffic().entries())
        if (e.fromProgram == request)
            bytes.insert(bytes.end(), e.bytes.begin(), e.bytes.end());
    return std::search(bytes.begin(), bytes.end(), frame.begin(), frame.end()) != bytes.end();
}

// The estimate ends without a length: point "В"'s offsets unconfirmed (CAPDAC's answer lost and
// CAPOFF unanswered, or the sensor silent once point "В"'s data is read) or refused, the reading
// after them lost, no probe, or constants that give no length. The variant is written again before
// anything is told, and the message says how that write ended: the probe zero given back only where
// the sensor acknowledged it; refused or unanswered, what the sensor may hold and where to choose
// the variant again. The poll follows the sensor, or the search looks for a silent one.
TEST(ProbeSetup, AnEstimateWithoutALengthWritesTheVariantBeforeItTells)
{
    brindor::LanguageIndex = 0;
    const QString notDetermined = QStringLiteral(": the probe length was not determined.");
    const QString offsets = "The sensor did not confirm the offsets of point \"B\"" + notDetermined;
    const QString failed = QStringLiteral("Probe length measuring failed.\n");
    const QString zeroBack = QStringLiteral("\nThe probe variant \"350\" was written again: the sensor has its probe "
                                            "zero back.");
    const QString unconfirmed = QStringLiteral(
        "\nThe sensor did not confirm the probe variant \"350\": it may hold its previous variant and the offsets of "
        "point \"B\" in place of its probe zero. Check the connection to the sensor and choose the variant again in "
        "the list \"Probe length\".");
    struct Case {
        const char* name;
        std::vector<sim::Fault> faults;
        QString said;
        bool answering = true;  // the sensor answers what follows
        double probePicofarads = sim::kDefaultProbePicofarads;
        double linear = 0.01633;  // CLR1
    };
    const Case cases[] = {
        {"CAPDAC's answer lost, CAPOFF unanswered",
         {{sim::FaultKind::Silence, Comander.SET_CAPDAC_A}, {sim::FaultKind::Silence, Comander.SET_CAPOFF}},
         offsets + zeroBack},
        {"CAPOFF refused",
         {{sim::FaultKind::Refuse, Comander.SET_CAPOFF, 1, 1}},
         "The sensor refused the offsets of point \"B\"" + notDetermined + zeroBack},
        // The estimate's readings, before CAPOFF's answer and after it.
        {"the reading after the offsets lost",
         {{sim::FaultKind::Silence, Comander.DATA_READ, 2}},
         "No reply from the sensor" + notDetermined + zeroBack},
        {"a linear capacitance of 0", {}, failed + "Check the settings of the probe-length calculation." + zeroBack,
         true, sim::kDefaultProbePicofarads, 0.0},
        {"no probe, the variant refused",
         {{sim::FaultKind::Refuse, Comander.SET_SOND_LEN, 1, 1}},
         failed + "Check probe connection!" + unconfirmed,
         true,
         1.0},
        // The first reply after the press is point "В"'s data.
        {"silent once point B's data is read", {{sim::FaultKind::Silence, -1, -1, 0, 1}}, offsets + unconfirmed, false},
    };
    const std::vector<uint8_t> variantWrite = sensor::buildRequest(1, Comander.SET_SOND_LEN, std::vector<uint8_t> {3});
    const std::vector<uint8_t> variantTaken = sensor::buildReply(1, Comander.SET_SOND_LEN, std::vector<uint8_t> {0});
    // Side by side, each on its own sensor: an estimate takes seven seconds.
    struct Run {
        const Case& c;
        std::unique_ptr<OnCalibrationPage> m;
        std::vector<bool> writeHeard;  // at each message: the sensor had read the variant's write
    };
    std::vector<Run> runs;
    for (const Case& c : cases)
        runs.push_back({c, std::make_unique<OnCalibrationPage>(c.probePicofarads), {}});
    for (Run& r : runs) {
        SCOPED_TRACE(r.c.name);
        OnCalibrationPage& m = *r.m;
        ASSERT_TRUE(m.identified());
        ASSERT_TRUE(waitUntil([&] { return m.machine.measurement.readingFresh() && m.view.lineIdle(); }, kReplyWaitMs));
        m.machine.probe.Constants.CLR1 = r.c.linear;
        m.sensor.traffic().clear();
        m.view.onMessage = [&variantWrite, run = &r] {
            run->writeHeard.push_back(inTraffic(run->m->sensor, true, variantWrite));
        };
        for (const sim::Fault& f : r.c.faults)
            m.sensor.faults().add(f);
        m.view.answers = {true};
        m.giveTheEstimateTime();
        m.machine.probe.BitBtn2Click();
        ASSERT_TRUE(m.machine.ProbeDetectActive);
    }
    const auto allTold = [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return !r.m->view.messages.isEmpty(); });
    };
    ASSERT_TRUE(waitUntil(allTold, kEstimateWaitMs));
    for (Run& r : runs) {
        SCOPED_TRACE(r.c.name);
        OnCalibrationPage& m = *r.m;
        EXPECT_EQ(m.view.messages, QStringList {r.c.said});
        EXPECT_EQ(r.writeHeard, std::vector<bool> {true});
        // The zero is said to be given back exactly where the sensor acknowledged the write.
        EXPECT_EQ(m.view.messages.join(QString()).contains(QStringLiteral("zero back")),
                  inTraffic(m.sensor, false, variantTaken));
        EXPECT_EQ(m.view.questions.size(), 1);  // the prompt alone
        EXPECT_TRUE(m.view.probeLength.isEmpty());
        EXPECT_EQ(m.view.lastDataOf(Comander.SET_SOND_LEN), std::vector<uint8_t> {3});
        EXPECT_FALSE(m.machine.ProbeDetectActive);
        if (!r.c.answering) {
            EXPECT_TRUE(m.machine.measurement.readingLost());
            EXPECT_FALSE(m.view.searchingTimes.empty());
        }
    }
    // The poll reads the sensors that answer again, and nothing more is told.
    const auto polledAgain = [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) {
            return !r.c.answering || (r.m->machine.measurement.readingFresh() && r.m->machine.TimerReadData.enabled());
        });
    };
    EXPECT_TRUE(waitUntil(polledAgain, kReplyWaitMs));
    const auto toldOnce = [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.m->view.messages.size() == 1; });
    };
    EXPECT_TRUE(testsupport::staysTrueFor(toldOnce, OnCalibrationPage::kAckWaitShows));
    EXPECT_TRUE(toldOnce());
    for (Run& r : runs)
        r.m->machine.portClosed();
}

// The probe variant's writes in the machine's trace, in order: 'w' a request, 'a' its answer.
std::string variantTraffic(const FakeView& view)
{
    std::string traffic;
    for (const QString& line : view.trace) {
        const QStringList bytes = line.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (bytes.value(2).toInt(nullptr, 16) == Comander.SET_SOND_LEN)
            traffic += line.startsWith(QStringLiteral("<= ")) ? 'w' : 'a';
    }
    return traffic;
}

// The estimate ends without a length, and before its variant write is answered the fitter closes
// the port or chooses "440" in the list. A closed port tells what the sensor may hold, as a write
// left unanswered does, and looks for no sensor. The variant chosen goes out once the first write
// is answered (the line carries one request at a time) and tells the estimate's reason with its own
// outcome; a first write left unanswered is told as such, and the choice is to be made again.
TEST(ProbeSetup, AVariantWriteAwaitedWhenThePortClosesOrAVariantIsChosenIsStillTold)
{
    brindor::LanguageIndex = 0;
    const QString reason = QStringLiteral("Probe length measuring failed.\nCheck the settings of the probe-length "
                                          "calculation.\n");
    const QString unconfirmed = QStringLiteral(
        "The sensor did not confirm the probe variant \"350\": it may hold its previous variant and the offsets of "
        "point \"B\" in place of its probe zero. Check the connection to the sensor and choose the variant again in "
        "the list \"Probe length\".");
    enum class Then { ClosePort, Choose440 };
    struct Case {
        const char* name;
        Then then;
        std::vector<sim::Fault> faults;
        QString said;
        std::string traffic;  // the variant's writes and answers the machine saw
        uint8_t held;         // the variant code the sensor holds at the end
    };
    const sim::Fault unheard {sim::FaultKind::Unheard, Comander.SET_SOND_LEN};
    const sim::Fault late {sim::FaultKind::Late, Comander.SET_SOND_LEN, 1, 300};
    const Case cases[] = {
        {"the port closed", Then::ClosePort, {unheard}, reason + unconfirmed, "w", 3},
        {"440 chosen, both taken", Then::Choose440, {late},
         reason + QStringLiteral("The probe variant \"440\" was written again."), "wawa", 4},
        {"440 chosen, refused",
         Then::Choose440,
         {late, {sim::FaultKind::Refuse, Comander.SET_SOND_LEN, 1, 1, 1}},
         reason + QStringLiteral("The sensor did not confirm the probe variant \"440\": it may still hold its previous "
                                 "variant. Check the connection to the sensor and choose the variant again in the list "
                                 "\"Probe length\"."),
         "wawa",
         3},
        {"440 chosen, the first write unanswered", Then::Choose440, {unheard},
         reason + unconfirmed, "w", 3},
    };
    // Side by side, each on its own sensor: an estimate takes seven seconds.
    struct Run {
        const Case& c;
        std::unique_ptr<OnCalibrationPage> m;
        bool done = false;  // the port closed or the variant chosen
    };
    std::vector<Run> runs;
    for (const Case& c : cases)
        runs.push_back({c, std::make_unique<OnCalibrationPage>(), false});
    for (Run& r : runs) {
        SCOPED_TRACE(r.c.name);
        OnCalibrationPage& m = *r.m;
        ASSERT_TRUE(m.identified());
        ASSERT_TRUE(waitUntil([&] { return m.machine.measurement.readingFresh() && m.view.lineIdle(); }, kReplyWaitMs));
        m.machine.probe.Constants.CLR1 = 0.0;  // no length
        for (const sim::Fault& f : r.c.faults)
            m.sensor.faults().add(f);
        m.view.trace.clear();
        m.view.answers = {true};
        m.giveTheEstimateTime();
        m.machine.probe.BitBtn2Click();
        ASSERT_TRUE(m.machine.ProbeDetectActive);
    }
    // Each as soon as its variant write has gone out, well before its answer.
    const auto actOnTheWrite = [&] {
        for (Run& r : runs) {
            OnCalibrationPage& m = *r.m;
            if (r.done || variantTraffic(m.view) != "w")
                continue;
            r.done = true;
            EXPECT_TRUE(m.view.messages.isEmpty()) << r.c.name;
            if (r.c.then == Then::ClosePort) {
                m.port.Close();
                m.machine.portClosed();
            } else {
                m.view.variant = 3;  // "440"
                m.machine.probe.cbFleshSelect();
            }
        }
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.done; });
    };
    ASSERT_TRUE(waitUntil(actOnTheWrite, kEstimateWaitMs));
    const auto allTold = [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return !r.m->view.messages.isEmpty(); });
    };
    ASSERT_TRUE(waitUntil(allTold, kReplyWaitMs));
    const auto toldOnce = [&] {
        return std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.m->view.messages.size() == 1; });
    };
    EXPECT_TRUE(testsupport::staysTrueFor(toldOnce, OnCalibrationPage::kAckWaitShows));
    for (Run& r : runs) {
        SCOPED_TRACE(r.c.name);
        OnCalibrationPage& m = *r.m;
        EXPECT_EQ(m.view.messages.join(QStringLiteral("|")).toStdString(), r.c.said.toStdString());
        EXPECT_EQ(variantTraffic(m.view), r.c.traffic);
        EXPECT_EQ(m.sensor.device().withState([](sim::SensorDevice::State& s) { return s.sondLenClass; }), r.c.held);
        if (r.c.then == Then::ClosePort) {
            EXPECT_FALSE(m.machine.TimerStart.enabled());  // no search on a closed port
            EXPECT_TRUE(m.view.searchingTimes.empty());
        }
        m.machine.portClosed();
    }
}

// A poll left unanswered, the reading not yet counted lost: the estimate does not start from it,
// so nothing is written over the offsets the fitter set.
TEST(ProbeSetup, EstimateStartsOnlyFromAReadingThatAnsweredTheLastPoll)
{
    brindor::LanguageIndex = 0;
    OnCalibrationPage m;
    ASSERT_TRUE(m.identified());
    m.machine.TimerReadData.setInterval(2000);
    m.sensor.device().withState([](sim::SensorDevice::State& s) {
        s.capDacA = 30;
        s.capOff = 0x9000;
    });
    const auto polls = [&] {
        const auto codes = m.view.requestCodes();
        return std::count(codes.begin(), codes.end(), Comander.DATA_READ);
    };
    const auto before = polls();
    m.sensor.faults().add(sim::Fault {sim::FaultKind::Silence, Comander.DATA_READ, 1, 0, 0});
    ASSERT_TRUE(waitUntil([&] { return polls() > before; }, kReplyWaitMs));
    ASSERT_FALSE(m.machine.measurement.readingLost());

    const size_t sent = m.view.requestCodes().size();
    m.view.answers = {true};
    m.machine.probe.BitBtn2Click();
    EXPECT_EQ(m.view.messages, QStringList {QStringLiteral("No reply from the sensor: the probe length was not "
                                                           "determined. Check the connection to the sensor and try "
                                                           "again.")});
    EXPECT_FALSE(m.machine.ProbeDetectActive);
    EXPECT_FALSE(m.view.progressVisible);
    EXPECT_EQ(m.view.requestCodes().size(), sent);
    EXPECT_TRUE(m.machine.TimerReadData.enabled());
    // The next poll is answered; the sensor keeps its offsets.
    ASSERT_TRUE(waitUntil([&] { return m.machine.measurement.readingFresh() && m.view.lineIdle(); }, kReplyWaitMs));
    EXPECT_EQ(m.sensorOffsets(), std::make_pair(30, 0x9000));
    m.machine.portClosed();
}

// The sensor goes silent while an estimate or an offset search runs. The variant written at the end
// to give the sensor its probe zero back goes unanswered: the fitter is told what the sensor may
// hold, the readouts give up the last reading, and requests go out again to find the sensor.
TEST(ProbeSetup, AVariantWriteLeftUnansweredIsToldAndTheSensorIsLookedForAgain)
{
    brindor::LanguageIndex = 0;
    struct Recorder : brindor::ReadingObserver {
        std::vector<brindor::Reading> readings;
        int pollsLost = 0;
        void readingTaken(const brindor::Reading& r, const brindor::ReadingDisplay&) override { readings.push_back(r); }
        void pollLost() override { ++pollsLost; }
    };
    const QString unconfirmed = QStringLiteral("The sensor did not confirm the probe variant \"350\": it may hold its "
                                               "previous variant and %1 in place of its probe zero. Check the "
                                               "connection to the sensor and choose the variant again in the list "
                                               "\"Probe length\".");
    struct Case {
        const char* name;
        bool estimate;  // else the zero search
        QString said;
    };
    const Case cases[] = {
        {"the estimate, No to its question", true, unconfirmed.arg(QStringLiteral("the offsets of point \"B\""))},
        {"the zero search", false, unconfirmed.arg(QStringLiteral("the CAPDAC and CAPOFF the search set"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnCalibrationPage m;
        Recorder recorder;
        m.machine.measurement.addObserver(&recorder);
        ASSERT_TRUE(m.identified());
        ASSERT_TRUE(waitUntil([&] { return !recorder.readings.empty() && m.view.lineIdle(); }, kReplyWaitMs));
        ASSERT_EQ(m.view.variant, 4);  // "350", as the sensor holds it
        const size_t taken = recorder.readings.size();
        if (c.estimate) {
            m.view.answers = {true, false};
            m.giveTheEstimateTime();
            m.machine.probe.BitBtn2Click();
            // Silent once the estimate has read the probe against point "В".
            const int atPointB =
                sim::capacitanceCode(sim::kFactoryRefCapDac, sim::kFactoryRefCapOff, sim::kDefaultProbePicofarads);
            ASSERT_TRUE(waitUntil(
                [&] { return recorder.readings.size() > taken && recorder.readings.back().C == atPointB; },
                kReplyWaitMs));
        } else {
            m.machine.calibration.bbCalibrationClick();
            ASSERT_TRUE(waitUntil([&] { return recorder.readings.size() > taken + 1; }, kReplyWaitMs));
        }
        m.sensor.faults().add(sim::Fault {sim::FaultKind::Silence, -1, -1, 0, 0});
        if (c.estimate) {
            ASSERT_TRUE(waitUntil([&] { return m.view.questions.size() == 2; }, kEstimateWaitMs))
                << m.view.messages.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(m.view.questions[1].contains(QStringLiteral("\"440\"")));
            EXPECT_EQ(m.view.lastDataOf(Comander.SET_SOND_LEN), std::vector<uint8_t> {3});
            EXPECT_TRUE(m.machine.TimerReadData.enabled());  // the poll follows the sensor again at once
        }
        ASSERT_TRUE(waitUntil([&] { return !m.view.messages.isEmpty(); }, kEstimateWaitMs));
        EXPECT_EQ(m.view.messages, QStringList {c.said});
        EXPECT_FALSE(m.view.searchingTimes.empty());
        EXPECT_TRUE(m.machine.measurement.readingLost());
        EXPECT_GT(recorder.pollsLost, 0);
        const size_t sent = m.view.requestCodes().size();
        EXPECT_TRUE(waitUntil([&] { return m.view.requestCodes().size() > sent; }, kReplyWaitMs));
        m.machine.portClosed();
    }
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
