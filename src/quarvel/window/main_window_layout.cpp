/*
 * Builds the main window's widgets: a fixed-width scrolling column of CategoryPanels on the left
 * of an MDI area, a menu bar with three exclusive radio groups, a three-panel status bar and two
 * timers. It then connects each control's signal to its handler. Only the port panel is visible at
 * start; the others stay hidden until the port and device-window code show them. The object names
 * given through named match the field names in main_window.h. Nothing here starts a timer: the
 * constructor starts the code timer and opening the port starts the search timer.
 */
#include "src/quarvel/window/category_panel.h"
#include "src/quarvel/window/main_window.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace quarvel {

namespace {

using platform::editableCombo;
using platform::menuItem;
using platform::named;
using platform::radioItem;
using platform::readOnlyEdit;

// A probe in its tank with the level at the lower or the upper end of its range marked.
QPixmap probePicture(bool upper)
{
    // The pixmap is 80 by 160 pixels. The tank outline is inset 10 px on each side, making it 60
    // by 140 px.
    constexpr int kWidth = 80;
    constexpr int kHeight = 160;
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawRect(10, 10, kWidth - 20, kHeight - 20);
    // The probe rod is 8 px wide and centred at x = 36 to 44, and runs 132 px down from y = 14.
    painter.fillRect(kWidth / 2 - 4, 14, 8, kHeight - 28, Qt::gray);
    // Worked example: with upper set, the level line is drawn at y = 24, near the top of the tank;
    // otherwise it is drawn at y = 160 - 24 = 136, near the bottom.
    const int level = upper ? 24 : kHeight - 24;
    painter.setPen(QPen(Qt::blue, 3));
    painter.drawLine(12, level, kWidth - 12, level);
    return picture;
}

}  // namespace

