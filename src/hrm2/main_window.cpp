/*
 * Implements the main window, which forwards each widget signal to a handler that drives the hub
 * session built on this window. In turn, the session calls back through the window's display,
 * question, progress, cursor and page-collecting methods. Tab changes pass through a guard that
 * can keep the current page, and entering the device page reads its parameters. A slot's table
 * button may offer to save the hub's settings first, then opens the editor that matches its sensor
 * count. Many widget updates made from code run with signals blocked, so they do not feed back
 * into the session.
 */
#include "src/hrm2/main_window.h"

#include "src/hrm2/tare_editor.h"
#include "src/hrm2/tare_group_editor.h"

#include "platform/gui/dialogs.h"
#include "src/hrm2/core/hub_file.h"
#include "src/hrm2/core/tare_editor_rules.h"
#include "src/lqtool/shared/gui/connection_controls.h"
#include "src/lqtool/shared/gui/lng_captions.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/text_format.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <clocale>
#include <memory>

namespace hrm2::Form_Main {

namespace {

// `QString::fromStdString` reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

const QString kHubFileFilter = QStringLiteral("HUB Data Files (*.hbd)");
// The window is never smaller than this; `FormShow` grows its size hint to at least these
// dimensions.
constexpr QSize kClientArea {778, 411};

// Signals are blocked so clearing and refilling do not fire change handlers. The first item is
// selected, and with no items the combo is left with no selection.
void refill(QComboBox* combo, std::span<const std::string> items)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& item : items)
        combo->addItem(qs(item));
    combo->setCurrentIndex(0);
}

// Converts with Qt's local file-name encoding; `AskHubFileToSave` converts back with `decodeName`.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

// `iniPath` reads `folder_`, so `folder_` must be initialized before `session_`. The session
// receives this window for its callbacks.
TForm1::TForm1(QString folder, QWidget* parent, const lqtool::UartProtocol& protocol)
    : QMainWindow(parent), folder_(std::move(folder)), session_(*this, iniPath().toStdString(), protocol)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("HRM2 Install v.1.0.0.1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildLayout();
    connectHandlers();
}

// Closing the port on destruction leaves no serial link open after the window goes.
TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormDestroy() { session_.uart().UartClose(); }

QString TForm1::iniPath() const { return QDir(folder_).filePath(QStringLiteral("HRM2_Install.ini")); }

QString TForm1::lngPath() const { return QDir(folder_).filePath(QStringLiteral("HRM2_Install.lng")); }

void TForm1::connectHandlers()
{
    connect(cmb_lang, &QComboBox::currentIndexChanged, this, &TForm1::cmb_langChange);
    connect(cmb_COM, &QComboBox::currentIndexChanged, this, &TForm1::cmb_COMChange);
    connect(cmb_BAUD, &QComboBox::currentIndexChanged, this, &TForm1::cmb_BAUDChange);
    connect(edit_addr, &QLineEdit::textChanged, this, &TForm1::edit_addrChange);
    connect(sb_addrUp, &QToolButton::clicked, this, &TForm1::sb_addrUpClick);
    connect(sb_addrDown, &QToolButton::clicked, this, &TForm1::sb_addrDownClick);
    connect(btn_COM_open, &QPushButton::clicked, this, &TForm1::btn_COM_openClick);
    connect(btn_COM_close, &QPushButton::clicked, this, &TForm1::btn_COM_closeClick);
    connect(btn_search_device, &QPushButton::clicked, this, &TForm1::btn_search_deviceClick);
    connect(btn_hub_read, &QPushButton::clicked, this, &TForm1::btn_hub_readClick);
    connect(btn_hub_write, &QPushButton::clicked, this, &TForm1::btn_hub_writeClick);
    connect(btn_imp, &QPushButton::clicked, this, &TForm1::btn_impClick);
    connect(btn_exp, &QPushButton::clicked, this, &TForm1::btn_expClick);
    // The timer serves as a one-shot delay: its handler stops it first.
    connect(tmr_hub_read, &QTimer::timeout, this, &TForm1::tmr_hub_readTimer);
    connect(rb_Percent, &QRadioButton::toggled, this, &TForm1::rb_PercentClick);
    connect(rb_Absolut, &QRadioButton::toggled, this, &TForm1::rb_AbsolutClick);
    connect(btn_params_write, &QPushButton::clicked, this, &TForm1::btn_params_writeClick);
    // The page shown stays until the change is allowed; only then does the new page's work run.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // By the time `currentChanged` fires, Qt has already switched tabs. The lambda switches
        // back with signals blocked and asks whether leaving is allowed. Only if it is does it
        // switch again and run the new page's work, so a refusal leaves the old page showing.
        if (index == currentPage_)
            return;
        setPage(currentPage_);
        if (!PageControl1Changing())
            return;
        setPage(index);
        PageControl1Change(index);
    });
    connectHubPage();
}

