/*
 * Drives the device windows' calibration pages against the simulated sensor of the
 * DeviceWindowTest fixture. Each test connects a sensor with main.connect, opens a window kind,
 * clicks and edits page controls, and checks the codes sent, the dialog messages, the visible tabs
 * and the sensor's state. Answers to questions are queued with pushAnswer before the step that
 * asks them. sentCodes() is called with its result dropped before an action, so that the next call
 * lists what that action sent.
 */
#include "tests/quarvel/devices/device_window_fixture.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/calibration_chart.h"
#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/preparation_page.h"
#include "src/quarvel/devices/scale_stretching_page.h"
#include "src/quarvel/devices/sensor_calibration_page.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/devices/tank_calibration_page.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/record/protocol_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace quarvel;

namespace {

using Codes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

// Builds a simulated probe of the given length in millimetres. With a level file, the tests set
// the level by writing a fraction into that file.
sim::ProbeConfig probe(int mm, const std::string& levelFile = {})
{
    sim::ProbeConfig config;
    config.lengthMm = mm;
    config.levelFile = levelFile;
    return config;
}

class CalibrationPagesTest : public testsupport::DeviceWindowTest {
protected:
    // Loads the protocol kept in the main folder's temporary file, and fails the test unless it
    // loads.
    CalibrationProtocol autosave()
    {
        CalibrationProtocol saved;
        EXPECT_EQ(LoadTempProtocol(saved, QString::fromStdString(main.folder)), ProtocolLoad::Loaded);
        return saved;
    }
};

TEST_F(CalibrationPagesTest, TheKt0800NormalViewLeadsThroughThePreparationToThreePointsAndTheFinish)
{
    const std::string level = dir.file("level");
    testsupport::writeFile(level, "0");
    main.connect("LQ11", 1, 0x54, probe(400, level));
    // The length class is set to match the probe before the window opens.
    main.preset([](auto& s) { s.sondLenClass = 4; });  // the probe's own class
    DeviceWindow& w = open(DeviceWindowKind::TForm2);
    EXPECT_FALSE(w.PollTimer->isActive()) << "a normal view polls only on its calibration page";

    // Leaving the first page starts the preparation procedure on its own tab, and the test waits
    // for it to end.
    page().bbNextPage->click();
    auto& preparation = pageOf<PreparationPage>(PageKind::Preparation);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {false, true, false}));
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(preparation.mmStatus->toPlainText(), caption(116) + "\n" + caption(117) + "\n" + caption(128));
    EXPECT_EQ(preparation.ProgressBar1->value(), 150);
    EXPECT_TRUE(preparation.bbNextPage2->isEnabled());
    EXPECT_EQ(main.panels, (Strings {"held", "free"})) << "the main window's panels wait for the procedure";

    preparation.bbNextPage2->click();
    auto& tank = pageOf<TankCalibrationPage>(PageKind::TankCalibration);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(w.PageControl1->currentWidget(), &tank);
    // Polling starts only once the tank calibration page is reached.
    EXPECT_TRUE(w.PollTimer->isActive());
    EXPECT_EQ(main.panels.back(), "protocol");
    EXPECT_EQ(main.sensorState().reportMode2 & 0x02, 0) << "calibrated without stretching";
    EXPECT_EQ(tank.Chart1->levelMaximum(), 1024);

    // A point is refused first because the volume step is zero, then because no poll has answered
    // since the page opened.
    tank.Button2->click();
    EXPECT_EQ(dialogs.messages(), QStringList {caption(129)}) << "no step yet";
    tank.csDrinkFuel->setValue(20);
    tank.Button2->click();
    EXPECT_EQ(dialogs.messages().last(), caption(139)) << "no poll has answered since the page opened";
    // Each step writes a new level and polls once so a reading exists, then adds a row. After
    // three steps of 20 the total filled is 60 and the last point stands at 40 litres.
    for (const char* fill : {"0.2", "0.4", "0.6"}) {
        testsupport::writeFile(level, fill);
        w.pollTimerTimer();
        tank.Button2->click();
    }
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(main.record->RowCount, 3);
    EXPECT_EQ(tank.Chart1->Points().size(), 3);
    EXPECT_EQ(tank.Chart1->Points().last().x(), 40);
    EXPECT_EQ(tank.csOllFuel->value(), 60);
    EXPECT_EQ(tank.lbConeN->text(), QString::number(main.deviceState.CodeN()));

    main.dialogs.pushAnswer(true);  // stretching on; no to saving and the exports
    tank.bbEndTarirovka->click();
    EXPECT_EQ(main.dialogs.messages(),
              (QStringList {caption(136), caption(138), caption(152), caption(220), caption(153)}));
    EXPECT_EQ(main.record->Device.ModeB & 0x02, 0x02);
    EXPECT_EQ(main.sensorState().reportMode2 & 0x02, 0x02);
    // The stretching offset is taken from the first row's capacitance code.
    EXPECT_EQ(main.sensorState().fmsOffset, main.record->NormalTable[0].CapacitanceCode);
    const CalibrationProtocol saved = autosave();
    EXPECT_EQ(saved.Unfinished, 0);
    EXPECT_EQ(saved.RowCount, 3);
    // Finishing the calibration closes the port.
    EXPECT_TRUE(main.portClosed);
}

