/*
 * Keeps a KM sensor's tank table in the session's CalibrationProtocol and mirrors it onto a
 * CalibrationView and into the sensor's HUB_DATA block. loadSensorTable reads HUB_DATA over
 * THandlerCommand1 into both the normal and stretched tables of the record. deleteGridRows and
 * editPointVolume change the record, then rebuild the page from it with redrawKmTable and save it
 * through autosaveKmTable. buildSensorTable goes the other way, turning the record's points into
 * HUB_DATA as fractions of the last point's volume. quietKmOutput and restoreKmOutput bracket a
 * guided entry by clearing and later restoring two ModeB bits and the start code, each change sent
 * with ApplyReportMode2.
 */
#include "src/quarvel/devices/core/km_table.h"

#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/tank_calibration.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"
#include "src/quarvel/record/protocol_file.h"
#include "src/quarvel/record/protocol_load.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace quarvel {

namespace {

// Full scale of a point's volume fraction in HUB_DATA, where 65535 is the whole tank volume; it
// also caps capacitance codes to the 16-bit range.
constexpr double kFullFraction = 65535.0;
// From this magnitude on, gridLitresText leaves plain fixed-point form for exponent form.
constexpr double kExponentFrom = 10000;
constexpr int kSignificantDigits = 4;

// Level code to capacitance code by DataClass (10 bit with 65536/1024 as the sensor does).
constexpr std::array<double, 4> kCapacitanceFactors {63.9990234375, 16.003663003663004, 4.000183116645303, 1.0};

// QString::number always writes '.', so the locale's separator is swapped in after formatting; the
// text is taken by value, so the caller's string is untouched.
QString withSeparator(QString text, const QLocale& locale)
{
    return text.replace(QLatin1Char('.'), locale.decimalPoint());
}

void refuse(MainView& view, int entry) { view.showMessageText(captionText(entry)); }

// The volume the point may take between its neighbours.
bool volumeFits(const CalibrationProtocol& record, size_t point, float volume)
{
    const size_t points = record.rows();
    const auto litres = [&record](size_t i) { return record.NormalTable[i].Litres; };
    // A single point has no neighbour, so only its sign is checked.
    if (points == 1)
        return volume >= 0;
    if (point == 0)
        return volume < litres(1);
    if (point >= points - 1)
        return volume > litres(point - 1);
    // The first point needs only to stay below the second, and the last only above the one before.
    // With neighbours at 10 and 20 litres, 15 fits while 10 or 20 is refused, which keeps the
    // litres strictly rising.
    return volume > litres(point - 1) && volume < litres(point + 1);
}

uint16_t fractionOf(float litres, float volume)
{
    // A point of 50 litres in a 200-litre tank gives 65535 / 200 * 50 = 16383.75, plus 0.1,
    // truncated to 16383. The +0.1 keeps a quotient that should be whole from truncating one
    // short, so the last point, whose litres equal the volume, comes out as 65535.
    const double fraction = std::trunc(kFullFraction / volume * litres + 0.1);
    // The clamp keeps litres below 0 or above the volume inside the range the uint16_t cast can
    // hold.
    return static_cast<uint16_t>(std::clamp(fraction, 0.0, kFullFraction));
}

}  // namespace

std::optional<size_t> pointOfGridRow(int row, size_t points)
{
    // Row 0 and every row past the last point, including the trailing empty row at points + 1,
    // give nothing; row r maps to point r - 1.
    if (row < 1 || static_cast<size_t>(row) > points)
        return std::nullopt;
    return static_cast<size_t>(row - 1);
}

PointSpan pointsOfGridRows(int top, int bottom, size_t points)
{
    // The selection is clipped to rows 1..points and computed in long, so row 0 minus 1 cannot
    // wrap. With 5 points, rows 0..3 give first 0 and count 3. Rows 6..6, the empty row, give last
    // 4 below first 5, and so no points.
    const long first = std::max(top, 1) - 1L;
    const long last = std::min<long>(bottom, static_cast<long>(points)) - 1L;
    if (last < first)
        return {};
    return {static_cast<size_t>(first), static_cast<size_t>(last - first + 1)};
}

