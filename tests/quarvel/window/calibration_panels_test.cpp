/*
 * Drives the main window against a simulated sensor on a pty to check the calibration side panels.
 * The stretch and litres-output boxes mirror bits of the sensor's reportMode2 after the window's
 * read. A write the sensor refuses leaves both the box and the sensor as they were. Each of these
 * states locks or frees the probe-type combo on the calibration page. Each test sets the sensor
 * state first, then builds the window, picks a view with N5 or N6, opens the port and waits for
 * the expected device window; further tests check fit at the default 793 by 536 size and what
 * closing the port restores.
 */
#include "tests/quarvel/window/main_window_fixture.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/calibration_chart.h"
#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/km_probe_page.h"
#include "src/quarvel/devices/km_scale_page.h"
#include "src/quarvel/devices/km_tank_page.h"
#include "src/quarvel/devices/preparation_page.h"
#include "src/quarvel/devices/sensor_calibration_page.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/devices/tank_calibration_page.h"
#include "src/quarvel/window/category_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

using namespace quarvel;

namespace {

using CalibrationPanelsTest = MainWindowTest;

// The KT 0800 engineering window on a sensor that stretches its scale.
TEST_F(CalibrationPanelsTest, TheScaleStretchBoxLocksTheSensorCalibrationPageWhileStretchingIsOn)
{
    // The third argument is the sensor address; sensorConfig would otherwise default it to 1.
    sim::SensorDevice::Config config = sensorConfig("LQ11", 1, 4);
    config.probe = sim::ProbeConfig {};
    config.probe->wiring = sim::ProbeConfig::Wiring::Open;  // the type search then ends after one mean
    startSensor(config);
    // The state is set before makeWindow, so the window's first read already finds bit 0x02 of
    // reportMode2 set, which the first expectations need to see as a checked cbFMSScale.
    sensor->device().withState([](auto& s) { s.reportMode2 = 0x02; });
    TForm1& w = makeWindow();
    // N5 selects the engineering view, which for this LQ11 sensor opens a TForm3 window; with N6
    // the same sensor gets TForm2.
    w.N5->setChecked(true);
    openSensorPort();
    // The device window appears only after identification over the pty, so it is polled for rather
    // than checked right after openSensorPort.
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm3) != nullptr; }));
    DeviceWindow& device = *w.deviceWindowOf(DeviceWindowKind::TForm3);
    // The static_cast assumes pageOf gives a SensorCalibrationPage for this kind on a TForm3
    // window.
    auto& cal = *static_cast<SensorCalibrationPage*>(device.pageOf(PageKind::SensorCalibration));
    EXPECT_TRUE(w.cbFMSScale->isChecked()) << "read all mirrors byte B";
    EXPECT_FALSE(cal.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_TRUE(device.PollTimer->isActive());
    EXPECT_TRUE(w.cpHelpFMSScale->isHidden()) << "shown only on the sensor-calibration page";

    // Bringing the calibration page to the front is what shows the help panel, and it shows
    // expanded.
    device.PageControl1->setCurrentWidget(&cal);
    EXPECT_FALSE(w.cpHelpFMSScale->isHidden());
    EXPECT_FALSE(w.cpHelpFMSScale->collapsed());

    // Unchecked with a sensor that refuses: checked again, and the page stays locked.
    sensor->faults().add({sim::FaultKind::Refuse, sensor::SET_REP_MODE, 1, 1, 0});
    // The sensor refuses this SET_REP_MODE write, so the handler puts the box back to checked; the
    // sensor byte stays 0x02 and the combo stays locked.
    w.cbFMSScale->setChecked(false);
    EXPECT_TRUE(w.cbFMSScale->isChecked());
    EXPECT_FALSE(cal.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_EQ(sensor->device().withState([](auto& s) { return s.reportMode2; }), 0x02);

    // This time the write goes through: reportMode2 becomes 0x00, the probe-type combo is freed,
    // the help hides and polling continues.
    w.cbFMSScale->setChecked(false);
    EXPECT_TRUE(cal.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_TRUE(w.cpHelpFMSScale->isHidden());
    EXPECT_EQ(sensor->device().withState([](auto& s) { return s.reportMode2; }), 0x00);
    EXPECT_TRUE(device.PollTimer->isActive());

    // A procedure holds the main window's panels until its end.
    cal.GroupBox1->bbFindProbe->click();
    // The probe search runs as a procedure, and while it lasts both the main window's file panel
    // and the device window's tab bar are disabled.
    EXPECT_FALSE(w.cpControlFileTar->isEnabled());
    EXPECT_FALSE(device.PageControl1->tabBar()->isEnabled());
    // With open wiring the search finds no probe. Up to 30 s is allowed for it to end, after which
    // the panels come back and the last message is caption 112.
    ASSERT_TRUE(waitUntil([&] { return w.cpControlFileTar->isEnabled(); }, 30000));
    EXPECT_TRUE(device.PageControl1->tabBar()->isEnabled());
    EXPECT_EQ(dialogs.messages().last(), caption(112)) << "no probe";

    // Closing the port clears the stretch box and hides its help, so the next window starts from
    // its own read.
    w.lbCloseComClick();
    EXPECT_FALSE(w.cbFMSScale->isChecked()) << "the next window's read all sets it afresh";
    EXPECT_TRUE(w.cpHelpFMSScale->isHidden());
}

// The KM engineering window on a sensor with litres output on and a start code of 700.
TEST_F(CalibrationPanelsTest, TheKmPanelSwitchesLitresOutputStretchingAndTheStartCode)
{
    // The LQ20 identity with type byte 0 opens a TForm10 window in the engineering view.
    sim::SensorDevice::Config config = sensorConfig("LQ20", 0, 4);
    config.probe = sim::ProbeConfig {};
    startSensor(config);
    // sensorB reads reportMode2 straight from the simulated sensor, so the checks below see what
    // was written rather than what the window shows.
    const auto sensorB = [this] { return sensor->device().withState([](auto& s) { return s.reportMode2; }); };
    sensor->device().withState([](auto& s) {
        // Bit 0x08 is mirrored by cbLiterToBit and fmsOffset by edOffSetReal. With both set, the
        // probe-type combo and spCodeC0 start disabled.
        s.reportMode2 = 0x08;
        s.fmsOffset = 700;
    });
    TForm1& w = makeWindow();
    w.N5->setChecked(true);
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm10) != nullptr; }));
    DeviceWindow& device = *w.deviceWindowOf(DeviceWindowKind::TForm10);
    auto& probe = *static_cast<KmProbePage*>(device.pageOf(PageKind::SensorCalibration));
    auto& scale = *static_cast<KmScaleStretchingPage*>(device.pageOf(PageKind::ScaleStretching));
    EXPECT_TRUE(w.cbLiterToBit->isChecked()) << "read all mirrors byte B";
    EXPECT_FALSE(probe.GroupBox1->cbTypeProbe->isEnabled());
    // spCodeC0 stays disabled while litres output is on, and is freed once bit 0x08 is cleared
    // below.
    EXPECT_FALSE(scale.spCodeC0->isEnabled());
    EXPECT_EQ(w.edOffSetReal->text(), QStringLiteral("700"));

    device.PageControl1->setCurrentWidget(&probe);
    EXPECT_FALSE(w.cpRefLitrToBit->isHidden());
    EXPECT_FALSE(w.cpRefLitrToBit->collapsed());

    // A switch the sensor refuses: the box shows the output still on, the window stays as that
    // holds it, and the fitter is told.
    sensor->faults().add({sim::FaultKind::Refuse, sensor::SET_HUB_ON, 1, 1, 0});
    // Clearing the recorded traffic lets the loop below count only the SET_HUB_ON requests this
    // uncheck causes.
    sensor->traffic().clear();
    w.cbLiterToBit->setChecked(false);
    // After the refusal the box is checked again, caption 139 is shown and bit 0x08 stays set on
    // the sensor.
    EXPECT_TRUE(w.cbLiterToBit->isChecked());
    EXPECT_EQ(dialogs.messages().last(), caption(139));
    EXPECT_EQ(sensorB() & 0x08, 0x08);
    EXPECT_FALSE(scale.spCodeC0->isEnabled());
    size_t switches = 0;
    // request.at(2) is compared with SET_HUB_ON for each recorded frame. Exactly one match means
    // the box's return to checked sent nothing.
    for (const auto& request : sensor->traffic().requests())
        switches += request.at(2) == sensor::SET_HUB_ON ? 1 : 0;
    EXPECT_EQ(switches, 1u) << "showing the box again runs no handler";

    // This write succeeds: bit 0x08 clears and spCodeC0 is freed. The combo stays locked because
    // fmsOffset is still 700.
    w.cbLiterToBit->setChecked(false);
    EXPECT_EQ(sensorB() & 0x08, 0);
    EXPECT_FALSE(probe.GroupBox1->cbTypeProbe->isEnabled()) << "the start code still holds the presets";
    EXPECT_TRUE(scale.spCodeC0->isEnabled());

    // The reset writes fmsOffset 0, shows caption 138 and sets the field to 0. With neither lock
    // left, the probe-type combo is enabled.
    w.bbResetOffSet->click();
    EXPECT_EQ(dialogs.messages().last(), caption(138));
    EXPECT_EQ(sensor->device().withState([](auto& s) { return s.fmsOffset; }), 0);
    EXPECT_EQ(w.edOffSetReal->text(), QStringLiteral("0"));
    EXPECT_TRUE(probe.GroupBox1->cbTypeProbe->isEnabled());

    // cbFullScale1 in the main window writes bit 0x02 and checks cbFMSMode on the scale page,
    // which locks the combo again.
    w.cbFullScale1->setChecked(true);
    EXPECT_TRUE(scale.cbFMSMode->isChecked());
    EXPECT_EQ(sensorB() & 0x02, 0x02) << "the window's box writes the stretching";
    EXPECT_FALSE(probe.GroupBox1->cbTypeProbe->isEnabled());

    w.lbCloseComClick();
    EXPECT_FALSE(w.cbFullScale1->isChecked()) << "the next window's read all sets them afresh";
    EXPECT_TRUE(w.cpRefLitrToBit->isHidden());
}

