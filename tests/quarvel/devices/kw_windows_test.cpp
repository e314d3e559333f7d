/*
 * Drives the KW device windows through the fixture's simulated sensor and checks what each page
 * reads, shows and writes. Each test connects a sensor of a given type and firmware, optionally
 * presets its state, and opens the normal view (TForm6) or the engineering view (TForm7). It then
 * acts as the fitter would, by clicks and picks. The fixture collects the command codes sent, and
 * a bare sentCodes() call discards them, so the next check sees only what a later step sent.
 * Messages land in the scripted dialogs, and the sensor's stored state is read back through
 * main.sensorState().
 */
#include "tests/quarvel/devices/device_window_fixture.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/inclinometer_page.h"
#include "src/quarvel/devices/kw_scale_stretching_page.h"
#include "src/quarvel/devices/preparation_page.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/devices/tank_calibration_page.h"
#include "src/quarvel/record/protocol_file.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace quarvel;

namespace {

using Codes = std::vector<uint8_t>;

// True when code appears anywhere in codes. Order and repeats are ignored here, unlike the
// whole-vector comparisons used where the exact sequence matters.
bool sent(const Codes& codes, uint8_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// The fitter picks an item of a list, which runs its select handler.
void pick(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt raises only for user choices, so the
    // signal is sent by hand to run the same handler a real pick would.
    emit box->activated(index);
}

// The shared device-window fixture is used unchanged; main, dialogs, open, page, pageOf and
// sentCodes all come from it.
class KwWindowsTest : public testsupport::DeviceWindowTest {};

TEST_F(KwWindowsTest, TheSettingsPageOffersWhatTheTypeAndFirmwareHave)
{
    // One row per sensor: the type and firmware to connect, then the expected count of data-class
    // choices and whether the port and inclinometer controls are enabled.
    struct Case {
        uint8_t type;
        uint8_t firmware;
        int dataClasses;
        bool ports;
        bool inclinometer;
    };
    // Only type 178 with firmware 131 has the inclinometer controls. Only type 176 with firmware
    // 129 lacks the port choice and has 2 data classes rather than 4.
    for (const Case c : {Case {176, 129, 2, false, false}, Case {182, 130, 4, true, false}, Case {178, 131, 4, true, true}}) {
        SCOPED_TRACE(int(c.firmware));
        main.connect("LQ16", c.type, c.firmware);
        main.preset([](auto& s) {
            s.reportMode2 = 0x90;  // network mode off, the second port assignment
            s.reportMode3 = 0x40;  // inclinometer output off
            s.inclinometerAddress = 9;
        });
        open(DeviceWindowKind::TForm6);
        EXPECT_EQ(page().rgDataClass->count(), c.dataClasses);
        EXPECT_EQ(page().cbConfigPort->isEnabled(), c.ports);
        EXPECT_EQ(page().cbConfigPort->currentIndex(), 1);
        EXPECT_FALSE(page().cbNetMode->isChecked());
        EXPECT_EQ(page().cbOutDataIncl->isEnabled(), c.inclinometer);
        EXPECT_FALSE(page().cbOutDataIncl->isChecked());
        EXPECT_FALSE(page().cbInclAddr->isEnabled()) << "enabled only with the output on";
        EXPECT_EQ(page().cbInclAddr->currentIndex(), c.inclinometer ? 9 : -1) << "no address shown that was not read";
        // The inclinometer address is read from the sensor only when the type and firmware offer
        // it, which is why index 9 shows only in that case.
        EXPECT_EQ(sent(sentCodes(), sensor::GET_INCL_LAN_ADR), c.inclinometer);

        page().ApplyButton->click();
        const Codes applied = sentCodes();
        // The address write follows the same condition as its read, so only the inclinometer
        // sensor gets SET_INCL_LAN_ADR.
        EXPECT_EQ(sent(applied, sensor::SET_INCL_LAN_ADR), c.inclinometer);
        EXPECT_EQ(dialogs.messages().last(), caption(138));
        EXPECT_EQ(main.sensorState().reportMode2, 0x90) << "bits 4 and 7 written back as read";
        EXPECT_EQ(main.sensorState().reportMode3, 0x40);
        EXPECT_EQ(main.sensorState().inclinometerAddress, 9);
    }
}

TEST_F(KwWindowsTest, TheNormalViewKeepsTheInclinometerOffTheSensorsAddress)
{
    main.connect("LQ16", 178, 131);
    open(DeviceWindowKind::TForm6);
    // Discards the reads made while opening, so the final empty check covers only the edits below.
    sentCodes();
    page().cbOutDataIncl->setChecked(true);
    EXPECT_TRUE(page().cbInclAddr->isEnabled());
    page().cbNetAddrDev->setCurrentIndex(255);
    // The sensor sits on 255, so choosing 255 for the inclinometer clashes. The page shows caption
    // 141 and steps the inclinometer down to 254.
    pick(page().cbInclAddr, 255);
    EXPECT_EQ(dialogs.messages().last(), caption(141));
    EXPECT_EQ(page().cbInclAddr->currentIndex(), 254);
    page().cbInclAddr->setCurrentIndex(7);
    // This is the reverse clash. With the inclinometer on 7, picking 7 for the sensor leaves the
    // sensor there and moves the inclinometer up to 8.
    pick(page().cbNetAddrDev, 7);
    EXPECT_EQ(page().cbInclAddr->currentIndex(), 8);
    EXPECT_EQ(page().cbNetAddrDev->currentIndex(), 7) << "the sensor's address never moves";
    EXPECT_TRUE(sentCodes().empty()) << "nothing written until the fitter applies";

    // A profile with the output on and address 12 brings both back when chosen.
    dialogs.pushText("incl 12");
    page().cbInclAddr->setCurrentIndex(12);
    // The text pushed above answers what this save asks for, so the stored profile holds the
    // checked output and address 12.
    page().SaveProfileButton->click();
    page().cbOutDataIncl->setChecked(false);
    page().cbInclAddr->setCurrentIndex(0);
    // Choosing the newly added last profile restores both controls and also writes them to the
    // sensor. The sensor's address becomes 12, and the output-off bit 0x40 of reportMode3 is
    // cleared.
    pick(page().cbProffile, page().cbProffile->count() - 1);
    EXPECT_TRUE(page().cbOutDataIncl->isChecked());
    EXPECT_EQ(page().cbInclAddr->currentIndex(), 12);
    EXPECT_EQ(main.sensorState().inclinometerAddress, 12);
    EXPECT_EQ(main.sensorState().reportMode3 & 0x40, 0);

    // The engineering view has no such check.
    open(DeviceWindowKind::TForm7);
    page().cbNetAddrDev->setCurrentIndex(3);
    pick(page().cbInclAddr, 3);
    EXPECT_EQ(page().cbInclAddr->currentIndex(), 3);
}

TEST_F(KwWindowsTest, ReadingTheScalePageChangesBoxesAndEnabledStatesButWritesNothing)
{
    main.connect("LQ16", 178, 131);
    main.preset([](auto& s) {
        s.reportMode2 = 0x42;  // stretching on, the automatic limit
        s.fmsOffset = 700;
        s.fmsScale = 5000;
    });
    DeviceWindow& w = open(DeviceWindowKind::TForm7);
    auto& scale = pageOf<KwScaleStretchingPage>(PageKind::ScaleStretching);
    EXPECT_TRUE(scale.cbFMSMode->isChecked());
    EXPECT_EQ(scale.rgModeRefFMSScale->itemIndex(), 1);
    EXPECT_FALSE(scale.SpinEdit2->isEnabled());
    EXPECT_FALSE(scale.cbTypeProbe->isEnabled());
    EXPECT_EQ(scale.cbTypeProbe->currentIndex(), -1) << "the block is read with the page";
    // Discards the codes sent while opening, so the next expectation lists only the page change's
    // reads.
    sentCodes();

    // Moving onto the scale page reads the extended parameters, then the calculation block, in
    // that order. Those reads fill the probe type and both masked edits.
    page().bbNextPage->click();
    EXPECT_EQ(w.PageControl1->currentWidget(), &scale);
    EXPECT_EQ(sentCodes(), (Codes {sensor::GET_EXT_PARAM, sensor::GET_FSM_CALC_PARAM}));
    EXPECT_EQ(scale.cbTypeProbe->currentIndex(), 1);
    EXPECT_EQ(scale.MaskEdit1->maskedText(), "11.0000");
    EXPECT_EQ(scale.MaskEdit2->maskedText(), " 2.10");

    main.preset([](auto& s) { s.reportMode2 = 0x08; });  // HUB mode on, manual limit
    // Each reload rereads the same two blocks. With HUB mode on, stretching is unchecked and
    // locked, and both limit spins are disabled.
    scale.bbReloadFMS->click();
    EXPECT_FALSE(scale.cbFMSMode->isChecked());
    EXPECT_TRUE(scale.cbHUBMode->isChecked());
    EXPECT_FALSE(scale.cbFMSMode->isEnabled());
    EXPECT_FALSE(scale.SpinEdit2->isEnabled());
    EXPECT_FALSE(scale.SpinEdit1->isEnabled());
    // With all bits clear, stretching can be switched again. The manual limit spins are enabled,
    // while the automatic capacitance edit is not.
    main.preset([](auto& s) { s.reportMode2 = 0x00; });
    scale.bbReloadFMS->click();
    EXPECT_TRUE(scale.cbFMSMode->isEnabled());
    EXPECT_TRUE(scale.SpinEdit2->isEnabled());
    EXPECT_TRUE(scale.SpinEdit1->isEnabled());
    EXPECT_FALSE(scale.MaskEdit1->isEnabled());
    // Two reloads at two reads each, and no write among them.
    EXPECT_EQ(sentCodes(), (Codes {sensor::GET_EXT_PARAM, sensor::GET_FSM_CALC_PARAM, sensor::GET_EXT_PARAM,
                                   sensor::GET_FSM_CALC_PARAM}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no Caption138 for a read";
}

TEST_F(KwWindowsTest, TheModeBoxesWriteThePageOrRefuseLimitsBelowEachOther)
{
    main.connect("LQ16", 178, 131);
    open(DeviceWindowKind::TForm7);
    auto& scale = pageOf<KwScaleStretchingPage>(PageKind::ScaleStretching);
    // Opens the scale page so its reads have run before the writes are counted.
    page().bbNextPage->click();
    sentCodes();

    // Manual, the upper limit one below the lower: Caption140, both boxes off, B not written.
    scale.SpinEdit2->setValue(700);
    // 699 against 700 fails while 700 against 700 passes further down, so only a strictly lower
    // upper limit is refused.
    scale.SpinEdit1->setValue(699);
    scale.cbFMSMode->setChecked(true);
    EXPECT_FALSE(scale.cbFMSMode->isChecked());
    EXPECT_EQ(dialogs.messages(), QStringList {caption(140)});
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_FSM_OFFSET, sensor::SET_FSM_OFFSET})) << "the nested write too";
    // With stretching refused and still off, HUB mode cannot be checked either, and no second
    // message appears.
    scale.cbHUBMode->setChecked(true);
    EXPECT_FALSE(scale.cbHUBMode->isChecked());
    EXPECT_EQ(dialogs.messages().size(), 1) << "no message with stretching off";
    EXPECT_FALSE(sent(sentCodes(), sensor::SET_REP_MODE));

    // Equal limits pass.
    scale.SpinEdit1->setValue(700);
    scale.cbFMSMode->setChecked(true);
    // The manual write sends the offset and scale limits before the report mode.
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_FSM_OFFSET, sensor::SET_FSM_SCALE, sensor::SET_REP_MODE}));
    EXPECT_EQ(dialogs.messages().last(), caption(138));
    scale.cbFMSMode->setChecked(false);

    // Automatic: a capacitance typed for type 2, then type 5 chosen and written: type 5's entry only.
    scale.rgModeRefFMSScale->setItemIndex(1);
    EXPECT_TRUE(scale.MaskEdit1->isEnabled());
    EXPECT_FALSE(scale.SpinEdit1->isEnabled());
    pick(scale.cbTypeProbe, 2);
    EXPECT_EQ(scale.MaskEdit1->maskedText(), "12.0000");
    scale.MaskEdit1->setText("04.2500");
    pick(scale.cbTypeProbe, 5);
    EXPECT_EQ(scale.MaskEdit1->maskedText(), "15.0000") << "the held value, not the one typed for type 2";
    // One step up gives 15.00 + 0.01 = 15.01, and one step down on permittivity gives 2.10 - 0.10
    // = 2.0, as the block check below confirms.
    scale.SpinButton1->Up->click();
    scale.SpinButton2->Down->click();
    sentCodes();
    scale.cbFMSMode->setChecked(true);
    // The automatic write sends the calculation block in place of the scale limit, then sets the
    // report mode.
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_FSM_OFFSET, sensor::SET_FSM_CALC_PARAM, sensor::SET_REP_MODE}));
    const auto block = sensor::decodeProbeReference(main.sensorState().probeReference.data());
    EXPECT_EQ(block.ProbeType, 5);
    // Type 2 keeps the 12.0 it held; the typed 4.25 never reached it.
    EXPECT_EQ(block.ZeroCapacitance[2], 12.0f);
    EXPECT_EQ(block.ZeroCapacitance[5], 15.01f);
    EXPECT_EQ(block.Permittivity, 2.0f);
    // This is the same stretching-on, automatic-limit value the reading test preset.
    EXPECT_EQ(main.sensorState().reportMode2, 0x42);
}

