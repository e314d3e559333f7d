/*
 * Drives the calibration monitor. It observes the request machine's readings, plots the level
 * while recording, writes points to the open protocol file, and keeps the play, pause, stop,
 * record and navigation buttons in buttons_ shown through showButtons. Shared counters live in
 * ProtocolSession: MonitorSampleCounter is the recording time in readings, NextPointIndex is the
 * index the next stored point gets, and MonitorViewPosition is where chart navigation stands.
 * StartCalibration writes the protocol's start and opens the monitor. reload rebuilds chart and
 * list from the file, and sbStopClick stores the end points before closeCalibration gives control
 * back to the main form.
 */
#include "src/brindor/protocol/calibration_monitor.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <QTime>

#include <cmath>

namespace brindor {

namespace {

// The empty texts of the next-litres and step fields, written whenever a calibration ends or a
// protocol is reset.
const QString kEmptyLitres = QStringLiteral("0000,00");
const QString kEmptyStep = QStringLiteral("000,00");

// Joins the parts into one multi-line message for the view's dialogs.
QString lines(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(QLatin1Char('\n'));
}

QString protocolNotWritten(const QString& path)
{
    return localText("Протокол не записан: %1", "The protocol could not be written: %1").arg(path);
}

QString protocolFull()
{
    return localText("В протоколе нет места для новых точек: номер точки дошел до %1. Начните новый протокол.",
                     "The protocol has no room for more points: the point number has reached %1. Start a new "
                     "protocol.")
        .arg(kLastPointIndex);
}

// The four sensor pages are switched together: disabled while calibrating and enabled again by
// closeCalibration.
ControlStates sensorPagesEnabled(bool on)
{
    return {enable("TabSheet1", on), enable("TabSheet2", on), enable("TabSheet3", on), enable("TabSheet4", on)};
}

}  // namespace

CalibrationMonitor::CalibrationMonitor(RequestMachine& machine, ProtocolSession& session, MonitorView& view,
                                       CalibrationHost& host, PagesView& pages)
    : machine_(machine), session_(session), view_(view), host_(host), pages_(pages)
{
    // From here on, readingTaken and pollLost are called by the measurement for each poll.
    machine_.measurement.addObserver(this);
}

void CalibrationMonitor::levelAxis()
{
    // When no maximum can be derived from the width item, the level axis keeps its current range.
    if (const auto max = levelAxisMax(host_.widthItem()))
        view_.setLevelAxis(*max);
}

// A point is stamped with the recording time and the latest reading. Before any reading arrives, N
// and C come from the machine's ParamKT values instead. The litres are the next-litres field as
// typed.
PointRecord CalibrationMonitor::record(int index, const QString& status) const
{
    PointRecord r;
    r.index = index;
    r.time = static_cast<int>(static_cast<uint32_t>(session_.MonitorSampleCounter));
    r.N = latest_ ? latest_->N : machine_.ParamKT.Val_N;
    r.C = latest_ ? latest_->C : machine_.ParamKT.Val_C;
    r.systemTime = clockText(QTime::currentTime());
    r.liter = view_.nextLitres();
    r.tetmo = latestTemperature_;
    r.status = status;
    return r;
}

// Counts the points a write would add, e.g. NextPointIndex 10 and count 2 write indexes 10 and 11,
// so 11 must not exceed kLastPointIndex.
bool CalibrationMonitor::roomFor(int count)
{
    if (session_.NextPointIndex + count - 1 <= kLastPointIndex)
        return true;
    view_.showMessage(protocolFull());
    return false;
}

// All points go in one call. On failure, callers leave NextPointIndex unchanged, because they
// advance it only on true.
bool CalibrationMonitor::store(std::initializer_list<PointRecord> points)
{
    ProtocolFile file = session_.file();
    if (file.storePoints(std::span(points.begin(), points.size())))
        return true;
    view_.showMessage(protocolNotWritten(session_.ProtocolPath));
    return false;
}

void CalibrationMonitor::StartCalibration()
{
    // Without an open protocol the monitor is not shown at all.
    if (!session_.open()) {
        view_.showMessage(lines({uiText(texts::Attention), uiText(texts::LoadProtocolFirst)}));
        return;
    }
    ProtocolFile file = session_.file();
    const bool locked = machine_.link.ProbeSetupLocked;
    if (!locked) {
        const QString stored = file.header().Flesh;
        const QString current = host_.probeVariantText();
        // The question is asked only when the probe setup is unlocked, a probe variant was stored,
        // it differs from the current one, and the pages stand at position 1.
        if (!stored.isEmpty() && stored != current && pages_.pagePosition() == 1) {
            // The polling timers stop while the question is open; afterwards only TimerStart is
            // started again.
            machine_.TimerStart.stop();
            machine_.TimerReadData.stop();
            machine_.TimerReset.stop();
            const bool apply = view_.askYesNo(lines({uiText(texts::Attention),
                                                     uiText(texts::ProbeNow) + current + uiText(texts::ProbeStored) +
                                                         stored + QLatin1Char('.'),
                                                     uiText(texts::ProbeApply), uiText(texts::ProbeChoose)}));
            machine_.TimerStart.start();
            if (!apply)
                return;
        }
    }
    // When the probe setup is locked, no probe header is written.
    if (!file.writeStart(host_.generalData(), locked ? std::nullopt : std::optional(host_.probeHeader()),
                         host_.serialText())) {
        view_.showMessage(protocolNotWritten(session_.ProtocolPath));
        return;
    }
    levelAxis();
    pages_.applyControlStates(sensorPagesEnabled(false));
    // Recording stays unavailable until portOpened enables it.
    buttons_.rec = false;
    showButtons();
    calibrationMode_ = true;
    view_.showMonitor(true);
}

// Opens the monitor only for viewing a protocol. FormClose then re-enables the main form instead
// of ending a calibration.
void CalibrationMonitor::bbOpenDiagram1Click()
{
    calibrationMode_ = false;
    view_.showMonitor(false);
    host_.setMainFormEnabled(false);
}

void CalibrationMonitor::sbPlayClick(bool down)
{
    // One reading is one second of calibration time.
    machine_.TimerReadData.setInterval(1000);
    // Releasing Play stops plotting and then presses Pause, which reloads the chart from the file.
    if (!down) {
        sbPauseClick(true);
        buttons_.rec = false;
        buttons_.navigation = true;
        buttons_.startValue = true;
        showButtons();
        return;
    }
    // A step that does not parse counts as zero, so recording cannot start with it.
    const double step = parseMaskedNumber(view_.step()).value_or(0);
    if (step == 0) {
        buttons_.play = false;
        showButtons();
        view_.focusStep();
        view_.showMessage(lines({uiText(texts::Attention), uiText(texts::StepZero)}));
        return;
    }
    // Recording resumes at the current sample count, so the new curve continues the reloaded one.
    view_.setTimeAxis({0, static_cast<double>(session_.MonitorSampleCounter)});
    levelAxis();
    buttons_.play = true;
    buttons_.pause = false;
    buttons_.stop = false;
    buttons_.rec = true;
    buttons_.navigation = false;
    buttons_.startValue = false;
    showButtons();
}

void CalibrationMonitor::sbPauseClick(bool down)
{
    // Pressing Pause rebuilds everything from the file; releasing it only clears the pause and
    // record states.
    if (down) {
        reload();
        return;
    }
    buttons_.pause = false;
    buttons_.rec = false;
    view_.hideProgress();
    showButtons();
}

// Rebuilds the chart and list from the file and makes the session counters continue from the
// file's last point.
void CalibrationMonitor::reload()
{
    view_.showStartLitres(view_.nextLitres());
    view_.showProgress(0);
    buttons_.play = false;
    buttons_.pause = true;
    buttons_.stop = false;
    buttons_.navigation = true;
    buttons_.startValue = true;
    showButtons();
    // Set once here so navigation is valid during the redraw, and again after the counter takes
    // the last point's time.
    session_.MonitorViewPosition = session_.MonitorSampleCounter;
    view_.clearChart();
    view_.clearList();
    const ProtocolPoints points = readProtocolPoints(session_.file());
    // The file's last index sets the progress maximum, and a negative lastIndex is shown as 0.
    view_.showProgress(std::max(points.lastIndex, 0));
    levelAxis();
    drawPoints(points);
    if (const PointValues* last = points.last()) {
        // Recording resumes after the file's last stored time rather than from zero.
        session_.MonitorSampleCounter = last->time;
        view_.setTimeAxis({0, static_cast<double>(last->time)});
    }
    session_.MonitorViewPosition = session_.MonitorSampleCounter;
    view_.selectLastRow();
    N4Click();
    // E.g. lastIndex 41 gives 42; the int64_t addition cannot overflow even at INT_MAX.
    session_.NextPointIndex = int64_t {points.lastIndex} + 1;
    view_.hideProgress();
    buttons_.rec = false;
    showButtons();
}

void CalibrationMonitor::drawPoints(const ProtocolPoints& points)
{
    // In one batch: a chart redraws all its points for every point added singly.
    std::vector<PlottedPoint> plotted;
    plotted.reserve(points.drawn.size());
    for (const PointValues& p : points.drawn) {
        view_.setProgress(p.index);
        // User-saved points carry a mark built from their level and litres; other points are
        // plotted plain.
        plotted.push_back({p.time, p.N, p.index,
                           p.userSaved() ? std::optional(userPointMark(p.N, p.litres)) : std::nullopt});
    }
    view_.addPoints(plotted);
}

void CalibrationMonitor::sbStopClick(bool down)
{
    buttons_.rec = false;
    // Releasing Stop only shows it up again; nothing is stored.
    if (!down) {
        buttons_.stop = false;
        showButtons();
        return;
    }
    buttons_.play = false;
    buttons_.pause = false;
    buttons_.stop = true;
    showButtons();
    // Answering No returns to the paused state without reloading from the file.
    if (!view_.askYesNo(lines({uiText(texts::Attention), uiText(texts::EndCalibration)}))) {
        buttons_.pause = true;  // shown down; the reload does not run
        buttons_.stop = false;
        buttons_.navigation = true;
        session_.MonitorViewPosition = session_.MonitorSampleCounter;
        showButtons();
        return;
    }
    if (session_.open()) {
        // The last reading twice: a reload draws the calibration's end as a step. A reading from
        // before the sensor fell silent is no level of the tank's end.
        const QString notStored = localText(": конечные точки тарирования не записаны.",
                                            ": the end points of the calibration were not stored.");
        if (readingFresh(notStored) && roomFor(2)) {
            const int n = static_cast<int>(session_.NextPointIndex);
            // Both end points carry the same reading, at indexes n and n+1, and NextPointIndex
            // advances only when both are written.
            if (store({record(n, kSaveBeforeExit), record(n + 1, kSaveBeforeExit)}))
                session_.NextPointIndex = int64_t {n} + 2;
        }
    }
    // The calibration closes whether or not the end points could be stored.
    session_.MonitorSampleCounter = 0;
    view_.clearLevelCurve();
    view_.setTimeAxis({0, 50});
    buttons_.navigation = true;
    view_.showNextLitres(kEmptyLitres);
    view_.showStep(kEmptyStep);
    showButtons();
    closeCalibration();
}

void CalibrationMonitor::sbRecClick()
{
    if (!session_.open())
        return;
    const QString notStored = localText(": точка не записана. Проверьте подключение датчика и повторите.",
                                        ": the point was not stored. Check the connection to the sensor and try again.");
    if (!readingFresh(notStored) || !roomFor(1))
        return;
    // A reading within four units of the last user-saved level asks first; e.g. with 1200 stored,
    // 1196 to 1204 ask and 1195 does not.
    const int last = session_.LastUserSaveN;
    // latest_ is set here, because fresh_ becomes true only in readingTaken, which also stores
    // latest_.
    if (latest_->N > last - 5 && latest_->N < last + 5) {
        if (!view_.askYesNo(lines({uiText(texts::PointExists), uiText(texts::SaveAgain)})))
            return;
        // The poll went on while the question was open: the sensor may have fallen silent.
        if (!readingFresh(notStored))
            return;
    }
    // N is read after the repeated freshness check, so it is the reading that passed it.
    const int N = latest_->N;
    const QString litresText = view_.nextLitres();
    const QString stepText = view_.step();
    const auto litres = fieldValue(litresText, 4);
    const auto step = fieldValue(stepText, 3);
    if (!litres || !step) {
        // The message quotes the field that failed: the step text when the litres parsed,
        // otherwise the litres text.
        view_.showMessage(conversionMessage(litres ? stepText : litresText));
        return;
    }
    const int index = static_cast<int>(session_.NextPointIndex);
    // Written before any view change, so a failed write leaves chart, list and counters as they
    // were.
    if (!store({record(index, kUserSave)}))
        return;
    // readingTaken increments the counter after plotting, so counter - 1 is the x of the latest
    // plotted reading.
    view_.addUserPoint(session_.MonitorSampleCounter - 1, N, userPointMark(N, *litres));
    session_.LastUserSaveN = N;
    view_.addRow(session_.MonitorSampleCounter, N, index);
    view_.selectLastRow();
    session_.NextPointIndex = int64_t {index} + 1;
    // The field advances by the step in the draining direction; when no text comes back the field
    // keeps its value.
    const NextLitres next = nextLitres(*litres, *step, view_.draining());
    if (next.text)
        view_.showNextLitres(*next.text);
    if (next.lowerLimit)
        view_.showMessage(uiText(texts::LowerLevel));
}

// The menu item toggles the button's current state.
void CalibrationMonitor::Play1Click() { sbPlayClick(!buttons_.play); }

void CalibrationMonitor::Pause1Click() { sbPauseClick(!buttons_.pause); }

void CalibrationMonitor::Rec1Click()
{
    // The menu records only while the record button is enabled.
    if (buttons_.rec)
        sbRecClick();
}

void CalibrationMonitor::readingTaken(const Reading& reading, const ReadingDisplay& display)
{
    fresh_ = true;
    view_.showReplyLost(false);
    // autoSave runs before latest_ is replaced, so the points it writes take C from the previous
    // reading.
    autoSave(reading, display);
    latest_ = reading;
    latestTemperature_ = display.temperature;
    // Only while Play is down is the reading plotted and the recording time advanced, one step per
    // reading.
    if (!buttons_.play)
        return;
    view_.addLevel(session_.MonitorSampleCounter, reading.N);
    view_.showLastLevel(QString::number(reading.N));
    ++session_.MonitorSampleCounter;
    view_.setTimeAxis(recordingAxis(session_.MonitorSampleCounter));
}

void CalibrationMonitor::pollLost()
{
    // From now on writes that need a current reading refuse until the next reading arrives.
    fresh_ = false;
    view_.showReplyLost(true);
    view_.showLastLevel({});
}

bool CalibrationMonitor::readingFresh(const QString& consequence)
{
    if (fresh_)
        return true;
    view_.showMessage(noReplyText() + consequence);
    return false;
}

// While recording with auto-save on, a reading that leaves the band around AutoSaveReferenceN
// writes two points. E.g. reference 800 and reading 830 at t = 120 store (120, 800) and (121,
// 830), and 830 becomes the new reference.
void CalibrationMonitor::autoSave(const Reading& reading, const ReadingDisplay& display)
{
    if (!buttons_.play || !session_.open() || !host_.autoSaveOn())
        return;
    const int reference = session_.AutoSaveReferenceN;
    if (!leavesAutoSaveBand(reading.N, reference, host_.autoSaveConstant()))
        return;
    // Nothing is recorded that cannot be written: the recording stops.
    if (!roomFor(2)) {
        stopRecording();
        return;
    }
    // The end of the old level at this reading's time and the start of the new one a second
    // later, so that a reload draws the level as steps; C is the previous reading's.
    const int n = static_cast<int>(session_.NextPointIndex);
    const int64_t t = session_.MonitorSampleCounter;
    PointRecord before = record(n, kAutoSave);
    before.N = reference;
    before.tetmo = display.temperature;
    // The second point copies the first, so clock, litres, status, C and temperature match; only
    // index, time and N change.
    PointRecord after = before;
    after.index = n + 1;
    after.time = static_cast<int>(static_cast<uint32_t>(t + 1));
    after.N = reading.N;
    // A failed write stops recording, so later readings do not keep failing.
    if (!store({before, after})) {
        stopRecording();
        return;
    }
    view_.addRow(t, reference, n);
    view_.addRow(t + 1, reading.N, n + 1);
    session_.NextPointIndex = int64_t {n} + 2;
    view_.selectLastRow();
    session_.AutoSaveReferenceN = reading.N;
}

void CalibrationMonitor::stopRecording()
{
    buttons_.play = false;
    buttons_.rec = false;
    buttons_.navigation = true;
    buttons_.startValue = true;
    showButtons();
}

void CalibrationMonitor::sbUpClick()
{
    // Navigation moves two samples per click; the speed buttons move five.
    session_.MonitorViewPosition += 2;
    view_.setTimeAxis(navigationWindow(session_.MonitorViewPosition));
    view_.setZoomed(true);
}

void CalibrationMonitor::sbDownClick()
{
    // Moving back is refused once the position has reached zero or less.
    if (session_.MonitorViewPosition <= 0)
        return;
    session_.MonitorViewPosition -= 2;
    view_.setTimeAxis(navigationWindow(session_.MonitorViewPosition));
    view_.setZoomed(true);
}

void CalibrationMonitor::sbSpeedUpClick()
{
    session_.MonitorViewPosition += 5;
    // Zoomed, the time window moves; otherwise the whole calibration stays in view and only the
    // cursor moves.
    if (view_.zoomed())
        view_.setTimeAxis(navigationWindow(session_.MonitorViewPosition));
    else
        view_.showCursor(session_.MonitorViewPosition);
}

void CalibrationMonitor::sbSpeedDownClick()
{
    if (session_.MonitorViewPosition <= 0)
        return;
    session_.MonitorViewPosition -= 5;
    if (view_.zoomed()) {
        view_.setTimeAxis(navigationWindow(session_.MonitorViewPosition));
        view_.setZoomed(true);
    } else {
        view_.showCursor(session_.MonitorViewPosition);
    }
}

void CalibrationMonitor::N1Click()
{
    // Zooms to the window around the current navigation position; N4Click shows the whole
    // calibration instead.
    view_.setZoomed(true);
    levelAxis();
    view_.setTimeAxis(navigationWindow(session_.MonitorViewPosition));
}

void CalibrationMonitor::N4Click()
{
    view_.setZoomed(false);
    levelAxis();
    view_.setTimeAxis(wholeCalibration(session_.MonitorSampleCounter));
}

void CalibrationMonitor::ValueListEditorSelectCell(int pointIndex, int64_t time)
{
    // The selection is always recorded for delete, properties and correction. The chart moves only
    // when not recording.
    session_.SelectedPointIndex = pointIndex;
    if (buttons_.play)
        return;
    session_.MonitorViewPosition = time;
    levelAxis();
    if (view_.zoomed()) {
        view_.setTimeAxis(navigationWindow(time));
        view_.showCursor(time);
    } else {
        view_.showCursor(time);
        view_.setTimeAxis(wholeCalibration(session_.MonitorSampleCounter));
    }
}

void CalibrationMonitor::ChartClickSeries(double x, bool leftButton)
{
    if (!leftButton || buttons_.play)
        return;
    // The click's time is rounded to the nearest sample to find its list row.
    view_.selectRowAt(std::llround(x));
}

StoredPoint CalibrationMonitor::selectedPoint() const
{
    // For a point missing from the file, the result carries only the index and every field is
    // empty, so callers show their fallbacks.
    if (auto p = session_.file().point(session_.SelectedPointIndex))
        return std::move(*p);
    StoredPoint none;
    none.index = session_.SelectedPointIndex;
    return none;
}

void CalibrationMonitor::N7Click()
{
    if (!session_.open())
        return;
    // A current row of zero or less counts as no point to delete.
    if (view_.currentRow() <= 0) {
        view_.showMessage(QStringLiteral("Нет точек для удаления."));
        return;
    }
    ProtocolFile file = session_.file();
    const int index = session_.SelectedPointIndex;
    const StoredPoint p = selectedPoint();
    const auto field = [](const std::optional<std::string>& v) {
        return QString::fromStdString(v.value_or("undefined"));
    };
    const QString question =
        lines({uiText(texts::DeletePoint), uiText(texts::DeleteLevel) + field(p.FilterN),
               uiText(texts::DeleteLitres) + field(p.liter), uiText(texts::DeleteTime) + field(p.Time),
               uiText(texts::DeleteClock) + field(p.Sistem_Time), uiText(texts::DeleteTemperature) + field(p.Tetmo),
               uiText(texts::DeleteStatus) + field(p.Status_Save), uiText(texts::WillBeDeleted)});
    if (view_.askOkCancel(question)) {
        if (!file.deletePoint(index))
            view_.showMessage(protocolNotWritten(session_.ProtocolPath));
        // After a delete, the chart, list and counters are rebuilt from the file.
        reload();
    }
    // The host reopens the protocol whether or not the fitter confirmed.
    host_.reopenProtocol();
}

void CalibrationMonitor::N3Click()
{
    if (!session_.open())
        return;
    const int index = session_.SelectedPointIndex;
    const StoredPoint p = selectedPoint();
    PointPropertiesText t;
    t.caption = uiText(texts::PointProperties);
    t.number = uiText(texts::PointNumber) + QString::number(index);
    t.level = uiText(texts::PointLevel) + QString::fromStdString(p.FilterN.value_or("0"));
    // Stored litres are parsed and re-printed as a plain number; unparsable text shows 0.
    t.volume = uiText(texts::PointVolume) + plainNumber(storedNumber(p.liter.value_or("0")).value_or(0)) +
               uiText(texts::Litres);
    t.time = uiText(texts::PointTime) + QString::fromStdString(p.Time.value_or("0")) + uiText(texts::Seconds);
    t.clock = uiText(texts::PointClock) + QString::fromStdString(p.Sistem_Time.value_or("00:00:00"));
    t.status = uiText(texts::PointStatus) + QString::fromStdString(p.Status_Save.value_or("undefined")) +
               QLatin1Char(']');
    view_.showPointProperties(t);
}

void CalibrationMonitor::N5Click()
{
    if (!session_.open())
        return;
    const StoredPoint p = selectedPoint();
    // Kept in the session so OKBtnClick can turn the typed value into a difference.
    session_.OldPointLitres = p.liter ? storedNumber(*p.liter).value_or(0) : 0;
    view_.showCorrection(uiText(texts::CurrentFuel) + plainNumber(session_.OldPointLitres) +
                         uiText(texts::ReplaceWith));
}

void CalibrationMonitor::OKBtnClick(const QString& typed)
{
    // A level that is no number corrects nothing; the window stays for another.
    const auto litres = parseMaskedNumber(typed);
    if (!litres) {
        view_.showMessage(conversionMessage(typed));
        return;
    }
    // E.g. old 150.5 and typed 152.0 give a delta of 1.5.
    const double delta = *litres - session_.OldPointLitres;
    const Answer answer = view_.askYesNoCancel(uiText(texts::ChangeFollowing) + formatNumber(delta, 2, 4) +
                                               uiText(texts::LitresQuestion));
    // Yes and No both correct the point and pass answer == Yes to correctLitres; Cancel writes
    // nothing, but the correction window still closes.
    if (answer != Answer::Cancel) {
        ProtocolFile file = session_.file();
        const ProtocolFile::Correction done =
            file.correctLitres(session_.SelectedPointIndex, delta, answer == Answer::Yes);
        if (!done.written)
            view_.showMessage(protocolNotWritten(session_.ProtocolPath));
        else if (answer == Answer::Yes && done.lastLitres)
            if (const auto start = litreFieldText(*done.lastLitres))
                view_.showStartLitres(*start);
        reload();
    }
    host_.reopenProtocol();
    view_.hideCorrection();
}

void CalibrationMonitor::FormClose()
{
    // In calibration mode, closing the monitor ends the calibration. When only viewing, it
    // re-enables the main form.
    if (calibrationMode_) {
        closeCalibration();
        return;
    }
    host_.setMainFormEnabled(true);
    view_.hideMonitor();
}

void CalibrationMonitor::closeCalibration()
{
    // Cleared first, so a close event raised by hideMonitor does not call closeCalibration again.
    calibrationMode_ = false;
    view_.storePosition();
    view_.showNextLitres(kEmptyLitres);
    view_.showStep(kEmptyStep);
    view_.hideMonitor();
    buttons_.play = false;
    buttons_.pause = false;
    buttons_.stop = true;
    buttons_.startValue = true;
    showButtons();
    session_.MonitorSampleCounter = 0;
    view_.clearLevelCurve();
    view_.setTimeAxis({0, 50});
    pages_.applyControlStates(sensorPagesEnabled(true));
    host_.showMainForm();
    view_.showLastLevel(QStringLiteral("0"));
    // The port closes before the export question, so no readings arrive while it is open.
    host_.closePort();
    host_.clearHeaderFields();
    if (view_.askYesNo(lines({uiText(texts::Attention), uiText(texts::ExportQuestion), session_.ProtocolPath,
                              uiText(texts::ExportYes)})))
        host_.exportProtocol();
    // The session closes only after the export question, whose text includes its ProtocolPath.
    session_.close();
}

void CalibrationMonitor::portOpened()
{
    // An open port makes recording possible; readingFresh still demands a reading first.
    buttons_.rec = true;
    showButtons();
}

void CalibrationMonitor::portClosed()
{
    // Writes are refused until a reading arrives through a reopened port.
    fresh_ = false;
    buttons_.play = false;
    buttons_.pause = false;
    buttons_.stop = true;
    showButtons();
}

void CalibrationMonitor::resetForNewProtocol()
{
    view_.showNextLitres(kEmptyLitres);
    view_.showStep(kEmptyStep);
    view_.showStartLitres(kEmptyLitres);
    view_.clearChart();
    view_.clearList();
}

// Unlike reload, this leaves the session counters alone and only draws the file's points, setting
// both litre fields from the last point.
void CalibrationMonitor::showLoaded(const ProtocolPoints& points)
{
    view_.showNextLitres(kEmptyLitres);
    view_.showStep(kEmptyStep);
    view_.clearChart();
    view_.clearList();
    drawPoints(points);
    if (const PointValues* last = points.last()) {
        view_.setTimeAxis({0, static_cast<double>(last->time)});
        if (const auto litres = litreFieldText(last->litres)) {
            view_.showNextLitres(*litres);
            view_.showStartLitres(*litres);
        }
    }
    view_.selectLastRow();
}

}  // namespace brindor
