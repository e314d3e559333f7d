/*
 * Exercises the calibration monitor and the live litre table through the Calibration fixture.
 * Readings are handed in directly, the fitter's answers are queued on the fake, and results are
 * checked both on the fake's chart and list and in the protocol file read back from disk. The
 * cases cover the time axis, Rec and its nearness question, the next litre value, auto-save, lost
 * polls, the largest point index, Play and Pause, Stop's end points, continuing a finished
 * protocol, correction, deletion, view navigation and interpolation.
 */
#include "tests/brindor/protocol/calibration_fixture.h"

#include "src/brindor/core/live_litres.h"
#include "src/brindor/protocol/monitor_rules.h"
#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using brindor::Answer;
using brindortest::Calibration;
using testsupport::readFile;
using testsupport::waitUntil;
using testsupport::writeFile;

// Reads each point's FilterN as an int, in file order; a point without FilterN shows as -1.
// std::stoi throws on a non-numeric value, which fails the test.
template <typename C>
std::vector<int> storedLevels(const C& c)
{
    std::vector<int> levels;
    for (const auto& p : c.session.file().points())
        levels.push_back(std::stoi(p.FilterN.value_or("-1")));
    return levels;
}

// A point without Status_Save contributes an empty string.
template <typename C>
std::vector<std::string> statuses(const C& c)
{
    std::vector<std::string> found;
    for (const auto& p : c.session.file().points())
        found.push_back(p.Status_Save.value_or(""));
    return found;
}

}  // namespace

TEST(CalibrationMonitor, TheTimeAxisFollowsTheNewestReadingFrom86Seconds)
{
    // Below 86 the axis stays at 0..100. At 86 the minimum jumps to 2 and then grows by one per
    // reading, so 87 gives 3.
    EXPECT_EQ(brindor::recordingAxis(85).min, 0);
    EXPECT_EQ(brindor::recordingAxis(85).max, 100);
    EXPECT_EQ(brindor::recordingAxis(86).min, 2);
    EXPECT_EQ(brindor::recordingAxis(86).max, 100);
    EXPECT_EQ(brindor::recordingAxis(87).min, 3);

    Calibration c;
    c.startRecording();
    // The two readings that follow bring the counter to 86. The second one is plotted at 85, so a
    // reading is plotted at the counter's value before the counter is increased.
    c.session.MonitorSampleCounter = 84;
    c.reading(500);
    EXPECT_EQ(c.fake.timeAxis.max, 100);
    c.reading(500);
    EXPECT_EQ(c.session.MonitorSampleCounter, 86);
    EXPECT_EQ(c.fake.timeAxis.min, 2);
    EXPECT_EQ(c.fake.level.back(), (std::pair<int64_t, int>(85, 500)));
    EXPECT_EQ(c.fake.lastLevel, QStringLiteral("500"));
}

TEST(CalibrationMonitor, RecAsksNearTheLastUserPointAndStoresThePointWithItsLitres)
{
    Calibration c;
    c.startRecording();
    // After a new protocol the last user level is -1: a level of 3 is near it.
    c.reading(3);
    c.fake.answers = {Answer::No};
    // Answering No stores nothing; the single recorded question shows that Rec asked.
    c.monitor.sbRecClick();
    EXPECT_EQ(c.fake.questions.size(), 1);
    EXPECT_TRUE(c.session.file().points().empty());

    c.reading(1000);
    // The point is stored with the field's 10 litres, and the field then advances by the 10 step
    // set in startRecording, to 20.
    c.fake.litres = QStringLiteral("0010,00");
    c.monitor.sbRecClick();
    EXPECT_EQ(c.fake.litres, QStringLiteral("0020,00"));
    c.fake.questions.clear();
    // 1004 is within 4 of the last user level 1000, so Rec asks, and the queued No refuses the
    // point. 1005 is stored without asking.
    c.reading(1004);
    c.fake.answers = {Answer::No};
    c.monitor.sbRecClick();
    EXPECT_EQ(c.fake.questions.size(), 1) << "N = last + 4 asks";
    c.reading(1005);
    c.monitor.sbRecClick();
    EXPECT_EQ(c.fake.questions.size(), 1) << "N = last + 5 does not";
    EXPECT_EQ(storedLevels(c), (std::vector<int> {1000, 1005}));
    // Point 1 is the 1005 point. It carries the 20 litres the field held at that Rec, and its Time
    // equals the counter, while its chart mark sits one sample earlier.
    const auto p = c.session.file().point(1);
    EXPECT_EQ(*p->liter, "0020,00");
    EXPECT_EQ(*p->Tetmo, "+21");
    EXPECT_EQ(*p->Time, std::to_string(c.session.MonitorSampleCounter));
    EXPECT_EQ(c.fake.user.back().mark, QStringLiteral("N=1005\n20 L."));
    EXPECT_EQ(c.fake.user.back().time, c.session.MonitorSampleCounter - 1);
    EXPECT_EQ(c.session.NextPointIndex, 2);
}

