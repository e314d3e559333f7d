/*
 * Builds one device window from its row of the window table and runs it: the constructor makes the
 * pages, wires the settings page's handlers, tells the host and runs FormCreate, in that order.
 * The window then routes every SettingsView call to all pages, and every ProbeView call from a
 * running procedure to the page that started it. Two pieces of state link the methods.
 * pageFromCode_ is set while code changes tabs, so that PageControl1Change runs only on the
 * fitter's own tab change. runningMode_ and procedurePage_ name the procedure in flight from
 * startProbeProcedure until endProcedure.
 */
#include "src/quarvel/devices/device_window.h"

#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/inclinometer_page.h"
#include "src/quarvel/devices/km_probe_page.h"
#include "src/quarvel/devices/km_scale_page.h"
#include "src/quarvel/devices/km_tank_page.h"
#include "src/quarvel/devices/km_window.h"
#include "src/quarvel/devices/km_window_host.h"
#include "src/quarvel/devices/kw_scale_stretching_page.h"
#include "src/quarvel/devices/preparation_page.h"
#include "src/quarvel/devices/scale_stretching_page.h"
#include "src/quarvel/devices/sensor_calibration_page.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/devices/synchronised_probe_view.h"
#include "src/quarvel/devices/tank_calibration_page.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/probe_procedures.h"
#include "src/quarvel/devices/core/profiles.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/tank_calibration.h"
#include "src/quarvel/devices/core/write_tally.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/lang/gui/apply_language.h"
#include "src/quarvel/link/handler_command.h"
#include "src/quarvel/record/protocol_load.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace quarvel {

