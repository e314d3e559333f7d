/*
 * Builds every widget of the main form and draws its link indicator. buildLayout runs the steps in
 * order: the menu bar, the seven pages in PageControl, the picture and search animation, one
 * central column stacking the port group, Animate, Image and PageControl, and last the four
 * status-bar panels with the hidden report progress bar and sInd. Each widget is kept in a public
 * member of TForm1, which the form's other files use directly.
 */
#include "src/brindor/main_form.h"

#include "src/brindor/pages/calibration_page.h"
#include "src/brindor/pages/coordination_page.h"
#include "src/brindor/pages/fsm_scale_page.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"
#include "src/brindor/pages/protocol_data_page.h"
#include "src/brindor/pages/scale_page.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/protocols/sensor/uart_speed.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brindor {

namespace {

using platform::addSpeedItems;
using platform::menuItem;
using platform::named;
using platform::radioItem;

}  // namespace

LinkIndicator::LinkIndicator(QWidget* parent) : QWidget(parent), color_(Qt::darkRed) {}

void LinkIndicator::setColor(const QColor& color)
{
    color_ = color;
    // update() schedules a repaint rather than painting now, so the new colour shows on the next
    // paint event.
    update();
}

void LinkIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color_);
    painter.setPen(Qt::black);
    // The square is 2 pixels smaller than the shorter side and centred: at the 16×16 size hint,
    // side is 14 and the square sits at (1, 1).
    const int side = std::min(width(), height()) - 2;
    painter.drawRoundedRect(QRect((width() - side) / 2, (height() - side) / 2, side, side), 4, 4);
}

void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    // The menus are created with empty titles; only the help menu gets a fixed title, "?".
    N1 = named(bar->addMenu(QString()), "N1");
    N14 = menuItem(N1, "N14");
    N14->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    N6 = menuItem(N1, "N6");
    N6->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    txt1 = menuItem(N1, "txt1");
    N20 = menuItem(N1, "N20");
    // Out of the menu, but on the form, so its shortcut works (a hidden action's does not).
    WORD1 = named(new QAction(this), "WORD1");
    WORD1->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    addAction(WORD1);
    N1->addSeparator();
    N3 = menuItem(N1, "N3");
    N3->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));

    N2 = named(bar->addMenu(QString()), "N2");
    COM1 = menuItem(N2, "COM1");
    COM2 = menuItem(N2, "COM2");
    N5 = menuItem(N2, "N5");
    N5->setCheckable(true);
    N8 = named(N2->addMenu(QString()), "N8");
    N16 = menuItem(N8, "N16");
    N9 = menuItem(N8, "N9");
    N15 = named(N8->addMenu(QString()), "N15");
    // The group makes the two language items exclusive, and the view group below does the same for
    // Normal and Engineering.
    auto* languages = new QActionGroup(this);
    English1 = radioItem(N15, languages, "English1", false);
    English1->setText(QStringLiteral("English"));
    Rus1 = radioItem(N15, languages, "Rus1", false);
    Rus1->setText(QString::fromUtf8("Русский"));

    N19 = named(bar->addMenu(QString()), "N19");
    auto* views = new QActionGroup(this);
    N21 = radioItem(N19, views, "N21", false);
    N22 = radioItem(N19, views, "N22", false);

    HelpMenu = named(bar->addMenu(QStringLiteral("?")), "HelpMenu");
    N10 = menuItem(HelpMenu, "N10");
    N13 = menuItem(HelpMenu, "N13");
    N13->setShortcut(QKeySequence(Qt::Key_F1));
}

