/*
 * Records calibration points into the session's CalibrationProtocol and resumes an unfinished
 * calibration from the temporary protocol file. addCalibrationPoint checks the step, the table's
 * room, the poll and that the new point rises above the last. It then fills the next row from
 * DeviceState, autosaves the record marked Unfinished and only then counts the row.
 * continueUnfinishedCalibration loads that file and asks whether to go on, delete or keep it.
 * Times are stored as a day count from kDayCountOrigin with the time of day as its fraction.
 */
#include "src/quarvel/devices/core/tank_calibration.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/record/protocol_file.h"
#include "src/quarvel/record/protocol_load.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <array>

namespace quarvel {

namespace {

constexpr std::array<int, 4> kChartRanges {1024, 4095, 16383, 65535};
const QDate kDayCountOrigin(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

double dayCountNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Example: at 18:00 the time of day adds 64800000 / 86400000 = 0.75 to the whole days.
    return static_cast<double>(kDayCountOrigin.daysTo(now.date())) + now.time().msecsSinceStartOfDay() / kMsPerDay;
}

QString startupFolderOf(const SensorSession& session)
{
    return QFile::decodeName(QByteArray::fromStdString(session.StartupFolder()));
}

std::optional<int> chartRangeOf(int dataClass)
{
    // Classes 0 to 3 give 1024 to 65535; any other gives nothing rather than being clamped as in
    // levelRangeOf.
    if (dataClass < 0 || dataClass >= static_cast<int>(kChartRanges.size()))
        return std::nullopt;
    return kChartRanges[static_cast<size_t>(dataClass)];
}

PointOutcome addCalibrationPoint(SensorSession& session, MainView& view, int step, int expected, bool pollAnswered,
                                 size_t maxPoints)
{
    CalibrationProtocol& record = session.Protocol();
    const DeviceState& state = session.state();
    PointOutcome outcome;
    if (step == 0) {
        outcome.refusal = caption::kStepMissing;
        return outcome;
    }
    if (record.RowCount >= maxPoints) {
        outcome.refusal = caption::kPointsFull;
        return outcome;
    }
    if (!pollAnswered) {
        outcome.refusal = caption::kReadWriteError;
        return outcome;
    }
    const size_t index = record.RowCount;
    if (index > 0) {
        const CalibrationRow& last = record.NormalTable[index - 1];
        // A point needs both a larger level code and more litres than the last: after 1200 at 40
        // litres, 1300 at 50 is taken, while 1300 at 40 or 1200 at 50 is refused.
        if (!(last.LevelCode < state.CodeN() && expected > static_cast<double>(last.Litres))) {
            outcome.refusal = caption::kPointExists;
            return outcome;
        }
    }
    CalibrationRow& row = record.NormalTable[index];
    row.CapacitanceCode = state.codeC();
    row.LevelCode = state.CodeN();
    row.Temperature = state.Temperature();
    row.Litres = static_cast<float>(expected);
    row.TakenAt = dayCountNow();
    // Both tables get the same row at the same index.
    record.StretchedTable[index] = row;
    outcome.row = row;
    outcome.nextExpected = expected + step;
    record.StepLitres = static_cast<float>(step);
    // The autosave holds the index of the newest point, as a file does.
    record.Device = state;
    record.Unfinished = 1;
    SaveProtocolFile(record, {}, startupFolderOf(session), view);
    if (row.Litres > kLitresAxis)
        outcome.bottomAxis = row.Litres;
    // Every refusal returns before here, so a refused point leaves RowCount and both tables
    // unchanged.
    record.RowCount = static_cast<uint16_t>(index + 1);
    return outcome;
}

bool continueUnfinishedCalibration(SensorSession& session, MainView& view, CalibrationView& page)
{
    CalibrationProtocol& record = session.Protocol();
    record.clear();
    // The record is emptied first, so a failed load leaves nothing of an earlier calibration in
    // the session.
    if (LoadTempProtocol(record, startupFolderOf(session)) != ProtocolLoad::Loaded)
        return false;
    if (record.Unfinished == 0) {
        record.clear();
        return false;
    }
    if (!view.confirmYesNo(captionText(caption::kContinueCalibration))) {
        record.clear();
        // Kept, the question comes again with the next window.
        if (view.confirmYesNo(captionText(caption::kDeleteUnfinished)))
            SaveProtocolFile(record, {}, startupFolderOf(session), view);
        return false;
    }
    showLoadedProtocol(page, record, session.state());
    // The file keeps the newest point's index, which rowsFromLastIndex turns back into a row
    // count.
    const size_t rows = CalibrationProtocol::rowsFromLastIndex(record.RowCount);
    if (rows == 0)
        page.setOllFuel(0);
    record.RowCount = static_cast<uint16_t>(rows);
    return true;
}

}  // namespace quarvel
