#include "src/quarvel/devices/device_window.h"

#include "src/quarvel/devices/controls.h"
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

constexpr int kPollIntervalMs = 1000;
constexpr int kProbeSetUpStatus = 18;  // its text, "Probe adjustment is completed successfully."
const QString kMessageTitle = QStringLiteral("Quarvel");
const QString kInputTitle = QStringLiteral("Quarvel (beta)");
const QString kSettingsLeftText = QStringLiteral(
    "The sensor did not take its settings back: it may still hold those of the interrupted probe procedure "
    "(averaging and scale stretching off, the probe values being tried).");

// Restores a flag when a scope ends, however it ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

DeviceWindow::DeviceWindow(DeviceWindowKind kind, DeviceWindowHost& host, QWidget* parent)
    : QWidget(parent), row_(deviceWindowRow(kind)), host_(host), model_(host, row_)
{
    if (row_.model == sensor::SensorModel::KM) {
        if (host_.KmHost() == nullptr)
            throw std::logic_error("a KM window needs a host with the KM panel");
        km_ = std::make_unique<KmWindow>(*this, *host_.KmHost());
    }
    setObjectName(QString::fromLatin1(row_.className));
    PageControl1 = platform::named<QTabWidget>("PageControl1", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    PollTimer = platform::named<QTimer>(row_.pollTimerName(), this);
    PollTimer->setInterval(kPollIntervalMs);
    BuildPages();
    ConnectHandlers();
    host_.DeviceWindowCreated(this);
    FormCreate();
}

DeviceWindow::~DeviceWindow() = default;

DevicePage* DeviceWindow::MakePage(PageKind kind)
{
    if (km_) {
        switch (kind) {
        case PageKind::SensorCalibration:
            return new KmProbePage(*this, PageControl1);
        case PageKind::ScaleStretching:
            return new KmScaleStretchingPage(*this, km_->Host(), PageControl1);
        case PageKind::TankCalibration:
            return tank_ = new KmTankPage(*this, km_->Host(), PageControl1);
        default:
            break;
        }
    }
    const bool kt = row_.model == sensor::SensorModel::KT0800 || row_.model == sensor::SensorModel::KTXXL;
    switch (kind) {
    case PageKind::Settings:
        return settings_ = new SettingsPage(row_, PageControl1);
    case PageKind::Preparation:
        if (ProbeProcedureOf(row_.scanModes[0]) != nullptr)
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
            return new KwScaleStretchingPage(*this, PageControl1);
        break;
    case PageKind::TankCalibration:
        if (row_.finish)
            return tank_ = new TankCalibrationPage(*this, PageControl1);
        break;
    case PageKind::Inclinometer:
        return new InclinometerPage(*this, PageControl1);
    }
    return new DevicePage(kind, PageControl1);
}

void DeviceWindow::BuildPages()
{
    int number = 1;
    for (PageKind kind : row_.pages()) {
        DevicePage* page = MakePage(kind);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(number++));
        PageControl1->addTab(page, QString());
        pages_.push_back(page);
    }
    if (km_)
        km_->SetPages(static_cast<KmProbePage*>(PageOf(PageKind::SensorCalibration)),
                      static_cast<KmScaleStretchingPage*>(PageOf(PageKind::ScaleStretching)),
                      static_cast<KmTankPage*>(tank_));
}

DevicePage* DeviceWindow::PageOf(PageKind kind) const
{
    for (DevicePage* page : pages_)
        if (page->Kind() == kind && page->Built())
            return page;
    return nullptr;
}

void DeviceWindow::ConnectHandlers()
{
    OnButtonClick(settings_->bbReLoad, [this] { bbReLoadClick(); });
    OnButtonClick(settings_->ApplyButton, [this] { Button1Click(); });
    OnComboSelect(settings_->cbProffile, [this](int index) { cbProffileSelect(index); });
    OnButtonClick(settings_->SaveProfileButton, [this] { SaveProfileClick(); });
    OnButtonClick(settings_->DeleteProfileButton, [this] { DeleteProfileClick(); });
    OnButtonClick(settings_->bbNextPage, [this] { bbNextPageClick(); });
    connect(PollTimer, &QTimer::timeout, this, [this] { PollTimerTimer(); });
    if (row_.kwSettings) {
        OnComboSelect(settings_->cbInclAddr, [this](int) {
            model_.MarkKnown(SensorValue::InclinometerAddress);
            settings_->cbInclAddrSelect();
        });
        OnComboSelect(settings_->cbNetAddrDev, [this](int) { settings_->cbNetAddrDevSelect(); });
    }
    if (row_.guided) {
        // A normal view moves on only to a preparation page that is there.
        settings_->bbNextPage->setEnabled(pages_.size() > 1 && pages_[1]->Built());
        return;
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!pageFromCode_)
            PageControl1Change();
    });
}

