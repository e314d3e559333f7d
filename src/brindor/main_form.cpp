#include "main_form.h"

#include "about_box.h"
#include "language_ref.h"
#include "number_format.h"
#include "program_identity.h"
#include "terminal_form.h"
#include "ui_texts.h"

#include "platform/gui/dialogs.h"
#include "platform/serial_port.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTime>
#include <QUrl>

namespace Tuning_capa_sens_U {

using brindor::uiText;

namespace {

const QColor kIndicatorOn(Qt::green);
const QColor kIndicatorOff(128, 0, 0);

constexpr ComPort::TBaudRate kSpeeds[] = {ComPort::br2400,  ComPort::br4800,  ComPort::br9600,  ComPort::br19200,
                                          ComPort::br38400, ComPort::br57600, ComPort::br115200};

void fillNumbers(QComboBox* box, int last)
{
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
}

}  // namespace

TForm1::TForm1(brindor::SettingsStore& store, const QString& fmsParameterPath, QWidget* parent)
    : QMainWindow(parent), machine(FPort, *this), store_(store)
{
    FPort.ComProp.BaudRate = ComPort::br19200;
    FPort.ComProp.ByteSize = ComPort::bs8;
    FPort.ComProp.Parity = ComPort::ptNONE;
    FPort.ComProp.Stopbits = ComPort::sb1BITS;
    FPort.setInBufSize(500);
    FPort.WaitFullBuffer = false;

    buildLayout();
    connectHandlers();
    creationSteps(fmsParameterPath);
    machine.Timer1.start();
    machine.TimerSystemTime.start();
}

TForm1::~TForm1() { FPort.Close(); }

void TForm1::attachForms(Terminal_U::TForm3* terminal, Help_Progral::TAboutBox* about)
{
    terminal_ = terminal;
    about_ = about;
    terminal_->onClosed = [this] {
        N5->setChecked(false);
        N5->setText(uiText(154));
    };
}

void TForm1::connectHandlers()
{
    connect(COM1, &QAction::triggered, this, &TForm1::COM1Click);
    connect(bbDublComOpen, &QPushButton::clicked, this, &TForm1::COM1Click);
    connect(COM2, &QAction::triggered, this, &TForm1::COM2Click);
    connect(bbDublComClose, &QPushButton::clicked, this, &TForm1::COM2Click);
    connect(cbRTS, &QCheckBox::toggled, this, &TForm1::cbRTSClick);
    connect(cbDTR, &QCheckBox::toggled, this, &TForm1::cbDTRClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(N22, &QAction::triggered, this, &TForm1::N22Click);
    connect(N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(N13, &QAction::triggered, this, &TForm1::N13Click);
    connect(English1, &QAction::triggered, this, &TForm1::English1Click);
    connect(Rus1, &QAction::triggered, this, &TForm1::Rus1Click);
    connect(BitBtn9, &QPushButton::clicked, this, &TForm1::BitBtn9Click);
    connect(BitBtn10, &QPushButton::clicked, this, &TForm1::BitBtn10Click);
    connect(PageControl, &QTabWidget::currentChanged, this, &TForm1::PageControlChange);
    // A choice of the fitter's only: the decoders select entries without running it.
    connect(cbSetingAdres, &QComboBox::activated, this, [this] { machine.cbSetingAdresClick(); });
    connect(bbConnect, &QPushButton::clicked, this, [this] { machine.bbConnectClick(); });
    connect(bbReadAvtomod, &QPushButton::clicked, this, [this] { machine.bbReadAvtomodClick(); });
    connect(bbNewAdres, &QPushButton::clicked, this, [this] { machine.bbNewAdresClick(); });
    machine.Timer1.setHandler([this] { Timer1Timer(); });
    machine.TimerSystemTime.setHandler([this] { TimerSystemTimeTimer(); });
    machine.TimerStartWindows.setHandler([this] { TimerStartWindowsTimer(); });
}

void TForm1::creationSteps(const QString& fmsParameterPath)
{
    CreateComPort();
    resize(467, 560);
    if (cbComNum->count() > 0)
        cbComNum->setCurrentIndex(0);

    const brindor::MainFormSettings stored = store_.readMainForm();
    move(stored.Form1_Left, stored.Form1_Top);
    {
        const QSignalBlocker quietRts(cbRTS);
        const QSignalBlocker quietDtr(cbDTR);
        cbRTS->setChecked(stored.RTS);
        cbDTR->setChecked(stored.DTR);
    }
    FPort.ComProp.EnableRTS = stored.RTS;
    FPort.ComProp.EnableDTR = stored.DTR;
    brindor::LanguageIndex = stored.vallatguage;
    if ((stored.View & 0xFF) != 0)
        N22Click();
    else
        N21Click();

    cbNameUser->clear();
    cbNameMashine->clear();
    for (int year = 1960; year <= 2008; ++year)
        cbYear->addItem(QString::number(year));

    // Valid values are 0 and 1; above counts as Russian, below as English.
    brindor::LanguageIndex = std::clamp(brindor::LanguageIndex, 0, 1);
    (brindor::LanguageIndex == 1 ? Rus1 : English1)->setChecked(true);

    meCAPDAC->setText(QStringLiteral("00"));
    meCAPOFF->setText(QStringLiteral("00000"));
    StatusPanels[0]->setText(uiText(306));
    meSN->setText(QStringLiteral("%1").arg(UpDown1->value(), 6, 10, QLatin1Char('0')));

    cbFMSCALCPARAM->addItems(brindor::readFmsCalcParamItems(fmsParameterPath.toStdString()));

    fillNumbers(cbSetingAdres, 255);
    cbSetingAdres->setCurrentIndex(255);
    fillNumbers(cbDublSetingAdres, 255);
    cbDublSetingAdres->setCurrentIndex(255);
    fillNumbers(cbVisableIncAdr, 254);
    cbFlesh->addItems(brindor::probeVariantItems());
    cbFlesh->setCurrentIndex(0);

    machine.TimerReadData.stop();
    Animate->hide();
    COM2->setEnabled(false);
    bbNewAdres->setEnabled(false);
    bbConnect->setEnabled(false);
    DateTimePicker->setDate(QDate::currentDate());

    machine.TimerStartWindows.start();
    machine.TimerSetProtocol.start();

    {
        const QSignalBlocker quiet(PageControl);
        PageControl->setCurrentIndex(0);
        for (int i = 1; i < PageControl->count(); ++i)
            PageControl->setTabVisible(i, false);
    }
    showPageControl(false);
    sInd->hide();
    setWindowTitle(brindor::mainCaption(ProtocolPath));
}

void TForm1::CreateComPort()
{
    for (const std::string& path : platform::listSerialPorts())
        cbComNum->addItem(QString::fromStdString(path));
}

void TForm1::Button1Click()
{
    cbComNum->clear();
    CreateComPort();
    cbComNum->setCurrentIndex(0);
    cbComNum->setFocus();
}

bool TForm1::PortStart()
{
    FPort.Close();
    const QString port = cbComNum->currentText().trimmed();
    if (!port.isEmpty())
        FPort.setComNumber(port.toStdString());
    const int speed = cbSpeedCom->currentIndex();
    if (speed >= 0 && speed < static_cast<int>(std::size(kSpeeds))) {
        FPort.ComProp.BaudRate = kSpeeds[speed];
    } else {
        FPort.ComProp.BaudRate = ComPort::br19200;
        cbSpeedCom->setCurrentIndex(3);
    }
    FPort.Open();
    const QString name = QString::fromStdString(FPort.ComNumber());
    if (FPort.Connected()) {
        StatusPanels[0]->setText(uiText(300) + name + uiText(302));
        StatusPanels[0]->setToolTip(StatusPanels[0]->text());
    } else {
        StatusPanels[0]->setText(uiText(304) + name);
        StatusPanels[0]->setToolTip(StatusPanels[0]->text());
        if (FPort.lastOpenResult() == platform::OpenResult::NoPermission)
            showMessage(QString::fromStdString(platform::describeOpenResult(FPort.lastOpenResult(), FPort.ComNumber())));
        COM2Click();
    }
    FPort.setReadActive(true);
    return FPort.Connected();
}

void TForm1::PortStop()
{
    FPort.Close();
    StatusPanels[0]->setText(uiText(306));
}

void TForm1::COM1Click()
{
    machine.TimerStart.setInterval(200);
    sInd->show();
    if (cbComNum->currentText().trimmed().isEmpty()) {
        showMessage(uiText(206));
        activateWindow();
        return;
    }
    if (!PortStart())
        return;
    COM1->setEnabled(false);
    COM2->setEnabled(true);
    machine.TimerStart.start();
    cbComNum->setEnabled(false);
    bbNewAdres->setEnabled(true);
    bbConnect->setEnabled(true);
    showPageControl(true);
    GroupBox5->hide();
    N6->setEnabled(true);
    bbDublComOpen->setEnabled(false);
    bbDublComClose->setEnabled(true);
    Image->hide();
    machine.TimerWriteDataParam.start();
}

void TForm1::COM2Click()
{
    clickButton10();
    PortStop();
    sInd->hide();
    selectPosition(0);
    COM1->setEnabled(true);
    COM2->setEnabled(false);
    cbComNum->setEnabled(true);
    bbNewAdres->setEnabled(false);
    bbConnect->setEnabled(false);
    machine.portClosed();
    Animate->hide();
    showPageControl(false);
    GroupBox5->show();
    machine.TimerStartWindows.start();
    bbDublComOpen->setEnabled(true);
    bbDublComClose->setEnabled(false);
    Image->show();
}

void TForm1::cbRTSClick() { FPort.ComProp.EnableRTS = cbRTS->isChecked(); }

void TForm1::cbDTRClick() { FPort.ComProp.EnableDTR = cbDTR->isChecked(); }

void TForm1::Timer1Timer()
{
    setWindowTitle(brindor::mainCaption(ProtocolPath));
    N6->setEnabled(protocolOpen());
    txt1->setEnabled(protocolOpen());
    const auto* carrierCheck = brindor::findFormChild<QCheckBox>(QStringLiteral("TForm7"), QStringLiteral("cbRefCTS"));
    // A port without modem lines (a pty) reports no state at all, which is not a lost carrier.
    const auto modem = FPort.Connected() ? FPort.GetModemState() : std::nullopt;
    if (carrierCheck && carrierCheck->isChecked() && modem && *modem == 0) {
        FPort.setComNumber({});
        COM2Click();
        activateWindow();
        cbComNum->clear();
        cbComNum->setEditText({});
        CreateComPort();
    }
}

void TForm1::TimerSystemTimeTimer()
{
    machine.countdownTick();
    StatusPanels[3]->setText(brindor::clockText(QTime::currentTime()));
}

void TForm1::TimerStartWindowsTimer()
{
    machine.TimerStartWindows.stop();
    // Numbers are written and read by the program itself with ",", so the user's locale needs
    // no check and the system's settings are never touched.
    if (QWidget* selection = brindor::findForm(QStringLiteral("TForm6")); selection && selection->isVisible())
        selection->setFocus();
}

void TForm1::N3Click() { close(); }

void TForm1::N5Click()
{
    if (!terminal_)
        return;
    if (terminal_->isVisible()) {
        terminal_->hide();
        N5->setChecked(false);
        N5->setText(uiText(154));
    } else {
        terminal_->show();
        N5->setChecked(true);
        N5->setText(uiText(308));
    }
}

void TForm1::N21Click()
{
    N21->setChecked(true);
    N22->setChecked(false);
    cbRTS->hide();
    cbDTR->hide();
    GroupBox20->setFixedHeight(41);
    for (QWidget* w : std::initializer_list<QWidget*> {Label39, GroupBox10, Label14, edC})
        w->hide();
    N5->setVisible(false);
}

void TForm1::N22Click()
{
    N22->setChecked(true);
    N21->setChecked(false);
    cbRTS->show();
    cbDTR->show();
    GroupBox20->setFixedHeight(65);
    for (QWidget* w : std::initializer_list<QWidget*> {Label39, GroupBox10, Label14, edC})
        w->show();
    N5->setVisible(true);
}

void TForm1::N10Click()
{
    if (!about_)
        return;
    QFont font = about_->font();
    font.setPixelSize(10);
    about_->setFont(font);
    about_->Version->setText(brindor::kVersionText);
    about_->show();
    about_->raise();
}

void TForm1::N13Click()
{
    const QString help = QDir::current().filePath(QStringLiteral("HELP.hlp"));
    if (QFile::exists(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TForm1::BitBtn9Click()
{
    selectPage(TabSheet3);
    machine.NextTab();
}

void TForm1::BitBtn10Click()
{
    selectPage(TabSheet1);
    machine.NextTab();
}

void TForm1::English1Click()
{
    brindor::LanguageIndex = 0;
    brindor::Language_Ref();
    English1->setChecked(true);
}

void TForm1::Rus1Click()
{
    brindor::LanguageIndex = 1;
    brindor::Language_Ref();
    Rus1->setChecked(true);
}

void TForm1::PageControlChange() { machine.PageControlChange(); }

void TForm1::closeEvent(QCloseEvent* event)
{
    PortStop();
    machine.portClosed();
    brindor::MainFormSettings s;
    s.Form1_Top = y();
    s.Form1_Left = x();
    s.vallatguage = brindor::LanguageIndex;
    s.RTS = cbRTS->isChecked();
    s.DTR = cbDTR->isChecked();
    s.View = N22->isChecked() ? 1 : 0;
    store_.writeMainForm(s);
    event->accept();
    emit closed();
}

void TForm1::selectPage(QWidget* page)
{
    const QSignalBlocker quiet(PageControl);
    const int index = PageControl->indexOf(page);
    PageControl->setTabVisible(index, true);
    PageControl->setCurrentIndex(index);
}

void TForm1::showPageControl(bool on) { PageControl->setVisible(on); }

void TForm1::traceLine(const QString& line)
{
    if (terminal_)
        terminal_->addLine(line);
}

void TForm1::toggleIndicator() { sInd->setColor(sInd->color() == kIndicatorOn ? kIndicatorOff : kIndicatorOn); }

void TForm1::showLinkAlive()
{
    Animate->hide();
    showPageControl(true);
    GroupBox5->hide();
    Image->hide();
}

void TForm1::showSearching()
{
    Animate->show();
    selectPage(TabSheet3);
    showPageControl(false);
    GroupBox5->show();
    if (QWidget* progress = brindor::findForm(QStringLiteral("TForm2")); progress && progress->isVisible())
        progress->close();
    Image->show();
}

void TForm1::showMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, brindor::kProgramTitle, text);
}

void TForm1::setCountdownLabel(const QString& text) { lbTimeReset->setText(text); }

int TForm1::currentAddress() const
{
    bool ok = false;
    const int address = cbSetingAdres->currentText().toInt(&ok);
    return ok ? std::clamp(address, 0, 255) : 255;
}

int TForm1::newAddress() const
{
    bool ok = false;
    const int address = cbDublSetingAdres->currentText().toInt(&ok);
    return ok ? std::clamp(address, 0, 255) : 255;
}

void TForm1::setCurrentAddress(int address)
{
    const QSignalBlocker quiet(cbSetingAdres);
    cbSetingAdres->setCurrentIndex(address);
}

int TForm1::pagePosition() const
{
    int position = 0;
    for (int i = 0; i < PageControl->currentIndex(); ++i)
        if (PageControl->isTabVisible(i))
            ++position;
    return position;
}

brindor::Page TForm1::shownPage() const
{
    using brindor::Page;
    const QWidget* page = PageControl->currentWidget();
    const std::pair<const QWidget*, Page> pages[] = {
        {TabSheet3, Page::TabSheet3}, {TabSheet1, Page::TabSheet1}, {TabSheet2, Page::TabSheet2},
        {TabSheet5, Page::TabSheet5}, {TabSheet6, Page::TabSheet6}, {TabSheet7, Page::TabSheet7},
        {TabSheet4, Page::TabSheet4}};
    for (const auto& [widget, name] : pages)
        if (widget == page)
            return name;
    return Page::TabSheet3;
}

void TForm1::selectPosition(int position)
{
    int seen = 0;
    for (int i = 0; i < PageControl->count(); ++i) {
        if (!PageControl->isTabVisible(i))
            continue;
        if (seen++ == position) {
            const QSignalBlocker quiet(PageControl);
            PageControl->setCurrentIndex(i);
            return;
        }
    }
}

int TForm1::probeVariantIndex() const { return cbFlesh->currentIndex(); }

}  // namespace Tuning_capa_sens_U
