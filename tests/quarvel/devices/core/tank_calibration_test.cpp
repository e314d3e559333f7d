/*
 * Checks how calibration points are added to a simulated session's record and autosaved, how chart
 * ranges follow the data class, and how a stored unfinished calibration is either continued or
 * kept or deleted according to the answers given. The fixture points the session at a temporary
 * folder and sets the device type byte. Each poll is written as a raw data frame before
 * addCalibrationPoint reads it. autosave() reloads the temp protocol from that folder to show what
 * reached disk. A refusal comes back as a caption entry number, and zero means the point was
 * taken.
 */
#include "src/quarvel/devices/core/tank_calibration.h"

#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/record/protocol_fixture.h"
#include "tests/quarvel/record/recording_calibration_view.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

// Reads the entry from the caption table the fixture filled with English texts, so expected
// messages follow the loaded captions rather than literals.
QString caption(int entry) { return lang::captionTable().Caption(entry); }

class TankCalibrationTest : public ::testing::Test {
protected:
    // Captions are fixed first so every compared text is known, and the session folder is the
    // temporary directory, so autosaves and stored protocols land where the test can inspect them.
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        session.folder = dir.path().string();
        session.deviceState.TypeByte = 1;
    }
    // The live values of a poll: level code N and capacitance code C.
    void poll(uint16_t n, uint16_t c, uint8_t temperature = 21)
    {
        // The temperature is the fourth byte, and N and C follow low byte first: n = 0x1234 is
        // sent as 0x34 then 0x12.
        session.deviceState.DataFrame = {0x3E, 3, 0x06, temperature, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                                   static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), 0};
    }
    // Passing answered = false makes the last poll count as unanswered.
    PointOutcome add(int step, int expected, bool answered = true)
    {
        return addCalibrationPoint(session, view, step, expected, answered);
    }
    // EXPECT rather than ASSERT, so a failed load still returns a default protocol and the
    // comparisons after it fail on their own.
    CalibrationProtocol autosave()
    {
        CalibrationProtocol saved;
        EXPECT_EQ(LoadTempProtocol(saved, QString::fromStdString(session.folder)), ProtocolLoad::Loaded);
        return saved;
    }

    testsupport::TempDir dir;
    testsupport::SimulatedSession session;
    testsupport::RecordingMainView view;
};

TEST_F(TankCalibrationTest, PointsRiseStrictlyAndEachIsAutosavedWithTheIndexOfTheNewest)
{
    // A reference, so the test's own change to RowCount further down is seen by
    // addCalibrationPoint.
    CalibrationProtocol& record = *session.record;
    poll(100, 2000);
    // A step of zero is refused before anything is written, so no temp file exists yet.
    EXPECT_EQ(add(0, 0).refusal, 129) << "no step";
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp.qvrn")));

    // With expected 0 and step 10, the next expected volume is 0 + 10 = 10.
    const PointOutcome first = add(10, 0);
    EXPECT_EQ(first.refusal, 0) << "the first point is taken at any volume";
    EXPECT_EQ(first.nextExpected, 10);
    EXPECT_EQ(record.RowCount, 1);
    // In memory RowCount counts points (1), while the autosave stores the newest point's index (0)
    // and marks the calibration unfinished.
    CalibrationProtocol saved = autosave();
    EXPECT_EQ(saved.RowCount, 0) << "the index of the newest point";
    EXPECT_EQ(saved.Unfinished, 1);
    EXPECT_EQ(saved.NormalTable[0].CapacitanceCode, 2000);
    EXPECT_EQ(saved.StretchedTable[0].LevelCode, 100);
    EXPECT_EQ(saved.NormalTable[0].Temperature, 21);
    EXPECT_GT(saved.NormalTable[0].TakenAt, 45000);
    EXPECT_EQ(saved.Device.TypeByte, 1);

    struct Refused {
        const char* what;
        uint16_t n;
        int expected;
        bool answered;
        int caption;
    };
    // Each case must leave RowCount at 1: the same level code 100 again, a volume no higher than
    // the last one (0), or a poll with no reply.
    const Refused refused[] = {
        {"equal level code", 100, 10, true, 135},
        {"equal volume", 200, 0, true, 135},
        {"the last poll got no reply", 200, 10, false, 139},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        poll(r.n, 2100);
        EXPECT_EQ(add(10, r.expected, r.answered).refusal, r.caption);
        EXPECT_EQ(record.RowCount, 1);
    }
    poll(200, 2100);
    // N rises from 100 to 200 and the volume from 0 to 150, so the point is taken; the bottom axis
    // moves to the new volume and the autosaved index becomes 1.
    const PointOutcome second = add(10, 150);
    EXPECT_EQ(second.refusal, 0);
    EXPECT_EQ(second.bottomAxis, 150.0f);
    EXPECT_EQ(autosave().RowCount, 1);

    // With RowCount forced to 498, the add is refused with caption 154 even though N and the
    // volume both rise.
    record.RowCount = 498;
    poll(60000, 60000);
    EXPECT_EQ(add(10, 99999).refusal, 154);
    EXPECT_EQ(autosave().RowCount, 1) << "the autosave stays the last point's";
}