void DeviceWindow::FormCreate()
{
    const DeviceState& state = host_.State();
    if (row_.guided)
        ShowOnly({pages_.front()});
    const std::optional<const char*> model = modelName(row_.model, state.TypeByte);
    host_.ShowDevicePanel(state.SerialNumber, model ? std::optional(QString::fromLatin1(*model)) : std::nullopt,
                          state.ManufactureDate);
    settings_->FillIntervalList(row_.intervalItems);
    settings_->FillAveragingList();
    settings_->FillAddressList();
    if (const std::optional<uint8_t> address = model_.SearchAddress())
        settings_->cbNetAddrDev->setCurrentIndex(*address);
    settings_->FillDataClassList(model_.OffersFourDataClasses());
    if (row_.kwSettings) {
        settings_->FillPortAssignment(state.TypeByte);
        settings_->FillInclinometerAddresses(state.FirmwareVersion);
    }
    if (!row_.guided)
        SetPageFromCode(0);
    LoadProfilePresets();
    if (tank_ != nullptr)
        tank_->SetChartAxisTitles();
    bbReLoadClick();
    if (km_)
        km_->Created();
    if (row_.pollsFromCreation && !row_.pollStartsLast)
        PollTimer->start();
    if (!row_.guided)
        ShowSettingsPages(true);
    ContinueCalibration();
    if (row_.pollsFromCreation && row_.pollStartsLast)
        PollTimer->start();
}

void DeviceWindow::ContinueCalibration()
{
    if (tank_ == nullptr)
        return;
    if (!ContinueUnfinishedCalibration(host_, host_.View(), *tank_))
        return;
    if (km_) {
        km_->EnterWithoutTable();
        return;
    }
    if (!row_.guided)
        ShowSettingsPages(false);
    EnterCalibrationPage();
    tank_->SetChartRange(ChartDataClass(*tank_, host_.Protocol(), host_.State()));
}

void DeviceWindow::LoadProfilePresets()
{
    std::array<QString, kFixedProfileCount> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = CaptionText(caption::kProfileNoData + static_cast<int>(i));
    WriteFixedProfiles(host_.Profiles(), row_.fixedProfiles, names);
    settings_->SetProfileList(ProfileNames(host_.Profiles()));
}

void DeviceWindow::bbReLoadClick()
{
    if (!model_.ReadAll(*this))
        ShowMessage(CaptionText(caption::kReadWriteError));
}

void DeviceWindow::Button1Click()
{
    SettingsControls controls = settings_->Controls();
    if (model_.IsThermoVariant()) {
        // A coefficient that is no number is refused before anything is sent.
        const std::optional<int16_t> coefficient = settings_->ReadTermoCoeff();
        if (!coefficient) {
            ShowMessage(CaptionText(caption::kReadWriteError));
            return;
        }
        controls.Coefficient = *coefficient;
    }
    const ApplyResult result = model_.Apply(controls);
    // A profile may have set controls whose values were never read: they show none again.
    model_.ShowKnown(*this);
    // Values never read, refused or unanswered were not written: say which.
    ShowMessage(WriteMessageText(result.Written() ? caption::kParametersSaved : caption::kReadWriteError,
                                 SettingsModel::CaptionsOf(result.Unwritten())));
}

void DeviceWindow::cbProffileSelect(int index)
{
    if (index <= 0)
        return;
    const SettingsControls controls = ControlsOfProfile(host_.Profiles(), static_cast<size_t>(index), row_);
    // The profile's inclinometer address is the fitter's choice.
    if (controls.InclinometerAddress >= 0)
        model_.MarkKnown(SensorValue::InclinometerAddress);
    settings_->SetControls(controls);
    Button1Click();
}

void DeviceWindow::SaveProfileClick()
{
    QString name;
    if (!platform::askText(this, kInputTitle, CaptionText(caption::kProfileNamePrompt), name))
        return;
    SettingsControls controls = settings_->Controls();
    if (row_.fixedProfiles == FixedProfiles::KT && !name.isEmpty()) {
        const std::optional<int16_t> coefficient = settings_->ReadTermoCoeff();
        if (!coefficient) {
            ShowMessage(CaptionText(caption::kReadWriteError));
            return;
        }
        controls.Coefficient = *coefficient;
    }
    const SaveOutcome outcome = SaveProfile(host_.Profiles(), name, controls, row_);
    if (!outcome.slot) {
        ShowMessage(CaptionText(outcome.refusal));
        return;
    }
    settings_->cbProffile->addItem(name);
}