TEST(CalibrationMonitor, TheNextValueStopsAtZeroAndAtTheFieldsWidth)
{
    struct Case {
        const char* litres;
        const char* step;
        bool drain;
        const char* next;
        bool lowerLimit;
    };
    // Draining subtracts the step: 1 - 2 would be negative, so the value stops at 0 and text 350
    // is shown. Filling 9999 + 1 needs a fifth integer digit, so the value stays unchanged. 125,50
    // + 12,25 gives 137,75.
    const Case cases[] = {
        {"0001,00", "002,00", true, "0000,00", true},
        {"9999,00", "001,00", false, "9999,00", false},  // 10000,00 does not fit: unchanged
        {"0125,50", "012,25", false, "0137,75", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.litres);
        Calibration c;
        c.startRecording(QString::fromLatin1(k.step));
        c.fake.litres = QString::fromLatin1(k.litres);
        c.fake.drain = k.drain;
        c.reading(700);
        c.monitor.sbRecClick();
        EXPECT_EQ(c.session.file().points().size(), 1u) << "the point is stored";
        EXPECT_EQ(c.fake.litres, QString::fromLatin1(k.next));
        EXPECT_EQ(c.fake.messages.contains(brindor::uiText(350)), k.lowerLimit);
    }
    // A litres field that is not a number refuses the point outright, with one message.
    Calibration c;
    c.startRecording();
    c.fake.litres = QStringLiteral("00x1,00");
    c.reading(700);
    c.monitor.sbRecClick();
    EXPECT_TRUE(c.session.file().points().empty());
    EXPECT_EQ(c.fake.messages.size(), 1);
}

TEST(CalibrationMonitor, AutoSaveWritesAPairOnceTheLevelLeavesTheBand)
{
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<int> stored;  // the level codes of the points written
        int reference;
    };
    // With reference 1000 and a constant of 5, 1005 is still inside the band and saves nothing.
    // 1006 or 994 leaves it and writes the reading before plus the one that left, which becomes
    // the new reference. Creeping by one saves only when 1006 is reached, because the reference
    // does not move inside the band.
    const Case cases[] = {
        {"at the band's edge", {1000, 1005}, {}, 1000},
        {"above it", {1000, 1006}, {1000, 1006}, 1006},
        {"below it", {1000, 994}, {1000, 994}, 994},
        {"creeping by one", {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007}, {1000, 1006}, 1006},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Calibration c;
        c.fake.autoSave = true;
        c.startRecording();
        c.session.AutoSaveReferenceN = 1000;
        // C is set to 30000 + N, so the first stored point's FilterC identifies the reading it
        // came from.
        for (int N : k.levels)
            c.reading(N, 30000 + N);
        EXPECT_EQ(storedLevels(c), k.stored);
        EXPECT_EQ(c.session.AutoSaveReferenceN, k.reference);
        if (!k.stored.empty()) {
            const auto points = c.session.file().points();
            // The pair occupies two consecutive sample times.
            EXPECT_EQ(std::stoi(*points[1].Time), std::stoi(*points[0].Time) + 1);
            // Finds the reading that left the band; the reading before it must be the pair's first
            // point.
            const auto saving = std::find(k.levels.begin(), k.levels.end(), k.stored[1]);
            EXPECT_EQ(*points[0].FilterC, std::to_string(30000 + *(saving - 1))) << "C of the reading before";
            EXPECT_EQ(*points[0].Status_Save, "Auto Save");
            EXPECT_EQ(c.session.NextPointIndex, 2);
            EXPECT_EQ(c.fake.rows.size(), 2u);
        }
    }
}

