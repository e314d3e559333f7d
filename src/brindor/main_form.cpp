/*
 * Builds the main window and acts as the views that the request machine and the calibration forms
 * report to. The constructor sets the serial port to 19200 baud 8N1 and builds the layout from the
 * FMS parameter items. It then creates the request machine over the tab pages, followed by the
 * calibration and protocol forms that depend on it, wires the menu, button and timer handlers, and
 * restores the stored window, line and view settings. Timer1 watches the port and protocol state,
 * TimerSystemTime drives the machine's countdown and the clock, and TimerWriteDataParam refreshes
 * the information summary and the page switches. Closing stops the port, saves the settings and
 * emits closed.
 */
#include "src/brindor/main_form.h"

#include "src/brindor/about_box.h"
#include "src/brindor/auto_save_form.h"
#include "src/brindor/language_ref.h"
#include "src/brindor/monitor_form.h"
#include "src/brindor/probe_length_form.h"
#include "src/brindor/progress_form.h"
#include "src/brindor/protocol_options_form.h"
#include "src/brindor/terminal_form.h"

#include "src/brindor/core/information_summary.h"
#include "src/brindor/pages/calibration_page.h"
#include "src/brindor/pages/coordination_page.h"
#include "src/brindor/pages/engineering_checks_panel.h"
#include "src/brindor/pages/fsm_scale_page.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"
#include "src/brindor/pages/protocol_data_page.h"
#include "src/brindor/pages/scale_page.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/program_identity.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/window_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTime>
#include <QUrl>