void TForm1::connectHubPage()
{
    for (size_t i = 0; i < kSlots; ++i) {
        // The table button reports the slot stored in its `Tag` property rather than its loop
        // index. Every other field of the slot marks the settings as changed.
        const int slot = static_cast<int>(i);
        connect(cmb_dev_type[i], &QComboBox::currentIndexChanged, this, [this, slot] { cmb_dev_typeChange(slot); });
        connect(btn_open_table[i], &QPushButton::clicked, this,
                [this, i] { btn_open_tableClick(btn_open_table[i]->property("Tag").toInt()); });
        for (QComboBox* combo : {cmb_dev_bits[i], cmb_dev_group[i]})
            connect(combo, &QComboBox::currentIndexChanged, this, &TForm1::Control_Change);
        for (QSpinBox* spin : {spin_dev_addr[i], spin_dev_to[i]})
            connect(spin, &QSpinBox::valueChanged, this, &TForm1::Control_Change);
        for (QLineEdit* edit : {edit_dev_vol[i], edit_dev_name[i]})
            connect(edit, &QLineEdit::textChanged, this, &TForm1::Control_Change);
    }
    connect(edit_hub_name, &QLineEdit::textChanged, this, &TForm1::Control_Change);
    for (QCheckBox* check : {chk_hub_active, chk_temp_avg})
        connect(check, &QCheckBox::toggled, this, &TForm1::Control_Change);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // `FormShow` runs only on the first show; later shows, such as restoring from minimized, skip
    // it.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    std::setlocale(LC_ALL, "");
    LoadHubLngTexts();
    // The port list is filled before the settings load, so the saved port can be found and
    // selected below.
    lqtool::FillPortList(cmb_COM);
    session_.LoadSettings();
    ShowPortState(session_.statusTexts()[lqtool::StatusTexts::kPortClosed]);
    ShowLinkStatus(session_.statusTexts()[lqtool::uart_status::Done]);
    setPage(ts_program_settings_index);
    const lqtool::UartSettings& settings = session_.settings();
    {
        // Blocked so that selecting the saved values does not write them back into the session.
        // `findText` returns -1 for a value not in the list, which leaves that combo blank.
        const QSignalBlocker com(cmb_COM);
        const QSignalBlocker baud(cmb_BAUD);
        const QSignalBlocker addr(edit_addr);
        cmb_COM->setCurrentIndex(cmb_COM->findText(qs(settings.NUM)));
        cmb_BAUD->setCurrentIndex(cmb_BAUD->findText(QString::number(settings.BAUD)));
        edit_addr->setText(QString::number(settings.ADDR));
    }
    // The window is fixed at its size hint or the minimum client area, whichever is larger, and
    // centred on the screen's available area.
    setFixedSize(sizeHint().expandedTo(kClientArea));
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    edit_addr->setFocus();
}

void TForm1::LoadHubLngTexts()
{
    const lqtool::LngFile lng(lngPath().toStdString());
    lqtool::UseLngLanguage(lng);
    lqtool::FillLanguageList(cmb_lang, lng);
    lqtool::ApplyLngCaptions(this, lng);
    // The session's texts must be loaded before `refillCombos` reads them.
    LoadHubTexts(lng, session_.texts(), session_.statusTexts());
    refillCombos();
}