TEST_F(KwWindowsTest, TheInclinometerPageReadsAnglesOnlyWhileItIsShownAndWritesTheAzimuth)
{
    main.connect("LQ16", 178, 131);
    main.preset([](auto& s) {
        s.angleX = -384;
        s.angleY = 512;
        s.azimuth = 359.5f;
    });
    DeviceWindow& w = open(DeviceWindowKind::TForm7);
    auto& inclinometer = pageOf<InclinometerPage>(PageKind::Inclinometer);
    sentCodes();
    // Polling on the settings page sends only the data read.
    w.pollTimerTimer();
    EXPECT_EQ(sentCodes(), Codes {sensor::DATA_READ}) << "no angles on the settings page";

    w.PageControl1->setCurrentWidget(&inclinometer);
    // Showing the page reads the azimuth once.
    EXPECT_EQ(sentCodes(), Codes {sensor::GET_AZIMUTH});
    EXPECT_EQ(inclinometer.MaskEdit3->maskedText(), "359.5");
    w.pollTimerTimer();
    // Polls while the page is shown add the angle read. Raw -384 and 512 appear as -1.5 and 2.0,
    // that is the raw value divided by 256, to one decimal.
    EXPECT_EQ(sentCodes(), (Codes {sensor::DATA_READ, sensor::GET_INCLINOMETER_DATA}));
    EXPECT_EQ(inclinometer.lbAngleX->text(), "-1.5");
    EXPECT_EQ(inclinometer.lbAngleY->text(), "2.0");

    inclinometer.SpinButton3->Up->click();
    // One step up from 359.5 gives 360.0, so the step is 0.5 and 360 itself is accepted.
    EXPECT_EQ(inclinometer.MaskEdit3->maskedText(), "360.0");
    inclinometer.Button9->click();
    EXPECT_EQ(main.sensorState().azimuth, 360.0f);
    EXPECT_EQ(dialogs.messages().last(), caption(138));

    // A silent azimuth read leaves the edit as it showed.
    main.fault(sim::FaultKind::Silence, sensor::GET_AZIMUTH);
    // Leaving and coming back reruns the azimuth read, which now gets no answer.
    w.PageControl1->setCurrentIndex(0);
    w.PageControl1->setCurrentWidget(&inclinometer);
    EXPECT_EQ(inclinometer.MaskEdit3->maskedText(), "360.0");

    // Button6 leaves only the fourth tab visible and opens the protocol panel.
    inclinometer.Button6->click();
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {false, false, false, true}));
    EXPECT_EQ(main.panels.back(), "protocol");
}

