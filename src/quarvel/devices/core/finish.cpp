/*
 * Finishes a calibration. runFinish looks up the operation's row in kFinishRows, runs the row's
 * optional first steps and then reads the sensor's start and end codes into the record. For rows
 * that recalculate, it converts between the normal and stretched tables; StretchTable and
 * UnstretchTable both use levelFactorOf and storedCode, so both directions turn C into N the same
 * way. offerStretching may then write stretching to the sensor, and closeFinish saves the record
 * and asks the three closing questions.
 */
#include "src/quarvel/devices/core/finish.h"

#include "src/quarvel/devices/core/km_finish.h"
#include "src/quarvel/devices/core/report_mode.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"
#include "src/quarvel/record/protocol_file.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace quarvel {

namespace {

constexpr double kLargestCode = 65535;

// Capacitance code to level code by DataClass.
constexpr std::array<double, 4> kLevelFactors {1023.0 / 65535.0, 4095.0 / 65535.0, 16383.0 / 65535.0, 1.0};

constexpr FinishRow kFinishRows[] = {
    {FinishOperation::FinishCalibrationStretch, nullptr, true, true},
    {FinishOperation::FinishCalibration, nullptr, false, false},
    {FinishOperation::FinishLitresTable, writeLitresTable, true, false},
    {FinishOperation::FinishCodeTable, writeCodeTable, true, true},
};

double levelFactorOf(const CalibrationProtocol& record)
{
    return kLevelFactors[static_cast<size_t>(std::clamp(record.Device.DataClass(), 0, 3))];
}

// Rounded to single precision, then truncated to a stored code.
uint16_t storedCode(double value)
{
    // The cap keeps the cast within 16 bits. For example, 70000.4 becomes 65535 and 1234.9 becomes
    // 1234, because the code is truncated, not rounded.
    return static_cast<uint16_t>(std::trunc(std::min(static_cast<float>(value), static_cast<float>(kLargestCode))));
}

// The sensor's scale-stretch codes, then its whole state, into the record; false (Caption139)
// without a reply.
bool takeSensorState(FinishHost& host)
{
    THandlerCommand1& link = host.handlerCommand1();
    DeviceState& state = host.state();
    // The scale is read only after the offset was answered. A missing offset therefore leaves end
    // empty and reaches the same error as a missing scale. When only the scale read fails,
    // FMSOffSet has already been written into state.
    const std::optional<uint16_t> start = link.GetFMSOffSet();
    std::optional<uint16_t> end;
    if (start) {
        state.FMSOffSet = *start;
        end = link.GetFMSScale();
    }
    if (!end) {
        host.view().showMessageText(captionText(caption::kReadWriteError));
        return false;
    }
    state.FMSScale = *end;
    // The whole polled state, now holding both fresh codes, replaces the record's device settings.
    // The recalculation below therefore sees the sensor's current stretching bit and codes.
    host.Protocol().Device = state;
    return true;
}

// Scale stretching switched on over the calibrated range, taken into the record only when byte B,
// the start and the end were all acknowledged. Points that make no stretched scale switch nothing.
void offerStretching(FinishHost& host, bool tableValid)
{
    MainView& view = host.view();
    if (!view.confirmYesNo(captionText(caption::kTurnOnStretching)))
        return;
    if (!tableValid) {
        view.showMessageText(captionText(caption::kCalibrationInvalid));
        return;
    }
    CalibrationProtocol& record = host.Protocol();
    DeviceState& state = host.state();
    THandlerCommand1& link = host.handlerCommand1();
    // The write starts from the record's device settings, which were just taken from the sensor.
    // It sets the stretch bit in ModeB and clears the FMS reference bit.
    state = record.Device;
    state.ModeB = static_cast<uint8_t>((state.ModeB | report_mode::kScaleStretch) & ~report_mode::kFmsReference);
    bool acknowledged = host.ApplyReportMode2();
    link.SetFMSOffSet(state.FMSOffSet);
    // Here ErrorWrite is true after an acknowledged write, and it is combined after each write. If
    // any of the three writes is not acknowledged, the record stays unchanged, even though earlier
    // writes may already have reached the sensor.
    acknowledged = link.ErrorWrite && acknowledged;
    link.SetFMSScale(state.FMSScale);
    acknowledged = link.ErrorWrite && acknowledged;
    if (acknowledged)
        record.Device = state;
    view.showMessageText(captionText(acknowledged ? caption::kParametersSaved : caption::kReadWriteError));
}

void closeFinish(FinishHost& host)
{
    CalibrationProtocol& record = host.Protocol();
    MainView& view = host.view();
    // "Temp.qvrn" now holds the number of rows itself, with the calibration finished.
    record.Unfinished = 0;
    SaveProtocolFile(record, {}, QFile::decodeName(QByteArray::fromStdString(host.StartupFolder())), view);
    // The three questions are independent. Each Yes clicks its button, and a No to one question
    // still leads to the next.
    if (view.confirmYesNo(captionText(caption::kAskSaveProtocol)))
        host.bbSaveProtocoleClick();
    if (view.confirmYesNo(captionText(caption::kAskExportText)))
        host.bbExportToTxtClick();
    if (view.confirmYesNo(captionText(caption::kAskExportSpreadsheet)))
        host.bbExportToExelClick();
}

}  // namespace

