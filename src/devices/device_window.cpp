/*
 * Builds a sensor's device window from its table row. It holds a tab control with one page per
 * PageKind, a settings page whose buttons drive read-all, apply and the profile list, and a
 * one-second poll timer. Reads and writes go through SettingsModel, which calls back into the
 * window as a SettingsView; the window passes each call to every page. pageFromCode_ separates
 * page changes made by code from the fitter's, so only the fitter's trigger a reload.
 */
#include "device_window.h"

#include "controls.h"
#include "settings_page.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/devices/core/profiles.h"
#include "src/lang/apply_language.h"
#include "src/lang/caption_numbers.h"
#include "src/lang/caption_table.h"
#include "src/link/handler_command.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace quarvel {

namespace {

constexpr int kPollIntervalMs = 1000;
const QString kMessageTitle = QStringLiteral("Quarvel");
const QString kInputTitle = QStringLiteral("Quarvel (beta)");

// Restores a flag when a scope ends, however it ends.
class FlagScope {
public:
    // Sets the flag on entry and clears it on exit, whatever it held before.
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
    setObjectName(QString::fromLatin1(row_.className));
    PageControl1 = platform::named<QTabWidget>("PageControl1", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
    PollTimer = platform::named<QTimer>(row_.pollTimerName(), this);
    PollTimer->setInterval(kPollIntervalMs);
    // BuildPages must run before ConnectHandlers, which reaches the settings page through
    // settings_. Both must run before FormCreate, whose first read goes through the connected
    // page.
    BuildPages();
    ConnectHandlers();
    FormCreate();
}

void DeviceWindow::BuildPages()
{
    int number = 1;
    for (PageKind kind : row_.pages()) {
        DevicePage* page = nullptr;
        // Every row in the table starts with a Settings page, so settings_ is set here.
        if (kind == PageKind::Settings)
            page = settings_ = new SettingsPage(row_, PageControl1);
        else
            page = new DevicePage(kind, PageControl1);
        // Tabs are named TabSheet1, TabSheet2 and so on in page order, and start without a title.
        page->setObjectName(QStringLiteral("TabSheet%1").arg(number++));
        PageControl1->addTab(page, QString());
        pages_.push_back(page);
    }
}

void DeviceWindow::ConnectHandlers()
{
    OnButtonClick(settings_->bbReLoad, [this] { bbReLoadClick(); });
    OnButtonClick(settings_->ApplyButton, [this] { Button1Click(); });
    OnComboSelect(settings_->cbProffile, [this](int index) { cbProffileSelect(index); });
    OnButtonClick(settings_->SaveProfileButton, [this] { SaveProfileClick(); });
    OnButtonClick(settings_->DeleteProfileButton, [this] { DeleteProfileClick(); });
    connect(PollTimer, &QTimer::timeout, this, [this] { PollTimerTimer(); });
    // In a guided window, bbNextPage and page changes get no handler. The button is enabled only
    // when a built second page exists.
    if (row_.guided) {
        // A normal view moves on to its preparation page, which comes with the probe procedures.
        settings_->bbNextPage->setEnabled(pages_.size() > 1 && pages_[1]->Built());
        return;
    }
    OnButtonClick(settings_->bbNextPage, [this] { bbNextPageClick(); });
    // Page changes made through SetPageFromCode or ShowSettingsPages are ignored here, so they do
    // not trigger a second read.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!pageFromCode_)
            PageControl1Change();
    });
}

void DeviceWindow::FormCreate()
{
    const DeviceState& state = host_.State();
    if (row_.guided) {
        // Only the first tab stays visible; the flag keeps the resulting page change from counting
        // as the fitter's.
        const FlagScope fromCode(pageFromCode_);
        for (int i = 0; i < PageControl1->count(); ++i)
            PageControl1->setTabVisible(i, i == 0);
    }
    // A type byte with no model name passes no model name to the device panel.
    const std::optional<const char*> model = modelName(row_.model, state.TypeByte);
    host_.ShowDevicePanel(state.SerialNumber, model ? std::optional(QString::fromLatin1(*model)) : std::nullopt,
                          state.ManufactureDate);
    settings_->FillIntervalList(row_.intervalItems);
    settings_->FillAveragingList();
    settings_->FillAddressList();
    settings_->FillDataClassList(model_.OffersFourDataClasses());
    if (!row_.guided)
        SetPageFromCode(0);
    LoadProfilePresets();
    bbReLoadClick();
    // pollStartsLast decides whether polling starts before or after a non-guided window reveals
    // its pages.
    if (row_.pollsFromCreation && !row_.pollStartsLast)
        PollTimer->start();
    if (!row_.guided)
        ShowSettingsPages(true);
    if (row_.pollsFromCreation && row_.pollStartsLast)
        PollTimer->start();
}