void DeviceWindow::DeleteProfileClick()
{
    QStringList names;
    for (int i = 0; i < settings_->cbProffile->count(); ++i)
        names << settings_->cbProffile->itemText(i);
    host_.ShowProfileDeleteDialog(names, settings_->cbProffile->currentIndex());
}

void DeviceWindow::bbNextPageClick()
{
    if (!row_.guided) {
        NextTab();
        return;
    }
    // The settings page is not applied first: the procedure starts from the sensor's settings.
    auto* preparation = static_cast<PreparationPage*>(PageOf(PageKind::Preparation));
    if (preparation == nullptr)
        return;
    if (km_)
        km_->BeforePreparation();
    ShowOnly({preparation});
    preparation->Reset();
    StartProbeProcedure(row_.scanModes[0], *preparation);
}

void DeviceWindow::NextTab()
{
    SetPageFromCode(PageControl1->currentIndex() + 1);
    RefreshPage();
}

void DeviceWindow::PageControl1Change() { RefreshPage(); }

void DeviceWindow::RefreshPage()
{
    if (km_)
        km_->BeforeRefresh();
    if (row_.pageReadsItself) {
        static_cast<DevicePage*>(PageControl1->currentWidget())->Entered();
        return;
    }
    ForEachPage([](DevicePage& p) { p.BeforeRefresh(); });
    bbReLoadClick();
    QWidget* current = PageControl1->currentWidget();
    ForEachPage([current](DevicePage& p) { p.AfterRefresh(&p == current); });
    if (km_)
        km_->AfterRefresh();
}

void DeviceWindow::ShowSettingsPages(bool show)
{
    const FlagScope fromCode(pageFromCode_);
    for (size_t i = 0; i < pages_.size(); ++i)
        PageControl1->setTabVisible(static_cast<int>(i), (pages_[i]->Kind() != PageKind::TankCalibration) == show);
    if (!show && tank_ != nullptr)
        PageControl1->setCurrentWidget(tank_);
}

void DeviceWindow::ShowOnly(std::initializer_list<const DevicePage*> shown)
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

void DeviceWindow::PollTimerTimer()
{
    THandlerCommand1& link = host_.HandlerCommand1();
    DeviceState& state = host_.State();
    link.ReadLevelData(state.DataFrame);
    const bool answered = link.Conected() && link.ErrorRead;
    ForEachPage([&](DevicePage& p) { p.ShowLevel(state, answered); });
}

void DeviceWindow::SetProfileList(const QStringList& names) { settings_->SetProfileList(names); }

void DeviceWindow::StopPolling() { PollTimer->stop(); }

void DeviceWindow::ReleaseSensor()
{
    // A procedure still running owns the link.
    if (km_ && runningMode_ == ScanMode::None)
        km_->ReleaseSensor();
}

void DeviceWindow::EnterCalibrationPage()
{
    if (km_) {
        km_->EnterWithSensorTable();
        return;
    }
    if (tank_ == nullptr)
        return;
    DeviceState& state = host_.State();
    if (row_.guided) {
        state.ModeB = static_cast<uint8_t>((state.ModeB & ~report_mode::kScaleStretch)
                                           | (row_.stretchedCalibration ? report_mode::kScaleStretch : 0));
        if (!host_.ApplyReportMode2()) {
            ShowMessage(CaptionText(caption::kReadWriteError));
            return;
        }
        ShowOnly({tank_});
        PollTimer->start();
        host_.ShowProtocolPanel();
        tank_->SetChartRange(state.DataClass());
        return;
    }
    host_.ShowProtocolPanel();
    if (!row_.pageReadsItself)
        RefreshPage();
    tank_->SetChartRange(state.DataClass());
    ShowSettingsPages(false);
}

void DeviceWindow::StartProbeProcedure(ScanMode mode, DevicePage& page)
{
    runningMode_ = mode;
    procedurePage_ = &page;
    SetProcedureRunning(true);
    auto view = std::make_shared<SynchronisedProbeView>(this);
    DeviceWindowHost& host = host_;
    host_.StartScanDevThread(mode, [&host, view, mode](TScanDevThread& thread) {
        RunProbeProcedure(mode, host, *view, host.Waits(), [&thread] { return thread.Terminated(); });
    });
}

