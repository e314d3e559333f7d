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
    {FinishOperation::FinishLitresTable, WriteLitresTable, true, false},
    {FinishOperation::FinishCodeTable, WriteCodeTable, true, true},
};

double LevelFactorOf(const CalibrationProtocol& record)
{
    return kLevelFactors[static_cast<size_t>(std::clamp(record.Device.DataClass(), 0, 3))];
}

// Rounded to single precision, then truncated to a stored code.
uint16_t StoredCode(double value)
{
    return static_cast<uint16_t>(std::trunc(std::min(static_cast<float>(value), static_cast<float>(kLargestCode))));
}

// The sensor's scale-stretch codes, then its whole state, into the record; false (Caption139)
// without a reply.
bool TakeSensorState(FinishHost& host)
{
    THandlerCommand1& link = host.HandlerCommand1();
    DeviceState& state = host.State();
    const std::optional<uint16_t> start = link.GetFMSOffSet();
    std::optional<uint16_t> end;
    if (start) {
        state.FMSOffSet = *start;
        end = link.GetFMSScale();
    }
    if (!end) {
        host.View().ShowMessageText(CaptionText(caption::kReadWriteError));
        return false;
    }
    state.FMSScale = *end;
    host.Protocol().Device = state;
    return true;
}

// Scale stretching switched on over the calibrated range, taken into the record only when byte B,
// the start and the end were all acknowledged. Points that make no stretched scale switch nothing.
void OfferStretching(FinishHost& host, bool tableValid)
{
    MainView& view = host.View();
    if (!view.ConfirmYesNo(CaptionText(caption::kTurnOnStretching)))
        return;
    if (!tableValid) {
        view.ShowMessageText(CaptionText(caption::kCalibrationInvalid));
        return;
    }
    CalibrationProtocol& record = host.Protocol();
    DeviceState& state = host.State();
    THandlerCommand1& link = host.HandlerCommand1();
    state = record.Device;
    state.ModeB = static_cast<uint8_t>((state.ModeB | report_mode::kScaleStretch) & ~report_mode::kFmsReference);
    bool acknowledged = host.ApplyReportMode2();
    link.SetFMSOffSet(state.FMSOffSet);
    acknowledged = link.ErrorWrite && acknowledged;
    link.SetFMSScale(state.FMSScale);
    acknowledged = link.ErrorWrite && acknowledged;
    if (acknowledged)
        record.Device = state;
    view.ShowMessageText(CaptionText(acknowledged ? caption::kParametersSaved : caption::kReadWriteError));
}

void CloseFinish(FinishHost& host)
{
    CalibrationProtocol& record = host.Protocol();
    MainView& view = host.View();
    // "Temp.qvrn" now holds the number of rows itself, with the calibration finished.
    record.Unfinished = 0;
    SaveProtocolFile(record, {}, QFile::decodeName(QByteArray::fromStdString(host.StartupFolder())), view);
    if (view.ConfirmYesNo(CaptionText(caption::kAskSaveProtocol)))
        host.bbSaveProtocoleClick();
    if (view.ConfirmYesNo(CaptionText(caption::kAskExportText)))
        host.bbExportToTxtClick();
    if (view.ConfirmYesNo(CaptionText(caption::kAskExportSpreadsheet)))
        host.bbExportToExelClick();
}

}  // namespace

const FinishRow& FinishRowOf(FinishOperation operation)
{
    for (const FinishRow& row : kFinishRows)
        if (row.operation == operation)
            return row;
    throw std::logic_error("no finish row for the operation");
}

bool StretchTable(CalibrationProtocol& record)
{
    if (record.Device.ScaleStretched() || record.Rows() == 0)
        return true;
    const size_t last = record.Rows() - 1;
    const uint16_t start = record.NormalTable[0].CapacitanceCode;
    const uint16_t end = record.NormalTable[last].CapacitanceCode;
    record.Device.FMSOffSet = start;
    record.Device.FMSScale = end;
    if (end <= start)
        return false;
    const double factor = LevelFactorOf(record);
    const uint16_t startLevel = StoredCode(start * factor);
    bool valid = true;
    for (size_t i = 0; i <= last; ++i) {
        const CalibrationRow& normal = record.NormalTable[i];
        CalibrationRow& stretched = record.StretchedTable[i];
        stretched = normal;
        if (normal.CapacitanceCode < start || normal.LevelCode < startLevel) {
            valid = false;
            break;
        }
        stretched.CapacitanceCode = static_cast<uint16_t>(normal.CapacitanceCode - start);
        stretched.LevelCode = static_cast<uint16_t>(normal.LevelCode - startLevel);
    }
    const float k = static_cast<float>(kLargestCode / (end - start));
    for (size_t j = 0; j <= last; ++j) {
        CalibrationRow& row = record.StretchedTable[j];
        row.CapacitanceCode = StoredCode(row.CapacitanceCode * static_cast<double>(k));
        row.LevelCode = StoredCode(row.CapacitanceCode * factor);
    }
    return valid;
}

bool UnstretchTable(CalibrationProtocol& record)
{
    if (!record.Device.ScaleStretched())
        return true;
    const uint16_t start = record.Device.FMSOffSet;
    const uint16_t end = record.Device.FMSScale;
    if (end <= start)
        return false;
    const float k = static_cast<float>(kLargestCode / (end - start));
    const double factor = LevelFactorOf(record);
    for (size_t i = 0; i < record.Rows(); ++i) {
        CalibrationRow& normal = record.NormalTable[i];
        normal.CapacitanceCode = StoredCode(start + record.StretchedTable[i].CapacitanceCode / static_cast<double>(k));
        normal.LevelCode = StoredCode(normal.CapacitanceCode * factor);
    }
    return true;
}

void RunFinish(FinishOperation operation, FinishHost& host)
{
    const FinishRow& row = FinishRowOf(operation);
    if (row.firstSteps != nullptr && !row.firstSteps(host))
        return;
    if (!TakeSensorState(host))
        return;
    CalibrationProtocol& record = host.Protocol();
    if (row.recalculates) {
        const bool stretchedAlready = record.Device.ScaleStretched();
        const bool valid = stretchedAlready ? UnstretchTable(record) : StretchTable(record);
        if (!valid)
            host.View().ShowMessageText(CaptionText(caption::kCalibrationInvalid));
        if (!stretchedAlready && row.offersStretching)
            OfferStretching(host, valid);
    }
    CloseFinish(host);
}

}  // namespace quarvel