// The KM normal view freed with the port before a point was taken: the sensor gets back the scale
// stretching, litres output and start code its calibration switched off.
TEST_F(CalibrationPanelsTest, ClosingThePortGivesTheKmSensorBackWhatItsPreparationTook)
{
    sim::SensorDevice::Config config = sensorConfig("LQ20", 0, 4);
    config.probe = sim::ProbeConfig {};
    config.probe->wiring = sim::ProbeConfig::Wiring::Open;  // the search ends after one preset
    startSensor(config);
    const auto sensorState = [this] { return sensor->device().withState([](auto& s) { return s; }); };
    sensor->device().withState([](auto& s) {
        // 0x0A is bits 0x08 and 0x02 together, litres output and stretching. Both, and the start
        // code 700, are expected to be switched off by the preparation step and restored when the
        // port closes.
        s.reportMode2 = 0x0A;
        s.fmsOffset = 700;
    });
    TForm1& w = makeWindow();
    // N6 picks the normal view, which for this sensor opens TForm12 with its preparation page.
    w.N6->setChecked(true);
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm12) != nullptr; }));
    DeviceWindow& device = *w.deviceWindowOf(DeviceWindowKind::TForm12);
    auto& preparation = *static_cast<PreparationPage*>(device.pageOf(PageKind::Preparation));
    // Leaving the settings page starts a procedure that disables the tab bar. Its return, within
    // 30 s, marks the end, after which bbNextPage2 can be used.
    device.settings()->bbNextPage->click();
    ASSERT_TRUE(waitUntil([&] { return device.PageControl1->tabBar()->isEnabled(); }, 30000));
    EXPECT_TRUE(preparation.bbNextPage2->isEnabled());
    // This step switches off the sensor's stretching, litres output and start code, as the next
    // two checks read back from the sensor.
    preparation.bbNextPage2->click();
    EXPECT_EQ(sensorState().reportMode2 & 0x0A, 0);
    EXPECT_EQ(sensorState().fmsOffset, 0);

    w.lbCloseComClick();
    // The mask ignores any other bits of reportMode2, so only the two bits the preparation cleared
    // are compared.
    EXPECT_EQ(sensorState().reportMode2 & 0x0A, 0x0A);
    EXPECT_EQ(sensorState().fmsOffset, 700);
}

