/*
 * Checks how the main window identifies a simulated sensor once its port opens. Parameterised
 * cases give each accepted identity and type byte its window kind, title and object name, shown
 * maximised as the only MDI subwindow, with the sensor's identity fields copied into the window's
 * state. Refused sensors close the port, leave one message, no window and no serial number behind.
 * Two more tests check that switching between N5 and N6 while connected rebuilds the device
 * window, and that the Apply calls write the state's ModeA, ModeB and ModeC bytes to the sensor.
 */
#include "main_window_fixture.h"

#include "src/devices/device_window.h"
#include "src/main/category_panel.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>


using namespace quarvel;

namespace {

using IdentificationTest = MainWindowTest;

// One accepted sensor: what the simulator reports, whether N5 or N6 is checked before connecting,
// and the window kind and title it must get.
struct WindowCase {
    const char* identity;
    uint8_t typeByte;
    bool engineering;
    DeviceWindowKind kind;
    const char* caption;
};

class IdentifiedWindowTest : public MainWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(IdentifiedWindowTest, TheFoundSensorGetsTheWindowOfItsFamilyAndView)
{
    const WindowCase c = GetParam();
    // The 6 given here comes back as the state's Address below; the serial number and date checked
    // below are not set here, so they are whatever sensorConfig gives every case.
    sim::SensorDevice::Config config = sensorConfig(c.identity, c.typeByte, 6);
    config.firmware = 0x83;
    startSensor(config);
    TForm1& w = makeWindow();
    (c.engineering ? w.N5 : w.N6)->setChecked(true);
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.DeviceWindowOf(c.kind) != nullptr; }));
    DeviceWindow* device = w.DeviceWindowOf(c.kind);
    EXPECT_EQ(device->windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(device->objectName(), QString::fromLatin1(deviceWindowRow(c.kind).className));
    // Exactly one subwindow: identification opens a single window even for the family it picks.
    ASSERT_EQ(w.MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(w.MdiArea->subWindowList().front()->isMaximized());

    const DeviceState& state = w.State();
    EXPECT_EQ(state.TypeByte, c.typeByte);
    EXPECT_EQ(state.SerialNumber, 123456u);
    EXPECT_EQ(state.FirmwareVersion, 0x83);
    EXPECT_EQ(state.Address, 6);
    EXPECT_DOUBLE_EQ(state.ManufactureDate, 42370);  // 1 January 2016
    // An accepted sensor raises no message at all.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Families, IdentifiedWindowTest,
    ::testing::Values(WindowCase {"LQ33", 146, true, DeviceWindowKind::TForm5, "KT XXL"},
                      WindowCase {"LQ16", 183, false, DeviceWindowKind::TForm6, "KW"},
                      WindowCase {"LQ20", 0, true, DeviceWindowKind::TForm10, "KM 30"}));

// One refused sensor: name labels the instance, infoSilent makes the sensor stay silent to command
// 0x41, and message is the caption number of the one message expected.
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
    if (c.infoSilent)
        sensor->faults().add({sim::FaultKind::Silence, 0x41, -1});
    TForm1& w = makeWindow();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().isEmpty(); }));
    EXPECT_EQ(dialogs.messages(), QStringList {caption(c.message)});
    EXPECT_FALSE(link().Conected());
    EXPECT_EQ(w.StatusText(), caption(102));
    EXPECT_TRUE(w.lbOpenCom->isEnabled());
    EXPECT_FALSE(w.TimerSelectDevise->isActive());
    // Deferred deletions are flushed first, so the list reflects any subwindow already scheduled
    // for removal.
    runDeferredDeletes();
    EXPECT_TRUE(w.MdiArea->subWindowList().isEmpty());
    EXPECT_EQ(w.State().SerialNumber, 0u);  // nothing of the refused sensor is taken
}

// Each case's name becomes the test's suffix, as in
// Refusals/RefusedSensorTest.ClosesThePortAndTellsTheFitterWhy/KtType3.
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
    EXPECT_TRUE(w.StatusText().isEmpty());
    // N6 is checked before the sensor connects, so the first window found is the TForm2 kind.
    w.N6->trigger();

    startSensor(sensorConfig("LQ11", 1, 4));
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.DeviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    w.N5->trigger();
    // The old window is gone as soon as the mark changes; the new one appears only later, after
    // identification runs again.
    EXPECT_EQ(w.DeviceWindowOf(DeviceWindowKind::TForm2), nullptr);
    ASSERT_TRUE(waitUntil([&] { return w.DeviceWindowOf(DeviceWindowKind::TForm3) != nullptr; }));
    // Flushed before counting, so the replaced subwindow does not count twice.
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
    ASSERT_TRUE(waitUntil([&] { return w.DeviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    // The Apply calls send what is in the window's state, not what the sensor holds, so these
    // values must reach the simulator unchanged.
    w.State().ModeA = 0x91;
    w.State().ModeB = 0x81;
    w.State().ModeC = 0x10;
    EXPECT_TRUE(w.ApplyPReportMode());
    EXPECT_TRUE(w.ApplyReportMode2());
    EXPECT_TRUE(w.ApplyReportMode3());
    const auto s = sensor->device().withState([](sim::SensorDevice::State& st) { return st; });
    EXPECT_EQ(s.reportModeA, 0x91);
    EXPECT_EQ(s.reportMode2, 0x81);
    EXPECT_EQ(s.reportMode3, 0x10);

    // A sensor that stays silent to command 0x55 makes the apply return false instead of hanging.
    sensor->faults().add({sim::FaultKind::Silence, 0x55, 1});
    EXPECT_FALSE(w.ApplyPReportMode());
}

}  // namespace