TEST_F(CalibrationPagesTest, RowHShowsTheZeroGroupAndTheAutomaticButtonsEndOnTheRowFound)
{
    main.connect("LQ11", 1, 0x54, probe(900));
    DeviceWindow& w = open(DeviceWindowKind::TForm3);
    auto& cal = pageOf<SensorCalibrationPage>(PageKind::SensorCalibration);
    EXPECT_EQ(cal.GroupBox1->cbTypeProbe->currentIndex(), 4) << "class 3, read by read all";
    EXPECT_FALSE(cal.GroupBox2->isVisibleTo(&cal));
    const auto s = main.sensorState();
    // Drops the codes sent while the window opened.
    sentCodes();

    // activated is emitted by hand, as a user's choice would emit it; setCurrentIndex alone does
    // not emit it.
    cal.GroupBox1->cbTypeProbe->setCurrentIndex(6);
    emit cal.GroupBox1->cbTypeProbe->activated(6);
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_SOND_LEN, sensor::READ_CAPDAC_A, sensor::READ_CAPOFF,
                                   sensor::SET_CAPDAC_A, sensor::SET_CAPOFF}))
        << "the values loaded run their edits' handlers";
    // Row H is written as class 1, and its zero group appears holding the sensor's CapDacA and
    // CapOff.
    EXPECT_EQ(main.sensorState().sondLenClass, 1);
    EXPECT_TRUE(cal.GroupBox2->isVisibleTo(&cal));
    EXPECT_TRUE(cal.seCapDac->isEnabled());
    EXPECT_EQ(cal.seCapDac->value(), s.capDacA);
    EXPECT_EQ(cal.seCapOff->value(), s.capOff);
    // One step of CapOff is 50, and it is written to the sensor at once.
    cal.seCapOff->stepUp();
    EXPECT_EQ(main.sensorState().capOff, s.capOff + 50);

    // A silent read leaves its edit as it was and writes nothing back.
    main.fault(sim::FaultKind::Silence, sensor::READ_CAPDAC_A, 1);
    cal.seCapDac->setValue(5);
    sentCodes();
    cal.GroupBox1->cbTypeProbe->setCurrentIndex(3);
    emit cal.GroupBox1->cbTypeProbe->activated(3);
    const Codes sent = sentCodes();
    EXPECT_EQ(Codes(sent.begin(), sent.begin() + 3),
              (Codes {sensor::SET_SOND_LEN, sensor::READ_CAPDAC_A, sensor::READ_CAPOFF}))
        << "the zero is read also when its group is hidden";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), sensor::SET_CAPDAC_A), 0);
    EXPECT_EQ(cal.seCapDac->value(), 5);
    EXPECT_FALSE(cal.GroupBox2->isVisibleTo(&cal));

    cal.GroupBox1->bbFindProbe->click();
    // Polling stops while the probe search runs.
    EXPECT_FALSE(w.PollTimer->isActive());
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(cal.GroupBox1->cbTypeProbe->currentIndex(), 6) << "a 900 mm probe is H";
    EXPECT_TRUE(cal.GroupBox2->isVisibleTo(&cal));
    EXPECT_TRUE(dialogs.messages().contains(caption(128)));
    EXPECT_EQ(main.panels, (Strings {"held", "free"}));

    // The automatic zero search ends with the found values in the edits, the progress bar reset,
    // the row box usable again and polling running.
    cal.bbAutoFindZero->click();
    ASSERT_TRUE(main.waitForProcedure());
    const auto found = main.sensorState();
    EXPECT_EQ(found.sondParam, 1);
    EXPECT_EQ(cal.GroupBox1->cbTypeProbe->currentIndex(), 6);
    EXPECT_EQ(cal.seCapDac->value(), found.capDacA);
    EXPECT_EQ(cal.seCapOff->value(), found.capOff);
    EXPECT_EQ(cal.progressRow->ProgressBar1->value(), 0);
    EXPECT_TRUE(cal.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_TRUE(w.PollTimer->isActive());
}