void TForm1::refillCombos()
{
    const Hrm2Texts& t = session_.texts();
    for (size_t i = 0; i < kSlots; ++i) {
        refill(cmb_dev_type[i], t.str_cmb_dev_type);
        refill(cmb_dev_group[i], t.str_cmb_dev_group);
        // The refill blocked the type combo's signal, so the slot's enabling rules are applied
        // here directly.
        applySlotRules(static_cast<int>(i));
    }
    refill(cmb_bits, t.str_cmb_bits);
    refill(cmb_PassiveMode, t.str_cmb_PassiveMode);
    refill(cmb_Absolut, t.Absolut);
}

void TForm1::cmb_langChange()
{
    lqtool::StoreChosenLanguage(this, cmb_lang, lngPath().toStdString(), session_.texts().msg_change_language);
}

void TForm1::cmb_COMChange()
{
    // With no port selected, the index is -1 and the session gets an empty port name.
    session_.SetPort(cmb_COM->currentIndex() >= 0 ? cmb_COM->currentText().toStdString() : std::string());
}

// `toUInt` yields 0 when the text is not a number.
void TForm1::cmb_BAUDChange() { session_.SetBaud(cmb_BAUD->currentText().toUInt()); }

void TForm1::edit_addrChange()
{
    // Only a parsed address reaches the session; unparsable text leaves the session's address as
    // it was.
    if (const std::optional<uint32_t> address = lqtool::TakeTypedAddress(edit_addr))
        session_.SetAddress(*address);
}

void TForm1::sb_addrUpClick() { lqtool::StepAddress(edit_addr, 1); }

void TForm1::sb_addrDownClick() { lqtool::StepAddress(edit_addr, -1); }

void TForm1::tmr_hub_readTimer()
{
    // Stopping first keeps the read to one run per start of the timer.
    tmr_hub_read->stop();
    session_.ReadAfterConnecting();
}

void TForm1::applySlotRules(int slot)
{
    const auto i = static_cast<size_t>(slot);
    // Type 0 disables every field of the slot. Type 1, a fuel sensor, enables them all. Any higher
    // type enables only the address, bits, timeout and name fields.
    const int type = cmb_dev_type[i]->currentIndex();
    const bool device = type > 0;
    const bool fuelSensor = type == 1;
    for (QWidget* w : std::initializer_list<QWidget*> {spin_dev_addr[i], cmb_dev_bits[i], spin_dev_to[i], edit_dev_name[i]})
        w->setEnabled(device);
    for (QWidget* w : std::initializer_list<QWidget*> {cmb_dev_group[i], edit_dev_vol[i], btn_open_table[i], edit_table_len[i]})
        w->setEnabled(fuelSensor);
    // Only a fuel sensor belongs to a group; the type's change has marked the settings already.
    if (!fuelSensor) {
        const QSignalBlocker block(cmb_dev_group[i]);
        cmb_dev_group[i]->setCurrentIndex(0);
    }
}

void TForm1::cmb_dev_typeChange(int slot)
{
    applySlotRules(slot);
    // The rules run first, and then the change is marked here, because `applySlotRules` itself
    // never marks anything.
    session_.MarkSettingsModified();
}

void TForm1::btn_open_tableClick(int slot)
{
    // An editor polls its sensors: it never opens inside a routine that lets events through.
    if (session_.BusyCount() != 0)
        return;
    // The editor works from the session's current settings, so unsaved changes must be written
    // first. Answering No opens nothing, and Yes writes the hub before going on.
    if (session_.SettingsModified()) {
        if (!AskYesNo(lqtool::FormatText(session_.texts().msg_save_proposition, {'\n'}), YesNoDefault::Yes))
            return;
        session_.HubWrite();
    }
    const std::vector<TareSensor> sensors = TareEditorSensors(session_.blocks().settings, slot);
    const TareEditorLinks links {session_, lngPath().toStdString(), edit_table_len, edit_dev_vol};
    std::unique_ptr<HubTareEditor> editor;
    // One to three sensors in the slot's group choose the matching editor; any other count opens
    // nothing.
    switch (sensors.size()) {
    case 1:
        editor = std::make_unique<Unit_Tare::TForm_Tare1>(links, sensors[0], this);
        break;
    case 2:
        editor = std::make_unique<Unit_Tare2::TForm_Tare2>(links, std::array {sensors[0], sensors[1]}, this);
        break;
    case 3:
        editor = std::make_unique<Unit_Tare3::TForm_Tare3>(links, std::array {sensors[0], sensors[1], sensors[2]}, this);
        break;
    default:
        return;
    }
    // The editor runs modally and is destroyed when `exec` returns, since the `unique_ptr` owns
    // it.
    editor->exec();
}

