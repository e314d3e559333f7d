#pragma once

#include "src/quarvel/record/calibration_view.h"
#include "src/quarvel/record/main_view.h"
#include "src/quarvel/record/sensor_session.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quarvel {

// The tank table of the KM windows without its widgets. A KM sensor keeps its table itself
// (HUB_DATA, at most 120 points); the page reads it into the calibration record, adds points by
// the rule of every tank calibration, deletes, edits and clears them, and builds the table anew at
// the end. Every change but an added point redraws the page's chart and grid from the record and
// autosaves "Temp.qvrn" with the index of the last point.

inline constexpr size_t kKmTablePoints = 120;

// The grid sgTarTabl: row 0 holds the column titles, row r shows point r - 1, and one empty row
// follows the last point. The point of a row; nothing for the titles or the empty row.
std::optional<size_t> pointOfGridRow(int row, size_t points);
// The points a selection of rows top..bottom shows (none for the titles or the empty row alone).
struct PointSpan {
    size_t first = 0;
    size_t count = 0;
};
PointSpan pointsOfGridRows(int top, int bottom, size_t points);

// Litres as the grid shows them: at most four significant digits and one decimal (1234.56 as
// "1235.0"), from 10000 on in exponent form ("1.235E+4"), with the locale's decimal separator.
QString gridLitresText(float litres, const QLocale& locale = QLocale::system());
// Litres as the point editor offers them: the grid's text, but never in exponent form.
QString editorLitresText(float litres, const QLocale& locale = QLocale::system());
// A volume typed into the point editor: digits with at most one "," or "." after the first digit,
// whatever the locale; nothing for anything else.
std::optional<float> parseVolume(const QString& text);

// DataClass from a KM sensor's settings bytes: A bit 7 + 2 x B bit 5.
int kmDataClass(const DeviceState& state);
// The capacitance code a level code read from the sensor's table stands for at a DataClass.
uint16_t capacitanceOfLevel(uint16_t levelCode, int dataClass);

// Entering the page with the sensor's table: HUB_DATA read from the sensor (zeros when a chunk got
// no reply); a table read that does not check out is told as damaged and loads nothing. When it
// holds points and a tank volume above 0, the record is replaced by them (at most
// 120, each with the sensor's temperature now), drawn into the page with the step and the expected
// volume, and marked unfinished (no autosave). The chart range follows the sensor's DataClass.
// True when points were loaded.
bool loadSensorTable(SensorSession& session, MainView& view, CalibrationView& page);

// Draws the record's points into the page from scratch (the stretched table while the sensor
// stretches its scale): step, expected volume, the litres axis (at least 100) and the chart range
// of the record's DataClass.
void redrawKmTable(SensorSession& session, CalibrationView& page);

// N1Click: the points of grid rows top..bottom removed, the later ones moved up, the page redrawn
// and autosaved (a record left without points is no longer unfinished). False when the selection
// shows no point; nothing changes then.
bool deleteGridRows(SensorSession& session, MainView& view, CalibrationView& page, int top, int bottom);

// The point editor's Apply: the volume of a point, which must stay strictly between its
// neighbours' (a single point: not below 0). A text that is no volume or a volume out of range is
// refused with Caption181. Either way the page is redrawn and the record autosaved. True when taken.
bool editPointVolume(SensorSession& session, MainView& view, CalibrationView& page, size_t point, const QString& text);

// bbClearDateClick: after the fitter's Yes to Caption213, every point, the record's unfinished mark
// and HUB_DATA are cleared, the record autosaved, the empty table sent to the sensor (its result not
// looked at) and the page emptied. False on No.
bool clearAllPoints(SensorSession& session, MainView& view, CalibrationView& page);

// The table step of bbEndTarirovkaClick: HUB_DATA built from the record's points (tank volume the
// last point's litres, each volume as a fraction of it) and the sensor's litres output switched off
// while its table is replaced. Refused without a point or a last volume above 0 (Caption219) and
// beyond the 120 points the sensor holds (Caption154); HUB_DATA and the sensor are then untouched.
struct TableBuild {
    int refusal = 0;           // the message-table entry; 0 when built
    bool litresWasOn = false;  // the sensor's litres output before the end
};
TableBuild buildSensorTable(SensorSession& session);

// "Temp.qvrn" as every change of the table leaves it: the index of the last point (0 without one);
// the record keeps the number of points.
void autosaveKmTable(SensorSession& session, MainView& view);

// SetHubOnOff, mirrored into DeviceState's byte B bit 3 once acknowledged. True when acknowledged.
bool switchLitresOutput(SensorSession& session, bool on);

// What a guided table entry switches off while the fitter pours (scale stretching, the litres
// output, the start code) and gives back when the window lets the sensor go.
struct KmOutputSave {
    std::optional<uint16_t> offset;  // nothing when the read got no reply
    bool stretching = false;
    bool litresOutput = false;
};
// Both switches off and the start code zeroed; the state before is returned.
KmOutputSave quietKmOutput(SensorSession& session);
// The start code and both switches as they were saved.
void restoreKmOutput(SensorSession& session, const KmOutputSave& saved);

}  // namespace quarvel