TEST(CalibrationMonitor, AutoSaveWritesNothingWhileOffPausedOrFromALostReply)
{
    Calibration off;
    off.startRecording();
    off.reading(2000);
    EXPECT_TRUE(off.session.file().points().empty());

    Calibration paused;
    paused.fake.autoSave = true;
    paused.startRecording();
    paused.monitor.sbPauseClick(true);
    paused.reading(2000);
    EXPECT_TRUE(paused.session.file().points().empty());

    // After a new protocol the first reading above k saves the pair from 0; a lost reply is no
    // reading: nothing is saved, plotted or counted, and the last level is no longer shown.
    Calibration lost;
    lost.fake.autoSave = true;
    lost.startRecording();
    lost.reading(500);
    EXPECT_EQ(storedLevels(lost), (std::vector<int> {0, 500}));
    EXPECT_EQ(lost.fake.lastLevel, QStringLiteral("500"));
    // These snapshots show that pollLost advances neither the counter nor the curve.
    const int64_t counter = lost.session.MonitorSampleCounter;
    const size_t plotted = lost.fake.level.size();
    lost.monitor.pollLost();
    EXPECT_EQ(storedLevels(lost), (std::vector<int> {0, 500}));
    EXPECT_EQ(lost.session.MonitorSampleCounter, counter);
    EXPECT_EQ(lost.fake.level.size(), plotted);
    EXPECT_TRUE(lost.fake.replyLost);
    EXPECT_TRUE(lost.fake.lastLevel.isEmpty());
}

