/*
 * Builds every widget of the monitor window and places it in the window's layout. buildLayout
 * makes the chart and the value list, then calls buildNavigation, buildPanel and buildMenus in
 * that order, so the panel's fields and buttons exist before the tab order and the menus are set.
 * Three series share one time axis and one level axis. The panel's litre fields, spinners and
 * state buttons are created here without handlers; the series, the list and the labels start empty
 * or at their first values until the MonitorView methods fill them.
 */
#include "src/brindor/monitor_form.h"

#include "src/brindor/pages/up_down.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QProgressBar>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::readOnlyEdit;

namespace {

// Buttons are checkable unless told otherwise; the navigation buttons and sbRec pass false so that
// they act on each press and do not stay down.
QToolButton* stateButton(const char* name, const QString& glyph, const QString& hint, bool checkable = true)
{
    auto* button = platform::toolButton(name, hint);
    button->setText(glyph);
    button->setCheckable(checkable);
    button->setMinimumSize(40, 32);
    return button;
}

// The caller gives only the pattern; the blank character is appended here.
QLineEdit* litreField(const char* name, const QString& mask)
{
    auto* edit = named<QLineEdit>(name);
    // Every place is a digit; an empty one reads as "0".
    edit->setInputMask(mask + QStringLiteral(";0"));
    edit->setMaximumWidth(90);
    return edit;
}

}  // namespace

void TForm5::buildLayout()
{
    setObjectName(QStringLiteral("TForm5"));
    setMinimumWidth(812);
    resize(900, 560);

    chart_ = new QChart;
    chart_->legend()->hide();
    level_ = new QLineSeries(this);  // the area series does not own its line
    // With no lower series the area is filled from the level line down to the axis.
    Series1 = named(new QAreaSeries(level_), "Series1");
    Series1->setColor(QColor(0, 128, 255, 140));
    Series1->setBorderColor(QColor(0, 90, 200));
    Series2 = named(new QScatterSeries, "Series2");
    Series2->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    Series2->setMarkerSize(9);
    Series2->setColor(QColor(255, 0, 0));
    Series2->setBorderColor(QColor(255, 0, 0));
    Series3 = named(new QLineSeries, "Series3");
    Series3->setColor(QColor(255, 0, 0));
    timeAxis_ = new QValueAxis;
    levelAxis_ = new QValueAxis;
    timeAxis_->setLabelFormat(QStringLiteral("%d"));
    levelAxis_->setLabelFormat(QStringLiteral("%d"));
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(levelAxis_, Qt::AlignLeft);
    // Both axes are added to the chart before the loop, and each series is added before it is
    // attached, because a series can only be attached to an axis that belongs to the same chart.
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*> {Series1, Series2, Series3}) {
        chart_->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(levelAxis_);
    }
    // Starting ranges, kept until setTimeAxis and setLevelAxis replace them.
    timeAxis_->setRange(0, 50);
    levelAxis_->setRange(0, 1024);
    Chart = named(new QChartView(chart_), "Chart");
    Chart->setRenderHint(QPainter::Antialiasing);
    // A right click emits customContextMenuRequested instead of showing a default menu; the value
    // list below does the same.
    Chart->setContextMenuPolicy(Qt::CustomContextMenu);
    Chart->setMinimumHeight(300);

    // Two columns, time and level code, with whole rows selected one at a time and no editing in
    // place.
    ValueListEditor = named<QTableWidget>("ValueListEditor", 0, 2);
    ValueListEditor->setHorizontalHeaderLabels({QStringLiteral("Time, s"), QStringLiteral("     N")});
    ValueListEditor->verticalHeader()->hide();
    ValueListEditor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueListEditor->setSelectionBehavior(QAbstractItemView::SelectRows);
    ValueListEditor->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueListEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    ValueListEditor->horizontalHeader()->setStretchLastSection(true);
    // A row a line of text high, so that the list shows many points at once.
    QHeaderView* rows = ValueListEditor->verticalHeader();
    // For a font 16 px high the rows are 20 px; the minimum is lowered first because the default
    // section size cannot go below it, and Fixed keeps the user from resizing the rows.
    const int rowHeight = ValueListEditor->fontMetrics().height() + 4;
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    ValueListEditor->setMinimumWidth(170);

    auto* splitter = new QSplitter;
    splitter->addWidget(Chart);
    splitter->addWidget(ValueListEditor);
    // Only the chart grows when the window widens; the list keeps its width.
    splitter->setStretchFactor(0, 1);

    ProgressBar1 = named<QProgressBar>("ProgressBar1");
    ProgressBar1->hide();

    auto* layout = new QVBoxLayout(this);
    // The splitter takes all extra height; the navigation bar, progress bar and panel keep their
    // natural heights.
    layout->addWidget(splitter, 1);
    layout->addWidget(buildNavigation());
    layout->addWidget(ProgressBar1);
    layout->addWidget(buildPanel());
    buildMenus();
    // Tab goes from the list straight to the first navigation button.
    setTabOrder(ValueListEditor, sbSpeedDown);
}