QString gridLitresText(float litres, const QLocale& locale)
{
    double value = litres;
    // Infinity and NaN are printed as QString::number gives them, because the digit count below
    // needs a finite logarithm.
    if (!std::isfinite(value))
        return withSeparator(QString::number(value), locale);
    // Four significant digits at most, and one decimal at most.
    const int before = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // The value 0 counts as one integer digit, since log10(0) is undefined. The decimals left over
    // are capped at one and go negative for large values, so rounding then happens at tens or
    // above. 12.345 has 2 integer digits and keeps 1 decimal (12.3); 20000 has 5 integer digits
    // and rounds to tens.
    const int decimals = std::min(1, kSignificantDigits - before);
    const double scale = std::pow(10.0, decimals);
    value = std::round(value * scale) / scale;
    if (value == 0)
        value = 0;  // no "-0.0"
    if (std::fabs(value) < kExponentFrom)
        return withSeparator(QString::number(value, 'f', 1), locale);
    // In exponent form the mantissa keeps up to three decimals, then loses trailing zeros and a
    // bare point: 20000 gives 2.000, then 2, shown as 2E+4.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    QString mantissa = QString::number(value / std::pow(10.0, exponent), 'f', kSignificantDigits - 1);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return withSeparator(mantissa, locale) + QStringLiteral("E+") + QString::number(exponent);
}

QString editorLitresText(float litres, const QLocale& locale)
{
    // Large values are written out in full with one decimal, so the editor shows every integer
    // digit: 123456 appears as 123456.0 rather than 1.235E+5.
    if (std::isfinite(litres) && std::fabs(litres) >= kExponentFrom)
        return withSeparator(QString::number(static_cast<double>(litres), 'f', 1), locale);
    return gridLitresText(litres, locale);
}

