/*
 * Tests the KM calibration table. loadSensorTable reads the sensor's HUB_DATA table into the
 * record and the page, and buildSensorTable writes it back from the record. The page's edits
 * (deleting rows, editing a volume, clearing all) autosave to Temp.qvrn, and text helpers format
 * grid rows and litres. Each test sets the data class through the device's mode bytes, puts a
 * table into the simulated sensor or a record into the session, runs one function and compares the
 * record, the RecordingCalibrationView page, the messages and the sensor's table.
 */
#include "src/quarvel/devices/core/km_table.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/lang/caption_texts.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/record/protocol_fixture.h"
#include "tests/quarvel/record/recording_calibration_view.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

using namespace quarvel;

namespace {

using Points = std::vector<std::pair<uint16_t, float>>;  // level code, litres

QString caption(int entry) { return lang::captionTable().Caption(entry); }

// A sensor table of these level codes and volume fractions.
sensor::HubDataV2 table(float volume, const std::vector<std::pair<uint16_t, uint16_t>>& entries)
{
    // The point count is stored as given, even above kMaxPoints, while only the first kMaxPoints
    // points are set. seal comes last so it covers every field, and callers that change a field
    // afterwards seal again.
    sensor::HubDataV2 t;
    t.setLength(sensor::HubDataV2::kSize);
    t.setTankVolume(volume);
    t.setMlPerBit(100);
    t.setPointCount(static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size() && i < sensor::HubDataV2::kMaxPoints; ++i)
        t.setPoint(i, entries[i].first, entries[i].second);
    t.seal();
    return t;
}

class KmTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        session.folder = dir.path().string();
        session.connect("LQ20", 0, 0x19);
        useDataClass(3);
    }
    void useDataClass(int dataClass)
    {
        // Bit 0 of the data class sets ModeA 0x80, and bit 1 sets ModeB 0x20 and ModeC 0x01; class
        // 3 sets all three.
        session.deviceState.ModeA = dataClass & 1 ? 0x80 : 0x00;
        session.deviceState.ModeB = dataClass & 2 ? 0x20 : 0x00;
        session.deviceState.ModeC = dataClass & 2 ? 0x01 : 0x00;  // as every read of the settings mirrors it
    }
    void sensorTable(const sensor::HubDataV2& t)
    {
        session.preset([&t](auto& s) { s.hubData = t; });
    }
    // The record holds these points, unfinished, C = N.
    void record(const Points& points)
    {
        CalibrationProtocol& r = *session.record;
        r.clear();
        r.Unfinished = 1;
        // StepLitres 10 is the step the delete test adds after the last volume for ollFuel.
        r.StepLitres = 10;
        r.RowCount = static_cast<uint16_t>(points.size());
        // The device copy makes the record agree with the session's mode bytes.
        r.Device = session.deviceState;
        for (size_t i = 0; i < points.size(); ++i) {
            r.NormalTable[i].CapacitanceCode = r.NormalTable[i].LevelCode = points[i].first;
            r.NormalTable[i].Litres = points[i].second;
            r.StretchedTable[i] = r.NormalTable[i];
            // Stretched level codes are 1000 above the normal ones, so a check can tell which
            // table the page shows.
            r.StretchedTable[i].LevelCode = static_cast<uint16_t>(points[i].first + 1000);
        }
    }
    Points recordPoints() const
    {
        Points p;
        for (size_t i = 0; i < session.record->rows(); ++i)
            p.emplace_back(session.record->NormalTable[i].LevelCode, session.record->NormalTable[i].Litres);
        return p;
    }
    CalibrationProtocol autosave()
    {
        CalibrationProtocol saved;
        // Reads the autosave file from the temporary folder directly, so a missing file fails the
        // load check.
        EXPECT_EQ(LoadProtocolFile(saved, QString::fromStdString(dir.file("Temp.qvrn"))), ProtocolLoad::Loaded);
        return saved;
    }

    testsupport::TempDir dir;
    testsupport::SimulatedSession session;
    testsupport::RecordingMainView view;
    testsupport::RecordingCalibrationView page {CalibrationView::Family::KM};
};

