/*
 * Implements the fake main window and the device window fixture. The fake records the panels,
 * clicks and profile calls it receives, and passes KM panel box changes to the KM engineering
 * window's handlers. It runs each procedure on a fresh TScanDevThread, after waiting for the one
 * before to end. The fixture fills the caption table with built-in English texts and creates the
 * dialogs the fake shows. It opens one device window at a time.
 */
#include "tests/quarvel/devices/device_window_fixture.h"

#include "src/quarvel/devices/core/km_panel.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/km_window.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/lang/caption_table.h"
#include "tests/support/wait_until.h"

#include <QCoreApplication>
#include <QTabWidget>

using namespace quarvel;

namespace testsupport {

FakeMainWindow::~FakeMainWindow()
{
    // A procedure still running is told to stop and is then waited for, so its thread does not
    // outlive the fake it calls back into.
    if (thread_) {
        thread_->terminate();
        EXPECT_TRUE(waitForProcedure()) << "the procedure did not end when told to";
    }
}

void FakeMainWindow::showDevicePanel(uint32_t serialNumber, std::optional<QString> model, double manufactureDate)
{
    // A missing model shows as "-", giving for example "123456 KT4 - 0800 42370".
    panel = QString::number(serialNumber) + " " + model.value_or("-") + " " + QString::number(manufactureDate);
}

void FakeMainWindow::shareProfileList(const QStringList& names)
{
    // windows holds only the last window created, because deviceWindowCreated replaces the list.
    for (DeviceWindow* w : windows)
        w->setProfileList(names);
}

namespace {

// The KM engineering window's side, where the panel's handlers act.
KmWindow* kmEngineering(const std::vector<DeviceWindow*>& windows)
{
    // Returns the first TForm10 window's KM side, or nullptr; with no such window, a box change
    // only updates the recorded state.
    for (DeviceWindow* w : windows)
        if (w->row().kind == DeviceWindowKind::TForm10)
            return w->km();
    return nullptr;
}

}  // namespace

void FakeMainWindow::setKmPanelBoxes(bool litresOutput, bool scaleStretching)
{
    // As with a real check box, the handler runs only when the state changes; the scale box
    // follows the same rule through setFullScaleBox.
    if (litresOutput != litresBox) {
        litresBox = litresOutput;
        if (KmWindow* km = kmEngineering(windows))
            literToBitClick(*this, *km, dialogs, litresOutput);
    }
    setFullScaleBox(scaleStretching);
}

void FakeMainWindow::setFullScaleBox(bool checked)
{
    if (checked == fullScaleBox)
        return;
    fullScaleBox = checked;
    if (KmWindow* km = kmEngineering(windows))
        fullScale1Click(*this, *km, checked);
}

void FakeMainWindow::StartScanDevThread(ScanMode mode, ScanProcedure procedure)
{
    // The old thread is replaced only after its procedure has been waited for.
    if (thread_) {
        EXPECT_TRUE(waitForProcedure()) << "the procedure before did not end";
    }
    thread_ = std::make_unique<TScanDevThread>(link);
    thread_->Mode = mode;
    thread_->start(std::move(procedure));
}

bool FakeMainWindow::waitForProcedure()
{
    if (!thread_)
        return true;
    // The procedure's synchronised calls are served meanwhile.
    if (!testsupport::waitUntil([this] { return thread_->finished(); }, kProcedureLimitMs))
        return false;
    thread_->waitFor();
    QCoreApplication::processEvents();
    return true;
}

void DeviceWindowTest::SetUp()
{
    lang::CaptionTable::Texts texts;
    // Every entry gets its built-in English text, so no caption file is read.
    for (int n = 0; n < lang::kCaptionCount; ++n)
        texts[static_cast<size_t>(n)] = lang::builtinCaption(n, lang::Language::English);
    lang::captionTable().fill(texts, lang::Language::English);
    main.form8 = std::make_unique<TForm8>(main);
    main.form11 = std::make_unique<TForm11>(main);
    main.litresDialog = std::make_unique<TDialSelLitToDit>(main);
    main.folder = dir.path().string();
}

DeviceWindow& DeviceWindowTest::open(DeviceWindowKind kind)
{
    // The old window is destroyed before the new one is built, so two windows never exist at once.
    window.reset();
    window.reset(createDeviceWindow(kind, main));
    return *window;
}

SettingsPage& DeviceWindowTest::page() { return *window->settings(); }

std::vector<bool> DeviceWindowTest::visibleTabs()
{
    std::vector<bool> visible;
    for (int i = 0; i < window->PageControl1->count(); ++i)
        visible.push_back(window->PageControl1->isTabVisible(i));
    return visible;
}

QString DeviceWindowTest::caption(int entry) { return lang::captionTable().Caption(entry); }

}  // namespace testsupport
