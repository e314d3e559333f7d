/*
 * Loads a calibration protocol file into the shared record and checks it against the connected
 * sensor. If the fitter agrees, it writes the record's DataClass bits, scale-stretch bit and
 * stretch codes back to the sensor. loadProtocolInteractively drives the path: it gets a file name
 * from the view, then calls LoadProtocolFile, readScaleStretch and CompareProtocol, optionally
 * writeProtocolSettings, then the autosave and showLoadedProtocol. Through drawing and the
 * autosave, RowCount holds the index of the last row; only the final step turns it into a row
 * count. A heap copy taken before loading puts the old record back when the file is of another
 * model.
 */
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

// Copies only the masked bit from source and keeps every other bit of target; e.g. target 0x41,
// source 0x80, bit 0x80 gives 0x41 | 0x80 = 0xC1.
uint8_t withBit(uint8_t target, uint8_t source, uint8_t bit)
{
    return static_cast<uint8_t>((target & ~bit) | (source & bit));
}

// Writes the record's DataClass, scale stretching and stretch codes to the sensor; true when the
// sensor acknowledged every write.
bool writeProtocolSettings(ProtocolLoadHost& host)
{
    DeviceState& state = host.state();
    const DeviceState& stored = host.Protocol().Device;
    THandlerCommand1& link = host.handlerCommand1();
    // The other mode bits the sensor reported are left alone. ModeC's bit is taken only for KW
    // sensors, matching the ModeC write further down that is also sent only for KW.
    state.ModeA = withBit(state.ModeA, stored.ModeA, kDataClassLowBit);
    if (state.isKW())
        state.ModeC = withBit(state.ModeC, stored.ModeC, kDataClassHighBit);
    state.ModeB = withBit(state.ModeB, stored.ModeB, kScaleStretchBit);
    state.FMSOffSet = stored.FMSOffSet;
    state.FMSScale = stored.FMSScale;
    link.SetFMSOffSet(state.FMSOffSet);
    // ErrorWrite is read right after each set, before the next command can change it; true here
    // means the sensor acknowledged, as in the host's Apply calls.
    bool all = link.ErrorWrite;
    link.SetFMSScale(state.FMSScale);
    all = link.ErrorWrite && all;
    // The call stands left of "&& all", so each write is still sent after an earlier one failed.
    all = host.ApplyPReportMode() && all;
    all = host.ApplyReportMode2() && all;
    if (state.isKW())
        all = host.ApplyReportMode3() && all;
    return all;
}

// The sensor's scale-stretch codes into state(); false when either read got no reply (state()
// then keeps what it held for that code).
bool readScaleStretch(ProtocolLoadHost& host)
{
    THandlerCommand1& link = host.handlerCommand1();
    // A missing offset reply ends the read, so the scale is then not read at all.
    const auto offset = link.GetFMSOffSet();
    if (!offset)
        return false;
    host.state().FMSOffSet = *offset;
    const auto scale = link.GetFMSScale();
    if (!scale)
        return false;
    host.state().FMSScale = *scale;
    return true;
}

}  // namespace

void showLoadedProtocol(CalibrationView& view, const CalibrationProtocol& record, const DeviceState& sensor)
{
    // Only KM windows carry the table grid; the others get the chart alone.
    const bool km = view.viewFamily() == CalibrationView::Family::KM;
    const size_t rows = CalibrationProtocol::rowsFromLastIndex(record.RowCount);
    // The table is picked by the sensor's current scale-stretch bit, not by the record's.
    const auto& table = sensor.scaleStretched() ? record.StretchedTable : record.NormalTable;
    view.clearChartSeries();
    if (km)
        view.ClearTableGrid();
    for (size_t i = 0; i < rows; ++i) {
        view.addChartPoint(table[i].Litres, table[i].LevelCode);
        if (km)
            view.AddTableGridRow(table[i].LevelCode, table[i].Litres);
    }
    view.setDrinkFuel(truncatedLitres(record.StepLitres));
    // Without rows the next point is expected one step above an empty tank.
    const float lastLitres = rows > 0 ? record.NormalTable[rows - 1].Litres : 0.0f;
    // The expected next volume is the truncated last litres plus the step as set on the view; e.g.
    // a last row of 120.7 L and a step of 10.9 L give 120 + 10 = 130. The last litres come from
    // NormalTable even when the stretched table is drawn.
    view.setOllFuel(truncatedLitres(lastLitres) + view.drinkFuel());
    // The axis is only raised above 100 litres; NaN fails the comparison and isfinite excludes
    // infinity.
    if (lastLitres > 100 && std::isfinite(lastLitres))
        view.setBottomAxisMaximum(lastLitres);
    view.SetChartRange(chartDataClass(view, record, sensor));
}

int truncatedLitres(float litres)
{
    if (std::isnan(litres))
        return 0;
    // Clamping before the cast keeps the conversion defined; e.g. 2.5e9 gives 1000000 and -3.7
    // gives -3.
    return static_cast<int>(std::clamp(litres, -1.0e6f, 1.0e6f));
}

int chartDataClass(const CalibrationView& view, const CalibrationProtocol& record, const DeviceState& sensor)
{
    return view.viewFamily() == CalibrationView::Family::KW ? record.Device.DataClass() : sensor.DataClass();
}

void loadProtocolInteractively(ProtocolLoadHost& host)
{
    MainView& view = host.view();
    const QString name = view.askProtocolToOpen();
    if (name.isEmpty())
        return;
    CalibrationProtocol& record = host.Protocol();
    // The copy is made before LoadProtocolFile writes into the record, so the other-model branch
    // can restore it.
    const auto kept = std::make_unique<CalibrationProtocol>(record);
    if (LoadProtocolFile(record, name) != ProtocolLoad::Loaded) {
        view.showMessageText(captionText(caption::kIncorrectFileName) + QLatin1Char('\n') + name);
        return;
    }

    // A failed read only warns; the comparison still runs on whatever state() holds.
    if (!readScaleStretch(host))
        view.showMessageText(captionText(caption::kReadWriteError));
    // 0 means another model and a positive value means settings differ. Any other value goes
    // straight on to the autosave.
    const int difference = CompareProtocol(record, host.state());
    if (difference == 0) {
        view.showMessageText(captionText(caption::kProtocolOtherModel));
        record = *kept;
        return;
    }
    if (difference > 0 && view.confirmYesNo(captionText(caption::kProtocolSettingsDiffer)))
        view.showMessageText(
            captionText(writeProtocolSettings(host) ? caption::kParametersSaved : caption::kReadWriteError));

    // "Temp.qvrn" holds the loaded record as a calibration to continue, its RowCount in the file form.
    record.Unfinished = 1;
    // The empty name and the startup folder make this the autosave; the folder string is turned
    // into a QString through local 8-bit file-name decoding.
    SaveProtocolFile(record, {}, QFile::decodeName(QByteArray::fromStdString(host.StartupFolder())), view);
    if (CalibrationView* page = host.openCalibrationView())
        showLoadedProtocol(*page, record, host.state());
    // This runs after drawing and saving, both of which expect the last-row index.
    record.RowCount = static_cast<uint16_t>(CalibrationProtocol::rowsFromLastIndex(record.RowCount));
}

}  // namespace quarvel
