/*
 * TForm5 is the calibration monitor window: a chart of level against time with user points and
 * their text marks, a table of the points, the step and litre fields, and the play, pause, stop
 * and record buttons. It draws and lists what CalibrationMonitor tells it, and after attach
 * forwards every button, menu item, table selection and chart click to that monitor. It owns the
 * point-properties form and the correction form, disables itself while either is shown and enables
 * itself again through their onClose callbacks. Its position is read from and written to the
 * settings store.
 */
#include "src/brindor/monitor_form.h"

#include "src/brindor/point_forms.h"

#include "src/brindor/pages/up_down.h"
#include "src/brindor/protocol/calibration_monitor.h"
#include "src/brindor/settings/settings_store.h"
#include "src/brindor/texts/program_identity.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>

#include <algorithm>

namespace brindor {

namespace {

// Background of the next-litres field when its value exceeds the tank volume; see meliterChange.
const QColor kAboveTank(245, 245, 156);
// The gap between a mark and its point, and the least between two marks.
constexpr qreal kMarkLift = 6;
constexpr qreal kMarkGap = 2;

void setChecked(QToolButton* button, bool on)
{
    // The signal is held so that setting a state from the monitor does not call the monitor's
    // toggle handler back.
    const QSignalBlocker quiet(button);
    button->setChecked(on);
}

}  // namespace

TForm5::TForm5(SettingsStore& store, CalibrationHost& host)
    : store_(store), host_(host), form8_(std::make_unique<TForm8>()), form15_(std::make_unique<TForm15>())
{
    // Form8 and Form15 are plain pointers to the two forms this window owns through form8_ and
    // form15_.
    Form8 = form8_.get();
    Form15 = form15_.get();
    buildLayout();
    // The last position comes from the WindowsPosition settings, 0 when absent; storePosition
    // writes the same keys.
    const int top = store_.value(settings::WindowsPosition, QStringLiteral("Form5_Top"), 0).toInt();
    const int left = store_.value(settings::WindowsPosition, QStringLiteral("Form5_Left"), 0).toInt();
    platform::placeWindow(*this, left, top, width(), height());
    // The filter records which mouse button pressed on the chart, for chartClick in attach.
    Chart->viewport()->installEventFilter(this);
    // Marks sit at pixel positions worked out from the data, so they are placed again whenever the
    // plot area or an axis range changes.
    connect(chart_, &QChart::plotAreaChanged, this, &TForm5::placeMarks);
    connect(timeAxis_, &QValueAxis::rangeChanged, this, &TForm5::placeMarks);
    connect(levelAxis_, &QValueAxis::rangeChanged, this, &TForm5::placeMarks);
    connect(UpDown1, &UpDown::clicked, this, &TForm5::UpDown1Click);
    connect(UpDown3, &UpDown::clicked, this, &TForm5::UpDown3Click);
    connect(meIncrem, &QLineEdit::textChanged, this, &TForm5::meIncremChange);
    connect(meStartLiter, &QLineEdit::textChanged, this, &TForm5::meStartLiterChange);
    connect(meliter, &QLineEdit::textChanged, this, &TForm5::meliterChange);
    connect(sbProc, &QToolButton::toggled, this, &TForm5::sbProcClick);
    connect(Chart, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Chart->mapToGlobal(at)); });
    connect(ValueListEditor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ValueListEditor->viewport()->mapToGlobal(at)); });
    // showPointProperties disables both this window and the main form, so closing the properties
    // form enables both; showCorrection disables only this window.
    form8_->onClose = [this] {
        setMonitorEnabled(true);
        host_.setMainFormEnabled(true);
    };
    form15_->onClose = [this] { setMonitorEnabled(true); };
    // The start and next litres have four integer digits and the step three, the widths the
    // up-down handlers pass.
    meStartLiter->setText(QStringLiteral("0000,00"));
    meIncrem->setText(QStringLiteral("000,00"));
    meliter->setText(QStringLiteral("0000,00"));
}

TForm5::~TForm5() = default;