// The sensor stops answering under a procedure: the read/write error with what the sensor may
// still hold of what the procedure set, and the window as after the procedure's other failures,
// the dead sensor asked nothing more. The settings page shows the bytes the sensor may hold with
// averaging and stretching off as unread until a read succeeds.
TEST_F(CalibrationPagesTest, AProcedureWhoseSensorDiesEndsWithTheReadWriteError)
{
    const auto dieAfterTwoReplies = [this] {
        // Drops the codes sent so far, so that only the procedure's requests are counted.
        main.sensor->faults().add({sim::FaultKind::Silence, -1, -1, 0, 2});
        sentCodes();
    };
    // Bytes A (averaging off) and B (stretching off, as it was) went out, then the compensation's
    // first write went unanswered, which ends the procedure, and so did the first request of the
    // give-back, the class read.
    const QString told = caption(139) + QStringLiteral(
        "\nThe probe procedure was interrupted. The sensor may still hold what it set: averaging, the probe zero "
        "(CapDacA, CapOff). Run the procedure again.");
    main.connect("LQ11", 1, 0x54, probe(400));
    DeviceWindow& normal = open(DeviceWindowKind::TForm2);
    EXPECT_TRUE(page().cbFilter->isChecked() && page().cbFilter->isEnabled()) << "averaging on, as read";
    dieAfterTwoReplies();
    page().bbNextPage->click();
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(dialogs.messages(), QStringList {told});
    EXPECT_EQ(sentCodes().size(), 4u);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {true, false, false})) << "back on the first page";
    EXPECT_TRUE(normal.PageControl1->tabBar()->isEnabled());
    EXPECT_TRUE(page().bbNextPage->isEnabled());
    EXPECT_FALSE(page().cbFilter->isChecked());
    EXPECT_FALSE(page().cbFilter->isEnabled());
    EXPECT_TRUE(page().cbFreqOut->isEnabled()) << "byte B holds what it held";
    main.sensor->faults().clear();
    // A successful reload enables the box again and shows what the sensor holds.
    page().bbReLoad->click();
    EXPECT_TRUE(page().cbFilter->isEnabled());
    EXPECT_FALSE(page().cbFilter->isChecked()) << "the sensor was left with averaging off";

    dialogs.clear();
    main.connect("LQ11", 1, 0x54, probe(400));
    // The engineering view runs the same failure from its probe search button; unlike the normal
    // view, it keeps its tabs.
    DeviceWindow& engineering = open(DeviceWindowKind::TForm3);
    auto& cal = pageOf<SensorCalibrationPage>(PageKind::SensorCalibration);
    const std::vector<bool> tabs = visibleTabs();
    dieAfterTwoReplies();
    cal.GroupBox1->bbFindProbe->click();
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(dialogs.messages(), QStringList {told});
    EXPECT_EQ(sentCodes().size(), 4u) << "the probe row is not read again";
    EXPECT_EQ(visibleTabs(), tabs);
    EXPECT_TRUE(cal.GroupBox1->bbFindProbe->isEnabled());
    EXPECT_EQ(cal.progressRow->ProgressBar1->value(), 0);
    EXPECT_TRUE(engineering.PollTimer->isActive());
}

