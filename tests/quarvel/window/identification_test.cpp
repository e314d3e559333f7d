/*
 * Checks how the main window identifies a sensor when the port opens. The family and the chosen
 * view pick the device window kind, its title and its class name. The identity read fills the
 * shared DeviceState and the device panel. Sensors whose identity or type byte the window refuses,
 * or that stay silent, close the port and leave one message. Further tests switch the view with
 * the port open, write the three report-mode bytes from DeviceState, and switch the language with
 * a device window and a profile dialog open.
 */
#include "tests/quarvel/window/main_window_fixture.h"

#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/window/category_panel.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>


using namespace quarvel;

namespace {

using IdentificationTest = MainWindowTest;

// caption is the expected window title; kind is the device window that the identity, type byte and
// view must produce.
struct WindowCase {
    const char* identity;
    uint8_t typeByte;
    bool engineering;
    DeviceWindowKind kind;
    const char* caption;
    const char* model;  // as the device panel names it
};

class IdentifiedWindowTest : public MainWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(IdentifiedWindowTest, TheFoundSensorGetsTheWindowOfItsFamilyAndView)
{
    const WindowCase c = GetParam();
    sim::SensorDevice::Config config = sensorConfig(c.identity, c.typeByte, 6);
    // Firmware 0x83 and address 6 differ from the defaults, so the state checks below prove they
    // came from the sensor.
    config.firmware = 0x83;
    startSensor(config);
    TForm1& w = makeWindow();
    (c.engineering ? w.N5 : w.N6)->setChecked(true);
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(c.kind) != nullptr; }));
    DeviceWindow* device = w.deviceWindowOf(c.kind);
    EXPECT_EQ(device->windowTitle(), QString::fromLatin1(c.caption));
    // The object name must equal the className in the kind's row of the device window table.
    EXPECT_EQ(device->objectName(), QString::fromLatin1(deviceWindowRow(c.kind).className));
    // Exactly one MDI child is expected, and it opens maximized.
    ASSERT_EQ(w.MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(w.MdiArea->subWindowList().front()->isMaximized());

    const DeviceState& state = w.state();
    EXPECT_EQ(state.TypeByte, c.typeByte);
    EXPECT_EQ(state.SerialNumber, 123456u);
    EXPECT_EQ(state.FirmwareVersion, 0x83);
    EXPECT_EQ(state.Address, 6);
    EXPECT_DOUBLE_EQ(state.ManufactureDate, 42370);  // 1 January 2016
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The device panel shows the sensor and the window opens on its settings page, read from it.
    EXPECT_FALSE(w.cpTypeDevise->isHidden());
    EXPECT_FALSE(w.cpTypeDevise->collapsed());
    EXPECT_EQ(w.edSN->text(), QStringLiteral("123456"));
    EXPECT_EQ(w.edTypeDev->text(), QString::fromLatin1(c.model));
    EXPECT_EQ(w.dtpManuf->date(), QDate(2016, 1, 1));
    EXPECT_EQ(device->PageControl1->currentIndex(), 0);
    // Index 6 of cbNetAddrDev matches sensor address 6, so the combo's index is the address
    // itself.
    EXPECT_EQ(device->settings()->cbNetAddrDev->currentIndex(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Families, IdentifiedWindowTest,
    ::testing::Values(WindowCase {"LQ33", 146, true, DeviceWindowKind::TForm5, "KT XXL", "KT2XXL - 3029"},
                      WindowCase {"LQ16", 183, false, DeviceWindowKind::TForm6, "KW", "KQ6R"},
                      WindowCase {"LQ20", 0, true, DeviceWindowKind::TForm10, "KM 30", "KM 2"}));

// name becomes the test's suffix; message is the caption entry expected as the only dialog text.
struct RefusalCase {
    const char* name;
    const char* identity;
    uint8_t typeByte;
    bool infoSilent;
    int message;
};

class RefusedSensorTest : public MainWindowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedSensorTest, ClosesThePortAndTellsTheFitterWhy)
{
    const RefusalCase c = GetParam();
    startSensor(sensorConfig(c.identity, c.typeByte));
    // With infoSilent set, a Silence fault is registered before the window is built, so it is in
    // place from the first exchange.
    if (c.infoSilent)
        sensor->faults().add({sim::FaultKind::Silence, 0x41, -1});
    TForm1& w = makeWindow();
    openSensorPort();
    // A refusal ends in a message box answered by the scripted dialogs, so waiting for the message
    // marks the end of the attempt.
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().isEmpty(); }));
    EXPECT_EQ(dialogs.messages(), QStringList {caption(c.message)});
    // After a refusal the link is closed, the status bar shows caption 102, the open button is
    // enabled again and the device-selection timer is stopped.
    EXPECT_FALSE(link().Conected());
    EXPECT_EQ(w.statusText(), caption(102));
    EXPECT_TRUE(w.lbOpenCom->isEnabled());
    EXPECT_FALSE(w.TimerSelectDevise->isActive());
    // The refused window goes through deferred deletion, so the MDI list is read only after those
    // events run.
    runDeferredDeletes();
    EXPECT_TRUE(w.MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(w.state().SerialNumber, 0u);  // nothing of the refused sensor is taken
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedSensorTest,
                         ::testing::Values(RefusalCase {"KtType3", "LQ11", 3, false, 103},
                                           RefusalCase {"KwType184", "LQ16", 184, false, 103},
                                           RefusalCase {"UnknownIdentity", "LQ99", 1, false, 103},
                                           RefusalCase {"KmWithoutDeviceInfo", "LQ20", 0, true, 139}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdentificationTest, SwitchingTheViewWithASensorConnectedRemakesItsWindowInTheNewView)
{
    TForm1& w = makeWindow();
    w.N5->trigger();  // port closed: only the mark changes
    EXPECT_TRUE(w.N5->isChecked());
    EXPECT_TRUE(w.statusText().isEmpty());
    // N6 brings back the normal view, so the first window made is TForm2.
    w.N6->trigger();

    startSensor(sensorConfig("LQ11", 1, 4));
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    // With the port open, the switch removes the TForm2 window at once; the TForm3 window comes
    // later, so it is waited for.
    w.N5->trigger();
    EXPECT_EQ(w.deviceWindowOf(DeviceWindowKind::TForm2), nullptr);
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm3) != nullptr; }));
    // The old window's deletion is deferred, and the count of one sub-window holds only after it
    // runs.
    runDeferredDeletes();
    EXPECT_EQ(w.MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(w.N5->isChecked());
    EXPECT_FALSE(w.N6->isChecked());
}