// Until attach runs, no button, menu item or chart click reaches the monitor, closeEvent only
// hides the window and selectRow does nothing.
void TForm5::attach(CalibrationMonitor& monitor)
{
    monitor_ = &monitor;
    CalibrationMonitor* m = monitor_;
    // Every change of a state button, by a click, a key or an assistive tool, goes through its
    // handler, which sets the states of all of them quietly.
    connect(sbPlay, &QToolButton::toggled, this, [m](bool down) { m->sbPlayClick(down); });
    connect(sbPause, &QToolButton::toggled, this, [m](bool down) { m->sbPauseClick(down); });
    connect(sbStop, &QToolButton::toggled, this, [m](bool down) { m->sbStopClick(down); });
    connect(sbRec, &QToolButton::clicked, this, [m] { m->sbRecClick(); });
    connect(Play1, &QAction::triggered, this, [m] { m->Play1Click(); });
    connect(Pause1, &QAction::triggered, this, [m] { m->Pause1Click(); });
    connect(Rec1, &QAction::triggered, this, [m] { m->Rec1Click(); });
    connect(sbUp, &QToolButton::clicked, this, [m] { m->sbUpClick(); });
    connect(sbDown, &QToolButton::clicked, this, [m] { m->sbDownClick(); });
    connect(sbSpeedUp, &QToolButton::clicked, this, [m] { m->sbSpeedUpClick(); });
    connect(sbSpeedDown, &QToolButton::clicked, this, [m] { m->sbSpeedDownClick(); });
    connect(N1, &QAction::triggered, this, [m] { m->N1Click(); });
    connect(N4, &QAction::triggered, this, [m] { m->N4Click(); });
    connect(N7, &QAction::triggered, this, [m] { m->N7Click(); });
    connect(N3, &QAction::triggered, this, [m] { m->N3Click(); });
    connect(N5, &QAction::triggered, this, [m] { m->N5Click(); });
    // currentCellChanged also fires with row -1 when the table loses its current cell; that is
    // ignored.
    connect(ValueListEditor, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            selectRow(row);
    });
    // lastButton_ holds the button of the latest press on the chart's viewport, so the monitor
    // learns whether the click was made with the left button.
    const auto chartClick = [this, m](const QPointF& point) { m->ChartClickSeries(point.x(), lastButton_ == Qt::LeftButton); };
    connect(Series1, &QAreaSeries::clicked, this, chartClick);
    connect(Series2, &QScatterSeries::clicked, this, chartClick);
    form15_->onOk = [m](const QString& typed) { m->OKBtnClick(typed); };
}

void TForm5::retranslate()
{
    timeAxis_->setTitleText(uiText(texts::TimeAxis));
    levelAxis_->setTitleText(uiText(texts::LevelAxis));
    Form15->setWindowTitle(uiText(250));
}

bool TForm5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Chart->viewport() && event->type() == QEvent::MouseButtonPress)
        lastButton_ = static_cast<QMouseEvent*>(event)->button();
    // The press is only observed, never consumed, so the chart still receives it.
    return QWidget::eventFilter(watched, event);
}

void TForm5::closeEvent(QCloseEvent* event)
{
    // The event is always accepted; with a monitor attached, FormClose decides what closing does.
    event->accept();
    if (monitor_)
        monitor_->FormClose();
    else
        hide();
}

QStringList TForm5::userMarks() const
{
    QStringList marks;
    // The texts of every mark, in the order they were added, whether drawn or not.
    for (const Mark& m : marks_)
        marks << m.text;
    return marks;
}

std::vector<TForm5::ShownMark> TForm5::shownMarks() const
{
    std::vector<ShownMark> shown;
    // Only marks placeMarks drew are reported, each with its box in scene coordinates.
    for (const QGraphicsSimpleTextItem* item : markItems_)
        if (item->isVisible())
            shown.push_back({item->text(), item->mapRectToScene(item->boundingRect())});
    return shown;
}

void TForm5::clearChart()
{
    level_->clear();
    Series2->clear();
    Series3->clear();
    marks_.clear();
    placeMarks();
}

// Unlike clearChart, this keeps the user points, their marks and the cursor.
void TForm5::clearLevelCurve() { level_->clear(); }

