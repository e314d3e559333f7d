/*
 * Drives the KM sensor windows against a simulated sensor: TForm10, the engineering view, and
 * TForm12, the normal view. Each test starts from the fixture's preset sensor state, opens a
 * window through the base fixture and works its controls by clicks, keys or triggered actions. It
 * then compares the simulated sensor's state, the codes sent to the sensor, the dialog messages
 * and the page widgets. The probe reads its fill fraction from a file, so writing that file and
 * forcing a poll stands in for the level changing. Tests call sentCodes() once before an action
 * and compare the next call, so each check sees only what that action sent.
 */
#include "tests/quarvel/devices/device_window_fixture.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/calibration_chart.h"
#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/core/probe_presets.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/km_probe_page.h"
#include "src/quarvel/devices/km_scale_page.h"
#include "src/quarvel/devices/km_tank_page.h"
#include "src/quarvel/devices/preparation_page.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/record/protocol_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace quarvel;

namespace {

using Codes = std::vector<uint8_t>;

// Linear search that is true when the code appears anywhere in the list, however often or wherever
// it was sent.
bool sent(const Codes& codes, uint8_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// A KM sensor with a 1100 mm probe holding preset row 3, 16 bit, with scale stretching and litres
// output on and a start code of 500; its table empty but for a division price of 100 ml.
class KmWindowsTest : public testsupport::DeviceWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first: it provides the temp dir, main and the window helpers
        // used below.
        DeviceWindowTest::SetUp();
        level = dir.file("level");
        // The level file starts at "0", so the first poll sees an empty tank. The probe keeps the
        // path, so later writes to the file move its reading.
        testsupport::writeFile(level, "0");
        sim::ProbeConfig probe;
        probe.lengthMm = 1100;
        probe.levelFile = level;
        main.connect("LQ20", 0, 0x19, probe);
        // Runs before any window opens, so every window starts from this state. The bits of
        // reportMode2 0x2A are read by these tests as stretching (0x02), litres output (0x08) and
        // 0x20. They are what the table page and the give-back must restore or switch.
        main.preset([](auto& s) {
            s.reportModeA = 0x80;
            s.reportMode2 = 0x2A;
            s.fmsOffset = 500;
            s.fmsScale = 60000;
            s.ku = 3;
            s.fFPerBit = 2;
            s.sondLenKM = 401;
            // The hub table holds only a division price of 100 ml. The first test reads it back as
            // 100 and the litres dialog preselects it.
            s.hubData.setMlPerBit(100);
            s.hubData.seal();
        });
    }
    template <typename Page>
    Page& pageOf(PageKind kind)
    {
        // No type check is made: the caller must pick the Page type that matches the kind, or the
        // cast yields a wrong object.
        return *static_cast<Page*>(window->pageOf(kind));
    }
    KmTankPage& tank() { return pageOf<KmTankPage>(PageKind::TankCalibration); }
    // TForm12 through its preparation into the table page.
    void prepareTForm12()
    {
        // Normal view path: Next on the settings page starts preparation, and the wait lets it
        // finish before the preparation page's second Next leads to the table. ASSERT inside a
        // void helper returns only from the helper, so the calling test goes on after a failed
        // wait.
        open(DeviceWindowKind::TForm12);
        page().bbNextPage->click();
        ASSERT_TRUE(main.waitForProcedure());
        pageOf<PreparationPage>(PageKind::Preparation).bbNextPage2->click();
    }
    // Points at fills 0.2, 0.4, 0.6, 10 litres apart.
    void takeThreePoints()
    {
        // Both volume boxes are set to 10, so the points hold 10, 20 and 30 litres. Later checks
        // read these as 30.0 in row 2, 20.0 in the editor and a tank volume of 30.
        tank().csDrinkFuel->setValue(10);
        tank().csOllFuel->setValue(10);
        for (const char* fill : {"0.2", "0.4", "0.6"}) {
            // Each fill is written, then a forced poll lets the page read the new level code, and
            // only then does Button2 take the point at that code.
            testsupport::writeFile(level, fill);
            window->pollTimerTimer();
            tank().Button2->click();
        }
    }
    // Loads the temporary protocol written into the sensor's folder. A failed load is recorded by
    // EXPECT, but a default protocol is still returned, so follow-up checks may fail as well.
    CalibrationProtocol autosave()
    {
        CalibrationProtocol saved;
        EXPECT_EQ(LoadTempProtocol(saved, QString::fromStdString(main.folder)), ProtocolLoad::Loaded);
        return saved;
    }

