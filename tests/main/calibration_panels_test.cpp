/*
 * Drives the main window against a simulated sensor whose second report mode byte is preset to
 * 0x02. It checks that the window's cbFMSScale box mirrors that byte after the device window
 * opens, and that while it is checked the page's cbTypeProbe box stays disabled. It checks that
 * the help panel shows only while the sensor-calibration page is current, and that an uncheck the
 * sensor refuses leaves both box and byte as they were. It also checks that a probe search
 * disables the window's panels until it ends.
 */
#include "main_window_fixture.h"

#include "src/devices/device_window.h"
#include "src/devices/sensor_calibration_page.h"
#include "src/devices/tank_calibration_page.h"
#include "src/link/command_family.h"
#include "src/main/category_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace quarvel;

namespace {

using CalibrationPanelsTest = MainWindowTest;

// The KT 0800 engineering window on a sensor that stretches its scale.
TEST_F(CalibrationPanelsTest, TheScaleStretchBoxLocksTheSensorCalibrationPageWhileStretchingIsOn)
{
    sim::SensorDevice::Config config = sensorConfig("LQ11", 1, 4);
    config.probe = sim::ProbeConfig {};
    config.probe->wiring = sim::ProbeConfig::Wiring::Open;  // the type search then ends after one mean
    startSensor(config);
    // The byte is set in the simulator before the window exists, so the window has to learn it
    // from the sensor rather than set it.
    sensor->device().withState([](auto& s) { s.reportMode2 = 0x02; });
    TForm1& w = makeWindow();
    w.N5->setChecked(true);
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.DeviceWindowOf(DeviceWindowKind::TForm3) != nullptr; }));
    DeviceWindow& device = *w.DeviceWindowOf(DeviceWindowKind::TForm3);
    auto& cal = *static_cast<SensorCalibrationPage*>(device.PageOf(PageKind::SensorCalibration));
    EXPECT_TRUE(w.cbFMSScale->isChecked()) << "read all mirrors byte B";
    EXPECT_FALSE(cal.cbTypeProbe->isEnabled());
    EXPECT_TRUE(device.PollTimer->isActive());
    EXPECT_TRUE(w.cpHelpFMSScale->isHidden()) << "shown only on the sensor-calibration page";

    // The help panel starts hidden and only this page switch shows it, expanded.
    device.PageControl1->setCurrentWidget(&cal);
    EXPECT_FALSE(w.cpHelpFMSScale->isHidden());
    EXPECT_FALSE(w.cpHelpFMSScale->Collapsed());

    // Unchecked with a sensor that refuses: checked again, and the page stays locked.
    sensor->faults().add({sim::FaultKind::Refuse, sensor::SET_REP_MODE, 1, 1, 0});
    w.cbFMSScale->setChecked(false);
    EXPECT_TRUE(w.cbFMSScale->isChecked());
    EXPECT_FALSE(cal.cbTypeProbe->isEnabled());
    EXPECT_EQ(sensor->device().withState([](auto& s) { return s.reportMode2; }), 0x02);

    // The refusal was consumed by the first attempt, so this uncheck reaches the sensor: its byte
    // drops to 0x00, the page unlocks and polling keeps running.
    w.cbFMSScale->setChecked(false);
    EXPECT_TRUE(cal.cbTypeProbe->isEnabled());
    EXPECT_TRUE(w.cpHelpFMSScale->isHidden());
    EXPECT_EQ(sensor->device().withState([](auto& s) { return s.reportMode2; }), 0x00);
    EXPECT_TRUE(device.PollTimer->isActive());

    // A procedure holds the main window's panels until its end.
    cal.bbFindProbe->click();
    EXPECT_FALSE(w.cpControlFileTar->isEnabled());
    EXPECT_FALSE(device.PageControl1->tabBar()->isEnabled());
    // The search runs to its end on the open-wired probe, so the wait is longer; the file panel
    // coming back is the sign that the panels were released.
    ASSERT_TRUE(waitUntil([&] { return w.cpControlFileTar->isEnabled(); }, 30000));
    EXPECT_TRUE(device.PageControl1->tabBar()->isEnabled());
    EXPECT_EQ(dialogs.messages().last(), caption(112)) << "no probe";

    // Closing the port clears the box and hides the help panel.
    w.lbCloseComClick();
    EXPECT_FALSE(w.cbFMSScale->isChecked()) << "the next window's read all sets it afresh";
    EXPECT_TRUE(w.cpHelpFMSScale->isHidden());
}

}  // namespace