void DeviceWindow::SetProcedureRunning(bool running)
{
    PageControl1->tabBar()->setEnabled(!running);
    ForEachPage([running](DevicePage& p) { p.ProcedureRunning(running); });
    host_.SetProcedureRunning(running);
}

void DeviceWindow::EnableCalibrationControls(bool on)
{
    if (auto* page = static_cast<SensorCalibrationPage*>(PageOf(PageKind::SensorCalibration)))
        page->EnableCalibrationControls(on);
}

void DeviceWindow::ApplyCaptions()
{
    lang::SetCaptions(this, deviceWindowCaptions(row_.kind));
    settings_->SetAccessibleNames();
    ForEachPage([](DevicePage& p) { p.CaptionsApplied(); });
}

CalibrationView* DeviceWindow::Calibration() { return tank_; }

void DeviceWindow::SetPageFromCode(int index)
{
    const FlagScope fromCode(pageFromCode_);
    PageControl1->setCurrentIndex(index);
}

void DeviceWindow::ShowMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, kMessageTitle, text);
}

template <typename F>
void DeviceWindow::ForEachPage(F&& f)
{
    for (DevicePage* page : pages_)
        f(*page);
}

void DeviceWindow::ShowDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address)
{
    ForEachPage([&](DevicePage& p) { p.ShowDeviceInfo(byteA, interval, address); });
}

void DeviceWindow::ShowProbeLength(uint8_t sondLen)
{
    ForEachPage([&](DevicePage& p) { p.ShowProbeLength(sondLen); });
}

void DeviceWindow::ShowThermoParams(int baseTemperature, int16_t coefficient)
{
    ForEachPage([&](DevicePage& p) { p.ShowThermoParams(baseTemperature, coefficient); });
}

void DeviceWindow::ShowModeFrame(const sensor::ModeFrame& mode)
{
    if (km_)
        km_->ShowModeFrame(mode);
    ForEachPage([&](DevicePage& p) { p.ShowModeFrame(mode); });
}

void DeviceWindow::EnableThermoControls(bool on)
{
    ForEachPage([&](DevicePage& p) { p.EnableThermoControls(on); });
}

void DeviceWindow::ShowDataClass(int dataClass)
{
    ForEachPage([&](DevicePage& p) { p.ShowDataClass(dataClass); });
}

void DeviceWindow::ShowThermoComp(bool on)
{
    ForEachPage([&](DevicePage& p) { p.ShowThermoComp(on); });
}

void DeviceWindow::ShowInclinometerOutput(bool on)
{
    ForEachPage([&](DevicePage& p) { p.ShowInclinometerOutput(on); });
}

void DeviceWindow::ShowInclinometerAddress(uint8_t address)
{
    ForEachPage([&](DevicePage& p) { p.ShowInclinometerAddress(address); });
}

void DeviceWindow::ShowKnownValues(const ReadMarks& known, bool dataClassKnown)
{
    ForEachPage([&](DevicePage& p) { p.ShowKnownValues(known, dataClassKnown); });
}

void DeviceWindow::ShowProbeReference(const sensor::ProbeReferenceBlock& block)
{
    ForEachPage([&](DevicePage& p) { p.ShowProbeReference(block); });
}

void DeviceWindow::ShowStatusInWindow(int status)
{
    const QString text = CaptionText(StatusCaption(status));
    if (StatusIsMessageBox(status))
        ShowMessage(text);
    if (StatusIsMemoLine(runningMode_, status) && procedurePage_ != nullptr)
        procedurePage_->AddStatusLine(text);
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

void DeviceWindow::ShowFirstPageOnly() { ShowOnly({pages_.front()}); }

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

void DeviceWindow::ShowProbeSetUp() { ShowMessage(CaptionText(StatusCaption(kProbeSetUpStatus))); }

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

void DeviceWindow::showLinkLost()
{
    ShowMessage(CaptionText(caption::kReadWriteError));
    if (row_.guided)
        ShowFirstPageOnly();
    else if (procedurePage_ != nullptr)
        procedurePage_->giveControlsBack();
}

void DeviceWindow::showSettingsLeft()
{
    ShowMessage(CaptionText(caption::kReadWriteError) + QLatin1Char('\n') + kSettingsLeftText);
}

void DeviceWindow::EndProcedure()
{
    SetProcedureRunning(false);
    runningMode_ = ScanMode::None;
}

}  // namespace quarvel