// One parameter set: a sensor identity and type byte, the engineering window kind they must open,
// and whether the stretching hint is expected.
struct FitCase {
    const char* identity;
    uint8_t typeByte;
    DeviceWindowKind kind;
    bool stretchHint;  // the window shows the main window's stretching hint on that page
};

// The helper also shows the main window, which the fit checks need for real geometry and
// visibility.
class CaptionsFitTest : public MainWindowTest, public ::testing::WithParamInterface<FitCase> {
protected:
    DeviceWindow& openEngineeringWindow(TForm1& w, DeviceWindowKind kind)
    {
        w.N5->setChecked(true);
        w.show();
        openSensorPort();
        EXPECT_TRUE(waitUntil([&] { return w.deviceWindowOf(kind) != nullptr; }));
        return *w.deviceWindowOf(kind);
    }
};

// At the window's default size the sensor-calibration page's probe search button and the main
// window's stretching hint show their whole texts in every language.
TEST_P(CaptionsFitTest, TheProbeSearchButtonAndTheStretchingHintShowTheirWholeText)
{
    const FitCase c = GetParam();
    startSensor(sensorConfig(c.identity, c.typeByte, 4));
    // Only the case that expects the hint sets bit 0x02, the sensor state under which the
    // stretching help is shown.
    if (c.stretchHint)
        sensor->device().withState([](auto& s) { s.reportMode2 = 0x02; });
    TForm1& w = makeWindow();
    DeviceWindow& device = openEngineeringWindow(w, c.kind);
    // The fit claims hold only at the default size, so any other size stops the test.
    ASSERT_EQ(w.size(), QSize(793, 536));
    DevicePage* page = device.pageOf(PageKind::SensorCalibration);
    device.PageControl1->setCurrentWidget(page);
    // The button is looked up by object name, so one test body serves both page classes.
    auto* find = page->findChild<QPushButton*>("bbFindProbe");
    ASSERT_NE(find, nullptr);
    // Each language action recaptions the button. Layout settles through the event loop, so each
    // check waits up to 1 s for the width to reach the size hint.
    for (QAction* language : {w.bbLanguage1, w.bbLanguage2, w.bbLanguage3}) {
        language->trigger();
        SCOPED_TRACE(find->text().toStdString());
        EXPECT_TRUE(waitUntil([&] { return find->isVisible() && find->width() >= find->sizeHint().width(); }, 1000))
            << find->width() << " of " << find->sizeHint().width();
        if (!c.stretchHint)
            continue;
        ASSERT_TRUE(w.Label1->isVisible());
        // heightForWidth gives the height the wrapped label needs at its current width; any less
        // height clips the hint text.
        EXPECT_TRUE(waitUntil([&] { return w.Label1->height() >= w.Label1->heightForWidth(w.Label1->width()); }, 1000))
            << w.Label1->height() << " of " << w.Label1->heightForWidth(w.Label1->width());
    }
}

