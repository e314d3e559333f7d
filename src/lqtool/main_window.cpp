/*
 * Runs the tool's main window. The constructor joins the mailbox, serial layer, window and texts
 * into the command set. The first show creates the command thread, loads the language texts, the
 * port list and the saved UART settings. User actions become codes posted to the mailbox through
 * post(). The command thread gets the window as its view, plus a callback that runs functions on
 * the window's thread. Port, speed and address edits go into the mailbox's settings and are saved
 * to the ini file at once. The tank-page lock keeps the tab fixed from the moment a tank read or
 * write is posted until EnableTankButtons releases it.
 */
#include "src/lqtool/main_window.h"

#include "src/lqtool/core/uart_common_tables.h"

#include "platform/gui/default_button.h"
#include "platform/gui/dialogs.h"
#include "platform/sync_call.h"
#include "platform/serial_port.h"
#include "src/lqtool/shared/gui/connection_controls.h"
#include "src/lqtool/shared/gui/lng_captions.h"
#include "src/lqtool/shared/lng_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <chrono>
#include <clocale>
#include <thread>

namespace lqtool::Unit_Main {

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// The page codes: what a page posts when it is opened (0 stops any poll).
int pageCode(int page)
{
    // Only pages with a read get a code; PageProgram and PageProtocol fall to the default.
    switch (page) {
    case TForm1::PageInfo:
        return lqtool::CmdCodeReadInfo;
    case TForm1::PageParams:
        return lqtool::CmdCodeReadParams;
    case TForm1::PageSond:
        return lqtool::CmdCodeReadProbe;
    case TForm1::PageFullScale:
        return lqtool::CmdCodeReadScale;
    case TForm1::PageTare:
        return lqtool::CmdCodeReadTankTable;
    default:
        return lqtool::CmdNone;
    }
}

}  // namespace

// commands_ takes references to mailbox_, uart_, statusTexts_ and texts_. This works because the
// header declares all four before commands_, so they are constructed first; moving commands_ above
// them in the class would hand it unconstructed members.
TForm1::TForm1(const lqtool::LqProgram& program, QString folder, QWidget* parent)
    : QMainWindow(parent),
      program_(program),
      folder_(std::move(folder)),
      uart_(lqtool::UartCommonProtocol()),
      commands_({mailbox_, uart_, *this, statusTexts_, texts_,
                 [this](const std::function<void()>& f) { platform::callOnThreadOf(this, f); }})
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(program_.caption));
    // The maximise button is left out; FormShow later fixes the window's size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The widgets must exist before connectHandlers, because every connect call uses these
    // pointers.
    buildLayout();
    connectHandlers();
}

TForm1::~TForm1()
{
    mailbox_.KillReArmTimer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // cmdThread_ is null when the window was never shown, since only FormShow creates it.
    if (cmdThread_) {
        cmdThread_->Terminate();
        // The thread may be waiting for one of its synchronised calls: keep serving them.
        while (!cmdThread_->Finished())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // The thread object is destroyed only after it reports Finished.
        cmdThread_.reset();
    }
    // The UART is closed last, after the thread that uses it is gone.
    uart_.UartClose();
}

// For the LQ20 build and folder F this gives F/LQ20_Install.ini.
QString TForm1::iniPath() const { return QDir(folder_).filePath(QString::fromStdString(program_.iniFileName())); }

QString TForm1::lngPath() const { return QDir(folder_).filePath(QString::fromStdString(program_.lngFileName())); }