QWidget* TForm5::buildNavigation()
{
    auto* bar = new QWidget;
    // Each button moves the view by the seconds in its hint; none of them is checkable.
    sbSpeedDown = stateButton("sbSpeedDown", QStringLiteral("<<"), QStringLiteral("-5 s"), false);
    sbDown = stateButton("sbDown", QStringLiteral("<"), QStringLiteral("-2 s"), false);
    sbUp = stateButton("sbUp", QStringLiteral(">"), QStringLiteral("+2 s"), false);
    sbSpeedUp = stateButton("sbSpeedUp", QStringLiteral(">>"), QStringLiteral("+5 s"), false);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (QToolButton* b : {sbSpeedDown, sbDown, sbUp, sbSpeedUp})
        row->addWidget(b);
    row->addStretch();
    return bar;
}

QWidget* TForm5::buildPanel()
{
    Panel1 = named<QWidget>("Panel1");
    Label3 = named<QLabel>("Label3");
    // The start value has four integer places, matching UpDown3's range of 0 to 9999; the step
    // below has three, matching UpDown1's range of 0 to 999.
    meStartLiter = litreField("meStartLiter", QStringLiteral("9999,99"));
    UpDown3 = named(new UpDown(0, 9999), "UpDown3");
    Label1 = named<QLabel>("Label1");
    meIncrem = litreField("meIncrem", QStringLiteral("999,99"));
    UpDown1 = named(new UpDown(0, 999), "UpDown1");
    Label2 = named<QLabel>("Label2");
    // The next value is shown but cannot be typed.
    meliter = readOnlyEdit("meliter");
    meliter->setMaximumWidth(90);
    // Checkable, so its checked state can tell filling from draining.
    sbProc = stateButton("sbProc", QStringLiteral("+"), QStringLiteral("+ / -"));
    Label4 = named<QLabel>("Label4");
    lbNN = named<QLabel>("lbNN", QStringLiteral("0"));
    // The level code is drawn large and bold so that it reads from a distance.
    QFont large = lbNN->font();
    large.setPointSize(24);
    large.setBold(true);
    lbNN->setFont(large);
    lbNN->setMinimumWidth(120);
    noReplyLabel = named<QLabel>("noReplyLabel");
    noReplyLabel->setStyleSheet(QStringLiteral("color: red"));
    noReplyLabel->hide();
    Label3->setBuddy(meStartLiter);
    Label1->setBuddy(meIncrem);
    Label2->setBuddy(meliter);

    sbPlay = stateButton("sbPlay", QString::fromUtf8("\u25B6"), QStringLiteral("Start (Ctrl+S)"));
    sbPause = stateButton("sbPause", QString::fromUtf8("\u275A\u275A"), QStringLiteral("Pause (Ctrl+P)"));
    sbStop = stateButton("sbStop", QString::fromUtf8("\u25A0"), QStringLiteral("Stop"));
    // The record button starts disabled and does not stay down when pressed.
    sbRec = stateButton("sbRec", QString::fromUtf8("\u25CF"), QStringLiteral("Rec (Ctrl+R)"), false);
    sbRec->setStyleSheet(QStringLiteral("color: red"));
    sbRec->setEnabled(false);

    // Column 0 holds the labels, 1 the fields, 2 the spinners and sbProc, 3 the level code, and 4
    // the state buttons over rows 0 to 2; only column 3 stretches.
    auto* grid = new QGridLayout(Panel1);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(meStartLiter, 0, 1);
    grid->addWidget(UpDown3, 0, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(meIncrem, 1, 1);
    grid->addWidget(UpDown1, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(meliter, 2, 1);
    grid->addWidget(sbProc, 2, 2);
    grid->addWidget(Label4, 0, 3, Qt::AlignCenter);
    grid->addWidget(lbNN, 1, 3, 2, 1, Qt::AlignCenter);
    grid->addWidget(noReplyLabel, 3, 3, Qt::AlignCenter);
    auto* states = new QHBoxLayout;
    for (QToolButton* b : {sbPlay, sbPause, sbStop, sbRec})
        states->addWidget(b);
    grid->addLayout(states, 0, 4, 3, 1);
    grid->setColumnStretch(3, 1);
    return Panel1;
}

void TForm5::buildMenus()
{
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    // The actions are created with empty texts.
    N5 = named(PopupMenu1->addAction(QString()), "N5");
    N7 = named(PopupMenu1->addAction(QString()), "N7");
    N4 = named(PopupMenu1->addAction(QString()), "N4");
    N4->setShortcut(QKeySequence(QStringLiteral("Ctrl+Insert")));
    // Showing the whole chart starts disabled.
    N4->setEnabled(false);
    N1 = named(PopupMenu1->addAction(QString()), "N1");
    N1->setShortcut(QKeySequence(Qt::Key_Insert));
    N3 = named(PopupMenu1->addAction(QString()), "N3");
    // The menu's shortcuts work while the window is active, the menu closed.
    addActions(PopupMenu1->actions());
    // These actions belong to the window, not the menu, so their shortcuts work without any menu
    // entry.
    Play1 = named(new QAction(this), "Play1");
    Play1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    Pause1 = named(new QAction(this), "Pause1");
    Pause1->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    Rec1 = named(new QAction(this), "Rec1");
    Rec1->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    addActions({Play1, Pause1, Rec1});
}

}  // namespace brindor