TEST(CalibrationMonitor, RecAndStopTakeOnlyAReadingThatCameAfterTheLastLostPoll)
{
    struct Case {
        const char* name;
        std::function<void(Calibration&)> before;
        bool taken;      // Rec stores its point and Stop its two end points
        bool lossShown;
    };
    // taken means Rec stores one point and Stop adds two end points, three in all. Otherwise each
    // refusal adds a message: one after Rec, two after Stop.
    const Case cases[] = {
        {"a reading", [](Calibration& c) { c.reading(700); }, true, false},
        {"no reading yet", [](Calibration&) {}, false, false},
        {"a poll lost after it",
         [](Calibration& c) {
             c.reading(700);
             c.monitor.pollLost();
         },
         false, true},
        {"a reading after the loss",
         [](Calibration& c) {
             c.reading(700);
             c.monitor.pollLost();
             // Two losses, then a reading: only the latest event counts, so the points are taken
             // again.
             c.monitor.pollLost();
             c.reading(710);
         },
         true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Calibration c;
        c.startRecording();
        k.before(c);
        EXPECT_EQ(c.fake.replyLost, k.lossShown);
        c.monitor.sbRecClick();
        EXPECT_EQ(c.session.file().points().size(), k.taken ? 1u : 0u);
        EXPECT_EQ(c.fake.messages.size(), k.taken ? 0 : 1);
        c.fake.answers = {Answer::Yes, Answer::No};  // end the calibration, no export
        c.monitor.sbStopClick(true);
        // The file is read back from disk, because Stop closes the session.
        EXPECT_EQ(brindor::ProtocolFile(QString::fromStdString(c.path("p.bdx"))).points().size(), k.taken ? 3u : 0u);
        EXPECT_EQ(c.fake.messages.size(), k.taken ? 0 : 2);
        EXPECT_EQ(c.fake.portClosings, 1) << "the calibration ends all the same";
    }
}

// The poll goes on while Rec's question is open: a poll lost meanwhile refuses the point, and a
// new reading is the one stored, on the chart and in the file alike.
TEST(CalibrationMonitor, RecTakesTheReadingAsItStandsOnceItsQuestionIsAnswered)
{
    Calibration c;
    c.startRecording();
    c.reading(3);  // near the last user level of a new protocol (-1): Rec asks
    // The lost poll arrives while the question is open, so the point is refused after the Yes and
    // LastUserSaveN stays -1.
    c.fake.whileAsked = [&] { c.monitor.pollLost(); };
    c.monitor.sbRecClick();
    EXPECT_EQ(c.fake.questions.size(), 1);
    EXPECT_TRUE(c.session.file().points().empty());
    ASSERT_EQ(c.fake.messages.size(), 1);
    EXPECT_TRUE(c.fake.messages[0].startsWith(QStringLiteral("No reply from the sensor: the point was not stored")));
    EXPECT_EQ(c.session.LastUserSaveN, -1);

    // Rec is clicked on 2, but 1 arrives while its question is open. The stored point, the chart
    // mark and LastUserSaveN all take 1, and no message is added.
    c.reading(2);
    c.fake.whileAsked = [&] { c.reading(1); };
    c.monitor.sbRecClick();
    EXPECT_EQ(storedLevels(c), std::vector<int> {1});
    EXPECT_EQ(c.fake.user.back().N, 1);
    EXPECT_EQ(c.session.LastUserSaveN, 1);
    EXPECT_EQ(c.fake.messages.size(), 1);
}

TEST(CalibrationMonitor, ASensorLostWhileRecordingShowsNoLevelAndGivesNoPoint)
{
    brindortest::CalibrationOn<brindortest::MachineOnSensor> c(brindortest::sensorConfig(0x45, 1));
    c.main.view.current = 1;
    c.main.sensor.device().withState([](sim::SensorDevice::State& s) { s.codeN = 700; });
    c.startRecording();
    // Starts the read timer, so real polls to the simulated sensor bring the readings. waitUntil
    // then gives each condition up to the stated timeout.
    c.main.machine.TimerReadData.start();
    ASSERT_TRUE(waitUntil([&] { return c.fake.lastLevel == QStringLiteral("700"); }, 4000));
    c.monitor.sbRecClick();
    EXPECT_EQ(storedLevels(c), std::vector<int> {700});

    // Stopping the simulated server makes the polls fail; the fake then shows the loss and the
    // last level is blanked.
    c.main.sensor.server().stop();
    ASSERT_TRUE(waitUntil([&] { return c.fake.replyLost; }, 3000));
    EXPECT_TRUE(c.fake.lastLevel.isEmpty()) << "the last level is not shown beside the no-reply label";
    c.monitor.sbRecClick();
    // The no-reply action: the search starts again, and the level stays unshown.
    ASSERT_TRUE(waitUntil([&] { return !c.main.view.searchingTimes.empty(); }, 5000));
    EXPECT_TRUE(c.fake.lastLevel.isEmpty());
    EXPECT_EQ(c.main.machine.ParamKT.Val_N, 0);
    // A second Rec is refused. Stop then writes no end points, since no reading followed the loss,
    // so there are three no-reply messages in all.
    c.monitor.sbRecClick();
    EXPECT_EQ(storedLevels(c), std::vector<int> {700});
    c.fake.answers = {Answer::Yes, Answer::No};
    c.monitor.sbStopClick(true);
    EXPECT_EQ(brindor::ProtocolFile(QString::fromStdString(c.path("p.bdx"))).points().size(), 1u) << "no end points";
    ASSERT_EQ(c.fake.messages.size(), 3);
    for (const QString& m : c.fake.messages)
        EXPECT_TRUE(m.startsWith(QStringLiteral("No reply from the sensor: "))) << m.toStdString();
    // Closes the machine's port explicitly before the fixture's members are destroyed.
    c.main.machine.portClosed();
}

TEST(CalibrationMonitor, NoPointIsRecordedPastTheLargestIndex)
{
    constexpr int kLargest = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int last;             // the loaded protocol's last index
        const char* actions;  // r: Rec, a: a reading the auto-save takes, s: Stop
        std::vector<int> indices;
        int refused;  // messages that there is no room
    };
    // With last = max - 1, the first Rec stores max and the second finds no room. Stop needs two
    // free indices: with one left it writes nothing and reports no room, with two it writes max -
    // 1 and max. Auto-save also needs a pair, so with one index left it writes nothing and the
    // recording stops.
    const Case cases[] = {
        {"Rec into the last index, then none", kLargest - 1, "rr", {0, kLargest - 1, kLargest}, 1},
        {"Rec with none left", kLargest, "r", {0, kLargest}, 1},
        {"Stop with one left", kLargest - 1, "s", {0, kLargest - 1}, 1},
        {"Stop with two left", kLargest - 2, "s", {0, kLargest - 2, kLargest - 1, kLargest}, 0},
        {"auto-save with one left", kLargest - 1, "a", {0, kLargest - 1}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Calibration c;
        const std::string last = std::to_string(k.last);
        // The protocol holds points only at 0 and at last. The next index is last + 1, which the
        // assertion computes in int64_t because it exceeds int when last is the largest int.
        writeFile(c.path("p.bdx"), "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=" + last +
                                       "\n[Protocol_Date]\nTime0=0\nFilterN0=100\nliter0=0010,00\nStatus_Save0=User "
                                       "Save\nTime" + last + "=30\nFilterN" + last + "=400\nliter" + last +
                                       "=0040,00\nStatus_Save" + last + "=User Save\n");
        c.selection.openGivenPath(QString::fromStdString(c.path("p.bdx")));
        ASSERT_EQ(c.session.NextPointIndex, int64_t {k.last} + 1);
        c.selection.BitBtn4Click();
        c.fake.autoSave = k.actions[0] == 'a';
        c.fake.stepText = QStringLiteral("010,00");
        c.monitor.sbPlayClick(true);
        // 900 lies far from the loaded last level 400, so auto-save acts on it when on. The other
        // cases use Rec and Stop only.
        c.reading(k.actions[0] == 'a' ? 900 : 500);
        for (const char* a = k.actions; *a; ++a) {
            c.fake.answers = {Answer::Yes, Answer::No};
            if (*a == 'r')
                c.monitor.sbRecClick();
            else if (*a == 's')
                c.monitor.sbStopClick(true);
        }
        std::vector<int> indices;
        for (const auto& p : brindor::ProtocolFile(QString::fromStdString(c.path("p.bdx"))).points())
            indices.push_back(p.index);
        EXPECT_EQ(indices, k.indices);
        // Stop_Point must name the last index actually written.
        EXPECT_NE(readFile(c.path("p.bdx")).find("Stop_Point=" + std::to_string(k.indices.back()) + "\n"),
                  std::string::npos);
        EXPECT_EQ(c.fake.messages.filter(QStringLiteral("no room")).size(), k.refused);
        if (k.actions[0] == 'a') {
            EXPECT_FALSE(c.monitor.playing()) << "the recording stops";
        }
    }
}

TEST(CalibrationMonitor, PlayNeedsAStepAndPauseReloadsTheProtocol)
{
    Calibration c;
    ASSERT_TRUE(c.selection.NewProtocol(QString::fromStdString(c.path("p.bdx"))));
    c.selection.BitBtn4Click();
    // The fake's step is still 000,00, so Play refuses, focuses the step field and shows one
    // message.
    c.monitor.sbPlayClick(true);
    EXPECT_FALSE(c.monitor.playing());
    EXPECT_TRUE(c.fake.stepFocused);
    EXPECT_EQ(c.fake.messages.size(), 1);

    // Appends nine points at times 0, 3, ..., 24. Every third one, at 0, 3 and 6, is a User Save,
    // giving three user points.
    writeFile(c.path("p.bdx"), readFile(c.path("p.bdx")) +
                                   "[Point]\nStop_Point=8\n[Protocol_Date]\n" +
                                   [] {
                                       std::string k;
                                       for (int i = 0; i <= 8; ++i)
                                           k += "Time" + std::to_string(i) + "=" + std::to_string(i * 3) + "\nFilterN" +
                                                std::to_string(i) + "=" + std::to_string(100 * i) + "\nStatus_Save" +
                                                std::to_string(i) + "=" + (i % 3 ? "Auto Save" : "User Save") +
                                                "\nliter" + std::to_string(i) + "=0010,00\n";
                                       return k;
                                   }());
    // Pause reloads the file: all nine points are plotted and listed, the counter takes the last
    // time 24, and row 8 is selected.
    c.monitor.sbPauseClick(true);
    EXPECT_EQ(c.fake.level.size(), 9u);
    EXPECT_EQ(c.fake.user.size(), 3u);
    EXPECT_EQ(c.fake.rows.size(), 9u);
    EXPECT_EQ(c.session.NextPointIndex, 9);
    EXPECT_EQ(c.session.MonitorSampleCounter, 24);
    EXPECT_EQ(c.fake.current, 8);
    EXPECT_EQ(c.session.SelectedPointIndex, 8);
    EXPECT_FALSE(c.fake.isZoomed);
    EXPECT_EQ(c.fake.timeAxis.max, 74);
    // Unpausing keeps the reloaded next index and clears the pause button.
    c.monitor.sbPauseClick(false);
    EXPECT_EQ(c.session.NextPointIndex, 9);
    EXPECT_FALSE(c.fake.buttons.pause);
}

TEST(CalibrationMonitor, StopWritesTheLastReadingTwiceAndClosesTheCalibration)
{
    Calibration c;
    c.startRecording();
    c.reading(640);
    // Forces the next index to 7, so the end points land at 7 and 8.
    c.session.NextPointIndex = 7;
    // The first Stop, answered No, keeps the calibration going: it is paused, the window stays
    // shown, and nothing is written.
    c.fake.answers = {Answer::No};
    c.monitor.sbStopClick(true);
    EXPECT_TRUE(c.fake.buttons.pause);
    EXPECT_TRUE(c.fake.visible);
    EXPECT_TRUE(c.session.file().points().empty());

    c.fake.answers = {Answer::Yes, Answer::No};  // end the calibration, no export
    c.monitor.sbStopClick(true);
    const auto points = brindor::ProtocolFile(QString::fromStdString(c.path("p.bdx"))).points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].index, 7);
    EXPECT_EQ(points[1].index, 8);
    // Both end points carry the last reading's N; only the second is marked Save Before Exit.
    EXPECT_EQ(points[0].FilterN, points[1].FilterN);
    EXPECT_EQ(*points[1].Status_Save, "Save Before Exit");
    EXPECT_NE(readFile(c.path("p.bdx")).find("Stop_Point=8\n"), std::string::npos);
    EXPECT_FALSE(c.fake.visible);
    EXPECT_EQ(c.fake.portClosings, 1);
    EXPECT_EQ(c.fake.exports, 0);
    // After closing, the session is shut and the counter and litres field are back at their
    // initial values.
    EXPECT_FALSE(c.session.open());
    EXPECT_EQ(c.session.MonitorSampleCounter, 0);
    EXPECT_EQ(c.fake.litres, QStringLiteral("0000,00"));
    EXPECT_TRUE(c.fake.buttons.stop);
    EXPECT_FALSE(c.fake.buttons.rec);
}