void TForm5::addLevel(int64_t time, int N) { level_->append(static_cast<double>(time), N); }

void TForm5::addUserPoint(int64_t time, int N, const QString& mark)
{
    const QPointF point(static_cast<double>(time), N);
    Series2->append(point);
    // The mark's size is measured once here, since placeMarks needs it at every layout.
    marks_.push_back({point, mark, markSize(mark)});
    placeMarks();
}

void TForm5::addPoints(std::span<const PlottedPoint> points)
{
    // Each series takes its new points in one replace, which redraws it once.
    QList<QPointF> level = level_->points();
    QList<QPointF> user = Series2->points();
    level.reserve(level.size() + static_cast<qsizetype>(points.size()));
    const qsizetype usersBefore = user.size();
    for (const PlottedPoint& p : points) {
        const QPointF point(static_cast<double>(p.time), p.N);
        level.append(point);
        // A point with a mark goes on both the level curve and the user series.
        if (p.mark) {
            user.append(point);
            marks_.push_back({point, *p.mark, markSize(*p.mark)});
        }
    }
    level_->replace(level);
    // The user series is replaced only when some new point carried a mark.
    if (user.size() != usersBefore)
        Series2->replace(user);
    const int first = ValueListEditor->rowCount();
    // The table grows once by the whole batch, and each new row is then filled.
    ValueListEditor->setRowCount(first + static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        setRow(first + static_cast<int>(i), points[i].time, points[i].N, points[i].index);
    placeMarks();
}

QSizeF TForm5::markSize(const QString& mark) const
{
    const QFontMetricsF metrics(markFont_);
    qreal width = 0;
    const QStringList lines = mark.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The widest line sets the width and each line adds one line height: "12\n3456" is as wide as
    // "3456" and two lines tall.
    return {width, metrics.height() * static_cast<qreal>(lines.size())};
}

void TForm5::placeMarks()
{
    // The newest first, so that the point just recorded always shows its mark; a mark whose box
    // meets one already placed is left out, so no more marks are drawn than the plot area holds.
    const QRectF plot = chart_->plotArea();
    std::vector<QRectF> placed;
    size_t drawn = 0;
    for (auto m = marks_.rbegin(); m != marks_.rend(); ++m) {
        const QPointF at = chart_->mapToPosition(m->point, Series2);
        // A point outside the plot area, for instance after zooming in, gets no mark.
        if (!plot.contains(at))
            continue;
        // The box is centred on the point horizontally, its bottom kMarkLift pixels above it.
        const QRectF box(at.x() - m->size.width() / 2, at.y() - m->size.height() - kMarkLift, m->size.width(),
                         m->size.height());
        // A neighbour in time is the likeliest to be in the way: the latest placed are tried first.
        const QRectF clear = box.adjusted(-kMarkGap, -kMarkGap, kMarkGap, kMarkGap);
        // Only the new box is widened by kMarkGap, so two drawn marks are always at least 2 pixels
        // apart.
        if (std::any_of(placed.rbegin(), placed.rend(), [&](const QRectF& other) { return other.intersects(clear); }))
            continue;
        placed.push_back(box);
        // Text items are created only when more marks are drawn than ever before; the chart owns
        // them as their parent item, and spare ones are hidden, not deleted.
        if (drawn == markItems_.size()) {
            auto* item = new QGraphicsSimpleTextItem(chart_);
            item->setFont(markFont_);
            item->setBrush(QColor(255, 0, 0));
            markItems_.push_back(item);
        }
        QGraphicsSimpleTextItem* item = markItems_[drawn++];
        item->setText(m->text);
        item->setPos(box.topLeft());
        item->show();
    }
    for (; drawn < markItems_.size(); ++drawn)
        markItems_[drawn]->hide();
}

void TForm5::showCursor(int64_t x)
{
    Series3->clear();
    // The cursor is a vertical segment at x, from level 5000 down to 0.
    Series3->append(static_cast<double>(x), 5000);
    Series3->append(static_cast<double>(x), 0);
}

void TForm5::setTimeAxis(const AxisRange& range)
{
    // The span is kept at least 1: a range of 100 to 100 becomes 100 to 101.
    timeAxis_->setRange(range.min, std::max(range.max, range.min + 1));
}

void TForm5::setLevelAxis(int max) { levelAxis_->setRange(0, max); }

void TForm5::clearList()
{
    // Held quietly so emptying the table does not report a current-cell change to the monitor.
    const QSignalBlocker quiet(ValueListEditor);
    ValueListEditor->setRowCount(0);
}

void TForm5::addRow(int64_t time, int N, int pointIndex)
{
    const int row = ValueListEditor->rowCount();
    ValueListEditor->insertRow(row);
    setRow(row, time, N, pointIndex);
}

void TForm5::setRow(int row, int64_t time, int N, int pointIndex)
{
    auto* key = new QTableWidgetItem(QString::number(time));
    // The key cell keeps the point's index under UserRole; selectRow reads it back with the time
    // parsed from the cell text.
    key->setData(Qt::UserRole, pointIndex);
    ValueListEditor->setItem(row, 0, key);
    ValueListEditor->setItem(row, 1, new QTableWidgetItem(QString::number(N)));
}

void TForm5::selectRow(int row)
{
    const QTableWidgetItem* key = ValueListEditor->item(row, 0);
    // Does nothing before attach, or for a row without a key cell.
    if (!monitor_ || !key)
        return;
    monitor_->ValueListEditorSelectCell(key->data(Qt::UserRole).toInt(), key->text().toLongLong());
}

void TForm5::selectLastRow()
{
    const int last = ValueListEditor->rowCount() - 1;
    if (last < 0)
        return;
    if (ValueListEditor->currentRow() == last) {
        selectRow(last);  // the same row again: its handler runs all the same
        return;
    }
    // setCurrentCell changes the current row, whose signal then runs selectRow.
    ValueListEditor->setCurrentCell(last, 0);
    ValueListEditor->scrollToItem(ValueListEditor->item(last, 0));
}

bool TForm5::selectRowAt(int64_t time)
{
    const auto found = ValueListEditor->findItems(QString::number(time), Qt::MatchExactly);
    for (QTableWidgetItem* item : found) {
        // Only the time column counts: a level with the same digits is skipped, and the first time
        // match wins.
        if (item->column() != 0)
            continue;
        if (ValueListEditor->currentRow() == item->row())
            selectRow(item->row());
        else
            ValueListEditor->setCurrentCell(item->row(), 0);
        return true;
    }
    return false;
}

int TForm5::currentRow() const { return ValueListEditor->currentRow(); }

QString TForm5::nextLitres() const { return meliter->text(); }

void TForm5::showNextLitres(const QString& text) { meliter->setText(text); }

QString TForm5::step() const { return meIncrem->displayText(); }

void TForm5::showStep(const QString& text) { meIncrem->setText(text); }

void TForm5::showStartLitres(const QString& text) { meStartLiter->setText(text); }

bool TForm5::draining() const { return sbProc->isChecked(); }

void TForm5::showLastLevel(const QString& text) { lbNN->setText(text); }

void TForm5::showReplyLost(bool lost)
{
    if (lost)
        noReplyLabel->setText(noReplyText());
    noReplyLabel->setVisible(lost);
}

void TForm5::focusStep() { meIncrem->setFocus(); }

void TForm5::showButtons(const MonitorButtons& b)
{
    setChecked(sbPlay, b.play);
    setChecked(sbPause, b.pause);
    setChecked(sbStop, b.stop);
    sbRec->setEnabled(b.rec);
    for (QToolButton* n : {sbSpeedDown, sbDown, sbUp, sbSpeedUp})
        n->setEnabled(b.navigation);
    meStartLiter->setEnabled(b.startValue);
    UpDown3->setEnabled(b.startValue);
}

// The zoom state lives in the menu: N4 enabled means zoomed, and setZoomed keeps N1 enabled
// exactly when N4 is not.
bool TForm5::zoomed() const { return N4->isEnabled(); }

void TForm5::setZoomed(bool on)
{
    N4->setEnabled(on);
    N1->setEnabled(!on);
}

void TForm5::showProgress(int maximum)
{
    // The maximum is kept at 1 or more so the bar never becomes a busy indicator.
    ProgressBar1->setRange(0, std::max(maximum, 1));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

void TForm5::setProgress(int position) { ProgressBar1->setValue(position); }

void TForm5::hideProgress()
{
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
}

void TForm5::showMonitor(bool calibrationMode)
{
    // The control panel and the play, pause and record items are offered only in calibration mode;
    // focus goes to the step field there and to the point table otherwise.
    Panel1->setVisible(calibrationMode);
    for (QAction* twin : {Play1, Pause1, Rec1})
        twin->setEnabled(calibrationMode);
    show();
    raise();
    activateWindow();
    (calibrationMode ? static_cast<QWidget*>(meIncrem) : ValueListEditor)->setFocus();
}

void TForm5::hideMonitor()
{
    hide();
    // Hiding restores the panel and the three items, so each showMonitor starts from them shown
    // and enabled.
    Panel1->show();
    for (QAction* twin : {Play1, Pause1, Rec1})
        twin->setEnabled(true);
}

bool TForm5::monitorVisible() const { return isVisible(); }

void TForm5::storePosition()
{
    store_.setValue(settings::WindowsPosition, QStringLiteral("Form5_Top"), y());
    store_.setValue(settings::WindowsPosition, QStringLiteral("Form5_Left"), x());
}

void TForm5::showPointProperties(const PointPropertiesText& text)
{
    // The window stays disabled until the properties form closes; see its onClose in the
    // constructor.
    setMonitorEnabled(false);
    host_.setMainFormEnabled(false);
    form8_->showProperties(text);
}

void TForm5::showCorrection(const QString& label)
{
    setMonitorEnabled(false);
    form15_->showCorrection(label);
}

void TForm5::hideCorrection() { form15_->close(); }

void TForm5::showMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, kProgramTitle, text);
}