bool TForm1::PageControl1Changing()
{
    // Leaving the hub page is up to the session. Any other page may be left only when no session
    // routine is running.
    if (currentPage_ == ts_hub_settings_index)
        return session_.LeaveHubPage();
    return session_.BusyCount() == 0;
}

void TForm1::PageControl1Change(int index)
{
    if (index == ts_device_settings_index)
        session_.ReadDeviceParams();
}

void TForm1::setPage(int index)
{
    // Blocked so setting the tab from code does not re-enter the change guard; `currentPage_`
    // always records the page actually shown.
    const QSignalBlocker block(PageControl1);
    PageControl1->setCurrentIndex(index);
    currentPage_ = index;
}

// Both radio buttons apply one rule: the absolute-value list is enabled only while absolute mode
// is checked.
void TForm1::rb_PercentClick() { cmb_Absolut->setEnabled(rb_Absolut->isChecked()); }

void TForm1::rb_AbsolutClick() { cmb_Absolut->setEnabled(rb_Absolut->isChecked()); }

// Panel 0 shows the port state and panel 1 the link status.
void TForm1::ShowPortState(const std::string& text) { StatusPanels[0]->setText(qs(text)); }

void TForm1::ShowLinkStatus(const std::string& text) { StatusPanels[1]->setText(qs(text)); }

void TForm1::ShowErrorBox(const std::string& text)
{
    platform::showMessage(this, QMessageBox::Critical, windowTitle(), qs(text));
}

bool TForm1::AskYesNo(const std::string& text, YesNoDefault byDefault)
{
    // Chooses which button Enter presses.
    const auto enter = byDefault == YesNoDefault::Yes ? QMessageBox::Yes : QMessageBox::No;
    return platform::showMessage(this, QMessageBox::Question, windowTitle(), qs(text),
                                 QMessageBox::Yes | QMessageBox::No, enter) == QMessageBox::Yes;
}

// Runs pending events, clicks and timers included, in the middle of long session routines; this is
// why page changes and table editors check the busy count.
void TForm1::ProcessMessages() { QApplication::processEvents(); }

void TForm1::SetCursorHourglass() { hourglass_.show(); }

void TForm1::SetCursorDefault() { hourglass_.restore(); }

// Blocked so showing the settings the session found does not trigger the baud and address change
// handlers.
void TForm1::ShowLinkSettings(const lqtool::UartSettings& settings)
{
    const QSignalBlocker baud(cmb_BAUD);
    const QSignalBlocker addr(edit_addr);
    cmb_BAUD->setCurrentIndex(cmb_BAUD->findText(QString::number(settings.BAUD)));
    edit_addr->setText(QString::number(settings.ADDR));
}

void TForm1::SetProgress(int position, int maximum)
{
    // The maximum is set first, so the new value is not clamped to the old maximum.
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(position);
}

void TForm1::TurnToHubPage()
{
    // Switches pages without the change guard, and starts the timer so the hub read runs once
    // control returns to the event loop.
    setPage(ts_hub_settings_index);
    tmr_hub_read->start();
}