namespace {

// The poll timer fires once a second while it runs.
constexpr int kPollIntervalMs = 1000;
constexpr int kProbeSetUpStatus = 18;  // its text, "Probe adjustment is completed successfully."
// Title of every message box shown by showMessage; kInputTitle is used only for the profile-name
// prompt.
const QString kMessageTitle = QStringLiteral("Quarvel");
const QString kInputTitle = QStringLiteral("Quarvel (beta)");

// Restores a flag when a scope ends, however it ends.
class FlagScope {
public:
    // The flag is true while the scope lives and false after it, whatever it was before, so a
    // scope opened inside another clears the flag when the inner one ends.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// model_ is built from row_, which is declared before it and so is already set; reordering those
// members would hand the model an unset row.
DeviceWindow::DeviceWindow(DeviceWindowKind kind, DeviceWindowHost& host, QWidget* parent)
    : QWidget(parent), row_(deviceWindowRow(kind)), host_(host), model_(host, row_)
{
    // A KM window without the host's KM panel throws here, before any widget exists.
    if (row_.model == sensor::SensorModel::KM) {
        if (host_.kmHost() == nullptr)
            throw std::logic_error("a KM window needs a host with the KM panel");
        km_ = std::make_unique<KmWindow>(*this, *host_.kmHost());
    }
    setObjectName(QString::fromLatin1(row_.className));
    PageControl1 = platform::named<QTabWidget>("PageControl1", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    // The timer is named after the row's timer and created stopped; FormCreate,
    // EnterCalibrationPage or the frame's startPolling start it.
    PollTimer = platform::named<QTimer>(row_.pollTimerName(), this);
    PollTimer->setInterval(kPollIntervalMs);
    // Pages come before handlers because connectHandlers dereferences settings_, which only
    // makePage sets; the row must therefore list a settings page.
    buildPages();
    connectHandlers();
    host_.deviceWindowCreated(this);
    FormCreate();
}

DeviceWindow::~DeviceWindow() = default;

// Besides returning the page, this sets settings_, tank_ and kwScale_ as a side effect. In a KM
// window the three KM kinds return before the general switch, so tank_ there is always a
// KmTankPage.
DevicePage* DeviceWindow::makePage(PageKind kind)
{
    if (km_) {
        switch (kind) {
        case PageKind::SensorCalibration:
            return new KmProbePage(*this, PageControl1);
        case PageKind::ScaleStretching:
            return new KmScaleStretchingPage(*this, km_->host(), PageControl1);
        case PageKind::TankCalibration:
            return tank_ = new KmTankPage(*this, km_->host(), PageControl1);
        default:
            break;
        }
    }
    // Both KT models share the scale-stretching page.
    const bool kt = row_.model == sensor::SensorModel::KT0800 || row_.model == sensor::SensorModel::KTXXL;
    switch (kind) {
    case PageKind::Settings:
        return settings_ = new SettingsPage(row_, PageControl1);
    case PageKind::Preparation:
        // A preparation page is built only when the row's first scan mode has a probe procedure.
        if (probeProcedureOf(row_.scanModes[0]) != nullptr)
            return new PreparationPage(*this, PageControl1);
        break;
    case PageKind::SensorCalibration:
        if (row_.model == sensor::SensorModel::KT0800)
            return new SensorCalibrationPage(*this, PageControl1);
        break;
    case PageKind::ScaleStretching:
        if (kt)
            return new ScaleStretchingPage(*this, PageControl1);
        if (row_.model == sensor::SensorModel::KW)
            return kwScale_ = new KwScaleStretchingPage(*this, PageControl1);
        break;
    case PageKind::TankCalibration:
        if (row_.finish)
            return tank_ = new TankCalibrationPage(*this, PageControl1);
        break;
    case PageKind::Inclinometer:
        return new InclinometerPage(*this, PageControl1);
    }
    // Any kind no branch builds becomes an empty page whose built() is false, so pageOf never
    // returns it.
    return new DevicePage(kind, PageControl1);
}

// Tabs are named TabSheet1, TabSheet2, ... in the row's page order and left without caption until
// applyCaptions runs.
void DeviceWindow::buildPages()
{
    int number = 1;
    for (PageKind kind : row_.pages()) {
        DevicePage* page = makePage(kind);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(number++));
        PageControl1->addTab(page, QString());
        pages_.push_back(page);
    }
    // pageOf gives null for a kind not built, so the KM side may receive null pages.
    if (km_)
        km_->setPages(static_cast<KmProbePage*>(pageOf(PageKind::SensorCalibration)),
                      static_cast<KmScaleStretchingPage*>(pageOf(PageKind::ScaleStretching)),
                      static_cast<KmTankPage*>(tank_));
}

// Returns the first built page of the kind, in tab order.
DevicePage* DeviceWindow::pageOf(PageKind kind) const
{
    for (DevicePage* page : pages_)
        if (page->kind() == kind && page->built())
            return page;
    return nullptr;
}

void DeviceWindow::connectHandlers()
{
    // All of these dereference settings_; see the constructor's order.
    onButtonClick(settings_->bbReLoad, [this] { bbReLoadClick(); });
    onButtonClick(settings_->ApplyButton, [this] { Button1Click(); });
    onComboSelect(settings_->cbProffile, [this](int index) { cbProffileSelect(index); });
    onButtonClick(settings_->SaveProfileButton, [this] { saveProfileClick(); });
    onButtonClick(settings_->DeleteProfileButton, [this] { deleteProfileClick(); });
    onButtonClick(settings_->bbNextPage, [this] { bbNextPageClick(); });
    connect(PollTimer, &QTimer::timeout, this, [this] { pollTimerTimer(); });
    if (row_.kwSettings) {
        // A picked inclinometer address counts as known, as a read value does, before the page
        // reacts to it.
        onComboSelect(settings_->cbInclAddr, [this](int) {
            model_.markKnown(SensorValue::InclinometerAddress);
            settings_->cbInclAddrSelect();
        });
        onComboSelect(settings_->cbNetAddrDev, [this](int) { settings_->cbNetAddrDevSelect(); });
    }
    // Normal views return before the tab-change connection, so in them no tab change ever
    // refreshes. Example: with pages Settings and Preparation, the next button is enabled only if
    // the Preparation page was built.
    if (row_.guided) {
        // A normal view moves on only to a preparation page that is there.
        settings_->bbNextPage->setEnabled(pages_.size() > 1 && pages_[1]->built());
        return;
    }
    // Tab changes made under pageFromCode_ (setPageFromCode, showOnly, ShowSettingsPages) are not
    // refreshed here.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!pageFromCode_)
            PageControl1Change();
    });
}