QWidget* TForm1::buildPortGroup()
{
    GroupBox5 = named(new QGroupBox, "GroupBox5");
    Label1 = named(new QLabel, "Label1");
    cbComNum = named(new QComboBox, "cbComNum");
    // Reserves room for 16 characters, so the list keeps its width even before any port is listed.
    cbComNum->setMinimumContentsLength(16);
    Button1 = named(new QPushButton, "Button1");
    Label34 = named(new QLabel, "Label34");
    cbSpeedCom = named(new QComboBox, "cbSpeedCom");
    // The items follow sensor::kUartSpeeds in order, and PortStart maps the selected index through
    // a table built from the same list, so the two stay in step; the list starts on the factory
    // speed.
    addSpeedItems(cbSpeedCom, sensor::kUartSpeeds);
    cbSpeedCom->setCurrentIndex(kFactorySpeedIndex);
    bbDublComOpen = named(new QPushButton, "bbDublComOpen");
    bbDublComClose = named(new QPushButton, "bbDublComClose");
    // No port is open at start, so only the open button is usable; COM1Click and COM2Click swap
    // the two later.
    bbDublComClose->setEnabled(false);
    cbRTS = named(new QCheckBox(QStringLiteral("RTS")), "cbRTS");
    cbDTR = named(new QCheckBox(QStringLiteral("DTR")), "cbDTR");
    Label1->setBuddy(cbComNum);
    Label34->setBuddy(cbSpeedCom);
    auto* grid = new QGridLayout(GroupBox5);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cbComNum, 0, 1);
    grid->addWidget(Button1, 0, 2);
    grid->addWidget(Label34, 1, 0);
    grid->addWidget(cbSpeedCom, 1, 1);
    grid->addWidget(cbRTS, 2, 0);
    grid->addWidget(cbDTR, 2, 1);
    grid->addWidget(bbDublComOpen, 3, 1);
    grid->addWidget(bbDublComClose, 3, 2);
    return GroupBox5;
}

void TForm1::buildPages(const QStringList& probeTypes)
{
    PageControl = named<QTabWidget>("PageControl");
    TabSheet3 = new InformationPage;
    TabSheet1 = new GeneralPage;
    TabSheet2 = new CalibrationPage;
    TabSheet5 = new ScalePage;
    TabSheet6 = new FsmScalePage(probeTypes);
    TabSheet7 = new CoordinationPage;
    TabSheet4 = new ProtocolDataPage;
    // This loop fixes the starting tab indexes, which do not follow the member numbering:
    // TabSheet3 is index 0, TabSheet1 index 1, and TabSheet4 last at index 6; applyPageOrder may
    // move them later.
    for (QWidget* page : std::initializer_list<QWidget*> {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet6,
                                                          TabSheet7, TabSheet4})
        PageControl->addTab(page, QString());
}

void TForm1::buildLayout(const QStringList& probeTypes)
{
    setObjectName(QStringLiteral("TForm1"));
    // Menus and pages come first because the central column adds PageControl, which buildPages
    // creates.
    buildMenus();
    buildPages(probeTypes);

    Image = named(new QLabel(QStringLiteral("Brindor")), "Image");
    Image->setAlignment(Qt::AlignCenter);
    QFont banner = Image->font();
    banner.setPointSize(28);
    banner.setBold(true);
    Image->setFont(banner);
    Image->setMinimumHeight(120);
    Animate = named(new QProgressBar, "Animate");
    // A range of 0 to 0 makes the bar a busy indicator with no value.
    Animate->setRange(0, 0);
    Animate->setTextVisible(false);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(buildPortGroup());
    layout->addWidget(Animate);
    // Image and PageControl get equal stretch, so whichever of them showPageControl leaves shown
    // takes the spare height.
    layout->addWidget(Image, 1);
    layout->addWidget(PageControl, 1);
    setCentralWidget(central);

    // The port's panel is as wide as its text, which names the device path, so it is never cut;
    // the clock's panel takes what the form leaves of its 374 pixels.
    for (int i = 0; i < 4; ++i)
        StatusPanels[i] = new QLabel;
    // Panel 1 is fixed at 31 pixels to hold the link indicator and panel 2 at 122; panel 0 has no
    // width set and follows its text.
    StatusPanels[1]->setFixedWidth(31);
    StatusPanels[2]->setFixedWidth(122);
    StatusPanels[3]->setMaximumWidth(374);
    statusBar()->addWidget(StatusPanels[0]);
    statusBar()->addWidget(StatusPanels[1]);
    statusBar()->addWidget(StatusPanels[2]);
    statusBar()->addWidget(StatusPanels[3], 1);
    StatusPanels[3]->setAlignment(Qt::AlignCenter);
    // As a permanent widget the bar sits at the status bar's right end, hidden until
    // showReportProgress shows it.
    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setMaximumWidth(200);
    ProgressBar1->hide();
    statusBar()->addPermanentWidget(ProgressBar1);
    // sInd lives inside panel 1, laid out with zero margins so it fills the panel; its paintEvent
    // then centres the square.
    sInd = named(new LinkIndicator(StatusPanels[1]), "sInd");
    auto* indicator = new QHBoxLayout(StatusPanels[1]);
    indicator->setContentsMargins(0, 0, 0, 0);
    indicator->addWidget(sInd);
}

}  // namespace brindor