TEST_F(TankCalibrationTest, ChartRangesByDataClass)
{
    // Classes 0 to 3 give 1024, 4095, 16383 and 65535; any other class, here 4 and -1, gives no
    // range.
    const std::pair<int, std::optional<int>> ranges[] = {{0, 1024}, {1, 4095}, {2, 16383}, {3, 65535}, {4, {}},
                                                         {-1, {}}};
    for (const auto& [dataClass, range] : ranges)
        EXPECT_EQ(chartRangeOf(dataClass), range) << dataClass;
}

TEST_F(TankCalibrationTest, AnUnfinishedCalibrationContinuesFromItsStoredLastIndex)
{
    struct Case {
        uint16_t stored;
        size_t drawn;
        int expected;
    };
    // Row i holds 10 x (i + 1) litres; the step is 10.
    const Case cases[] = {{4, 5, 60}, {499, 500, 5010}, {500, 500, 5010}, {65535, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto stored = fixture::points(500);
        stored->RowCount = c.stored;
        ASSERT_TRUE(SaveProtocolFile(*stored, {}, QString::fromStdString(session.folder), view));
        // One yes is queued for the question the stored unfinished file raises.
        view.pushAnswer(true);
        testsupport::RecordingCalibrationView page(CalibrationView::Family::KT);
        EXPECT_TRUE(continueUnfinishedCalibration(session, view, page));
        EXPECT_EQ(page.points.size(), c.drawn);
        EXPECT_EQ(session.record->RowCount, c.drawn);
        EXPECT_EQ(page.drinkFuelLitres, 10);
        EXPECT_EQ(page.ollFuel, c.expected);
    }
}

TEST_F(TankCalibrationTest, DecliningKeepsOrDeletesTheUnfinishedCalibration)
{
    const QString folder = QString::fromStdString(session.folder);
    testsupport::RecordingCalibrationView page(CalibrationView::Family::KT);
    // With no stored file, nothing is asked and the call returns false.
    EXPECT_FALSE(continueUnfinishedCalibration(session, view, page)) << "no file";
    EXPECT_TRUE(view.messages().isEmpty());

    auto stored = fixture::points(3);
    stored->RowCount = 2;
    ASSERT_TRUE(SaveProtocolFile(*stored, {}, folder, view));
    // Two no answers: the first declines continuing, and the second leaves the file unfinished on
    // disk.
    view.pushAnswer(false);
    view.pushAnswer(false);
    EXPECT_FALSE(continueUnfinishedCalibration(session, view, page));
    EXPECT_EQ(view.messages(), (QStringList {caption(131), caption(132)}));
    EXPECT_EQ(session.record->RowCount, 0) << "the record in memory is zeroed";
    EXPECT_EQ(autosave().Unfinished, 1) << "kept: the question comes again";

    view.clear();
    // No and then yes clears Unfinished in the file, so the call after it finds nothing to ask
    // about.
    view.pushAnswer(false);
    view.pushAnswer(true);
    EXPECT_FALSE(continueUnfinishedCalibration(session, view, page));
    EXPECT_EQ(autosave().Unfinished, 0);
    view.clear();
    EXPECT_FALSE(continueUnfinishedCalibration(session, view, page));
    EXPECT_TRUE(view.messages().isEmpty()) << "a finished or deleted calibration asks nothing";
}

}  // namespace