TEST(CalibrationMonitor, AContinuedProtocolKeepsItsLastPointAtTheNextRec)
{
    Calibration c;
    // A calibration that ended with Stop: its last point twice, at 3 and 4.
    std::string keys = "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=4\n[Protocol_Date]\n";
    const int levels[] = {100, 200, 300, 300, 300};
    for (int i = 0; i < 5; ++i)
        keys += "Time" + std::to_string(i) + "=" + std::to_string(i * 10) + "\nFilterN" + std::to_string(i) + "=" +
                std::to_string(levels[i]) + "\nliter" + std::to_string(i) + "=00" + std::to_string(10 + i) +
                ",00\nStatus_Save" + std::to_string(i) + "=" + (i < 3 ? "User Save" : "Save Before Exit") + "\n";
    writeFile(c.path("p.bdx"), keys);
    c.fake.fileAnswers = {QString::fromStdString(c.path("p.bdx"))};
    c.selection.SpeedButton1Click();
    // Loading sets the next index past Stop_Point 4, takes 300 for both LastUserSaveN and the
    // auto-save reference, and takes the last time 40 for the counter. The litres field and the
    // start take the last point's 14 litres, without adding a step.
    EXPECT_EQ(c.session.NextPointIndex, 5);
    EXPECT_EQ(c.session.LastUserSaveN, 300);
    EXPECT_EQ(c.session.AutoSaveReferenceN, 300);
    EXPECT_EQ(c.session.MonitorSampleCounter, 40);
    EXPECT_EQ(c.fake.litres, QStringLiteral("0014,00"));
    EXPECT_EQ(c.fake.start, QStringLiteral("0014,00"));

    c.selection.BitBtn4Click();
    c.fake.stepText = QStringLiteral("005,00");
    c.monitor.sbPlayClick(true);
    c.reading(420);
    // The next Rec appends after the two end points and keeps them.
    c.monitor.sbRecClick();
    EXPECT_EQ(storedLevels(c), (std::vector<int> {100, 200, 300, 300, 300, 420}));
    EXPECT_EQ(statuses(c).back(), "User Save");
}