void TForm1::buildLayout()
{
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    // With no margins or spacing, the column and the MDI area sit edge to edge.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* scroll = new QScrollArea(central);
    // Because the widget is resizable, the panel group follows the scroll area's width; the
    // horizontal bar is off, so only vertical scrolling happens.
    scroll->setWidgetResizable(true);
    // The width is fixed at 201 px and does not change when the window is resized.
    scroll->setFixedWidth(201);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CategoryPanelGroup1 = named(new QWidget(scroll), "CategoryPanelGroup1");
    auto* column = new QVBoxLayout(CategoryPanelGroup1);
    column->setContentsMargins(2, 2, 2, 2);
    scroll->setWidget(CategoryPanelGroup1);
    row->addWidget(scroll);

    MdiArea = named(new QMdiArea(central), "MdiArea");
    // Stretch factor 1 gives the MDI area all of the width the column does not use.
    row->addWidget(MdiArea, 1);
    // The window takes ownership of central, and with it every child created below.
    setCentralWidget(central);

    // Port management.
    cpRefCOMPort = new CategoryPanel("cpRefCOMPort", CategoryPanelGroup1);
    QWidget* port = cpRefCOMPort;
    lbComPort = named(new QLabel(port), "lbComPort");
    // The port combo is editable, so lbOpenComClick can use a typed name that is not in the list.
    cbComPort = editableCombo("cbComPort", port);
    lbSpeedCOMPort = named(new QLabel(port), "lbSpeedCOMPort");
    cbSpeedCOMPort = named(new QComboBox(port), "cbSpeedCOMPort");
    cbKLIneON = named(new QCheckBox(QStringLiteral("K-Line"), port), "cbKLIneON");
    lbLoadItemCOM = named<QPushButton>("lbLoadItemCOM", port);
    lbOpenCom = named<QPushButton>("lbOpenCom", port);
    lbCloseCom = named<QPushButton>("lbCloseCom", port);
    // Close starts disabled while the port is closed; setPortControlsForOpenPort switches Open and
    // Close over together.
    lbCloseCom->setEnabled(false);
    lbComPort->setBuddy(cbComPort);
    lbSpeedCOMPort->setBuddy(cbSpeedCOMPort);
    for (QWidget* w : std::initializer_list<QWidget*> {lbComPort, cbComPort, lbSpeedCOMPort, cbSpeedCOMPort, cbKLIneON,
                                                        lbLoadItemCOM, lbOpenCom, lbCloseCom})
        cpRefCOMPort->contents()->addWidget(w);
    // The panel starts collapsed here; the constructor expands it after the settings have been
    // loaded.
    cpRefCOMPort->setCollapsed(true);

    // The identified device, filled by the device windows.
    cpTypeDevise = new CategoryPanel("cpTypeDevise", CategoryPanelGroup1);
    QWidget* device = cpTypeDevise;
    lbDateManufact = named(new QLabel(device), "lbDateManufact");
    dtpManuf = named(new QDateEdit(device), "dtpManuf");
    // The manufacture date is for display only: it is read-only and also disabled.
    dtpManuf->setReadOnly(true);
    dtpManuf->setEnabled(false);
    lbSN = named(new QLabel(device), "lbSN");
    edSN = readOnlyEdit("edSN", device);
    edSN->setEnabled(false);
    lbtypeDev = named(new QLabel(device), "lbtypeDev");
    edTypeDev = readOnlyEdit("edTypeDev", device);
    edTypeDev->setEnabled(false);
    // Its text is a built-in one of each language (ApplyLanguage).
    lbCodeCLoad = named(new QLabel(device), "lbCodeCLoad");
    edCodeCLoad = readOnlyEdit("edCodeCLoad", device);
    // The code field uses a bold 16-pixel font.
    QFont bold = edCodeCLoad->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    edCodeCLoad->setFont(bold);
    // "0" is shown until the first code-timer tick, about one second after the constructor starts
    // that timer.
    edCodeCLoad->setText(QStringLiteral("0"));
    // Each label names its field, for the keyboard and a screen reader.
    for (const auto& [label, field] : {std::pair<QLabel*, QWidget*> {lbDateManufact, dtpManuf}, {lbSN, edSN},
                                       {lbtypeDev, edTypeDev}, {lbCodeCLoad, edCodeCLoad}})
        label->setBuddy(field);
    for (QWidget* w : std::initializer_list<QWidget*> {lbDateManufact, dtpManuf, lbSN, edSN, lbtypeDev, edTypeDev,
                                                        lbCodeCLoad, edCodeCLoad})
        cpTypeDevise->contents()->addWidget(w);

    // The KM window's scale and litres panel.
    cpRefLitrToBit = new CategoryPanel("cpRefLitrToBit", CategoryPanelGroup1);
    QWidget* litres = cpRefLitrToBit;
    Label2 = named(new QLabel(litres), "Label2");
    Label2->setWordWrap(true);
    cbFullScale1 = named(new QCheckBox(litres), "cbFullScale1");
    cbLiterToBit = named(new QCheckBox(litres), "cbLiterToBit");
    lbOffSetScaleBegin = named(new QLabel(litres), "lbOffSetScaleBegin");
    // The offset is only shown; this panel has no field where it can be typed.
    edOffSetReal = readOnlyEdit("edOffSetReal", litres);
    lbOffSetScaleBegin->setBuddy(edOffSetReal);
    bbResetOffSet = named<QPushButton>("bbResetOffSet", litres);
    for (QWidget* w : std::initializer_list<QWidget*> {Label2, cbFullScale1, cbLiterToBit, lbOffSetScaleBegin,
                                                        edOffSetReal, bbResetOffSet})
        cpRefLitrToBit->contents()->addWidget(w);

    // The KT 0800 engineering window's scale-stretching panel.
    cpHelpFMSScale = new CategoryPanel("cpHelpFMSScale", CategoryPanelGroup1);
    Label1 = named(new QLabel(cpHelpFMSScale), "Label1");
    Label1->setWordWrap(true);
    cbFMSScale = named(new QCheckBox(cpHelpFMSScale), "cbFMSScale");
    cpHelpFMSScale->contents()->addWidget(Label1);
    cpHelpFMSScale->contents()->addWidget(cbFMSScale);

    // The probe pictures of the engineering windows.
    cpImegProbe = new CategoryPanel("cpImegProbe", CategoryPanelGroup1);
    ImUpper = named(new QLabel(cpImegProbe), "ImUpper");
    ImUpper->setPixmap(probePicture(true));
    ImLower = named(new QLabel(cpImegProbe), "ImLower");
    ImLower->setPixmap(probePicture(false));
    cpImegProbe->contents()->addWidget(ImUpper);
    cpImegProbe->contents()->addWidget(ImLower);

    // Search progress.
    cpFindDevise = new CategoryPanel("cpFindDevise", CategoryPanelGroup1);
    lbFondDev = named(new QLabel(cpFindDevise), "lbFondDev");
    ProgressBar1 = named(new QProgressBar(cpFindDevise), "ProgressBar1");
    // The range is 0 to 260, matched against the scan thread's AddressesTried count on each
    // search-timer tick.
    ProgressBar1->setRange(0, 260);
    ProgressBar1->setValue(0);
    ProgressBar2 = named(new QProgressBar(cpFindDevise), "ProgressBar2");
    // The range is 0 to 8 for the automatic speed cycle. The bar is hidden until NextAutoSpeed
    // shows it when a cycle restarts.
    ProgressBar2->setRange(0, 8);
    ProgressBar2->setValue(0);
    ProgressBar2->hide();
    for (QWidget* w : std::initializer_list<QWidget*> {lbFondDev, ProgressBar1, ProgressBar2})
        cpFindDevise->contents()->addWidget(w);
    cpFindDevise->setCollapsed(true);

    // Calibration files and exports.
    cpControlFileTar = new CategoryPanel("cpControlFileTar", CategoryPanelGroup1);
    bbSaveProtocole = named<QPushButton>("bbSaveProtocole", cpControlFileTar);
    bbLoadProtocle = named<QPushButton>("bbLoadProtocle", cpControlFileTar);
    bbExportToExel = named<QPushButton>("bbExportToExel", cpControlFileTar);
    bbExportToTxt = named<QPushButton>("bbExportToTxt", cpControlFileTar);
    for (QWidget* w : std::initializer_list<QWidget*> {bbSaveProtocole, bbLoadProtocle, bbExportToExel, bbExportToTxt})
        cpControlFileTar->contents()->addWidget(w);

    // The panels are added to the column in this order, top to bottom.
    for (CategoryPanel* panel : {cpRefCOMPort, cpTypeDevise, cpRefLitrToBit, cpHelpFMSScale, cpImegProbe, cpFindDevise,
                                 cpControlFileTar})
        column->addWidget(panel);
    // The trailing stretch keeps the panels packed at the top of the column instead of spread out
    // over its height.
    column->addStretch(1);
    // Every panel except the port panel starts hidden; lbCloseComClick hides the same six again.
    for (CategoryPanel* panel : {cpTypeDevise, cpRefLitrToBit, cpHelpFMSScale, cpImegProbe, cpFindDevise,
                                 cpControlFileTar})
        panel->hide();

    StatusPanel0 = named(new QLabel(this), "StatusPanel0");
    StatusPanel0->setFixedWidth(200);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // The status bar gets three label panels of 200, 100 and 50 px, and only the first has a
    // field: statusText reads it.
    statusBar()->addWidget(StatusPanel0);
    for (int width : {100, 50}) {
        auto* panel = new QLabel(this);
        panel->setFixedWidth(width);
        statusBar()->addWidget(panel);
    }

    TimerSelectDevise = named(new QTimer(this), "TimerSelectDevise");
    // While the port is open, the search timer polls the scan thread every 10 ms.
    TimerSelectDevise->setInterval(10);
    TimerLoadCCode = named(new QTimer(this), "TimerLoadCCode");
    TimerLoadCCode->setInterval(1000);
}