TEST_F(CalibrationPagesTest, TheScalePageConvertsItsUnitsAndSwitchesStretchingOnlyForAValidRange)
{
    main.connect("LQ11", 1, 0x54);
    DeviceWindow& w = open(DeviceWindowKind::TForm3);
    auto& scale = pageOf<ScaleStretchingPage>(PageKind::ScaleStretching);
    w.PageControl1->setCurrentWidget(&scale);
    EXPECT_EQ(scale.spCodeCEnd->value(), 4095) << "read again on the page change";

    // 32768 gives N0 = 32768 × 1024 / 65536 = 512 and 50 percent. The bar reads 65535 − 32768 =
    // 32767, because TrackBar2 runs upside down with its 0 at the top code 65535.
    scale.spCodeC0->setValue(32768);
    EXPECT_EQ(scale.spCodeN0->value(), 512);
    EXPECT_EQ(scale.spCodeFreq0->value(), 1000);
    EXPECT_EQ(scale.spCodeProc0->value(), 50);
    EXPECT_EQ(scale.TrackBar2->value(), 32767);
    scale.TrackBar2->setValue(0);
    EXPECT_EQ(scale.spCodeC0->value(), 65535) << "the top of the bar";
    EXPECT_EQ(scale.spCodeN0->value(), 1024);
    EXPECT_EQ(scale.spCodeFreq0->value(), 1500);
    EXPECT_EQ(scale.spCodeProc0->value(), 100);
    // Half of the range gives an end code of 32767, and TrackBar1 again shows 65535 minus that
    // code.
    scale.spCodeProcEnd->setValue(50);
    EXPECT_EQ(scale.spCodeCEnd->value(), 32767);
    EXPECT_EQ(scale.TrackBar1->value(), 32768);

    // The probe picture follows the mouse over the groups.
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(scale.GroupBox5, &enter);
    EXPECT_EQ(main.probeHint, ProbeHint::End);
    QCoreApplication::sendEvent(scale.GroupBox5, &leave);
    EXPECT_EQ(main.probeHint, ProbeHint::None);

    // A wider data width, then a narrower one: N's maximum follows before N is written.
    main.deviceState.ModeA = 0x80;
    main.deviceState.ModeC = 0x01;
    scale.spCodeC0->setValue(65000);
    EXPECT_EQ(scale.spCodeN0->maximum(), 65535);
    EXPECT_EQ(scale.spCodeN0->value(), 65000);
    main.deviceState.ModeA = 0;
    main.deviceState.ModeC = 0;
    scale.spCodeC0->setValue(64000);
    EXPECT_EQ(scale.spCodeN0->maximum(), 1024);
    // Back at the narrow width, 64000 × 1024 / 65536 = 1000.
    EXPECT_EQ(scale.spCodeN0->value(), 1000);

    // Start not below the end: refused, and the mode is written off again.
    scale.spCodeC0->setValue(1000);
    scale.spCodeCEnd->setValue(1000);
    dialogs.clear();
    sentCodes();
    scale.cbFMSMode->setChecked(true);
    EXPECT_EQ(dialogs.messages(), QStringList {caption(140)});
    EXPECT_FALSE(scale.cbFMSMode->isChecked());
    // Only the write that turns the mode off again goes out.
    EXPECT_EQ(sentCodes(), Codes {sensor::SET_REP_MODE});
    EXPECT_TRUE(scale.spCodeC0->isEnabled());

    scale.spCodeCEnd->setValue(5000);
    scale.cbFMSMode->setChecked(true);
    EXPECT_EQ(dialogs.messages().last(), caption(138));
    // Switching on writes byte B, then the offset, then the scale; the scale is the end code,
    // 5000.
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_REP_MODE, sensor::SET_FSM_OFFSET, sensor::SET_FSM_SCALE}));
    EXPECT_FALSE(scale.spCodeC0->isEnabled()) << "the range is locked while stretching is on";
    EXPECT_EQ(main.sensorState().fmsScale, 5000);
    scale.cbFMSMode->setChecked(false);
    sentCodes();

    // A silent sensor: the box ends unchecked after one more write of byte B.
    main.fault(sim::FaultKind::Silence, sensor::SET_REP_MODE, -1);
    dialogs.clear();
    scale.cbFMSMode->setChecked(true);
    EXPECT_FALSE(scale.cbFMSMode->isChecked());
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_REP_MODE, sensor::SET_REP_MODE}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CalibrationPagesTest, EveryCaptionOfTheKtWindowsNamesOneOfItsControls)
{
    main.connect("LQ11", 1, 0x54);
    for (DeviceWindowKind kind : {DeviceWindowKind::TForm2, DeviceWindowKind::TForm3, DeviceWindowKind::TForm4,
                                  DeviceWindowKind::TForm5}) {
        DeviceWindow& w = open(kind);
        // Each caption entry names a control by its object name, which findChild searches for
        // anywhere under the window.
        for (const lang::CaptionAssignment& c : deviceWindowCaptions(kind))
            EXPECT_NE(w.findChild<QObject*>(QString::fromLatin1(c.control)), nullptr)
                << w.row().className << " " << c.control;
    }
}