TEST(CalibrationMonitor, CorrectionChangesThePointOrTheFollowingOnesOrNothing)
{
    struct Case {
        Answer answer;
        std::vector<std::string> litres;  // of points 0 .. 5 afterwards
        QString start;
    };
    // Row 2 holds 10 litres and is corrected to 12,5, a difference of 2,50. Yes also shifts every
    // following point by 2,5, so 40 becomes 42,5 and the start becomes 0042,50. No changes point 2
    // only. Cancel writes nothing.
    const Case cases[] = {
        {Answer::Yes, {"0005,00", "0007,00", "12,5", "22,5", "32,5", "42,5"}, QStringLiteral("0042,50")},
        {Answer::No, {"0005,00", "0007,00", "12,5", "0020,00", "0030,00", "0040,00"}, QStringLiteral("0040,00")},
        {Answer::Cancel, {"0005,00", "0007,00", "0010,00", "0020,00", "0030,00", "0040,00"}, QStringLiteral("0040,00")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.answer));
        Calibration c;
        std::string keys = "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=5\n[Protocol_Date]\n";
        const char* litres[] = {"0005,00", "0007,00", "0010,00", "0020,00", "0030,00", "0040,00"};
        for (int i = 0; i < 6; ++i)
            keys += "Time" + std::to_string(i) + "=" + std::to_string(i) + "\nFilterN" + std::to_string(i) + "=" +
                    std::to_string(100 * i) + "\nliter" + std::to_string(i) + "=" + litres[i] + "\nStatus_Save" +
                    std::to_string(i) + "=User Save\n";
        writeFile(c.path("p.bdx"), keys);
        c.selection.openGivenPath(QString::fromStdString(c.path("p.bdx")));
        ASSERT_TRUE(c.session.open());
        c.fake.selectRow(2);
        c.monitor.N5Click();
        EXPECT_TRUE(c.fake.correctionShown);
        EXPECT_EQ(c.fake.correction, QStringLiteral("Current value of the fuel10 L. replase to:"));

        // A value that is not a number is refused with one message; the correction stays open and
        // no question is asked.
        c.monitor.OKBtnClick(QStringLiteral("00x2,50"));  // no number: refused, nothing written
        EXPECT_TRUE(c.fake.correctionShown);
        EXPECT_EQ(c.fake.messages.size(), 1);
        EXPECT_TRUE(c.fake.questions.isEmpty());

        c.fake.answers = {k.answer};
        c.monitor.OKBtnClick(QStringLiteral("0012,50"));
        EXPECT_EQ(c.fake.questions.back(), QStringLiteral("Change all subsequent point to2,50 L.?"));
        std::vector<std::string> after;
        for (const auto& p : c.session.file().points())
            after.push_back(*p.liter);
        EXPECT_EQ(after, k.litres);
        EXPECT_EQ(c.fake.start, k.start);
        EXPECT_EQ(c.fake.reopenings, 1) << "opened again in every case";
        EXPECT_FALSE(c.fake.correctionShown);
    }
}