void TForm1::ShowHubPage(const HubPage& page)
{
    // Showing the blocks changes nothing the fitter would have to save.
    std::vector<std::unique_ptr<QSignalBlocker>> blocked;
    // One blocker per child widget of the hub page; all are released when the vector is destroyed
    // at return.
    for (QWidget* w : ts_hub_settings->findChildren<QWidget*>())
        blocked.push_back(std::make_unique<QSignalBlocker>(w));
    edit_hub_version->setText(qs(page.version));
    chk_hub_active->setChecked(page.hubActive);
    chk_temp_avg->setChecked(page.tempAvg);
    edit_hub_name->setText(qs(page.hubName));
    for (size_t i = 0; i < kSlots; ++i) {
        const HubSlotPage& s = page.slots[i];
        cmb_dev_type[i]->setCurrentIndex(s.type);
        spin_dev_addr[i]->setValue(s.address);
        cmb_dev_bits[i]->setCurrentIndex(s.bits);
        cmb_dev_group[i]->setCurrentIndex(s.group);
        spin_dev_to[i]->setValue(s.timeout);
        edit_dev_vol[i]->setText(qs(s.volume));
        edit_table_len[i]->setText(qs(s.tableLength));
        edit_dev_name[i]->setText(qs(s.name));
        // Applied after the slot's values are set, so the enabled fields follow the type just
        // shown.
        applySlotRules(static_cast<int>(i));
    }
}

HubPage TForm1::CollectHubPage()
{
    // Reads back the fields `ShowHubPage` writes, with combos as indexes and edits as raw text;
    // any parsing is left to the session.
    HubPage page;
    page.version = edit_hub_version->text().toStdString();
    page.hubActive = chk_hub_active->isChecked();
    page.tempAvg = chk_temp_avg->isChecked();
    page.hubName = edit_hub_name->text().toStdString();
    for (size_t i = 0; i < kSlots; ++i) {
        HubSlotPage& s = page.slots[i];
        s.type = cmb_dev_type[i]->currentIndex();
        s.address = spin_dev_addr[i]->value();
        s.bits = cmb_dev_bits[i]->currentIndex();
        s.group = cmb_dev_group[i]->currentIndex();
        s.timeout = spin_dev_to[i]->value();
        s.volume = edit_dev_vol[i]->text().toStdString();
        s.tableLength = edit_table_len[i]->text().toStdString();
        s.name = edit_dev_name[i]->text().toStdString();
    }
    return page;
}

std::string TForm1::AskHubFileToSave()
{
    const QString chosen = platform::askSaveFileName(this, {}, {}, kHubFileFilter);
    // An empty path means the user cancelled.
    if (chosen.isEmpty())
        return {};
    // The question names the file really written, ".hbd" added.
    const std::string path = HbdFileName(localPath(chosen));
    // Declining to replace an existing file also returns an empty path.
    return platform::confirmReplace(this, windowTitle(), QFile::decodeName(path.c_str())) ? path : std::string();
}

std::string TForm1::AskHubFileToOpen()
{
    // A cancelled dialog gives an empty path.
    return localPath(platform::askOpenFileName(this, {}, {}, kHubFileFilter));
}

void TForm1::ShowDeviceParams(const DeviceParamsPage& page)
{
    edit_date->setText(qs(page.date));
    edit_sn->setText(qs(page.serial));
    edit_model->setText(qs(page.model));
    edit_ver->setText(qs(page.version));
    edit_rev->setText(qs(page.revision));
    spin_addr2->setValue(page.address);
    cmb_baud2->setCurrentIndex(page.baudItem);
    cmb_bits->setCurrentIndex(page.bitsItem);
    cmb_PassiveMode->setCurrentIndex(page.modeItem);
    (page.absolute ? rb_Absolut : rb_Percent)->setChecked(true);
    cmb_Absolut->setCurrentIndex(page.absolutItem);
}

DeviceParamsPage TForm1::CollectDeviceParams()
{
    DeviceParamsPage page;
    page.date = edit_date->text().toStdString();
    page.serial = edit_sn->text().toStdString();
    page.model = edit_model->text().toStdString();
    page.version = edit_ver->text().toStdString();
    page.revision = edit_rev->text().toStdString();
    page.address = spin_addr2->value();
    page.baudItem = cmb_baud2->currentIndex();
    page.bitsItem = cmb_bits->currentIndex();
    page.modeItem = cmb_PassiveMode->currentIndex();
    page.absolute = rb_Absolut->isChecked();
    page.absolutItem = cmb_Absolut->currentIndex();
    return page;
}

// The session calls this to allow or forbid writing the device parameters.
void TForm1::EnableParamsWrite(bool enabled) { btn_params_write->setEnabled(enabled); }

}  // namespace hrm2::Form_Main