TEST_F(KwWindowsTest, TheNormalViewGoesFromItsSettingsThroughThePreparationToTwoPointsAndTheFinish)
{
    // The simulated probe takes its level from this file, so rewriting the file moves the reading.
    const std::string level = dir.file("level");
    testsupport::writeFile(level, "0");
    sim::ProbeConfig probe;
    probe.levelFile = level;
    main.connect("LQ16", 178, 131, probe);
    DeviceWindow& w = open(DeviceWindowKind::TForm6);
    // Opening the normal view does not start polling.
    EXPECT_FALSE(w.PollTimer->isActive());

    page().bbNextPage->click();
    auto& preparation = pageOf<PreparationPage>(PageKind::Preparation);
    // Waits for the preparation procedure to finish before its status lines and results are
    // checked.
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(preparation.mmStatus->toPlainText(),
              QStringList({caption(116), caption(117), caption(211), caption(212), caption(128)}).join('\n'));
    EXPECT_EQ(preparation.ProgressBar1->value(), 150);
    // 40 + 25 * 400 = 10040. This is the offset the preparation leaves on the sensor, and later
    // finds again in the saved protocol.
    EXPECT_EQ(main.sensorState().fmsOffset, 40 + 25 * 400);
    EXPECT_EQ(main.sensorState().reportMode2 & 0x4A, 0x42) << "stretching on, HUB off, the automatic limit";

    preparation.bbNextPage2->click();
    auto& tank = pageOf<TankCalibrationPage>(PageKind::TankCalibration);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(main.sensorState().reportMode2 & 0x02, 0x02) << "the KW calibration runs stretched";
    tank.csDrinkFuel->setValue(50);
    // Two points, at levels 0.2 and 0.4. Each is polled before Button2 takes it, giving the two
    // rows checked below.
    for (const char* fill : {"0.2", "0.4"}) {
        testsupport::writeFile(level, fill);
        w.pollTimerTimer();
        tank.Button2->click();
    }
    EXPECT_EQ(main.record->RowCount, 2);

    main.dialogs.pushAnswer(true);  // save; no to both exports
    tank.bbEndTarirovka->click();
    EXPECT_EQ(main.dialogs.messages(), (QStringList {caption(152), caption(220), caption(153)})) << "no stretching offer";
    EXPECT_EQ(main.clicks, std::vector<std::string> {"save"});
    CalibrationProtocol saved;
    // The finished calibration is loaded back from the temporary protocol in the main folder and
    // must show Unfinished 0.
    ASSERT_EQ(LoadTempProtocol(saved, QString::fromStdString(main.folder)), ProtocolLoad::Loaded);
    EXPECT_EQ(saved.Unfinished, 0);
    EXPECT_EQ(saved.RowCount, 2);
    EXPECT_EQ(saved.Device.FMSOffSet, 40 + 25 * 400);
    EXPECT_TRUE(main.portClosed);
}

TEST_F(KwWindowsTest, EveryCaptionOfTheKwWindowsNamesOneOfItsControls)
{
    main.connect("LQ16", 178, 131);
    for (DeviceWindowKind kind : {DeviceWindowKind::TForm6, DeviceWindowKind::TForm7}) {
        DeviceWindow& w = open(kind);
        // Each assignment's control name must match some child object of the window, in both the
        // normal and the engineering view.
        for (const lang::CaptionAssignment& c : deviceWindowCaptions(kind))
            EXPECT_NE(w.findChild<QObject*>(QString::fromLatin1(c.control)), nullptr)
                << w.row().className << " " << c.control;
    }
}

}  // namespace