namespace brindor {

namespace {

// The link indicator alternates between these two colours, one step for each accepted reply.
const QColor kIndicatorOn(Qt::green);
const QColor kIndicatorOff(128, 0, 0);

}  // namespace

TForm1::TForm1(SettingsStore& store, const QString& fmsParameterPath, QWidget* parent)
    : QMainWindow(parent), store_(store)
{
    // A settings file that cannot be written is reported in a message box, with the file name on
    // the first line and the reason on the next.
    store_.onSaveFailed([this](const QString& fileName, const QString& reason) {
        showMessage(localText("Настройки не записаны в %1.", "The settings could not be written to %1.").arg(fileName) +
                    QLatin1Char('\n') + reason);
    });
    // The sensor link runs at 19200 baud with 8 data bits, no parity and one stop bit, and has a
    // 500-byte input buffer.
    FPort.ComProp.BaudRate = br19200;
    FPort.ComProp.ByteSize = bs8;
    FPort.ComProp.Parity = ptNONE;
    FPort.ComProp.Stopbits = sb1BITS;
    FPort.setInBufSize(500);
    FPort.WaitFullBuffer = false;

    // The layout comes first because the machine below takes references to its tab pages; Form2
    // must exist before the machine for the same reason.
    buildLayout(readFmsCalcParamItems(fmsParameterPath.toStdString()));
    Form2 = new TForm2(this);
    machine = std::make_unique<RequestMachine>(FPort, MachineViews {*this, *this, *TabSheet1, *TabSheet2, *TabSheet5,
                                                                    *TabSheet6, *TabSheet7, *TabSheet1->checks, *Form2});
    // Closing the calibration window runs the calibration's own close steps.
    Form2->onClose = [this] { machine->calibration.FormClose(); };
    // Constants confirmed in the settings form replace the probe constants the machine uses.
    Form9 = new TForm9(store_, [this](const ProbeConstants& constants) { machine->probe.Constants = constants; }, this);
    // The calibration and protocol forms take the machine, and the handlers below use those forms,
    // so both steps must follow the machine's creation.
    buildCalibrationForms();
    connectHandlers();
    creationSteps();
    machine->Timer1.start();
    machine->TimerSystemTime.start();
}

TForm1::~TForm1()
{
    // In main the store is created before this form, so it outlives the form; its failure callback
    // is cleared so that a later write failure does not call into a destroyed form.
    store_.onSaveFailed({});
    FPort.Close();
}

void TForm1::buildCalibrationForms()
{
    // Form5 and the monitor refer to each other: Form5 is made first, the monitor takes it, and
    // attach then closes the loop. Form6 and the selection follow the same pattern.
    Form5 = std::make_unique<TForm5>(store_, *this);
    monitor = std::make_unique<CalibrationMonitor>(*machine, session, *Form5, *this, *this);
    Form5->attach(*monitor);
    // The auto-save form asks whether the engineering view is on, and it hands control back to the
    // main form when it is done.
    Form7 = std::make_unique<TForm7>(
        store_, [this] { return N22->isChecked(); }, [this] { showMainForm(); });
    Form6 = std::make_unique<TForm6>();
    // The selection needs the monitor, so it is built after it.
    selection = std::make_unique<ProtocolSelection>(*machine, session, *monitor, *Form6, *this, *this, store_);
    Form6->attach(*selection);
}

void TForm1::attachForms(TForm3* terminal, TAboutBox* about)
{
    terminal_ = terminal;
    about_ = about;
    // Closing the terminal window by itself resets the menu item, so the item's check and text
    // match the hidden window.
    terminal_->onClosed = [this] {
        N5->setChecked(false);
        N5->setText(uiText(texts::ShowTerminal));
    };
}

void TForm1::connectHandlers()
{
    // Opening and closing the port each have a menu item and a duplicate button, and both run the
    // same handler.
    connect(COM1, &QAction::triggered, this, &TForm1::COM1Click);
    connect(bbDublComOpen, &QPushButton::clicked, this, &TForm1::COM1Click);
    connect(COM2, &QAction::triggered, this, &TForm1::COM2Click);
    connect(bbDublComClose, &QPushButton::clicked, this, &TForm1::COM2Click);
    connect(cbRTS, &QCheckBox::toggled, this, &TForm1::cbRTSClick);
    connect(cbDTR, &QCheckBox::toggled, this, &TForm1::cbDTRClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(N14, &QAction::triggered, this, &TForm1::N14Click);
    connect(N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(WORD1, &QAction::triggered, this, &TForm1::WORD1Click);
    connect(N20, &QAction::triggered, this, &TForm1::N20Click);
    connect(txt1, &QAction::triggered, this, &TForm1::txt1Click);
    connect(N16, &QAction::triggered, this, &TForm1::N16Click);
    connect(N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(N22, &QAction::triggered, this, &TForm1::N22Click);
    connect(N10, &QAction::triggered, this, &TForm1::N10Click);
    connect(N13, &QAction::triggered, this, &TForm1::N13Click);
    connect(English1, &QAction::triggered, this, &TForm1::English1Click);
    connect(Rus1, &QAction::triggered, this, &TForm1::Rus1Click);
    connect(PageControl, &QTabWidget::currentChanged, this, &TForm1::PageControlChange);
    // The pages can attach only now, once the machine exists and, for TabSheet4, the selection as
    // well.
    TabSheet3->attach(*machine);
    TabSheet1->attach(*machine);
    TabSheet2->attach(*machine);
    TabSheet5->attach(*machine);
    TabSheet6->attach(*machine);
    TabSheet7->attach(*machine);
    TabSheet4->attach(*machine, *selection, store_);
    connect(TabSheet3->BitBtn3, &QPushButton::clicked, this, [this] { selection->showSelection(); });
    connect(TabSheet3->bbOpenDiagram1, &QPushButton::clicked, this, [this] { monitor->bbOpenDiagram1Click(); });
    machine->TimerWriteDataParam.setHandler([this] { TimerWriteDataParamTimer(); });
    // The command-line protocol is opened from a timer, so by the time the event loop fires it,
    // main has already stored the arguments through setCommandLine.
    machine->TimerSetProtocol.setHandler([this] { selection->openFromCommandLine(commandLine_); });
    machine->Timer1.setHandler([this] { Timer1Timer(); });
    machine->TimerSystemTime.setHandler([this] { TimerSystemTimeTimer(); });
    machine->TimerStartWindows.setHandler([this] { TimerStartWindowsTimer(); });
}

void TForm1::creationSteps()
{
    CreateComPort();
    resize(467, 560);
    // When any port is listed, the first one is preselected.
    if (cbComNum->count() > 0)
        cbComNum->setCurrentIndex(0);

    const MainFormSettings stored = store_.readMainForm();
    platform::placeWindow(*this, stored.Form1_Left, stored.Form1_Top, width(), height());
    {
        // Blocking the check boxes' signals keeps their toggle handlers from running while the
        // stored values are restored; the port's line settings are instead set directly below.
        const QSignalBlocker quietRts(cbRTS);
        const QSignalBlocker quietDtr(cbDTR);
        cbRTS->setChecked(stored.RTS);
        cbDTR->setChecked(stored.DTR);
    }
    FPort.ComProp.EnableRTS = stored.RTS;
    FPort.ComProp.EnableDTR = stored.DTR;
    LanguageIndex = stored.vallatguage;
    // Only the low byte of View matters: nonzero turns on the engineering view and zero the basic
    // one, and closeEvent stores 1 or 0.
    if ((stored.View & 0xFF) != 0)
        N22Click();
    else
        N21Click();

    // Valid values are 0 and 1; above counts as Russian, below as English.
    LanguageIndex = std::clamp(LanguageIndex, 0, 1);
    (LanguageIndex == 1 ? Rus1 : English1)->setChecked(true);
    showPortState(uiText(texts::PortClosed));

    // Until a port is open, reading stays stopped, the search animation is hidden, and closing the
    // port, the new-address button and connecting are disabled.
    machine->TimerReadData.stop();
    Animate->hide();
    COM2->setEnabled(false);
    TabSheet1->bbNewAdres->setEnabled(false);
    TabSheet1->bbConnect->setEnabled(false);

    // The two start-up timers run their deferred steps from the event loop: one brings the
    // selection form forward, the other opens the command-line protocol.
    machine->TimerStartWindows.start();
    machine->TimerSetProtocol.start();

    {
        // Signals are blocked so that selecting the first page does not run PageControlChange
        // during construction; every other tab is hidden.
        const QSignalBlocker quiet(PageControl);
        PageControl->setCurrentIndex(0);
        for (int i = 1; i < PageControl->count(); ++i)
            PageControl->setTabVisible(i, false);
    }
    showPageControl(false);
    sInd->hide();
    selection->FormCreate();
    Form6->placeBy(*this);
    setWindowTitle(mainCaption(session.ProtocolPath));
}

void TForm1::Timer1Timer()
{
    // Each tick refreshes the caption and enables exporting only while a protocol is open.
    setWindowTitle(mainCaption(session.ProtocolPath));
    N6->setEnabled(protocolOpen());
    txt1->setEnabled(protocolOpen());
    // A port without modem lines (a pty) reports no state at all, which is not a lost carrier.
    const auto modem = FPort.Connected() ? FPort.GetModemState() : std::nullopt;
    // With loss detection on, a modem state of exactly zero counts as a lost port: the port number
    // is cleared, the port is closed, and the port list is rebuilt from scratch.
    if (Form7->cbRefCTS->isChecked() && modem && *modem == 0) {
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
    // Each tick advances the machine's countdown and shows the current time in the fourth status
    // panel.
    machine->countdownTick();
    StatusPanels[3]->setText(clockText(QTime::currentTime()));
}

void TForm1::TimerStartWindowsTimer()
{
    // Stopping the timer first makes it fire only once.
    machine->TimerStartWindows.stop();
    // Numbers are written and read by the program itself with ",", so the user's locale needs
    // no check and the system's settings are never touched.
    if (Form6->isVisible())
        Form6->activateWindow();
}

void TForm1::N3Click() { close(); }

void TForm1::N5Click()
{
    if (!terminal_)
        return;
    if (terminal_->isVisible()) {
        terminal_->hide();
        N5->setChecked(false);
        N5->setText(uiText(texts::ShowTerminal));
    } else {
        terminal_->show();
        N5->setChecked(true);
        N5->setText(uiText(texts::HideTerminal));
    }
}

void TForm1::N14Click()
{
    selection->showSelection();
    // The monitor goes without its closing steps: the pages it locked take input again.
    Form5->hide();
    // Pages 1 to 4 are re-enabled directly, and then the port is closed.
    applyControlStates({enable("TabSheet1", true), enable("TabSheet2", true), enable("TabSheet3", true),
                        enable("TabSheet4", true)});
    COM2Click();
}

void TForm1::N16Click()
{
    Form7->show();
    Form7->raise();
    Form7->activateWindow();
    // The main form stays disabled while the auto-save form is open, and that form's return
    // callback, showMainForm, enables it again.
    setEnabled(false);
}

void TForm1::TimerWriteDataParamTimer()
{
    // Each tick rebuilds the information summary from the session, the sensor records and whether
    // the reading was lost.
    TabSheet3->showSummary(informationSummary(session.open(), session.DateProtokol.Calibrate,
                                              session.DateProtokol.LengthProbe, machine->ParamKT,
                                              machine->ParametrSDA, machine->measurement.readingLost()));
    // The pages' switch positions are gathered into one set so that pageSwitchStates can derive
    // every dependent enable state at once; the two full-scale buttons then get captions that
    // match their own state.
    PageSwitches switches;
    switches.speedButton1 = TabSheet5->speedButton1Down();
    switches.modeFsm = TabSheet6->modeFsm();
    switches.hub = TabSheet6->hub();
    switches.manualReference = TabSheet6->manualReference();
    switches.autoReference = TabSheet6->autoReference();
    switches.sbModeFSM = TabSheet2->sbModeFSMDown();
    switches.probeVariant = TabSheet2->probeVariantIndex();
    applyControlStates(pageSwitchStates(switches));
    TabSheet5->SpeedButton1->setText(fullScaleCaption(switches.speedButton1));
    TabSheet2->sbModeFSM->setText(fullScaleCaption(switches.sbModeFSM));
}

void TForm1::N9Click()
{
    // Modal: the main form takes no input while the settings are open.
    Form9->show();
    Form9->raise();
    Form9->activateWindow();
}

// The basic view hides the RTS and DTR boxes, the pages' engineering parts and the terminal menu
// item; N22Click does the exact opposite.
void TForm1::N21Click()
{
    N21->setChecked(true);
    N22->setChecked(false);
    cbRTS->hide();
    cbDTR->hide();
    TabSheet1->setEngineeringView(false);
    TabSheet2->setEngineeringView(false);
    N5->setVisible(false);
}

void TForm1::N22Click()
{
    N22->setChecked(true);
    N21->setChecked(false);
    cbRTS->show();
    cbDTR->show();
    TabSheet1->setEngineeringView(true);
    TabSheet2->setEngineeringView(true);
    N5->setVisible(true);
}

void TForm1::N10Click()
{
    if (!about_)
        return;
    QFont font = about_->font();
    // The about box is shown with a 10-pixel font and the program's version text.
    font.setPixelSize(10);
    about_->setFont(font);
    about_->Version->setText(kVersionText);
    about_->show();
    about_->raise();
}

void TForm1::N13Click()
{
    // The help file is looked for in the current directory, and nothing happens when it is absent.
    const QString help = QDir::current().filePath(QStringLiteral("HELP.hlp"));
    if (QFile::exists(help))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TForm1::English1Click()
{
    LanguageIndex = 0;
    Language_Ref();
    English1->setChecked(true);
}

void TForm1::Rus1Click()
{
    LanguageIndex = 1;
    Language_Ref();
    Rus1->setChecked(true);
}

void TForm1::PageControlChange() { machine->PageControlChange(); }

void TForm1::closeEvent(QCloseEvent* event)
{
    // The port is stopped and the machine is told before the settings are saved: window position,
    // language, RTS and DTR, and the view as 1 for engineering or 0 for basic.
    PortStop();
    machine->portClosed();
    MainFormSettings s;
    s.Form1_Top = y();
    s.Form1_Left = x();
    s.vallatguage = LanguageIndex;
    s.RTS = cbRTS->isChecked();
    s.DTR = cbDTR->isChecked();
    s.View = N22->isChecked() ? 1 : 0;
    store_.writeMainForm(s);
    event->accept();
    // main connects closed to quitting the application, because closing the last window does not
    // quit on its own.
    emit closed();
}

void TForm1::traceLine(const QString& line)
{
    if (terminal_)
        terminal_->addLine(line);
}

// Each accepted reply flips the indicator; any colour other than the on colour flips to on, so the
// first reply lights it.
void TForm1::showReplyAccepted() { sInd->setColor(sInd->color() == kIndicatorOn ? kIndicatorOff : kIndicatorOn); }

void TForm1::showLinkAlive()
{
    // The sensor answered, so the animation hides and the pages are shown; showSearching does the
    // reverse and returns to the information page.
    Animate->hide();
    showPageControl(true);
}

void TForm1::showSearching()
{
    selectPage(Page::TabSheet3);
    showPageControl(false);
    Animate->show();
}

void TForm1::showMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, kProgramTitle, text);
}

bool TForm1::askOkCancel(const QString& text)
{
    // Returns true only when OK is pressed.
    return platform::showMessage(this, QMessageBox::Information, kProgramTitle, text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool TForm1::askYesNo(const QString& text)
{
    return platform::showMessage(this, QMessageBox::Question, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool TForm1::askProtocolQuestion()
{
    // The warning puts the attention heading and the request to load a protocol on two lines, and
    // returns true on Yes.
    const QString text = uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::LoadProtocolFirst);
    return platform::showMessage(this, QMessageBox::Warning, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TForm1::openProtocolSelection() { selection->showSelection(); }

bool TForm1::monitorPlaying() const { return monitor->playing(); }

bool TForm1::monitorHidden() const { return !monitor->monitorVisible(); }

bool TForm1::autoSaveOn() const { return Form7->autoSaveOn(); }

int TForm1::autoSaveConstant() const { return Form7->autoSaveConstant(); }

void TForm1::setMainFormEnabled(bool on) { setEnabled(on); }

void TForm1::showMainForm()
{
    show();
    setEnabled(true);
    raise();
    activateWindow();
}

void TForm1::exportProtocol() { N6Click(); }

void TForm1::reopenProtocol() { selection->openGivenPath(session.ProtocolPath); }

GeneralData TForm1::generalData() const { return TabSheet4->generalData(); }

void TForm1::showGeneralData(const GeneralData& data) { TabSheet4->showGeneralData(data); }

void TForm1::clearHeaderFields() { TabSheet4->clearHeaderFields(); }

int TForm1::probeVariantIndex() const { return TabSheet2->cbFlesh->currentIndex(); }

QString TForm1::probeVariantText() const { return TabSheet2->cbFlesh->currentText(); }

ProbeHeader TForm1::probeHeader() const
{
    // The probe header takes the variant name and the CAPDAC, CAPOFF and length fields as text.
    return {probeVariantText(), TabSheet2->meCAPDAC->text(), TabSheet2->meCAPOFF->text(), TabSheet2->edLongDA->text()};
}

SensorHeader TForm1::sensorHeader() const
{
    SensorHeader h;
    // The scale bounds come from the scale page; the FSM offset and scale, probe type, zero length
    // and permittivity come from the FSM page; and the firmware version comes from the last
    // identification.
    h.DownCodeCapacyty = TabSheet5->boundValue(ScaleEnd::Start);
    h.UpCodeCapacyty = TabSheet5->boundValue(ScaleEnd::End);
    h.DownCodeCapacyty20 = TabSheet6->fsmOffset();
    h.UpCodeCapacyty20 = TabSheet6->fsmScale();
    h.TypeProbe = TabSheet6->cbFMSCALCPARAM->currentText();
    h.ZeroProbeLength = TabSheet6->zeroLenText();
    h.OrsanaFuel = TabSheet6->permittivityText();
    h.Version_H = machine->ParamKT.Version_H;
    h.Version_L = machine->ParamKT.Version_L;
    return h;
}

QString TForm1::serialText() const { return TabSheet1->meSN->text(); }

int TForm1::widthItem() const { return TabSheet1->modeSettings().widthIndex; }

}  // namespace brindor