TEST(CalibrationMonitor, DeleteAsksWithThePointsFieldsAndRefusesTheFirstPoint)
{
    Calibration c;
    std::string keys = "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=3\n[Protocol_Date]\n";
    for (int i = 0; i < 4; ++i)
        keys += "Time" + std::to_string(i) + "=" + std::to_string(i) + "\nFilterN" + std::to_string(i) + "=" +
                std::to_string(100 * i) + "\nliter" + std::to_string(i) + "=001" + std::to_string(i) +
                ",00\nStatus_Save" + std::to_string(i) + "=Auto Save\n";
    writeFile(c.path("p.bdx"), keys);
    c.selection.openGivenPath(QString::fromStdString(c.path("p.bdx")));
    // Row 0 is the first point, which is refused: one message and no question.
    c.fake.selectRow(0);
    c.monitor.N7Click();
    EXPECT_EQ(c.fake.messages, QStringList {QString::fromUtf8("Нет точек для удаления.")});

    c.fake.selectRow(2);
    c.fake.answers = {Answer::Yes};
    c.monitor.N7Click();
    EXPECT_TRUE(c.fake.questions.back().contains(
        QStringLiteral("Level code: 200\nLevel in L.: 0012,00\nThe time from the begining of calibration: 2\n"
                       "System time: undefined")));
    // Deleting the 200 point leaves three points, and the next index drops from 4 to 3.
    EXPECT_EQ(storedLevels(c), (std::vector<int> {0, 100, 300}));
    EXPECT_EQ(c.fake.rows.size(), 3u);
    EXPECT_EQ(c.session.NextPointIndex, 3);
}