    // Path of the file the simulated probe reads its fill fraction from.
    std::string level;
};

TEST_F(KmWindowsTest, TheNormalViewPreparesCalibratesAndEndsInLitresWithThePriceTheTableHeld)
{
    prepareTForm12();
    auto& preparation = pageOf<PreparationPage>(PageKind::Preparation);
    EXPECT_TRUE(preparation.mmStatus->toPlainText().endsWith(caption(195) + "\n" + caption(128)))
        << "the preset 1200 found";
    // The 1100 mm probe resolves to preset 6, the same index the engineering search reaches in its
    // combo box.
    EXPECT_EQ(FindProbePreset(main.link), 6);
    EXPECT_EQ(window->PageControl1->currentWidget(), &tank());
    EXPECT_TRUE(window->PollTimer->isActive());
    auto s = main.sensorState();
    // Mask 0x0A covers stretching (0x02) and litres output (0x08). Preparation clears both and
    // sets the start code to 0, so the points are taken on the raw scale.
    EXPECT_EQ(s.reportMode2 & 0x0A, 0) << "calibrated without stretching and litres output";
    EXPECT_EQ(s.fmsOffset, 0);
    EXPECT_EQ(main.hubData().MlPerBit(), 100) << "the sensor's table read";

    takeThreePoints();
    // Three taken points plus one trailing empty row give 4 rows.
    EXPECT_EQ(tank().sgTarTabl->rowCount(), 4) << "three points and the empty row";
    EXPECT_EQ(tank().sgTarTabl->item(2, 1)->text(), QStringLiteral("30.0"));
    // Column 0 shows the level code stored in the record for that point, and column 1 shows the
    // cumulative litres.
    EXPECT_EQ(tank().sgTarTabl->item(2, 0)->text(), QString::number(main.record->NormalTable[2].LevelCode));

    // Ending opens the litres dialog. While it is up, the main window and this window are disabled
    // and litres output stays off until the dialog is answered.
    tank().bbEndTarirovka->click();
    TDialSelLitToDit& dialog = *main.litresDialog;
    ASSERT_TRUE(dialog.isVisible());
    // Index 2 matches the 100 ml price read from the sensor. The Yes-only test shows that index 3
    // writes 1000.
    EXPECT_EQ(dialog.cbLitrToBit->currentIndex(), 2) << "100 ml per bit, as the table held";
    EXPECT_EQ(dialog.Label2->text(), caption(210));
    EXPECT_FALSE(main.mainWindowEnabled);
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(main.sensorState().reportMode2 & 0x08, 0);

    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Return accepts the dialog. The written table keeps the price, gets flag 0x04, three points
    // and 30 litres, and litres output goes back on.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(main.mainWindowEnabled);
    s = main.sensorState();
    EXPECT_EQ(s.hubData.MlPerBit(), 100);
    EXPECT_EQ(s.hubData.Flags() & 0x04, 0x04);
    EXPECT_EQ(s.hubData.PointCount(), 3);
    EXPECT_EQ(s.hubData.TankVolume(), 30.0f);
    EXPECT_EQ(s.reportMode2 & 0x08, 0x08) << "litres output on";
    EXPECT_EQ(main.dialogs.messages(), (QStringList {caption(152), caption(220), caption(153)}));
    // Unfinished 0 marks the autosaved protocol as complete.
    EXPECT_EQ(autosave().Unfinished, 0);
    EXPECT_TRUE(main.portClosed);

    // Drains earlier codes so the check after the release sees only what the release sent.
    sentCodes();
    window->releaseSensor();
    EXPECT_TRUE(sentCodes().empty()) << "a finished calibration keeps the sensor as the finish left it";
}