bool TForm5::askYesNo(const QString& text)
{
    return platform::showMessage(this, QMessageBox::Information, kProgramTitle, text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TForm5::askOkCancel(const QString& text)
{
    return platform::showMessage(this, QMessageBox::Information, kProgramTitle, text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

Answer TForm5::askYesNoCancel(const QString& text)
{
    switch (platform::showMessage(this, QMessageBox::Information, kProgramTitle, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Any other answer, including closing the box, counts as Cancel.
        return Answer::Cancel;
    }
}

// The up-down's position replaces the step's integer part, 3 digits wide like "000,00".
void TForm5::UpDown1Click() { meIncrem->setText(withIntegerPart(meIncrem->displayText(), UpDown1->position(), 3)); }

void TForm5::UpDown3Click()
{
    // The same for the start litres, 4 digits wide like "0000,00".
    meStartLiter->setText(withIntegerPart(meStartLiter->displayText(), UpDown3->position(), 4));
}

void TForm5::meIncremChange()
{
    // An integer part that does not read as a number leaves the up-down where it is.
    if (const auto part = integerPart(meIncrem->displayText(), 3))
        UpDown1->setPosition(*part);
}

void TForm5::meStartLiterChange()
{
    if (const auto part = integerPart(meStartLiter->displayText(), 4))
        UpDown3->setPosition(*part);
    // The next value restarts from the start value.
    meliter->setText(meStartLiter->displayText());
}

void TForm5::meliterChange()
{
    // Above the tank's volume, when one is entered, the next value stands out.
    const int volume = host_.generalData().UpDown2;
    const auto part = integerPart(meliter->text(), 4);
    QPalette palette = meliter->palette();
    // With a volume of 1000 entered and an integer part read as 1200, the field turns yellow; as
    // 900 it keeps the normal base colour, and a volume of 0 never highlights.
    palette.setColor(QPalette::Base, volume > 0 && part && *part > volume ? kAboveTank
                                                                           : QApplication::palette().color(QPalette::Base));
    meliter->setPalette(palette);
}

// "-" while the button is down, which draining() reports as true, "+" otherwise.
void TForm5::sbProcClick() { sbProc->setText(sbProc->isChecked() ? QStringLiteral("-") : QStringLiteral("+")); }

}  // namespace brindor