// The lists are filled before bbReLoadClick so that the values read can select their items. The
// poll starts either before or after an unfinished calibration is offered, as the row's
// pollStartsLast says.
void DeviceWindow::FormCreate()
{
    const DeviceState& state = host_.state();
    if (row_.guided)
        showOnly({pages_.front()});
    // An unknown model leaves the panel's model empty (nullopt) rather than failing.
    const std::optional<const char*> model = modelName(row_.model, state.TypeByte);
    host_.showDevicePanel(state.SerialNumber, model ? std::optional(QString::fromLatin1(*model)) : std::nullopt,
                          state.ManufactureDate);
    settings_->FillIntervalList(row_.intervalItems);
    settings_->FillAveragingList();
    settings_->FillAddressList();
    // The combo's index is the address itself, so address 5 selects item 5.
    if (const std::optional<uint8_t> address = model_.searchAddress())
        settings_->cbNetAddrDev->setCurrentIndex(*address);
    settings_->FillDataClassList(model_.offersFourDataClasses());
    if (row_.kwSettings) {
        settings_->FillPortAssignment(state.TypeByte);
        settings_->FillInclinometerAddresses(state.FirmwareVersion);
    }
    // Engineering views open on the first tab without running a refresh before the read below.
    if (!row_.guided)
        setPageFromCode(0);
    LoadProfilePresets();
    if (tank_ != nullptr)
        tank_->SetChartAxisTitles();
    bbReLoadClick();
    if (km_)
        km_->created();
    if (row_.pollsFromCreation && !row_.pollStartsLast)
        PollTimer->start();
    if (!row_.guided)
        ShowSettingsPages(true);
    continueCalibration();
    if (row_.pollsFromCreation && row_.pollStartsLast)
        PollTimer->start();
}

// Does nothing without a tank page or when continueUnfinishedCalibration declines. KM windows
// enter through their own side; the others enter as EnterCalibrationPage does, then set the chart
// range from the loaded protocol's data class instead of the sensor's.
void DeviceWindow::continueCalibration()
{
    if (tank_ == nullptr)
        return;
    if (!continueUnfinishedCalibration(host_, host_.view(), *tank_))
        return;
    if (km_) {
        km_->enterWithoutTable();
        return;
    }
    if (!row_.guided)
        ShowSettingsPages(false);
    EnterCalibrationPage();
    tank_->SetChartRange(chartDataClass(*tank_, host_.Protocol(), host_.state()));
}

// The fixed profiles take consecutive captions from kProfileNoData on: name i is caption
// kProfileNoData + i.
void DeviceWindow::LoadProfilePresets()
{
    std::array<QString, kFixedProfileCount> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = captionText(caption::kProfileNoData + static_cast<int>(i));
    writeFixedProfiles(host_.profiles(), row_.fixedProfiles, names);
    settings_->setProfileList(profileNames(host_.profiles()));
}

void DeviceWindow::bbReLoadClick()
{
    // A failed read all leaves the controls as readAll left them and shows the read/write error.
    if (!model_.readAll(*this))
        showMessage(captionText(caption::kReadWriteError));
}

// For the thermo variant, the coefficient read from the page replaces the one from controls. After
// apply, the message is kParametersSaved when anything was written, else the read/write error,
// followed by the captions of each value left unwritten.
void DeviceWindow::Button1Click()
{
    SettingsControls controls = settings_->controls();
    if (model_.isThermoVariant()) {
        // A coefficient that is no number is refused before anything is sent.
        const std::optional<int16_t> coefficient = settings_->ReadTermoCoeff();
        if (!coefficient) {
            showMessage(captionText(caption::kReadWriteError));
            return;
        }
        controls.Coefficient = *coefficient;
    }
    const ApplyResult result = model_.apply(controls);
    // A profile may have set controls whose values were never read: they show none again.
    model_.showKnown(*this);
    // Values never read, refused or unanswered were not written: say which.
    showMessage(writeMessageText(result.written() ? caption::kParametersSaved : caption::kReadWriteError,
                                 SettingsModel::captionsOf(result.unwritten())));
}

void DeviceWindow::cbProffileSelect(int index)
{
    // Index 0 and -1 (no selection) do nothing; from index 1 on, the profile is loaded into the
    // controls and applied at once.
    if (index <= 0)
        return;
    const SettingsControls controls = controlsOfProfile(host_.profiles(), static_cast<size_t>(index), row_);
    // The profile's inclinometer address is the fitter's choice.
    if (controls.InclinometerAddress >= 0)
        model_.markKnown(SensorValue::InclinometerAddress);
    settings_->setControls(controls);
    Button1Click();
}