TEST_F(KmWindowsTest, EscAnswersNoAndTheCloseBoxNeither)
{
    // Esc: the table in level codes, then the stretching offer.
    prepareTForm12();
    takeThreePoints();
    tank().bbEndTarirovka->click();
    // Escape answers No: the dialog closes without setting flag 0x04, and the first message
    // offered is caption(136).
    QTest::keyClick(main.litresDialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(main.litresDialog->isVisible());
    EXPECT_EQ(main.sensorState().hubData.Flags() & 0x04, 0);
    EXPECT_EQ(main.dialogs.messages().first(), caption(136));
    EXPECT_TRUE(main.portClosed);

    // The close box in the engineering view, litres output on before the end: it comes back on,
    // the poll runs again, no table is written.
    main.portClosed = false;
    main.dialogs.clear();
    open(DeviceWindowKind::TForm10);
    auto& scale = pageOf<KmScaleStretchingPage>(PageKind::ScaleStretching);
    scale.NextButton->click();
    EXPECT_EQ(window->PageControl1->currentWidget(), &tank());
    // The sensor switches litres output on behind the window, and the reload makes the window read
    // it before the calibration ends.
    main.preset([](auto& s) { s.reportMode2 |= 0x08; });
    window->bbReLoadClick();
    takeThreePoints();
    tank().bbEndTarirovka->click();
    EXPECT_EQ(main.sensorState().reportMode2 & 0x08, 0) << "off while the table is replaced";
    EXPECT_FALSE(window->PollTimer->isActive());
    // Drains the codes sent while ending, so the close is judged alone. The close box sends only
    // SET_HUB_ON, restores the litres bit, restarts polling and leaves the port open.
    sentCodes();
    main.litresDialog->close();
    EXPECT_EQ(sentCodes(), Codes {sensor::SET_HUB_ON});
    EXPECT_EQ(main.sensorState().reportMode2 & 0x08, 0x08);
    EXPECT_TRUE(window->PollTimer->isActive());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(main.mainWindowEnabled);
    EXPECT_FALSE(main.portClosed);
    EXPECT_TRUE(main.dialogs.messages().isEmpty());
}

TEST_F(KmWindowsTest, TheDialogOffersYesOnlyWithAPriceChosen)
{
    main.preset([](auto& s) {
        s.hubData.setMlPerBit(34464);  // 100 litres per bit cut to 16 bits: no item of the list
        s.hubData.seal();
    });
    prepareTForm12();
    takeThreePoints();
    tank().bbEndTarirovka->click();
    TDialSelLitToDit& dialog = *main.litresDialog;
    // A price that matches no list item leaves no selection, and OK stays disabled until one is
    // chosen.
    EXPECT_EQ(dialog.cbLitrToBit->currentIndex(), -1);
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Return is ignored while no price is chosen, so the dialog stays open.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter waits for a price";
    // Choosing index 3 enables OK, and accepting writes 1000 ml per bit.
    dialog.cbLitrToBit->setCurrentIndex(3);
    EXPECT_TRUE(dialog.OKBtn->isEnabled());
    dialog.OKBtn->click();
    EXPECT_EQ(main.sensorState().hubData.MlPerBit(), 1000);
}

TEST_F(KmWindowsTest, TheGridsMenuEditsThePointItShowedAndDeletesTheSelectedRows)
{
    prepareTForm12();
    takeThreePoints();
    QTableWidget& grid = *tank().sgTarTabl;
    // The code of the second point, read before editing, so the editor can be checked against it.
    const uint16_t secondN = main.record->NormalTable[1].LevelCode;

    // Rows of the second point, the third and the empty row: the editor takes the second point.
    grid.setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 1), true);
    // N3 edits the point of the first selected row, here row 1, the second point. The editor is
    // modal, so the main window is disabled while it is open.
    tank().N3->trigger();
    TForm11& editor = *main.form11;
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.edCodeN->text(), QString::number(secondN));
    EXPECT_EQ(editor.edFuelVolume->text(), QStringLiteral("20.0"));
    EXPECT_FALSE(main.mainWindowEnabled);
    editor.edFuelVolume->clear();
    // Trace of the keys: the leading '.' is refused because a separator cannot come first. '1' is
    // kept, 'a' is refused, '2' is kept, ',' is kept as the one separator and '5' is kept. The
    // trailing '.' and ',' are refused as second separators, leaving "12,5".
    QTest::keyClicks(editor.edFuelVolume, QStringLiteral(".1a2,5.,"));
    EXPECT_EQ(editor.edFuelVolume->text(), QStringLiteral("12,5")) << "digits and one separator, not first";
    editor.bbOk->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(main.mainWindowEnabled);
    // The comma is taken as a decimal point, giving 12.5. Only the edited point changes, and the
    // first keeps 10.
    EXPECT_EQ(main.record->NormalTable[1].Litres, 12.5f);
    EXPECT_EQ(main.record->NormalTable[0].Litres, 10.0f);
    EXPECT_EQ(grid.item(1, 1)->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A selection starting at the empty row has no point to edit.
    grid.clearSelection();
    grid.setRangeSelected(QTableWidgetSelectionRange(3, 0, 3, 1), true);
    tank().N3->trigger();
    // A selection starting at the empty row gets caption(179) and no editor.
    EXPECT_EQ(dialogs.messages(), QStringList {caption(179)});
    EXPECT_FALSE(editor.isVisible());

    // Delete on the last two points and the empty row.
    grid.clearSelection();
    grid.setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 1), true);
    // The grid needs focus for N1 to delete its selected rows. Deleting rows 1 to 3 removes two
    // points and leaves the empty row.
    grid.setFocus();
    tank().N1->trigger();
    EXPECT_EQ(main.record->RowCount, 1);
    EXPECT_EQ(grid.rowCount(), 2);
    // The record counts one point, while the saved protocol stores the index of the last point, 0.
    // Unfinished 1 keeps it open for a continuation.
    EXPECT_EQ(autosave().RowCount, 0) << "the index of the one point left";
    EXPECT_EQ(autosave().Unfinished, 1);
}