// The LQ11 case opens TForm3 with the hint; the LQ20 case opens TForm10 without it.
INSTANTIATE_TEST_SUITE_P(SensorCalibrationPages, CaptionsFitTest,
                         ::testing::Values(FitCase {"LQ11", 1, DeviceWindowKind::TForm3, true},
                                           FitCase {"LQ20", 0, DeviceWindowKind::TForm10, false}));

// At the window's default size the KM tank page leaves its chart most of the width, the grid of the
// points beside it and the fields below both.
TEST_F(CaptionsFitTest, TheKmTankPagesChartTakesMostOfItsWidth)
{
    startSensor(sensorConfig("LQ20", 0, 4));
    TForm1& w = makeWindow();
    DeviceWindow& device = openEngineeringWindow(w, DeviceWindowKind::TForm10);
    // EnterCalibrationPage brings up the tank page, which must be visible before its geometry
    // means anything.
    device.EnterCalibrationPage();
    auto& tank = *static_cast<KmTankPage*>(device.pageOf(PageKind::TankCalibration));
    // At least half the page width is what counts as most of it.
    EXPECT_TRUE(waitUntil([&] { return tank.isVisible() && tank.Chart1->width() >= tank.width() / 2; }, 1000))
        << tank.Chart1->width() << " of " << tank.width();
    // The points grid must lie wholly right of the chart, and the fields wholly below it.
    EXPECT_GT(tank.sgTarTabl->x(), tank.Chart1->geometry().right());
    EXPECT_GT(tank.csOllFuel->y(), tank.Chart1->geometry().bottom());
}

}  // namespace