// A cancelled prompt does nothing. An empty name skips the coefficient check and goes to
// saveProfile, whose refusal caption is shown when it gives no slot; on success the name is
// appended to the combo.
void DeviceWindow::saveProfileClick()
{
    QString name;
    if (!platform::askText(this, kInputTitle, captionText(caption::kProfileNamePrompt), name))
        return;
    SettingsControls controls = settings_->controls();
    if (row_.fixedProfiles == FixedProfiles::KT && !name.isEmpty()) {
        const std::optional<int16_t> coefficient = settings_->ReadTermoCoeff();
        if (!coefficient) {
            showMessage(captionText(caption::kReadWriteError));
            return;
        }
        controls.Coefficient = *coefficient;
    }
    const SaveOutcome outcome = saveProfile(host_.profiles(), name, controls, row_);
    if (!outcome.slot) {
        showMessage(captionText(outcome.refusal));
        return;
    }
    settings_->cbProffile->addItem(name);
}

// The host's delete dialog gets every combo item and the current index; it answers later through
// setProfileList.
void DeviceWindow::deleteProfileClick()
{
    QStringList names;
    for (int i = 0; i < settings_->cbProffile->count(); ++i)
        names << settings_->cbProffile->itemText(i);
    host_.showProfileDeleteDialog(names, settings_->cbProffile->currentIndex());
}

void DeviceWindow::bbNextPageClick()
{
    if (!row_.guided) {
        nextTab();
        return;
    }
    // The settings page is not applied first: the procedure starts from the sensor's settings.
    auto* preparation = static_cast<PreparationPage*>(pageOf(PageKind::Preparation));
    if (preparation == nullptr)
        return;
    if (km_)
        km_->beforePreparation();
    showOnly({preparation});
    preparation->reset();
    startProbeProcedure(row_.scanModes[0], *preparation);
}

// The tab moves silently, then RefreshPage runs once explicitly, so the refresh never runs twice.
void DeviceWindow::nextTab()
{
    setPageFromCode(PageControl1->currentIndex() + 1);
    RefreshPage();
}

void DeviceWindow::PageControl1Change() { RefreshPage(); }

// When the row's pages read themselves, only the current page's entered() runs and the KM side
// gets no afterRefresh. Otherwise every page hears beforeRefresh, the settings are read again, and
// each page hears afterRefresh with whether it is current.
void DeviceWindow::RefreshPage()
{
    if (km_)
        km_->beforeRefresh();
    if (row_.pageReadsItself) {
        static_cast<DevicePage*>(PageControl1->currentWidget())->entered();
        return;
    }
    forEachPage([](DevicePage& p) { p.beforeRefresh(); });
    bbReLoadClick();
    QWidget* current = PageControl1->currentWidget();
    forEachPage([current](DevicePage& p) { p.afterRefresh(&p == current); });
    if (km_)
        km_->afterRefresh();
}

// Example with pages Settings, Scale, Tank: true shows tabs 0 and 1 and hides 2; false hides 0 and
// 1, shows 2 and makes it current.
void DeviceWindow::ShowSettingsPages(bool show)
{
    const FlagScope fromCode(pageFromCode_);
    for (size_t i = 0; i < pages_.size(); ++i)
        PageControl1->setTabVisible(static_cast<int>(i), (pages_[i]->kind() != PageKind::TankCalibration) == show);
    if (!show && tank_ != nullptr)
        PageControl1->setCurrentWidget(tank_);
}

// When several pages are shown, the one latest in tab order ends up current.
void DeviceWindow::showOnly(std::initializer_list<const DevicePage*> shown)
{
    const FlagScope fromCode(pageFromCode_);
    // The page to show first, so that hiding the current one never passes through another.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (std::find(shown.begin(), shown.end(), pages_[i]) != shown.end()) {
            PageControl1->setTabVisible(static_cast<int>(i), true);
            PageControl1->setCurrentIndex(static_cast<int>(i));
        }
    for (size_t i = 0; i < pages_.size(); ++i)
        if (std::find(shown.begin(), shown.end(), pages_[i]) == shown.end())
            PageControl1->setTabVisible(static_cast<int>(i), false);
}

// The frame lands in the shared state's DataFrame; a poll counts as answered only when the link is
// connected and its ErrorRead is set, and every page gets the result.
void DeviceWindow::pollTimerTimer()
{
    THandlerCommand1& link = host_.handlerCommand1();
    DeviceState& state = host_.state();
    link.ReadLevelData(state.DataFrame);
    const bool answered = link.Conected() && link.ErrorRead;
    forEachPage([&](DevicePage& p) { p.showLevel(state, answered); });
}

void DeviceWindow::setProfileList(const QStringList& names) { settings_->setProfileList(names); }

void DeviceWindow::startPolling() { PollTimer->start(); }

void DeviceWindow::stopPolling() { PollTimer->stop(); }