TEST_F(KmWindowsTest, TForm12GivesBackTheStateItTookOnlyWhenNothingWasKept)
{
    // Freed on its settings page: nothing is sent.
    open(DeviceWindowKind::TForm12);
    sentCodes();
    window->releaseSensor();
    // Destroys the window so the next open starts clean. Releasing from the settings page sent
    // nothing.
    window.reset();
    EXPECT_TRUE(sentCodes().empty());

    // Freed on its table page with no point taken: stretching, litres output and the start code back.
    prepareTForm12();
    sentCodes();
    window->releaseSensor();
    // Released on an empty table page, the window sends the start code first and then the report
    // mode. This restores 500 and 0x2A, which preparation had cleared.
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_FSM_OFFSET, sensor::SET_REP_MODE}));
    auto s = main.sensorState();
    EXPECT_EQ(s.fmsOffset, 500);
    EXPECT_EQ(s.reportMode2, 0x2A);

    // With a point kept for a continuation nothing is written.
    prepareTForm12();
    takeThreePoints();
    sentCodes();
    window->releaseSensor();
    // Once a point is kept for a continuation, the release writes nothing and leaves the prepared
    // state on the sensor.
    EXPECT_TRUE(sentCodes().empty());
}

TEST_F(KmWindowsTest, TheEngineeringViewFindsThePresetAndTheKmPanelLocksItsPages)
{
    main.preset([](auto& s) { s.reportMode2 = 0x20; });  // 16 bit, switches off
    DeviceWindow& w = open(DeviceWindowKind::TForm10);
    auto& probe = pageOf<KmProbePage>(PageKind::SensorCalibration);
    auto& scale = pageOf<KmScaleStretchingPage>(PageKind::ScaleStretching);
    // Index 3 is the preset row the fixture's sensor holds, and the list has 21 entries.
    EXPECT_EQ(probe.GroupBox1->cbTypeProbe->currentIndex(), 3) << "the preset the sensor holds";
    EXPECT_EQ(probe.GroupBox1->cbTypeProbe->count(), 21);

    w.PageControl1->setCurrentWidget(&probe);
    // While the search runs, the combo box is locked and polling stops. Both come back once the
    // procedure ends on preset 6.
    probe.GroupBox1->bbFindProbe->click();
    EXPECT_FALSE(probe.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_FALSE(w.PollTimer->isActive());
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(probe.GroupBox1->cbTypeProbe->currentIndex(), 6);
    EXPECT_EQ(probe.GroupBox1->cbTypeProbe->currentText(), QStringLiteral("1200 (1000мм < L < 1200мм)"));
    EXPECT_TRUE(probe.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_TRUE(w.PollTimer->isActive());

    // Picking an item writes its preset.
    sentCodes();
    // Key_Down moves to the next item, which writes probe length, KU and FF-per-bit in that order.
    // The sensor then holds length 1201.
    QTest::keyClick(probe.GroupBox1->cbTypeProbe, Qt::Key_Down);
    EXPECT_EQ(sentCodes(), (Codes {sensor::SET_SOND_LEN, sensor::SET_KU, sensor::SET_FF_PER_BIT}));
    EXPECT_EQ(main.sensorState().sondLenKM, 1201);

    // A pick the sensor refuses in part is told.
    main.fault(sim::FaultKind::Refuse, sensor::SET_KU, 1, 1);
    dialogs.clear();
    QTest::keyClick(probe.GroupBox1->cbTypeProbe, Qt::Key_Down);
    EXPECT_EQ(dialogs.messages(), QStringList {caption(139)});

    // Litres output switched on by the sensor: the panel locks the probe and the scale controls
    // and shows itself on the calibration pages only.
    main.preset([](auto& s) { s.reportMode2 = 0x28; });
    main.panels.clear();
    w.PageControl1->setCurrentWidget(&scale);
    EXPECT_TRUE(main.litresBox);
    EXPECT_FALSE(probe.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_FALSE(scale.spCodeC0->isEnabled());
    EXPECT_EQ(main.panels.back(), "km");
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(main.panels.back(), "no km");
    EXPECT_EQ(main.startCode, QStringLiteral("500"));
}

// The search's closing restore of byte A goes unanswered, and so does the give-back's: the
// read/write error naming what the sensor may hold, the preset given back, byte A shown unread until
// a read succeeds.
TEST_F(KmWindowsTest, AnEngineeringSearchWhoseRestoreGoesUnansweredEndsWithTheReadWriteError)
{
    main.preset([](auto& s) { s.reportMode2 = 0x20; });  // 16 bit, switches off
    DeviceWindow& w = open(DeviceWindowKind::TForm10);
    auto& probe = pageOf<KmProbePage>(PageKind::SensorCalibration);
    w.PageControl1->setCurrentWidget(&probe);
    EXPECT_TRUE(page().cbFilter->isEnabled() && page().cbFilter->isChecked());
    // The simulated sensor stays silent to SET_AUTO_MODE, so both restores of byte A go
    // unanswered.
    main.sensor->faults().add({sim::FaultKind::Silence, sensor::SET_AUTO_MODE, 2, 0, 1});
    sentCodes();
    probe.GroupBox1->bbFindProbe->click();
    ASSERT_TRUE(main.waitForProcedure());
    EXPECT_EQ(dialogs.messages(),
              QStringList {caption(139) + QStringLiteral("\nThe probe procedure was interrupted. The sensor may still "
                                                         "hold what it set: averaging. Run the procedure again.")});
    const Codes sent = sentCodes();
    // After the preset is given back, the last code sent is the unanswered SET_AUTO_MODE, and
    // nothing follows it.
    EXPECT_EQ(Codes(sent.end() - 4, sent.end()),
              (Codes {sensor::SET_SOND_LEN, sensor::SET_KU, sensor::SET_FF_PER_BIT, sensor::SET_AUTO_MODE}))
        << "the preset given back, byte A once more, nothing after it went unanswered";
    const auto s = main.sensorState();
    EXPECT_EQ(presetOfValues(s.ku, s.fFPerBit), 3);
    EXPECT_EQ(probe.GroupBox1->cbTypeProbe->currentIndex(), 3);
    EXPECT_TRUE(probe.GroupBox1->cbTypeProbe->isEnabled());
    EXPECT_TRUE(w.PollTimer->isActive());
    // Byte A counts as unread, so its filter box is off. A page change reads it again and
    // re-enables the box.
    EXPECT_FALSE(page().cbFilter->isEnabled() || page().cbFilter->isChecked()) << "byte A unread";
    w.PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(page().cbFilter->isEnabled());
}

TEST_F(KmWindowsTest, AnUnfinishedCalibrationContinuesInTheGridWithoutReadingTheSensorsTable)
{
    auto stored = fixture::points(3);
    // RowCount 2 is the index of the third point, and ModeB 0x20 marks the record as 14 bit in the
    // KM bits.
    stored->RowCount = 2;
    stored->Device.ModeA = 0x00;
    stored->Device.ModeB = 0x20;  // 14 bit in the KM bits
    ASSERT_TRUE(SaveProtocolFile(*stored, {}, QString::fromStdString(main.folder), main.dialogs));
    // Answers yes to continuing, so the window opens on the table with the stored points and does
    // not fetch the sensor's hub data.
    main.dialogs.pushAnswer(true);
    sentCodes();
    DeviceWindow& w = open(DeviceWindowKind::TForm10);
    EXPECT_EQ(w.PageControl1->currentWidget(), &tank());
    EXPECT_EQ(tank().sgTarTabl->rowCount(), 4);
    // The grid shows the stretched table, because the sensor stretches its scale.
    EXPECT_EQ(tank().sgTarTabl->item(0, 0)->text(), QString::number(stored->StretchedTable[0].LevelCode))
        << "the sensor stretches its scale";
    // A 14-bit record caps the chart at 2^14 - 1 = 16383.
    EXPECT_EQ(tank().Chart1->levelMaximum(), 16383) << "the record's width";
    EXPECT_FALSE(sent(sentCodes(), sensor::GET_HUB_DATA));
    EXPECT_EQ(main.hubData().Length(), 0);
    EXPECT_EQ(main.panels.back(), "no km");
    EXPECT_TRUE(w.PollTimer->isActive());
}

TEST_F(KmWindowsTest, EveryCaptionOfTheKmWindowsNamesOneOfItsControls)
{
    for (DeviceWindowKind kind : {DeviceWindowKind::TForm10, DeviceWindowKind::TForm12}) {
        DeviceWindow& w = open(kind);
        for (const lang::CaptionAssignment& c : deviceWindowCaptions(kind)) {
            // The KM page has no zero group: its title names nothing.
            if (kind == DeviceWindowKind::TForm10 && QLatin1String(c.control) == QLatin1String("GroupBox2"))
                continue;
            EXPECT_NE(w.findChild<QObject*>(QString::fromLatin1(c.control)), nullptr)
                << w.row().className << " " << c.control;
        }
    }
}

TEST_F(KmWindowsTest, TheEngineeringViewApplies14BitWithoutByteC)
{
    main.preset([](auto& s) { s.reportMode2 = 0x00; });
    open(DeviceWindowKind::TForm10);
    sentCodes();
    // Item 2 of the data class, applied, clears bit 0x80 of byte A and sets bit 0x20 of byte B. No
    // byte C code is sent, and SET_AUTO_MODE is the last code.
    page().rgDataClass->setItemIndex(2);
    page().ApplyButton->click();
    const Codes codes = sentCodes();
    EXPECT_FALSE(sent(codes, sensor::SET_REP_MODE_3));
    EXPECT_EQ(codes.back(), sensor::SET_AUTO_MODE);
    const auto s = main.sensorState();
    EXPECT_EQ(s.reportModeA & 0x80, 0);
    EXPECT_EQ(s.reportMode2 & 0x20, 0x20);
    EXPECT_EQ(dialogs.messages(), QStringList {caption(138)});
}

TEST_F(KmWindowsTest, FactorySettingsSwitchStretchingOffAndOpenTheWholeScaleOnlyWhenAcknowledged)
{
    main.preset([](auto& s) { s.reportMode2 = 0x22; });  // 16 bit, stretching on
    DeviceWindow& w = open(DeviceWindowKind::TForm10);
    auto& scale = pageOf<KmScaleStretchingPage>(PageKind::ScaleStretching);
    w.PageControl1->setCurrentWidget(&scale);
    ASSERT_TRUE(scale.cbFMSMode->isChecked());
    // The start spin box is locked while the sensor stretches its scale.
    EXPECT_FALSE(scale.spCodeC0->isEnabled()) << "locked while the sensor stretches";

    // Byte B refused: the box goes off, the scale limits are not touched.
    main.fault(sim::FaultKind::Refuse, sensor::SET_REP_MODE, 1, 1);
    dialogs.clear();
    sentCodes();
    scale.bbResetSettings->click();
    const Codes refused = sentCodes();
    EXPECT_FALSE(sent(refused, sensor::SET_FSM_OFFSET));
    EXPECT_FALSE(sent(refused, sensor::SET_FSM_SCALE));
    EXPECT_FALSE(scale.cbFMSMode->isChecked());
    EXPECT_FALSE(dialogs.messages().contains(caption(138)));
    EXPECT_EQ(main.sensorState().fmsScale, 60000);

    // Either limit refused: the error naming it, the other limit still sent, and the page keeps what
    // it showed.
    struct Refusal {
        uint8_t code;
        int name;
        int sensorEnd;
    };
    for (const Refusal r : {Refusal {sensor::SET_FSM_OFFSET, 63, 65535}, Refusal {sensor::SET_FSM_SCALE, 69, 60000}}) {
        SCOPED_TRACE(int(r.code));
        // The preset and reload restore stretching and the scale before each case, so one refusal
        // does not feed the next.
        main.preset([](auto& s) {
            s.reportMode2 = 0x22;
            s.fmsScale = 60000;
        });
        w.bbReLoadClick();
        ASSERT_TRUE(scale.cbFMSMode->isChecked());
        main.fault(sim::FaultKind::Refuse, r.code, 1, 1);
        dialogs.clear();
        scale.bbResetSettings->click();
        EXPECT_EQ(dialogs.messages(), QStringList {caption(139) + "\n\n" + caption(r.name).trimmed()});
        // The page keeps the 60000 it showed, even when the sensor took 65535.
        EXPECT_EQ(scale.spCodeCEnd->value(), 60000);
        EXPECT_EQ(main.sensorState().fmsScale, r.sensorEnd);
    }

    // Acknowledged: stretching off, the whole scale, the page open again.
    main.preset([](auto& s) {
        s.reportMode2 = 0x22;
        s.fmsOffset = 500;
    });
    w.bbReLoadClick();
    dialogs.clear();
    scale.bbResetSettings->click();
    EXPECT_EQ(dialogs.messages().first(), caption(138));
    const auto s = main.sensorState();
    EXPECT_EQ(s.reportMode2 & 0x02, 0);
    EXPECT_EQ(s.fmsOffset, 0);
    EXPECT_EQ(s.fmsScale, 65535);
    EXPECT_FALSE(scale.cbFMSMode->isChecked());
    EXPECT_EQ(scale.spCodeC0->value(), 0);
    EXPECT_EQ(scale.spCodeCEnd->value(), 65535);
    EXPECT_TRUE(scale.spCodeC0->isEnabled());
    EXPECT_FALSE(main.fullScaleBox) << "the KM panel's box follows";
}

}  // namespace
