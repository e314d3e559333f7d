#include "src/quarvel/record/protocol_load.h"

#include "src/quarvel/record/protocol_file.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quarvel {

namespace {

constexpr uint8_t kDataClassLowBit = 0x80;   // ModeA
constexpr uint8_t kScaleStretchBit = 0x02;   // ModeB
constexpr uint8_t kDataClassHighBit = 0x01;  // ModeC

uint8_t withBit(uint8_t target, uint8_t source, uint8_t bit)
{
    return static_cast<uint8_t>((target & ~bit) | (source & bit));
}

// Writes the record's DataClass, scale stretching and stretch codes to the sensor; true when the
// sensor acknowledged every write.
bool writeProtocolSettings(ProtocolLoadHost& host)
{
    DeviceState& state = host.State();
    const DeviceState& stored = host.Protocol().Device;
    THandlerCommand1& link = host.HandlerCommand1();
    state.ModeA = withBit(state.ModeA, stored.ModeA, kDataClassLowBit);
    if (state.IsKW())
        state.ModeC = withBit(state.ModeC, stored.ModeC, kDataClassHighBit);
    state.ModeB = withBit(state.ModeB, stored.ModeB, kScaleStretchBit);
    state.FMSOffSet = stored.FMSOffSet;
    state.FMSScale = stored.FMSScale;
    link.SetFMSOffSet(state.FMSOffSet);
    bool all = link.ErrorWrite;
    link.SetFMSScale(state.FMSScale);
    all = link.ErrorWrite && all;
    all = host.ApplyPReportMode() && all;
    all = host.ApplyReportMode2() && all;
    if (state.IsKW())
        all = host.ApplyReportMode3() && all;
    return all;
}

// The sensor's scale-stretch codes into State(); false when either read got no reply (State()
// then keeps what it held for that code).
bool readScaleStretch(ProtocolLoadHost& host)
{
    THandlerCommand1& link = host.HandlerCommand1();
    const auto offset = link.GetFMSOffSet();
    if (!offset)
        return false;
    host.State().FMSOffSet = *offset;
    const auto scale = link.GetFMSScale();
    if (!scale)
        return false;
    host.State().FMSScale = *scale;
    return true;
}

}  // namespace

void ShowLoadedProtocol(CalibrationView& view, const CalibrationProtocol& record, const DeviceState& sensor)
{
    const bool km = view.ViewFamily() == CalibrationView::Family::KM;
    const size_t rows = CalibrationProtocol::RowsFromLastIndex(record.RowCount);
    const auto& table = sensor.ScaleStretched() ? record.StretchedTable : record.NormalTable;
    view.ClearChartSeries();
    if (km)
        view.ClearTableGrid();
    for (size_t i = 0; i < rows; ++i) {
        view.AddChartPoint(table[i].Litres, table[i].LevelCode);
        if (km)
            view.AddTableGridRow(table[i].LevelCode, table[i].Litres);
    }
    view.SetDrinkFuel(TruncatedLitres(record.StepLitres));
    // Without rows the next point is expected one step above an empty tank.
    const float lastLitres = rows > 0 ? record.NormalTable[rows - 1].Litres : 0.0f;
    view.SetOllFuel(TruncatedLitres(lastLitres) + view.DrinkFuel());
    if (lastLitres > 100 && std::isfinite(lastLitres))
        view.SetBottomAxisMaximum(lastLitres);
    view.SetChartRange(ChartDataClass(view, record, sensor));
}

int TruncatedLitres(float litres)
{
    if (std::isnan(litres))
        return 0;
    return static_cast<int>(std::clamp(litres, -1.0e6f, 1.0e6f));
}

int ChartDataClass(const CalibrationView& view, const CalibrationProtocol& record, const DeviceState& sensor)
{
    return view.ViewFamily() == CalibrationView::Family::KW ? record.Device.DataClass() : sensor.DataClass();
}

void LoadProtocolInteractively(ProtocolLoadHost& host)
{
    MainView& view = host.View();
    const QString name = view.AskProtocolToOpen();
    if (name.isEmpty())
        return;
    CalibrationProtocol& record = host.Protocol();
    const auto kept = std::make_unique<CalibrationProtocol>(record);
    if (LoadProtocolFile(record, name) != ProtocolLoad::Loaded) {
        view.ShowMessageText(CaptionText(caption::kIncorrectFileName) + QLatin1Char('\n') + name);
        return;
    }

    if (!readScaleStretch(host))
        view.ShowMessageText(CaptionText(caption::kReadWriteError));
    const int difference = CompareProtocol(record, host.State());
    if (difference == 0) {
        view.ShowMessageText(CaptionText(caption::kProtocolOtherModel));
        record = *kept;
        return;
    }
    if (difference > 0 && view.ConfirmYesNo(CaptionText(caption::kProtocolSettingsDiffer)))
        view.ShowMessageText(
            CaptionText(writeProtocolSettings(host) ? caption::kParametersSaved : caption::kReadWriteError));

    // "Temp.qvrn" holds the loaded record as a calibration to continue, its RowCount in the file form.
    record.Unfinished = 1;
    SaveProtocolFile(record, {}, QFile::decodeName(QByteArray::fromStdString(host.StartupFolder())), view);
    if (CalibrationView* page = host.OpenCalibrationView())
        ShowLoadedProtocol(*page, record, host.State());
    record.RowCount = static_cast<uint16_t>(CalibrationProtocol::RowsFromLastIndex(record.RowCount));
}

}  // namespace quarvel