void TForm1::connectHandlers()
{
    connect(BtnOpen, &QPushButton::clicked, this, &TForm1::BtnOpenClick);
    connect(BtnClose, &QPushButton::clicked, this, &TForm1::BtnCloseClick);
    connect(BtnSearch, &QPushButton::clicked, this, &TForm1::BtnSearchClick);
    connect(BtnLQ20_v100_ParamsWrite2, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_ParamsWrite2Click);
    connect(BtnLQ20_v100_SetSond, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_SetSondClick);
    connect(BtnLQ20_v100_HubTareSet, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_HubTareSetClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    // currentIndexChanged also fires on programmatic changes, which is why FormShow and
    // ShowLinkSettings block the combo's signals.
    connect(CmbCom, &QComboBox::currentIndexChanged, this, &TForm1::CmbComChange);
    connect(CmbBaud, &QComboBox::currentIndexChanged, this, &TForm1::CmbBaudChange);
    // textChanged fires on every keystroke and on every setText, so EditAddrChange also runs
    // whenever code fills the address.
    connect(EditAddr, &QLineEdit::textChanged, this, &TForm1::EditAddrChange);
    connect(SbAddrUp, &QToolButton::clicked, this, &TForm1::SbAddrUpClick);
    connect(SbAddrDown, &QToolButton::clicked, this, &TForm1::SbAddrDownClick);
    connect(CmbLang, &QComboBox::currentIndexChanged, this, &TForm1::CmbLangChange);
    connect(ChkLQ20_v100_Periodic2, &QCheckBox::toggled, this, &TForm1::ChkLQ20_v100_Periodic2Click);
    connect(ChkLQ20_v100_Avrg2, &QCheckBox::toggled, this, &TForm1::ChkLQ20_v100_Avrg2Click);
    connect(BtnLQ20_v100_SetFSMOffset, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_SetFSMOffsetClick);
    connect(BtnLQ20_v100_SetFSMScale, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_SetFSMScaleClick);
    connect(BtnLQ20_v100_SetFSM, &QPushButton::clicked, this, &TForm1::BtnLQ20_v100_SetFSMClick);
    // Both scale groups share one set of handlers; the group passed in picks the controls.
    connectScaleGroup(offsetGroup());
    connectScaleGroup(scaleGroup());
    connectProtocolHandlers();
    // "Открыть" is the window's default button: Enter presses it while the program page shows.
    platform::pressOnEnter(this, BtnOpen);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shown_ makes FormShow run only on the first show, not when the window is shown again after
    // being minimised.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    // The command thread receives the texts' cmd part, the build of the device this program
    // accepts, and the routines of commands_.
    cmdThread_ = std::make_unique<lqtool::TCmdThread>(
        lqtool::TCmdThread::Links {mailbox_, uart_, *this, statusTexts_, texts_.cmd, program_.build,
                                   [this](const std::function<void()>& f) { platform::callOnThreadOf(this, f); }},
        commands_.Routines());
    // An empty locale name selects the environment's locale for the C library.
    std::setlocale(LC_ALL, "");
    // The texts must be loaded first, because the status panels below read statusTexts_.
    LoadLngTexts();
    ListSerialCommPorts();
    // The settings go into the mailbox before mailbox_.settings() is read below.
    lqtool::LoadUartSettings(mailbox_, iniPath().toStdString());
    StatusPanels[0]->setText(qs(statusTexts_[lqtool::StatusTexts::kPortClosed]));
    StatusPanels[1]->setText(qs(statusTexts_[lqtool::uart_status::Done]));

    const lqtool::UartSettings settings = mailbox_.settings();
    {
        // Without the blockers, a saved port missing from the list (findText gives -1) would clear
        // the combo, and CmbComChange would store and save an empty port.
        const QSignalBlocker com(CmbCom);
        const QSignalBlocker baud(CmbBaud);
        CmbCom->setCurrentIndex(CmbCom->findText(qs(settings.NUM)));
        CmbBaud->setCurrentIndex(CmbBaud->findText(QString::number(settings.BAUD)));
    }
    // This setText is not blocked. EditAddrChange therefore stores the same address again and
    // rewrites the ini file.
    EditAddr->setText(QString::number(settings.ADDR));

    // Sized while every tab shows, so the device pages fit once they appear.
    PageControl1->setUsesScrollButtons(false);
    setFixedSize(sizeHint());
    // screen() can be null, in which case the window is not moved.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    selectPage(PageProgram);
    setDevicePagesVisible(false);
}

void TForm1::LoadLngTexts()
{
    const LngFile lng(lngPath().toStdString());
    UseLngLanguage(lng);
    FillLanguageList(CmbLang, lng);
    ApplyLngCaptions(this, lng);

    lqtool::LoadTexts(lng, texts_, statusTexts_);
    // clear() drops the selection, so the index is read first and restored. The same position
    // stays chosen in the list for the new language.
    const auto refill = [](QComboBox* combo, const auto& items) {
        const int index = combo->currentIndex();
        combo->clear();
        for (const std::string& item : items)
            combo->addItem(qs(item));
        combo->setCurrentIndex(index);
    };
    refill(CmbLQ20_v100_255Ans2, texts_.str_Cmb255Ans);
    refill(CmbLQ20_v100_Bits2, texts_.str_CmbBits);
    refill(CmbLQ20_v100_MlPerBit, texts_.str_CmbMlPerBit);
}

void TForm1::ListSerialCommPorts() { lqtool::FillPortList(CmbCom); }

void TForm1::saveSettings() { lqtool::SaveUartSettings(mailbox_, iniPath().toStdString()); }

void TForm1::BtnOpenClick() { post(lqtool::CmdCodeConnect); }

void TForm1::BtnCloseClick() { post(lqtool::CmdCodeDisconnect); }

void TForm1::BtnSearchClick() { post(lqtool::CmdCodeSearch); }

void TForm1::CmbComChange()
{
    // With nothing selected (index -1, for example an empty port list), an empty port name is
    // stored.
    const std::string port = CmbCom->currentIndex() >= 0 ? CmbCom->currentText().toStdString() : std::string();
    mailbox_.changeSettings([&](lqtool::UartSettings& s) { s.NUM = port; });
    saveSettings();
}

void TForm1::CmbBaudChange()
{
    // toUInt gives 0 for empty or non-numeric text, so no selected speed stores a baud of 0.
    const uint32_t baud = CmbBaud->currentText().toUInt();
    mailbox_.changeSettings([&](lqtool::UartSettings& s) { s.BAUD = baud; });
    saveSettings();
}

void TForm1::EditAddrChange()
{
    const std::optional<uint32_t> address = lqtool::TakeTypedAddress(EditAddr);
    if (!address)
        return;  // not a whole number (yet): nothing to store
    mailbox_.changeSettings([&](lqtool::UartSettings& s) { s.ADDR = *address; });
    saveSettings();
}

void TForm1::SbAddrUpClick() { lqtool::StepAddress(EditAddr, 1); }

void TForm1::SbAddrDownClick() { lqtool::StepAddress(EditAddr, -1); }

void TForm1::CmbLangChange()
{
    lqtool::StoreChosenLanguage(this, CmbLang, lngPath().toStdString(), texts_.msg_change_language);
}

void TForm1::selectPage(int index)
{
    // Blocking the signals means a page switch made by code posts no page code. currentPage_ is
    // kept equal to the shown tab so that a locked change can go back to it.
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(index);
    currentPage_ = index;
}

void TForm1::setDevicePagesVisible(bool visible)
{
    // Tabs 1 to 6 are hidden or shown; the program tab always stays.
    for (int i = PageInfo; i < PageCount; ++i)
        PageControl1->setTabVisible(i, visible);
}

void TForm1::setTankButtonsEnabled(bool enabled)
{
    BtnLQ20_v100_HubTareTable->setEnabled(enabled);
    BtnLQ20_v100_HubTareSet->setEnabled(enabled);
}

void TForm1::PageControl1Change(int index)
{
    // The tab change has already happened, so the previous page is selected again without posting
    // anything.
    if (pageLock_) {
        // The tank page's read or write is under way: the page stays.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(currentPage_);
        return;
    }
    currentPage_ = index;
    // Opening the tank page posts CmdCodeReadTankTable and locks the tabs until EnableTankButtons.
    // Opening the protocol page (index 5) posts CmdNone.
    if (index == PageTare) {
        setTankButtonsEnabled(false);
        pageLock_ = true;
    }
    post(pageCode(index));
}

void TForm1::BtnLQ20_v100_HubTareSetClick()
{
    // A write locks the page the same way a read does.
    setTankButtonsEnabled(false);
    pageLock_ = true;
    post(lqtool::CmdCodeWriteTankTable);
}

void TForm1::EnableTankButtons()
{
    setTankButtonsEnabled(true);
    pageLock_ = false;
}

void TForm1::ShowPortState(const std::string& text) { StatusPanels[0]->setText(qs(text)); }

// ShowLinkStatus and ShowRecordStatus share panel 1, so the later call's text stays.
void TForm1::ShowLinkStatus(const std::string& text) { StatusPanels[1]->setText(qs(text)); }

void TForm1::ShowRecordStatus(const std::string& text) { StatusPanels[1]->setText(qs(text)); }

void TForm1::SetCursorHourglass() { hourglass_.show(); }

void TForm1::SetCursorDefault() { hourglass_.restore(); }

void TForm1::ShowDevicePages()
{
    // The record is created before the device pages appear. selectPage blocks signals, so no read
    // code is posted for the information page here.
    commands_.CreateRecord();
    setDevicePagesVisible(true);
    selectPage(PageInfo);
}

void TForm1::HideDevicePages()
{
    // The program page becomes current before the device tabs are hidden, and the record is freed
    // only after that.
    selectPage(PageProgram);
    commands_.FreeRecord();
    setDevicePagesVisible(false);
    // A tank-page read or write that the fitter's disconnect overtook never releases the page.
    EnableTankButtons();
}

void TForm1::ShowLinkSettings(const lqtool::UartSettings& settings)
{
    // The mailbox's settings are saved here. The address setText below is not blocked, so
    // EditAddrChange stores settings.ADDR and saves again.
    saveSettings();
    {
        // The block keeps CmbBaudChange from storing and saving the shown speed a second time.
        const QSignalBlocker block(CmbBaud);
        CmbBaud->setCurrentIndex(CmbBaud->findText(QString::number(settings.BAUD)));
    }
    EditAddr->setText(QString::number(settings.ADDR));
}

void TForm1::ShowErrorBox(const std::string& text)
{
    platform::showMessage(this, QMessageBox::Critical, windowTitle(), qs(text));
}

bool TForm1::AskYesNo(const std::string& text)
{
    // No is the default button, and the result is true only when Yes is pressed.
    return platform::showMessage(this, QMessageBox::Question, windowTitle(), qs(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace lqtool::Unit_Main