TEST_F(KmTableTest, TheSensorsTableBecomesThePointsAndIsBuiltBackTheSame)
{
    // The volume fractions 0, 32767 and 65535 of 150 litres give 0, 74.998856 and 150 litres.
    sensorTable(table(150.0f, {{100, 0}, {200, 32767}, {300, 65535}}));
    session.takeRequestCodes();
    ASSERT_TRUE(loadSensorTable(session, view, page));
    // Sixteen chunk reads cover the whole 512-byte table.
    EXPECT_EQ(session.requestsOf(sensor::GET_HUB_DATA).size(), 16u);
    EXPECT_EQ(session.requestsOf(sensor::DATA_READ).size(), 3u) << "one temperature per point";
    EXPECT_EQ(recordPoints(), (Points {{100, 0.0f}, {200, 74.998856f}, {300, 150.0f}}));
    const CalibrationProtocol& r = *session.record;
    EXPECT_EQ(r.NormalTable[2].CapacitanceCode, 300) << "16 bit: C is N";
    EXPECT_EQ(r.NormalTable[1].Temperature, 22);
    EXPECT_EQ(r.StretchedTable[1].Litres, r.NormalTable[1].Litres);
    EXPECT_EQ(r.RowCount, 3);
    EXPECT_EQ(r.Unfinished, 1);
    EXPECT_EQ(r.Device.ModeB, session.deviceState.ModeB);
    EXPECT_EQ(page.grid, (std::vector<std::pair<uint16_t, float>> {{100, 0.0f}, {200, 74.998856f}, {300, 150.0f}}));
    EXPECT_EQ(page.points.size(), 3u);
    // 75 is the step between points, and ollFuel 225 is the last volume 150 plus that step.
    EXPECT_EQ(page.drinkFuelLitres, 75);
    EXPECT_EQ(page.ollFuel, 225);
    EXPECT_EQ(page.bottomAxisMaximum, 150);
    EXPECT_EQ(page.chartRange, 3);
    EXPECT_EQ(session.hubData().MlPerBit(), 100) << "the dialog's choice comes from the table read";
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp.qvrn"))) << "no autosave on entry";

    // With the litres bit set, the build reports it was on and clears it while the table is
    // replaced.
    session.deviceState.ModeB |= 0x08;
    const TableBuild build = buildSensorTable(session);
    EXPECT_EQ(build.refusal, 0);
    EXPECT_TRUE(build.litresWasOn);
    const sensor::HubDataV2& built = session.hubData();
    EXPECT_EQ(built.Length(), 512);
    EXPECT_EQ(built.PointCount(), 3);
    EXPECT_EQ(built.TankVolume(), 150.0f);
    // The built table carries price 0 although the table read held 100.
    EXPECT_EQ(built.MlPerBit(), 0);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(built.VolumeFraction(i), session.sensorState().hubData.VolumeFraction(i)) << i;
    EXPECT_EQ(built.LevelCode(2), 300);
    EXPECT_EQ(session.sensorState().reportMode2 & 0x08, 0) << "litres output off while the table is replaced";
    EXPECT_EQ(session.deviceState.ModeB & 0x08, 0);
}

TEST_F(KmTableTest, LoadedCodesFollowTheDataClassAndTheTableHoldsAt120Points)
{
    struct Case {
        int dataClass;
        uint16_t levelCode;
        uint16_t capacitance;
    };
    // Class 0 scales by 65535/1024, so 1023 gives 65471. Class 3 keeps the code as it is.
    for (const Case& c : {Case {0, 1023, 65471}, Case {1, 4095, 65535}, Case {2, 16383, 65535}, Case {3, 700, 700}}) {
        useDataClass(c.dataClass);
        EXPECT_EQ(capacitanceOfLevel(c.levelCode, c.dataClass), c.capacitance) << c.dataClass;
    }
    useDataClass(0);
    std::vector<std::pair<uint16_t, uint16_t>> many;
    for (uint16_t i = 0; i < 130; ++i)
        many.emplace_back(i, static_cast<uint16_t>(i * 500));
    sensor::HubDataV2 t = table(1000.0f, many);
    // The count of 130 is set after table() and resealed, but the load keeps only 120 rows.
    t.setPointCount(130);
    t.seal();
    sensorTable(t);
    ASSERT_TRUE(loadSensorTable(session, view, page));
    EXPECT_EQ(session.record->RowCount, 120);
    EXPECT_EQ(session.record->NormalTable[119].CapacitanceCode, 7615) << "119 x 65535/1024";
    EXPECT_EQ(page.chartRange, 0);
    EXPECT_EQ(page.drinkFuelLitres, 7) << "7.6 litres apart, + 0.2";
}