void DeviceWindow::LoadProfilePresets()
{
    std::array<QString, kFixedProfileCount> names;
    // The names come from consecutive caption entries starting at kProfileNoData, one per fixed
    // profile.
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = CaptionText(caption::kProfileNoData + static_cast<int>(i));
    WriteFixedProfiles(host_.Profiles(), row_.fixedProfiles, names);
    settings_->SetProfileList(ProfileNames(host_.Profiles()));
}

void DeviceWindow::bbReLoadClick()
{
    // A false result from ReadAll means the last request of the sequence got no reply.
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
    // When every value was written, the message depends only on whether byte A was acknowledged.
    if (result.unread.empty()) {
        ShowMessage(CaptionText(result.acknowledged ? caption::kParametersSaved : caption::kReadWriteError));
        return;
    }
    // Values never read from this sensor were not written: say which.
    QStringList unwritten;
    for (int entry : SettingsModel::CaptionsOf(result.unread))
        unwritten << CaptionText(entry).trimmed();
    // Example: an unread interval and address give the error text, a blank line, then their two
    // trimmed control names, one per line.
    ShowMessage(CaptionText(caption::kReadWriteError) + QStringLiteral("\n\n") + unwritten.join(QLatin1Char('\n')));
}

void DeviceWindow::cbProffileSelect(int index)
{
    // Index 0 is the list's first item and -1 means no selection; neither loads a profile.
    if (index <= 0)
        return;
    settings_->SetControls(ControlsOfProfile(host_.Profiles(), static_cast<size_t>(index), row_));
    // Picking a profile writes it to the sensor at once, with the same checks and messages as the
    // apply button.
    Button1Click();
}

void DeviceWindow::SaveProfileClick()
{
    QString name;
    if (!platform::askText(this, kInputTitle, CaptionText(caption::kProfileNamePrompt), name))
        return;
    SettingsControls controls = settings_->Controls();
    // Only KT fixed profiles with a non-empty name parse the coefficient; otherwise the
    // coefficient is saved as Controls gives it.
    if (row_.fixedProfiles == FixedProfiles::KT && !name.isEmpty()) {
        const std::optional<int16_t> coefficient = settings_->ReadTermoCoeff();
        if (!coefficient) {
            ShowMessage(CaptionText(caption::kReadWriteError));
            return;
        }
        controls.Coefficient = *coefficient;
    }
    const SaveOutcome outcome = SaveProfile(host_.Profiles(), name, controls, row_);
    // With no slot, the refusal caption entry states the reason and the list is left unchanged.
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
    // Code-driven page changes skip the page-change handler, so the reload is called here
    // explicitly.
    SetPageFromCode(PageControl1->currentIndex() + 1);
    RefreshPage();
}

void DeviceWindow::PageControl1Change() { RefreshPage(); }

void DeviceWindow::RefreshPage() { bbReLoadClick(); }

void DeviceWindow::ShowSettingsPages(bool show)
{
    const FlagScope fromCode(pageFromCode_);
    for (size_t i = 0; i < pages_.size(); ++i)
        PageControl1->setTabVisible(static_cast<int>(i), (pages_[i]->Kind() != PageKind::TankCalibration) == show);
}

// Once started, this runs every kPollIntervalMs (1000 ms) and reads the level data into
// DeviceState's DataFrame.
void DeviceWindow::PollTimerTimer() { host_.HandlerCommand1().ReadLevelData(host_.State().DataFrame); }

void DeviceWindow::SetProfileList(const QStringList& names) { settings_->SetProfileList(names); }

void DeviceWindow::StopPolling() { PollTimer->stop(); }

void DeviceWindow::ApplyCaptions()
{
    // Captions come from the window kind's table; then the settings page sets its accessible
    // names.
    lang::SetCaptions(this, deviceWindowCaptions(row_.kind));
    settings_->SetAccessibleNames();
}

void DeviceWindow::SetPageFromCode(int index)
{
    const FlagScope fromCode(pageFromCode_);
    // Covers the currentChanged signal this emits, which the page-change handler then ignores.
    PageControl1->setCurrentIndex(index);
}

void DeviceWindow::ShowMessage(const QString& text)
{
    platform::showMessage(this, QMessageBox::Information, kMessageTitle, text);
}

template <typename F>
void DeviceWindow::ForEachPage(F&& f)
{
    // Pages receive each call in tab order, every page with the same values.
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

}  // namespace quarvel