std::optional<float> parseVolume(const QString& text)
{
    // A leading digit is required and no sign is allowed, so negative volumes, "+5" and ".5" are
    // refused before conversion, while "12," gets through the pattern.
    static const QRegularExpression kVolume(QStringLiteral("^[0-9]+([.,][0-9]*)?$"));
    if (!kVolume.match(text).hasMatch())
        return std::nullopt;
    QString plain = text;
    // Both separators count as a decimal point whatever the locale, because QString::toFloat reads
    // the C format.
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const float value = plain.toFloat(&ok);
    // The finite check keeps a digit run too long for a float out of the record.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int kmDataClass(const DeviceState& state)
{
    return dataClassOf(DataClassHighBit::ByteB, state.ModeA, state.ModeB, state.ModeC);
}

uint16_t capacitanceOfLevel(uint16_t levelCode, int dataClass)
{
    // A DataClass outside 0..3 uses the nearest end entry of the factor table.
    const double factor = kCapacitanceFactors[static_cast<size_t>(std::clamp(dataClass, 0, 3))];
    // The product is capped at 65535 before the cast: level code 2000 at DataClass 0 gives 127998
    // and is stored as 65535.
    return static_cast<uint16_t>(std::min(std::trunc(levelCode * factor), kFullFraction));
}

bool loadSensorTable(SensorSession& session, MainView& view, CalibrationView& page)
{
    THandlerCommand1& link = session.handlerCommand1();
    sensor::HubDataV2& table = session.hubData();
    const DeviceState& state = session.state();
    // HUB_DATA is zeroed first, so a read that gets no reply leaves zeros rather than the previous
    // table's bytes.
    table = {};
    link.ReadTarTabl(table);
    // Zeros are what a read that got no reply leaves; anything else must check out before a
    // point of it is taken for the sensor's.
    const bool read = std::any_of(table.bytes.begin(), table.bytes.end(), [](uint8_t b) { return b != 0; });
    const bool whole = table.checksOut();
    // Only a table with some nonzero byte that fails checksOut is reported; a silent sensor raises
    // no message.
    if (read && !whole)
        view.showMessageText(localText(lang::kSensorTableDamaged));
    const float volume = table.TankVolume();
    // Each point's litres is derived from the volume, so it must be finite and positive. Otherwise
    // the record and grid are left as they were.
    const bool loads = whole && table.PointCount() > 0 && volume > 0 && std::isfinite(volume);
    if (loads) {
        CalibrationProtocol& record = session.Protocol();
        record.clear();
        page.clearChartSeries();
        page.ClearTableGrid();
        // The sensor's point count is capped at kKmTablePoints.
        const size_t points = std::min<size_t>(table.PointCount(), kKmTablePoints);
        const int dataClass = state.DataClass();
        for (size_t i = 0; i < points; ++i) {
            CalibrationRow& row = record.NormalTable[i];
            row.LevelCode = table.LevelCode(i);
            row.CapacitanceCode = capacitanceOfLevel(row.LevelCode, dataClass);
            // A point's litres is the volume scaled by its 16-bit fraction: fraction 16383 of 200
            // litres gives about 50.0.
            row.Litres = static_cast<float>(static_cast<double>(volume) * table.VolumeFraction(i) / kFullFraction);
            // GetTemperature is called once for every point, not once per load.
            row.Temperature = link.GetTemperature();
            row.TakenAt = dayCountNow();
            // The stretched table starts as a copy, so redrawKmTable has rows to show whichever
            // table the scale mode picks.
            record.StretchedTable[i] = row;
            page.addChartPoint(row.Litres, row.LevelCode);
            page.AddTableGridRow(row.LevelCode, row.Litres);
        }
        record.Device = state;
        const float last = record.NormalTable[points - 1].Litres;
        // With a single point there is no earlier one, so the step is measured from 0 litres.
        const float before = points > 1 ? record.NormalTable[points - 2].Litres : 0.0f;
        // The record keeps the step the page shows, so a later redraw shows it too.
        record.StepLitres = static_cast<float>(
            truncatedLitres(static_cast<float>(static_cast<double>(last) - before + 0.2)));
        page.setDrinkFuel(static_cast<int>(record.StepLitres));
        // The expected volume shown is the last point's litres plus one step.
        page.setOllFuel(truncatedLitres(last) + page.drinkFuel());
        // Here the axis is only ever widened; a smaller table leaves it as it was.
        if (last > kLitresAxis)
            page.setBottomAxisMaximum(last);
        record.RowCount = static_cast<uint16_t>(points);
        record.Unfinished = 1;
    }
    // The chart range follows the live DeviceState, even when nothing was loaded.
    page.SetChartRange(state.DataClass());
    return loads;
}

void redrawKmTable(SensorSession& session, CalibrationView& page)
{
    const CalibrationProtocol& record = session.Protocol();
    const size_t points = record.rows();
    // The table drawn depends on the sensor's current scale stretching, but the expected volume
    // below always comes from the normal table.
    const auto& shown = session.state().scaleStretched() ? record.StretchedTable : record.NormalTable;
    page.clearChartSeries();
    page.ClearTableGrid();
    for (size_t i = 0; i < points; ++i) {
        page.addChartPoint(shown[i].Litres, shown[i].LevelCode);
        page.AddTableGridRow(shown[i].LevelCode, shown[i].Litres);
    }
    page.setDrinkFuel(truncatedLitres(record.StepLitres));
    const float last = points > 0 ? record.NormalTable[points - 1].Litres : 0.0f;
    page.setOllFuel(points > 0 ? truncatedLitres(last) + page.drinkFuel() : 0);
    // Unlike loading, this sets the axis every time: to the last point's litres, or to kLitresAxis
    // when that is larger or there are no points.
    page.setBottomAxisMaximum(last > kLitresAxis ? last : kLitresAxis);
    // The range comes from the DeviceState copy the record took at load, not from the live state.
    page.SetChartRange(kmDataClass(record.Device));
}

bool deleteGridRows(SensorSession& session, MainView& view, CalibrationView& page, int top, int bottom)
{
    CalibrationProtocol& record = session.Protocol();
    const size_t points = record.rows();
    const PointSpan span = pointsOfGridRows(top, bottom, points);
    if (span.count == 0)
        return false;
    // Both tables are compacted the same way, so an index names the same point in each. With 5
    // points and span {1, 2}, points 3 and 4 move to 1 and 2, and slots 3 and 4 are reset to empty
    // rows.
    for (auto* table : {&record.NormalTable, &record.StretchedTable}) {
        const auto from = table->begin() + static_cast<long>(span.first);
        std::move(from + static_cast<long>(span.count), table->begin() + static_cast<long>(points), from);
        std::fill(table->begin() + static_cast<long>(points - span.count), table->begin() + static_cast<long>(points),
                  CalibrationRow {});
    }
    record.RowCount = static_cast<uint16_t>(points - span.count);
    redrawKmTable(session, page);
    // The mark is cleared before the autosave, so the saved record already carries it.
    if (record.RowCount == 0)
        record.Unfinished = 0;
    autosaveKmTable(session, view);
    return true;
}

bool editPointVolume(SensorSession& session, MainView& view, CalibrationView& page, size_t point, const QString& text)
{
    CalibrationProtocol& record = session.Protocol();
    if (point >= record.rows())
        return false;
    const std::optional<float> volume = parseVolume(text);
    // Refused both for text that parseVolume rejects and for a volume that would break the
    // strictly rising order.
    const bool taken = volume && volumeFits(record, point, *volume);
    if (taken) {
        // Both tables get the same volume; level codes are left unchanged.
        record.NormalTable[point].Litres = *volume;
        record.StretchedTable[point].Litres = *volume;
    } else {
        refuse(view, caption::kOutOfRange);
    }
    // The page is rebuilt from the record whether or not the volume was taken, and autosaved
    // either way.
    redrawKmTable(session, page);
    autosaveKmTable(session, view);
    return taken;
}

bool clearAllPoints(SensorSession& session, MainView& view, CalibrationView& page)
{
    if (!view.confirmYesNo(captionText(caption::kAskDeleteAll)))
        return false;
    CalibrationProtocol& record = session.Protocol();
    // The record is wiped in memory first, then saved, then the empty table is sent; the page is
    // cleared last.
    record.NormalTable.fill({});
    record.StretchedTable.fill({});
    record.RowCount = 0;
    record.Unfinished = 0;
    sensor::HubDataV2& table = session.hubData();
    table = {};
    table.setLength(sensor::HubDataV2::kSize);
    SaveProtocolFile(record, {}, startupFolderOf(session), view);
    session.handlerCommand1().WriteTarTabl(table);
    page.clearChartSeries();
    page.ClearTableGrid();
    page.setDrinkFuel(0);
    page.setOllFuel(0);
    return true;
}

TableBuild buildSensorTable(SensorSession& session)
{
    const CalibrationProtocol& record = session.Protocol();
    const size_t points = record.rows();
    TableBuild build;
    if (points == 0) {
        build.refusal = caption::kTooFewPoints;
        return build;
    }
    if (points > kKmTablePoints) {
        build.refusal = caption::kPointsFull;
        return build;
    }
    const float volume = record.NormalTable[points - 1].Litres;
    // The negated comparison also catches NaN, so a last volume that is 0, negative or NaN counts
    // as too few points.
    if (!(volume > 0) || !std::isfinite(volume)) {
        build.refusal = caption::kTooFewPoints;
        return build;
    }
    sensor::HubDataV2& table = session.hubData();
    table = {};
    table.setLength(sensor::HubDataV2::kSize);
    // The last point's litres becomes the tank volume, so its fraction is 65535 and the others
    // scale below it.
    table.setPointCount(static_cast<uint16_t>(points));
    table.setTankVolume(volume);
    for (size_t i = 0; i < points; ++i)
        table.setPoint(i, record.NormalTable[i].LevelCode, fractionOf(record.NormalTable[i].Litres, volume));
    table.seal();
    // The litres-output bit is read before switchLitresOutput may clear it, so the caller can
    // restore it later.
    build.litresWasOn = (session.state().ModeB & report_mode::kKmLitresOutput) != 0;
    switchLitresOutput(session, false);
    return build;
}

void autosaveKmTable(SensorSession& session, MainView& view)
{
    CalibrationProtocol& record = session.Protocol();
    const uint16_t points = record.RowCount;
    // RowCount drops to the last point's index only for the save and is put back at once: 5 points
    // save as 4, and none save as 0.
    record.RowCount = static_cast<uint16_t>(points > 0 ? points - 1 : 0);
    SaveProtocolFile(record, {}, startupFolderOf(session), view);
    record.RowCount = points;
}

bool switchLitresOutput(SensorSession& session, bool on)
{
    THandlerCommand1& link = session.handlerCommand1();
    link.SetHubOnOff(on);
    // An acknowledged write leaves ErrorWrite set. Without that, DeviceState keeps the old bit
    // rather than recording a state the sensor may not have.
    if (!link.ErrorWrite)
        return false;
    DeviceState& state = session.state();
    state.ModeB = report_mode::withBit(state.ModeB, report_mode::kKmLitresOutput, on);
    return true;
}

KmOutputSave quietKmOutput(SensorSession& session)
{
    THandlerCommand1& link = session.handlerCommand1();
    DeviceState& state = session.state();
    KmOutputSave saved;
    saved.stretching = (state.ModeB & report_mode::kScaleStretch) != 0;
    saved.litresOutput = (state.ModeB & report_mode::kKmLitresOutput) != 0;
    // A start code that got no reply is neither zeroed nor given back later: no guess is written.
    saved.offset = link.GetFMSOffSet();
    if (saved.offset)
        link.SetFMSOffSet(0);
    // Both bits are cleared in DeviceState first, because ApplyReportMode2 takes no byte and sends
    // from the state.
    state.ModeB = static_cast<uint8_t>(state.ModeB & ~(report_mode::kScaleStretch | report_mode::kKmLitresOutput));
    session.ApplyReportMode2();
    return saved;
}

void restoreKmOutput(SensorSession& session, const KmOutputSave& saved)
{
    // The offset is written back only when it was read, and each bit is set to its saved value
    // rather than toggled.
    if (saved.offset)
        session.handlerCommand1().SetFMSOffSet(*saved.offset);
    DeviceState& state = session.state();
    state.ModeB = report_mode::withBit(state.ModeB, report_mode::kScaleStretch, saved.stretching);
    state.ModeB = report_mode::withBit(state.ModeB, report_mode::kKmLitresOutput, saved.litresOutput);
    session.ApplyReportMode2();
}

}  // namespace quarvel