// A write cut after its first chunk leaves the new header over the old points: a table whose word
// sum is not 0, which is told as damaged, and none of whose rows is taken.
sensor::HubDataV2 newHeaderOverOldPoints()
{
    // The first chunk of a four-point 500-litre table is laid over a three-point 150-litre one.
    sensor::HubDataV2 t = table(150.0f, {{100, 0}, {200, 32767}, {300, 65535}});
    const sensor::HubDataV2 written = table(500.0f, {{10, 0}, {20, 1000}, {30, 2000}, {40, 65535}});
    std::copy_n(written.chunk(0), sensor::HubDataV2::kChunkSize, t.chunk(0));
    return t;
}

TEST_F(KmTableTest, ATableThatCannotBeReadHoldsNothingOrIsDamagedLeavesTheRecord)
{
    const auto held = fixture::threePoints();
    struct Case {
        const char* what;
        sensor::HubDataV2 sensor;
        bool silent;   // the first chunk goes unanswered
        bool damaged;  // told as damaged
    };
    sensor::HubDataV2 foreignVersion = table(150.0f, {{100, 0}});
    foreignVersion.bytes[5] = 3;
    foreignVersion.bytes[2] = static_cast<uint8_t>(foreignVersion.bytes[2] - 1);  // the sum still 0
    // Unanswered, empty-volume, pointless and all-zero tables fail silently. The two damaged ones
    // also show kSensorTableDamaged.
    const Case cases[] = {
        {"unanswered", table(150.0f, {{100, 0}}), true, false},
        {"no volume", table(0.0f, {{100, 0}}), false, false},
        {"no points", table(150.0f, {}), false, false},
        {"a new header over the old points", newHeaderOverOldPoints(), false, true},
        {"version 3", foreignVersion, false, true},
        {"zeros", sensor::HubDataV2 {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *session.record = *held;
        page = testsupport::RecordingCalibrationView(CalibrationView::Family::KM);
        view.clear();
        sensorTable(c.sensor);
        if (c.silent)
            session.fault(sim::FaultKind::Silence, sensor::GET_HUB_DATA, 1, 0);  // the first chunk
        EXPECT_FALSE(loadSensorTable(session, view, page));
        EXPECT_EQ(session.record->encode(), held->encode());
        EXPECT_EQ(page.points.size(), 1u) << "the page keeps what it showed";
        EXPECT_EQ(page.chartRange, 3) << "the chart range is set all the same";
        EXPECT_EQ(view.messages(), c.damaged ? QStringList {localText(lang::kSensorTableDamaged)} : QStringList {});
        if (!c.silent) {
            EXPECT_EQ(session.hubData().bytes, c.sensor.bytes) << "read whole";
        }
    }
}

TEST_F(KmTableTest, TheEndRefusesTablesTheSensorCannotHoldAndTouchesNothing)
{
    Points many;
    for (uint16_t i = 0; i < 121; ++i)
        many.emplace_back(i, static_cast<float>(i + 1));
    struct Case {
        Points points;
        int refusal;
    };
    // An empty record and volumes that fall (5 then 0) are refused with 219; 121 points are
    // refused with 154.
    const Case cases[] = {{{}, 219}, {{{10, 5.0f}, {20, 0.0f}}, 219}, {many, 154}};
    for (const Case& c : cases) {
        record(c.points);
        // A one-point table is put in place first, so a count still of 1 shows nothing was
        // written.
        session.hubData() = table(10.0f, {{1, 2}});
        session.takeRequestCodes();
        EXPECT_EQ(buildSensorTable(session).refusal, c.refusal);
        EXPECT_EQ(session.hubData().PointCount(), 1) << "HUB_DATA as it was";
        EXPECT_TRUE(session.takeRequestCodes().empty());
    }
    // Dropping to 120 points is accepted, and the last point takes the full fraction 65535.
    many.pop_back();
    record(many);
    EXPECT_EQ(buildSensorTable(session).refusal, 0);
    EXPECT_EQ(session.hubData().PointCount(), 120);
    EXPECT_EQ(session.hubData().VolumeFraction(119), 65535);
    EXPECT_EQ(session.hubData().VolumeFraction(0), 546) << "1 of 120 litres: 546.125 + 0.1, cut";
}

TEST_F(KmTableTest, DeletingTakesTheSelectedPointsAndKeepsTheRestInOrder)
{
    const Points five {{10, 1}, {20, 2}, {30, 3}, {40, 4}, {50, 5}};
    struct Case {
        const char* what;
        int top, bottom;
        bool removed;
        Points left;
    };
    // Grid row 0 holds the titles, rows 1 to 5 the points and row 6 the empty row, so selecting
    // only the empty row removes nothing.
    const Case cases[] = {
        {"the empty row alone", 6, 6, false, five},
        {"the fourth and fifth points and the empty row", 4, 6, true, {{10, 1}, {20, 2}, {30, 3}}},
        {"the first two", 1, 2, true, {{30, 3}, {40, 4}, {50, 5}}},
        {"the titles and the first", 0, 1, true, {{20, 2}, {30, 3}, {40, 4}, {50, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(five);
        EXPECT_EQ(deleteGridRows(session, view, page, c.top, c.bottom), c.removed);
        EXPECT_EQ(recordPoints(), c.left);
        if (!c.removed)
            continue;
        EXPECT_EQ(page.grid.size(), c.left.size());
        // ollFuel is the last remaining volume plus StepLitres 10.
        EXPECT_EQ(page.ollFuel, static_cast<int>(c.left.back().second) + 10);
        EXPECT_EQ(page.bottomAxisMaximum, 100);
        EXPECT_EQ(session.record->NormalTable[c.left.size()].Litres, 0.0f) << "no stale point after the last";
        const CalibrationProtocol saved = autosave();
        // Unlike the in-memory count, the saved RowCount is the count minus one.
        EXPECT_EQ(saved.RowCount, c.left.size() - 1) << "the index of the last point";
        EXPECT_EQ(saved.Unfinished, 1);
    }
    // Deleting the only point clears Unfinished and saves RowCount 0; after that there is nothing
    // left to delete.
    record({{10, 1}});
    EXPECT_TRUE(deleteGridRows(session, view, page, 1, 2));
    EXPECT_EQ(session.record->Unfinished, 0);
    EXPECT_EQ(autosave().RowCount, 0);
    EXPECT_EQ(page.ollFuel, 0);
    EXPECT_FALSE(deleteGridRows(session, view, page, 1, 1)) << "no point left";
}

TEST_F(KmTableTest, AnEditedVolumeStaysBetweenItsNeighbours)
{
    struct Case {
        Points points;
        size_t point;
        const char* text;
        float expected;  // the point's litres afterwards
        bool taken;
    };
    const Points three {{10, 10}, {20, 20}, {30, 30}};
    // A volume must lie strictly between its neighbours' volumes. The first point has only an
    // upper bound and the last only a lower one. A comma counts as the decimal sign. Text that
    // does not parse is rejected with caption 181.
    const Case cases[] = {
        {three, 1, "20.5", 20.5f, true},
        {three, 1, "30", 20, false},
        {three, 1, "10", 20, false},
        {three, 1, "12,5", 12.5f, true},
        {three, 0, "5", 5, true},
        {three, 0, "20", 10, false},
        {three, 2, "1000", 1000, true},
        {three, 1, "", 20, false},
        {three, 1, "abc", 20, false},
        {three, 1, ",5", 20, false},
        {{{10, 7}}, 0, "0", 0, true},
        {{{10, 7}}, 0, "5000", 5000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point << " to \"" << c.text << "\"");
        record(c.points);
        view.clear();
        EXPECT_EQ(editPointVolume(session, view, page, c.point, QString::fromUtf8(c.text)), c.taken);
        EXPECT_EQ(session.record->NormalTable[c.point].Litres, c.expected);
        EXPECT_EQ(session.record->StretchedTable[c.point].Litres, c.expected);
        EXPECT_EQ(view.messages(), c.taken ? QStringList {} : QStringList {caption(181)});
        EXPECT_EQ(page.grid.size(), c.points.size()) << "redrawn either way";
        // An autosave is written whether or not the edit is taken, with the last point's index.
        EXPECT_EQ(autosave().RowCount, c.points.size() - 1);
        EXPECT_EQ(session.record->RowCount, c.points.size());
    }
    EXPECT_EQ(page.bottomAxisMaximum, 5000);

    // While the sensor stretches its scale the page shows the stretched codes.
    record(three);
    // With stretching on, the grid shows the stretched level code 20 + 1000 = 1020.
    session.deviceState.ModeB |= 0x02;
    editPointVolume(session, view, page, 1, QStringLiteral("21"));
    EXPECT_EQ(page.grid[1], (std::pair<uint16_t, float> {1020, 21.0f}));
}

TEST_F(KmTableTest, DeletingAllEmptiesTheRecordAndTheSensorsTableAfterYes)
{
    record({{10, 10}, {20, 20}});
    sensorTable(table(20.0f, {{10, 32767}, {20, 65535}}));
    // With no answer queued the call returns false, and both the record and the sensor's two-point
    // table are unchanged.
    EXPECT_FALSE(clearAllPoints(session, view, page));
    EXPECT_EQ(session.record->RowCount, 2);
    EXPECT_EQ(session.sensorState().hubData.PointCount(), 2);

    // After yes, an empty table (version 0x0200, 512 bytes, valid) is sent and the record is
    // emptied, with Unfinished 0 in the autosave.
    view.pushAnswer(true);
    EXPECT_TRUE(clearAllPoints(session, view, page));
    EXPECT_EQ(view.messages(), (QStringList {caption(213), caption(213)}));
    const sensor::HubDataV2 sent = session.sensorState().hubData;
    EXPECT_EQ(sent.Length(), 512);
    EXPECT_EQ(sent.Version(), 0x0200);
    EXPECT_EQ(sent.PointCount(), 0);
    EXPECT_EQ(sent.TankVolume(), 0.0f);
    EXPECT_TRUE(sent.isValid());
    EXPECT_EQ(session.record->RowCount, 0);
    EXPECT_EQ(session.record->NormalTable[1].Litres, 0.0f);
    const CalibrationProtocol saved = autosave();
    EXPECT_EQ(saved.Unfinished, 0);
    EXPECT_EQ(saved.RowCount, 0);
    EXPECT_TRUE(page.grid.empty());
    EXPECT_EQ(page.drinkFuelLitres, 0);
    EXPECT_EQ(page.ollFuel, 0);
}

TEST(KmTableText, GridRowsLitresAndVolumes)
{
    // The first argument is the grid row and the second the point count: row r holds point r - 1,
    // and rows 0 and count + 1 hold none.
    EXPECT_EQ(pointOfGridRow(0, 3), std::nullopt) << "the titles";
    EXPECT_EQ(pointOfGridRow(1, 3), 0u);
    EXPECT_EQ(pointOfGridRow(3, 3), 2u);
    EXPECT_EQ(pointOfGridRow(4, 3), std::nullopt) << "the empty row";

    const QLocale c(QLocale::C);
    struct Case {
        float litres;
        const char* text;
    };
    // Values rounding below 10000 keep one decimal place, so 9999.4 gives 9999.0, while 9999.96
    // already switches to exponent form.
    for (const Case& t : {Case {0, "0.0"}, Case {74.998856f, "75.0"}, Case {12.34f, "12.3"}, Case {1234.56f, "1235.0"},
                          Case {9999.4f, "9999.0"}, Case {9999.96f, "1E+4"}, Case {12345, "1.235E+4"},
                          Case {250000, "2.5E+5"}}) {
        EXPECT_EQ(gridLitresText(t.litres, c), QString::fromLatin1(t.text)) << t.litres;
    }
    // The editor text keeps a plain decimal with one place even at 12345.
    EXPECT_EQ(editorLitresText(12345, c), QStringLiteral("12345.0"));
    EXPECT_EQ(editorLitresText(12.34f, c), QStringLiteral("12.3"));
    // The German locale's comma replaces the point, the exponent form included.
    const QLocale comma(QLocale::German);
    EXPECT_EQ(gridLitresText(1234.56f, comma), QStringLiteral("1235,0"));
    EXPECT_EQ(gridLitresText(12345, comma), QStringLiteral("1,235E+4"));

    // A decimal point or comma is accepted, even trailing. A leading separator, a sign, an
    // exponent, spaces, a second separator or a value too large to hold gives nullopt.
    EXPECT_EQ(parseVolume(QStringLiteral("12.5")), 12.5f);
    EXPECT_EQ(parseVolume(QStringLiteral("12,5")), 12.5f);
    EXPECT_EQ(parseVolume(QStringLiteral("12,")), 12.0f);
    for (const char* bad : {"", ".", ".5", "1.2.3", "1,2.3", "-5", "1E+4", " 5", "99999999999999999999999999999999999999999"})
        EXPECT_EQ(parseVolume(QString::fromLatin1(bad)), std::nullopt) << bad;
}

}  // namespace
