#pragma once

#include "src/brindor/core/live_measurement.h"
#include "src/brindor/protocol/calibration_window_views.h"
#include "src/brindor/protocol/protocol_session.h"

#include <optional>

namespace brindor {

class RequestMachine;

// The tank calibration: the monitor's recording, its points in the protocol (Rec, auto-save,
// Stop), reloading, inspecting, correcting and deleting them, and its navigation. Each reading of
// the poll reaches it, and each poll lost; no point is taken from a reading older than the last
// lost poll, also when the poll was lost while a question about the point was open.
class CalibrationMonitor : public ReadingObserver {
public:
    CalibrationMonitor(RequestMachine& machine, ProtocolSession& session, MonitorView& view, CalibrationHost& host,
                       PagesView& pages);

    // bbOnChartClick: the start of a calibration on the open protocol, once its general data are
    // written.
    void StartCalibration();
    // bbOpenDiagram1Click: the open protocol's chart without the control panel.
    void bbOpenDiagram1Click();

    // The state buttons, with the state the fitter's click gave them.
    void sbPlayClick(bool down);
    void sbPauseClick(bool down);
    void sbStopClick(bool down);
    void sbRecClick();
    // The menu twins (Ctrl+S, Ctrl+P, Ctrl+R): act when their button is enabled.
    void Play1Click();
    void Pause1Click();
    void Rec1Click();

    // Navigation.
    void sbUpClick();
    void sbDownClick();
    void sbSpeedUpClick();
    void sbSpeedDownClick();
    void N1Click();  // show the point
    void N4Click();  // show the whole chart
    // A row became current: its point and its time.
    void ValueListEditorSelectCell(int pointIndex, int64_t time);
    void ChartClickSeries(double x, bool leftButton);

    // The pop-up menu: delete the point, its properties, its litres corrected.
    void N7Click();
    void N3Click();
    void N5Click();
    // TForm15's OK with the new litres as typed.
    void OKBtnClick(const QString& typed);

    // The window closed by the fitter (or by Stop).
    void FormClose();

    // The port opened or closed (the main form's actions).
    void portOpened();
    void portClosed();

    // A new protocol starts the monitor afresh; a load draws the protocol's points and takes up its
    // calibration where it ended.
    void resetForNewProtocol();
    void showLoaded(const ProtocolPoints& points);

    bool playing() const { return buttons_.play; }
    bool monitorVisible() const { return view_.monitorVisible(); }
    const MonitorButtons& buttons() const { return buttons_; }

    // ReadingObserver
    void readingTaken(const Reading& reading, const ReadingDisplay& display) override;
    void pollLost() override;

private:
    // The auto-save step of a reading, before the monitor's own.
    void autoSave(const Reading& reading, const ReadingDisplay& display);
    // The chart, the list and the calibration state from the file: the operation behind Pause.
    void reload();
    void drawPoints(const ProtocolPoints& points);
    void levelAxis();
    void showButtons() { view_.showButtons(buttons_); }
    // A point of the latest reading as StorePoint writes it.
    PointRecord record(int index, const QString& status) const;
    // The protocol's indices leave room for this many points from NextPointIndex; if not, says so.
    bool roomFor(int count);
    bool store(std::initializer_list<PointRecord> points);
    // The recording ends where it cannot go on: Play is released and Rec disabled.
    void stopRecording();
    // A reading came since the last lost poll; if not, says so with what was not stored.
    bool readingFresh(const QString& consequence);
    // The selected point's keys (none of them when it has no keys).
    StoredPoint selectedPoint() const;
    // The closing steps of the calibration mode.
    void closeCalibration();

    RequestMachine& machine_;
    ProtocolSession& session_;
    MonitorView& view_;
    CalibrationHost& host_;
    PagesView& pages_;
    MonitorButtons buttons_;
    bool calibrationMode_ = false;
    // The latest reading the sensor sent, and its temperature as shown.
    std::optional<Reading> latest_;
    QString latestTemperature_ = QStringLiteral("+0");
    // A reading came after the last lost poll (and since the port opened).
    bool fresh_ = false;
};

}  // namespace brindor