TEST_F(IdentificationTest, ApplyOperationsSendTheDeviceStatesReportModeBytes)
{
    startSensor(sensorConfig("LQ11", 1, 4));
    TForm1& w = makeWindow();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    // Each Apply method sends one of ModeA, ModeB and ModeC; the simulated sensor then holds them
    // as reportModeA, reportMode2 and reportMode3.
    w.state().ModeA = 0x91;
    w.state().ModeB = 0x81;
    w.state().ModeC = 0x10;
    EXPECT_TRUE(w.ApplyPReportMode());
    EXPECT_TRUE(w.ApplyReportMode2());
    EXPECT_TRUE(w.ApplyReportMode3());
    const auto s = sensor->device().withState([](sim::SensorDevice::State& st) { return st; });
    EXPECT_EQ(s.reportModeA, 0x91);
    EXPECT_EQ(s.reportMode2, 0x81);
    EXPECT_EQ(s.reportMode3, 0x10);

    // With this Silence fault in place, ApplyPReportMode reports failure by returning false.
    sensor->faults().add({sim::FaultKind::Silence, 0x55, 1});
    EXPECT_FALSE(w.ApplyPReportMode());
}

TEST_F(IdentificationTest, ALanguageSwitchRecaptionsTheOpenDeviceWindowAndTheProfileDialog)
{
    startSensor(sensorConfig("LQ11", 1, 4));
    TForm1& w = makeWindow();
    TForm8 form8(w);
    // Registered with the window so that a language switch recaptions the profile dialog as well.
    w.setProfileDialog(&form8);
    w.N5->trigger();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm3) != nullptr; }));
    DeviceWindow& device = *w.deviceWindowOf(DeviceWindowKind::TForm3);
    SettingsPage& page = *device.settings();
    // The window starts in Russian, so the apply button shows the built-in Russian caption 40.
    EXPECT_EQ(page.ApplyButton->text(), lang::builtinCaption(40, lang::Language::Russian));

    for (const auto language : {lang::Language::English, lang::Language::Ukrainian}) {
        (language == lang::Language::English ? w.bbLanguage2 : w.bbLanguage3)->trigger();
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_EQ(device.PageControl1->tabText(0), lang::builtinCaption(26, language));
        EXPECT_EQ(page.ApplyButton->text(), lang::builtinCaption(40, language));
        EXPECT_EQ(page.BaseTemperatureLabel->text(), lang::builtinCaption(173, language));
        EXPECT_EQ(page.SaveProfileButton->accessibleName(), lang::builtinCaption(170, language));
        EXPECT_EQ(form8.Label1->text(), lang::builtinCaption(93, language));
        EXPECT_EQ(form8.Button2->text(), lang::builtinCaption(95, language));
    }
}

}  // namespace