const DevicePage* DeviceWindow::currentPage() const
{
    return static_cast<const DevicePage*>(PageControl1->currentWidget());
}

bool DeviceWindow::readScaleStretching() { return model_.readScaleStretching(*this); }

// The whole window, with all its pages, is disabled while a dialog is held; focus returns when it
// is released.
void DeviceWindow::holdForDialog(bool held)
{
    setEnabled(!held);
    if (!held)
        setFocus();
}

// Only KM windows give anything back, and only between procedures.
void DeviceWindow::releaseSensor()
{
    // A procedure still running owns the link.
    if (km_ && runningMode_ == ScanMode::None)
        km_->releaseSensor();
}

// KM windows enter through their own side.
void DeviceWindow::EnterCalibrationPage()
{
    if (km_) {
        km_->enterWithSensorTable();
        return;
    }
    if (tank_ == nullptr)
        return;
    DeviceState& state = host_.state();
    // Normal view: the scale-stretch bit of ModeB is cleared, then set again only for a stretched
    // calibration, and the report mode is written; if that write fails the window stays where it
    // was. Otherwise the tank page alone is shown, the poll starts and the chart follows the
    // sensor's data class.
    if (row_.guided) {
        state.ModeB = static_cast<uint8_t>((state.ModeB & ~report_mode::kScaleStretch)
                                           | (row_.stretchedCalibration ? report_mode::kScaleStretch : 0));
        if (!host_.ApplyReportMode2()) {
            showMessage(captionText(caption::kReadWriteError));
            return;
        }
        showOnly({tank_});
        PollTimer->start();
        host_.showProtocolPanel();
        tank_->SetChartRange(state.DataClass());
        return;
    }
    // Engineering view: the settings are re-read unless pages read themselves, and only then is
    // every page but the tank page hidden.
    host_.showProtocolPanel();
    if (!row_.pageReadsItself)
        RefreshPage();
    tank_->SetChartRange(state.DataClass());
    ShowSettingsPages(false);
}

// The mode and page are recorded before the thread starts, so the procedure's first ProbeView call
// already finds its page. The view is shared with the thread's lambda, which keeps it alive, and
// the thread's terminated() is the procedure's stop check.
void DeviceWindow::startProbeProcedure(ScanMode mode, DevicePage& page)
{
    runningMode_ = mode;
    procedurePage_ = &page;
    setProcedureRunning(true);
    auto view = std::make_shared<SynchronisedProbeView>(this, *this);
    DeviceWindowHost& host = host_;
    host_.StartScanDevThread(mode, [&host, view, mode](TScanDevThread& thread) {
        runProbeProcedure(mode, host, *view, host.waits(), [&thread] { return thread.terminated(); });
    });
}

// Disabling the tab bar keeps the fitter on the procedure's page; endProcedure undoes all three
// steps.
void DeviceWindow::setProcedureRunning(bool running)
{
    PageControl1->tabBar()->setEnabled(!running);
    forEachPage([running](DevicePage& p) { p.procedureRunning(running); });
    host_.setProcedureRunning(running);
}

void DeviceWindow::EnableCalibrationControls(bool on)
{
    // Without a built sensor-calibration page this does nothing.
    if (auto* page = static_cast<SensorCalibrationPage*>(pageOf(PageKind::SensorCalibration)))
        page->EnableCalibrationControls(on);
}

void DeviceWindow::applyCaptions()
{
    // Pages name their controls only after every caption is set, so the names can follow the
    // captions.
    lang::setCaptions(this, deviceWindowCaptions(row_.kind));
    settings_->setAccessibleNames();
    forEachPage([](DevicePage& p) { p.captionsApplied(); });
}

// Null while the window has no tank page.
CalibrationView* DeviceWindow::calibration() { return tank_; }

void DeviceWindow::setPageFromCode(int index)
{
    const FlagScope fromCode(pageFromCode_);
    PageControl1->setCurrentIndex(index);
}

void DeviceWindow::showMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, kMessageTitle, text);
}

// Pages are visited in tab order.
template <typename F>
void DeviceWindow::forEachPage(F&& f)
{
    for (DevicePage* page : pages_)
        f(*page);
}

// Each SettingsView call below goes unchanged to every page, which shows what is its own and
// ignores the rest.
void DeviceWindow::showDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address)
{
    forEachPage([&](DevicePage& p) { p.showDeviceInfo(byteA, interval, address); });
}

void DeviceWindow::showProbeLength(uint8_t sondLen)
{
    forEachPage([&](DevicePage& p) { p.showProbeLength(sondLen); });
}