const FinishRow& finishRowOf(FinishOperation operation)
{
    for (const FinishRow& row : kFinishRows)
        if (row.operation == operation)
            return row;
    // This is reached only for an operation missing from kFinishRows. Each of the four enumerators
    // has a row there.
    throw std::logic_error("no finish row for the operation");
}

bool StretchTable(CalibrationProtocol& record)
{
    // A record that is already stretched, or one without points, is left as it is and counts as
    // valid.
    if (record.Device.scaleStretched() || record.rows() == 0)
        return true;
    const size_t last = record.rows() - 1;
    const uint16_t start = record.NormalTable[0].CapacitanceCode;
    const uint16_t end = record.NormalTable[last].CapacitanceCode;
    // The codes are stored before the check. A record whose end is not above its start therefore
    // still carries them when false is returned.
    record.Device.FMSOffSet = start;
    record.Device.FMSScale = end;
    if (end <= start)
        return false;
    const double factor = levelFactorOf(record);
    const uint16_t startLevel = storedCode(start * factor);
    bool valid = true;
    for (size_t i = 0; i <= last; ++i) {
        const CalibrationRow& normal = record.NormalTable[i];
        CalibrationRow& stretched = record.StretchedTable[i];
        stretched = normal;
        // A point below the first one in C or N ends the copy at that row and makes the result
        // false. The second pass below still runs over every row.
        if (normal.CapacitanceCode < start || normal.LevelCode < startLevel) {
            valid = false;
            break;
        }
        stretched.CapacitanceCode = static_cast<uint16_t>(normal.CapacitanceCode - start);
        stretched.LevelCode = static_cast<uint16_t>(normal.LevelCode - startLevel);
    }
    // For example, with start 1000 and end 2000, k is 65.535 as a float. A point at C 1500, which
    // is 500 after the shift, becomes 32767, and the last point, 1000 after the shift, becomes
    // 65535.
    const float k = static_cast<float>(kLargestCode / (end - start));
    for (size_t j = 0; j <= last; ++j) {
        CalibrationRow& row = record.StretchedTable[j];
        row.CapacitanceCode = storedCode(row.CapacitanceCode * static_cast<double>(k));
        // N is recomputed from the stretched C rather than shifted from the measured N. The first
        // pass's N subtraction therefore only feeds the validity check.
        row.LevelCode = storedCode(row.CapacitanceCode * factor);
    }
    return valid;
}

bool UnstretchTable(CalibrationProtocol& record)
{
    if (!record.Device.scaleStretched())
        return true;
    const uint16_t start = record.Device.FMSOffSet;
    const uint16_t end = record.Device.FMSScale;
    // When the start is not below the end, there is no scale to undo and the normal table is left
    // untouched.
    if (end <= start)
        return false;
    const float k = static_cast<float>(kLargestCode / (end - start));
    const double factor = levelFactorOf(record);
    for (size_t i = 0; i < record.rows(); ++i) {
        CalibrationRow& normal = record.NormalTable[i];
        // This is not an exact inverse. With start 1000 and end 2000, a stretched C of 32767
        // divided by k is just under 500, so it gives 1499, not 1500.
        normal.CapacitanceCode = storedCode(start + record.StretchedTable[i].CapacitanceCode / static_cast<double>(k));
        normal.LevelCode = storedCode(normal.CapacitanceCode * factor);
    }
    return true;
}

void runFinish(FinishOperation operation, FinishHost& host)
{
    const FinishRow& row = finishRowOf(operation);
    // A null firstSteps means the row has no first steps. A false result from them ends the finish
    // before the sensor is read.
    if (row.firstSteps != nullptr && !row.firstSteps(host))
        return;
    if (!takeSensorState(host))
        return;
    CalibrationProtocol& record = host.Protocol();
    if (row.recalculates) {
        // The direction follows the sensor's stretching bit, as it was just taken into the record.
        const bool stretchedAlready = record.Device.scaleStretched();
        const bool valid = stretchedAlready ? UnstretchTable(record) : StretchTable(record);
        if (!valid)
            host.view().showMessageText(captionText(caption::kCalibrationInvalid));
        // The question is still asked when the table is invalid. A Yes then only repeats the
        // invalid-calibration message.
        if (!stretchedAlready && row.offersStretching)
            offerStretching(host, valid);
    }
    // This is reached whether or not the recalculation was valid, so every finish that gets past
    // takeSensorState saves the record.
    closeFinish(host);
}

}  // namespace quarvel