void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // The menus are made with empty titles.
    N1 = named(bar->addMenu(QString()), "N1");
    bdx2txt1 = menuItem(N1, "bdx2txt1");

    N3 = named(bar->addMenu(QString()), "N3");
    // A QActionGroup is exclusive by default, so exactly one of Open or Close is marked. Close is
    // marked at start because the port starts closed.
    auto* portGroup = new QActionGroup(this);
    N8 = radioItem(N3, portGroup, "N8", false);
    N9 = radioItem(N3, portGroup, "N9", true);
    named(N3->addSeparator(), "N10");

    N4 = named(bar->addMenu(QString()), "N4");
    auto* viewGroup = new QActionGroup(this);
    N5 = radioItem(N4, viewGroup, "N5", false);
    // Normal is the view marked at start.
    N6 = radioItem(N4, viewGroup, "N6", true);
    named(N4->addSeparator(), "N7");
    bbLanguage = named(N4->addMenu(QString()), "bbLanguage");
    auto* languageGroup = new QActionGroup(this);
    // The first language is marked at start.
    bbLanguage1 = radioItem(bbLanguage, languageGroup, "bbLanguage1", true);
    bbLanguage2 = radioItem(bbLanguage, languageGroup, "bbLanguage2", false);
    bbLanguage3 = radioItem(bbLanguage, languageGroup, "bbLanguage3", false);
    bbLanguageRedaction = menuItem(N4, "bbLanguageRedaction");
}