void DeviceWindow::showThermoParams(int baseTemperature, int16_t coefficient)
{
    forEachPage([&](DevicePage& p) { p.showThermoParams(baseTemperature, coefficient); });
}

void DeviceWindow::showModeFrame(const sensor::ModeFrame& mode)
{
    // The KM side sees the mode frame before the pages do.
    if (km_)
        km_->showModeFrame(mode);
    forEachPage([&](DevicePage& p) { p.showModeFrame(mode); });
}

void DeviceWindow::enableThermoControls(bool on)
{
    forEachPage([&](DevicePage& p) { p.enableThermoControls(on); });
}

void DeviceWindow::showDataClass(int dataClass)
{
    forEachPage([&](DevicePage& p) { p.showDataClass(dataClass); });
}

void DeviceWindow::showThermoComp(bool on)
{
    forEachPage([&](DevicePage& p) { p.showThermoComp(on); });
}

void DeviceWindow::showInclinometerOutput(bool on)
{
    forEachPage([&](DevicePage& p) { p.showInclinometerOutput(on); });
}

void DeviceWindow::showInclinometerAddress(uint8_t address)
{
    forEachPage([&](DevicePage& p) { p.showInclinometerAddress(address); });
}

void DeviceWindow::showKnownValues(const ReadMarks& known, bool dataClassKnown)
{
    forEachPage([&](DevicePage& p) { p.showKnownValues(known, dataClassKnown); });
}

void DeviceWindow::showProbeReference(const sensor::ProbeReferenceBlock& block)
{
    forEachPage([&](DevicePage& p) { p.showProbeReference(block); });
}

// A status can both open a message box and add a line; the line depends on the running mode and
// needs a page that started a procedure.
void DeviceWindow::ShowStatusInWindow(int status)
{
    const QString text = captionText(statusCaption(status));
    if (statusIsMessageBox(status))
        showMessage(text);
    if (statusIsMemoLine(runningMode_, status) && procedurePage_ != nullptr)
        procedurePage_->addStatusLine(text);
}

void DeviceWindow::StepScanProgress()
{
    if (procedurePage_ != nullptr)
        procedurePage_->StepScanProgress();
}

void DeviceWindow::FillProgressBar()
{
    if (procedurePage_ != nullptr)
        procedurePage_->FillProgressBar();
}

void DeviceWindow::ShowFirstPageOnly() { showOnly({pages_.front()}); }

void DeviceWindow::EnableNextPage()
{
    if (procedurePage_ != nullptr)
        procedurePage_->EnableNextPage();
}

void DeviceWindow::ShowProbeTypeInWindow()
{
    if (procedurePage_ != nullptr)
        procedurePage_->ShowProbeTypeInWindow();
}

// The set-up status is always shown as a message box, whatever the running mode.
void DeviceWindow::ShowProbeSetUp() { showMessage(captionText(statusCaption(kProbeSetUpStatus))); }

void DeviceWindow::EndProbePresetSearch()
{
    if (procedurePage_ != nullptr)
        procedurePage_->EndProbePresetSearch();
}

void DeviceWindow::EndKmPreparation()
{
    if (procedurePage_ != nullptr)
        procedurePage_->EndKmPreparation();
}

// Normal views go back to the settings page alone; engineering views keep their page and the
// procedure's page gets its controls back.
void DeviceWindow::showReadWriteError(const HeldValues& held)
{
    showProcedureInterrupted(held, true);
    if (row_.guided)
        ShowFirstPageOnly();
    else if (procedurePage_ != nullptr)
        procedurePage_->giveControlsBack();
}

// With a silent sensor, the read/write error caption comes first, then a newline, then the list of
// values the procedure held.
void DeviceWindow::showProcedureInterrupted(const HeldValues& held, bool sensorSilent)
{
    forgetModesHeld(held);
    const QString text = procedureInterruptedText(held);
    showMessage(sensorSilent ? captionText(caption::kReadWriteError) + QLatin1Char('\n') + text : text);
}

// The settings page is redrawn at once, so the settings the procedure held show as unread.
void DeviceWindow::forgetModesHeld(const HeldValues& held)
{
    model_.forgetModesHeld(held);
    model_.showKnown(*this);
}

// With runningMode_ back at None, releaseSensor may act again.
void DeviceWindow::endProcedure()
{
    setProcedureRunning(false);
    runningMode_ = ScanMode::None;
}

}  // namespace quarvel
