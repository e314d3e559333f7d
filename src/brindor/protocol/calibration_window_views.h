#pragma once

#include "src/brindor/protocol/monitor_rules.h"
#include "src/brindor/protocol/protocol_file.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The windows of a tank calibration as its core sees them: the monitor (with the point
// properties and the litre correction it opens), the protocol selection, and what the main form
// lends them.
namespace brindor {

// The monitor's state buttons (at most one of them down), the record button, the navigation
// buttons and the start value.
struct MonitorButtons {
    bool play = false;
    bool pause = false;
    bool stop = true;
    bool rec = false;
    bool navigation = true;
    bool startValue = true;
};

// The texts of the point properties window (TForm8).
struct PointPropertiesText {
    QString caption, number, level, volume, time, clock, status;
};

enum class Answer { Yes, No, Cancel };

// A protocol point as the chart and the value list show it; a user-saved one carries its mark.
struct PlottedPoint {
    int64_t time = 0;
    int N = 0;
    int index = 0;
    std::optional<QString> mark;
};

// Diagram_Tarirovca_U.TForm5: the calibration monitor.
class MonitorView {
public:
    virtual ~MonitorView() = default;

    // The chart: the level curve, the user points with their marks, the cursor line; the program
    // sets both axes.
    virtual void clearChart() = 0;
    virtual void clearLevelCurve() = 0;
    virtual void addLevel(int64_t time, int N) = 0;
    virtual void addUserPoint(int64_t time, int N, const QString& mark) = 0;
    // A protocol's points at once: each on the level curve and in the list, the user-saved ones
    // with their marks too.
    virtual void addPoints(std::span<const PlottedPoint> points) = 0;
    virtual void showCursor(int64_t x) = 0;
    virtual void setTimeAxis(const AxisRange& range) = 0;
    virtual void setLevelAxis(int max) = 0;

    // The value list: a row per point, its time and level code; a row remembers its point's index.
    virtual void clearList() = 0;
    virtual void addRow(int64_t time, int N, int pointIndex) = 0;
    // Makes the last row (or the row of this time) current; the selection handler runs as for
    // the fitter's choice.
    virtual void selectLastRow() = 0;
    virtual bool selectRowAt(int64_t time) = 0;
    // The current row's position, from 0; -1 when none is current.
    virtual int currentRow() const = 0;

    // The control panel.
    virtual QString nextLitres() const = 0;  // meliter
    virtual void showNextLitres(const QString& text) = 0;
    virtual QString step() const = 0;  // meIncrem
    virtual void showStep(const QString& text) = 0;
    // meStartLiter; its change handler restarts the next value from it.
    virtual void showStartLitres(const QString& text) = 0;
    virtual bool draining() const = 0;  // sbProc down
    virtual void showLastLevel(const QString& text) = 0;  // lbNN
    // The sensor left a poll unanswered since its last reading.
    virtual void showReplyLost(bool lost) = 0;
    virtual void focusStep() = 0;
    virtual void showButtons(const MonitorButtons& buttons) = 0;
    // Zoomed: "Показать всю диаграмму" offered, "Показать точку на диаграмме" not.
    virtual bool zoomed() const = 0;
    virtual void setZoomed(bool zoomed) = 0;
    virtual void showProgress(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    virtual void hideProgress() = 0;

    // The window: in calibration mode with its control panel and the shortcuts of Play, Pause and
    // Rec; in view mode with neither. Hiding it brings both back.
    virtual void showMonitor(bool calibrationMode) = 0;
    virtual void hideMonitor() = 0;
    virtual bool monitorVisible() const = 0;
    virtual void storePosition() = 0;

    // TForm8 (the main form and the monitor take no input while it is shown) and TForm15 (the
    // monitor takes none).
    virtual void showPointProperties(const PointPropertiesText& text) = 0;
    virtual void showCorrection(const QString& label) = 0;
    virtual void hideCorrection() = 0;

    virtual void showMessage(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    virtual bool askOkCancel(const QString& text) = 0;
    virtual Answer askYesNoCancel(const QString& text) = 0;
};

// Protocol_Options_U.TForm6: the protocol selection with the nine recent protocols.
class SelectionView {
public:
    virtual ~SelectionView() = default;
    virtual void showEntries(const std::array<QString, 9>& entries) = 0;
    virtual int selectedEntry() const = 0;  // -1 when none is
    virtual void selectEntry(int entry) = 0;
    virtual void showSelection() = 0;
    virtual void hideSelection() = 0;
    virtual void showLoadProgress(int maximum) = 0;  // pbLoadfile, at 0
    virtual void setLoadProgress(int position) = 0;
    // The save dialog for a new protocol and the open dialog; an empty text when cancelled.
    virtual QString askNewProtocolName(const QString& proposed) = 0;
    virtual QString askProtocolFile() = 0;
    virtual void showMessage(const QString& text) = 0;
};

// What the main form lends a calibration: its state, the general-data page and the values of
// the sensor's pages a protocol records.
class CalibrationHost {
public:
    virtual ~CalibrationHost() = default;

    // The auto-save settings (TForm7).
    virtual bool autoSaveOn() const = 0;
    virtual int autoSaveConstant() const = 0;

    virtual void setMainFormEnabled(bool on) = 0;
    // Shown, enabled and focused.
    virtual void showMainForm() = 0;
    // The page control on its first visible page.
    virtual void showFirstPage() = 0;
    // COM2Click.
    virtual void closePort() = 0;
    // The spreadsheet export of the open protocol.
    virtual void exportProtocol() = 0;
    // The protocol open again through the protocol selection (after a deletion or a correction).
    virtual void reopenProtocol() = 0;

    // TabSheet4: the general data. Showing sets every field (the volume and height up-downs too).
    virtual GeneralData generalData() const = 0;
    virtual void showGeneralData(const GeneralData& data) = 0;
    // The customer, vehicle and fitter fields emptied at the end of a calibration; their lists
    // stay.
    virtual void clearHeaderFields() = 0;

    // What the sensor's pages hold.
    virtual int probeVariantIndex() const = 0;     // cbFlesh
    virtual QString probeVariantText() const = 0;
    virtual ProbeHeader probeHeader() const = 0;
    virtual SensorHeader sensorHeader() const = 0;
    virtual QString serialText() const = 0;  // meSN
    virtual int widthItem() const = 0;       // RadioGroup
};

}  // namespace brindor