void TForm1::connectHandlers()
{
    // Each connection uses this as its context, so it is dropped when the window is destroyed.
    connect(lbLoadItemCOM, &QPushButton::clicked, this, [this] { lbLoadItemCOMClick(); });
    connect(lbOpenCom, &QPushButton::clicked, this, [this] { lbOpenComClick(); });
    connect(lbCloseCom, &QPushButton::clicked, this, [this] { lbCloseComClick(); });
    // The checkboxes use toggled, which also fires on programmatic setChecked. This is why
    // lbCloseComClick blocks their signals while it clears them.
    connect(cbKLIneON, &QCheckBox::toggled, this, [this] { cbKLIneONClick(); });
    connect(cbFMSScale, &QCheckBox::toggled, this, [this] { cbFMSScaleClick(); });
    connect(cbFullScale1, &QCheckBox::toggled, this, [this] { cbFullScale1Click(); });
    connect(cbLiterToBit, &QCheckBox::toggled, this, [this] { cbLiterToBitClick(); });
    connect(bbResetOffSet, &QPushButton::clicked, this, [this] { bbResetOffSetClick(); });
    connect(TimerSelectDevise, &QTimer::timeout, this, [this] { TimerSelectDeviseTimer(); });
    connect(TimerLoadCCode, &QTimer::timeout, this, [this] { TimerLoadCCodeTimer(); });
    // QAction::triggered fires on activation, not on setChecked, so setPortControlsForOpenPort
    // marking N8 or N9 does not re-enter these handlers.
    connect(N8, &QAction::triggered, this, [this] { N8Click(); });
    connect(N9, &QAction::triggered, this, [this] { N9Click(); });
    connect(N5, &QAction::triggered, this, [this] { N5Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(bbLanguage1, &QAction::triggered, this, [this] { bbLanguage1Click(); });
    connect(bbLanguage2, &QAction::triggered, this, [this] { bbLanguage2Click(); });
    connect(bbLanguage3, &QAction::triggered, this, [this] { bbLanguage3Click(); });
    connect(bbLanguageRedaction, &QAction::triggered, this, [this] { bbLanguageRedactionClick(); });
    connect(bdx2txt1, &QAction::triggered, this, [this] { bdx2txt1Click(); });
    connect(bbSaveProtocole, &QPushButton::clicked, this, [this] { bbSaveProtocoleClick(); });
    connect(bbLoadProtocle, &QPushButton::clicked, this, [this] { bbLoadProtocleClick(); });
    connect(bbExportToTxt, &QPushButton::clicked, this, [this] { bbExportToTxtClick(); });
    connect(bbExportToExel, &QPushButton::clicked, this, [this] { bbExportToExelClick(); });
}

}  // namespace quarvel