TEST_F(CalibrationPagesTest, AnUnfinishedCalibrationIsContinuedDeclinedOrDeleted)
{
    // A stored protocol of three points, with RowCount 2 and ModeA 0x80, is saved into the main
    // folder before any window opens, so that opening a window finds it.
    auto stored = fixture::points(3);
    stored->RowCount = 2;
    stored->Device.ModeA = 0x80;
    const QString folder = QString::fromStdString(main.folder);
    ASSERT_TRUE(SaveProtocolFile(*stored, {}, folder, main.dialogs));

    main.connect("LQ11", 1, 0x54);
    // Answers yes to continuing the stored calibration.
    main.dialogs.pushAnswer(true);
    DeviceWindow& engineering = open(DeviceWindowKind::TForm3);
    auto& tank = pageOf<TankCalibrationPage>(PageKind::TankCalibration);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {false, false, false, true}));
    EXPECT_EQ(engineering.PageControl1->currentWidget(), &tank);
    EXPECT_EQ(tank.Chart1->Points().size(), 3);
    EXPECT_EQ(main.record->RowCount, 3);
    EXPECT_EQ(tank.csOllFuel->value(), 40);
    EXPECT_EQ(tank.Chart1->levelMaximum(), 1024) << "the sensor's width in a KT window";
    EXPECT_TRUE(engineering.PollTimer->isActive());

    // The normal view enters its page as its next button would, writing byte B.
    main.dialogs.pushAnswer(true);
    sentCodes();
    DeviceWindow& normal = open(DeviceWindowKind::TForm2);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {false, false, true}));
    const Codes sent = sentCodes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), sensor::SET_REP_MODE), 1);
    EXPECT_TRUE(normal.PollTimer->isActive());

    main.dialogs.clear();
    // Answers no to continuing, then yes to deleting; these are the questions under captions 131
    // and 132.
    main.dialogs.pushAnswer(false);
    main.dialogs.pushAnswer(true);
    open(DeviceWindowKind::TForm2);
    EXPECT_EQ(visibleTabs(), (std::vector<bool> {true, false, false}));
    EXPECT_EQ(main.dialogs.messages(), (QStringList {caption(131), caption(132)}));
    EXPECT_EQ(autosave().Unfinished, 0) << "deleted";
    main.dialogs.clear();
    // With the stored calibration deleted, opening a window asks nothing.
    open(DeviceWindowKind::TForm2);
    EXPECT_TRUE(main.dialogs.messages().isEmpty());
}

}  // namespace