TEST(CalibrationMonitor, NavigationAndTheViewModeWithoutThePanel)
{
    Calibration c;
    c.session.ProtocolPath = QString::fromStdString(c.path("p.bdx"));
    // View mode: the window opens without the calibration panel, and the main form is disabled
    // while it is shown.
    c.monitor.bbOpenDiagram1Click();
    EXPECT_TRUE(c.fake.visible);
    EXPECT_FALSE(c.fake.calibrationMode);
    EXPECT_FALSE(c.fake.mainEnabled);
    c.monitor.sbDownClick();
    EXPECT_EQ(c.session.MonitorViewPosition, 0) << "nothing below 0";
    // Up moves the view position by 2 and zooms the time axis.
    c.monitor.sbUpClick();
    EXPECT_EQ(c.session.MonitorViewPosition, 2);
    EXPECT_TRUE(c.fake.isZoomed);
    EXPECT_EQ(c.fake.timeAxis.min, -8);
    c.monitor.sbSpeedUpClick();
    EXPECT_EQ(c.fake.timeAxis.max, 17);
    c.monitor.N4Click();
    c.monitor.sbSpeedDownClick();
    EXPECT_EQ(c.fake.cursor, 2);
    // Called only to check that the click and FormClose still run in view mode.
    c.monitor.ChartClickSeries(2, false);
    c.monitor.FormClose();
    EXPECT_FALSE(c.fake.visible);
    EXPECT_TRUE(c.fake.mainEnabled);
    EXPECT_TRUE(c.session.open()) << "the view closes nothing";
}

TEST(LiveLitres, InterpolatesBetweenTheUserPointsThatBracketTheLevel)
{
    struct Case {
        const char* name;
        std::vector<brindor::TablePoint> table;
        int N;
        std::optional<double> litres;
    };
    const std::vector<brindor::TablePoint> filling = {{100, 10}, {200, 20}, {300, 30}, {400, 40}};
    // Interpolation is linear between the bracketing points, so 250 between 200→20 and 300→30
    // gives 25. A level outside the first or last point gives nothing. Descending tables work the
    // same way, and a single point answers only its own N.
    const Case cases[] = {
        {"between", filling, 250, 25.0},
        {"just below the last", filling, 399, 39.9},
        {"at the last", filling, 400, 40.0},
        {"above it", filling, 401, std::nullopt},
        {"below the first", filling, 99, std::nullopt},
        {"auto points between", {{100, 10}, {300, 50}}, 150, 20.0},
        {"draining", {{400, 40}, {300, 30}, {100, 10}}, 250, 25.0},
        {"one point", {{100, 10}}, 100, 10.0},
        {"none", {}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brindor::LitreTable table;
        for (const auto& p : c.table)
            table.add(p.N, p.litres);
        const auto litres = table.litresAt(c.N);
        ASSERT_EQ(litres.has_value(), c.litres.has_value());
        if (litres) {
            EXPECT_NEAR(*litres, *c.litres, 1e-9);
        }
    }
}

TEST(LiveLitres, ALoadRebuildsTheTableFromItsUserPoints)
{
    Calibration c;
    writeFile(c.path("a.bdx"), "[Protocol]\nMarking=OK\n[Point]\nStop_Point=3\n[Protocol_Date]\n"
                               "Time0=0\nFilterN0=100\nliter0=0010,00\nStatus_Save0=User Save\n"
                               "Time1=1\nFilterN1=200\nliter1=0099,00\n"
                               "Time2=2\nFilterN2=250\nliter2=0099,00\nStatus_Save2=Auto Save\n"
                               "Time3=3\nFilterN3=300\nliter3=0050,00\nStatus_Save3=User Save\n");
    writeFile(c.path("b.bdx"), "[Protocol]\nMarking=OK\n[Point]\nStop_Point=0\n[Protocol_Date]\n"
                               "Time0=0\nFilterN0=700\nliter0=0070,00\nStatus_Save0=User Save\n");
    ASSERT_TRUE(c.selection.OpenProtocol(QString::fromStdString(c.path("a.bdx"))));
    // Only the User Save points 100→10 and 300→50 enter the table, so 150 gives 10 + 50/200 × 40 =
    // 20. Points 1 and 2, with 99 litres, are ignored.
    EXPECT_EQ(c.session.DateProtokol.Calibrate.litresAt(150), 20.0);
    ASSERT_TRUE(c.selection.OpenProtocol(QString::fromStdString(c.path("b.bdx"))));
    EXPECT_EQ(c.session.DateProtokol.Calibrate.litresAt(150), std::nullopt) << "nothing of the first protocol";
    EXPECT_EQ(c.session.DateProtokol.Calibrate.litresAt(700), 70.0);
}
