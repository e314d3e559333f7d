/*
 * GUI tests of the calibration forms. Each test builds a Forms fixture, starts it and drives
 * widgets by clicks, key presses or accessibility actions. Tests that need a live sensor run a
 * simulated one on a pseudo-terminal, open it with f.open and wait for m.machine->reads.fsmCalc
 * before walking the pages, then close it with m.COM2Click. ScriptedDialogs answers message boxes
 * and file prompts from answers queued before the click that raises them, and one test swaps in
 * its own dialog handler. Protocol files are written into the fixture's directory and read back
 * through ProtocolFile to check what reached disk.
 */
#include "tests/brindor/forms_fixture.h"

#include "src/brindor/auto_save_form.h"
#include "src/brindor/monitor_form.h"
#include "src/brindor/pages/calibration_page.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"
#include "src/brindor/pages/protocol_data_page.h"
#include "src/brindor/pages/scale_page.h"
#include "src/brindor/pages/up_down.h"
#include "src/brindor/point_forms.h"
#include "src/brindor/protocol_options_form.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"

#include "platform/gui/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QAreaSeries>
#include <QComboBox>
#include <QGroupBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using brindortest::Forms;
using brindortest::kReplyWaitMs;
using testsupport::waitUntil;

// A KT4-0800 whose tank fills by 40 codes every 1.2 s from a level of 100: each reading of the
// monitor's poll (one a second) sees at most one step.
sim::SensorDevice::Config fillingSensor()
{
    // Only the tank is replaced; every other setting comes from the fixture's sensor config.
    auto config = brindortest::sensorConfig(0x54);
    config.tank = sim::TankConfig {100, sim::TankFill {40, 1.2}};
    return config;
}

// One point as read back from disk; -1 stands for a missing FilterN or Time, and an empty string
// for a missing status.
struct Point {
    int index;
    int N;
    std::string status;
    int time;
};

// Reads the file again on each call, so it shows what was written to disk rather than the
// monitor's rows; std::stoi throws if a stored value is not a number.
std::vector<Point> storedPoints(const QString& path)
{
    std::vector<Point> points;
    for (const auto& p : brindor::ProtocolFile(path).points())
        points.push_back({p.index, std::stoi(p.FilterN.value_or("-1")), p.Status_Save.value_or(""),
                          std::stoi(p.Time.value_or("-1"))});
    return points;
}

// The fitter's walk from the information page to the protocol data of a KT4-0800 on firmware 5.
void walkToProtocolData(brindor::TForm1& m)
{
    // The clicks go in this order. When the no-protocol question has been answered Yes beforehand,
    // the walk leaves the selection window Form6 open.
    m.TabSheet3->BitBtn5->click();
    m.TabSheet1->BitBtn6->click();
    m.TabSheet2->BitBtn8->click();
    m.TabSheet5->BitBtn7->click();
}

// Four user points, 10 L each 100 codes, every 10 s: the protocol the monitor's windows work on.
const char* const kFourPoints = "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=3\n[Protocol_Date]\n"
                                "Time0=0\nFilterN0=100\nliter0=0010,00\nStatus_Save0=User Save\n"
                                "Time1=10\nFilterN1=200\nliter1=0020,00\nStatus_Save1=User Save\n"
                                "Time2=20\nFilterN2=300\nliter2=0030,00\nStatus_Save2=User Save\n"
                                "Time3=30\nFilterN3=400\nliter3=0040,00\nStatus_Save3=User Save\n";

// The protocol at the path loaded through the selection's other-file button and its general data
// saved: the monitor shows it in calibration mode.
void calibrateOn(brindor::TForm1& m, testsupport::ScriptedDialogs& dialogs, const std::string& path)
{
    // The queued text answers the file prompt raised by the other-file button. A failing ASSERT
    // here returns only from this helper, so the calling test keeps running.
    dialogs.pushText(QString::fromStdString(path));
    m.TabSheet3->BitBtn3->click();
    m.Form6->SpeedButton1->click();
    ASSERT_TRUE(m.session.open());
    m.TabSheet4->BitBtn4->click();
    ASSERT_TRUE(m.Form5->isVisible());
    // isVisibleTo tells calibration mode, where Panel1 is shown, from the view of a protocol
    // checked in the information page test, where it is hidden.
    ASSERT_TRUE(m.Form5->Panel1->isVisibleTo(m.Form5.get()));
}

// A long calibration: every point saved by the fitter, 3 s apart, the level rising a code a point
// and starting over every 900.
std::string longProtocol(int points)
{
    // Stop_Point is the last index. For 10002 points it is 10001, the last time is 30003 s and the
    // last FilterN is 100 + 10001 % 900 = 201, the value the long-protocol test expects in its
    // last mark.
    std::string text = "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=" + std::to_string(points - 1) +
                       "\n[Protocol_Date]\n";
    for (int i = 0; i < points; ++i) {
        const std::string n = std::to_string(i);
        // Litres are written as the bare integer i, not padded like the values in kFourPoints.
        text += "Time" + n + "=" + std::to_string(i * 3) + "\nFilterN" + n + "=" + std::to_string(100 + i % 900) +
                "\nliter" + n + "=" + std::to_string(i) + "\nStatus_Save" + n + "=User Save\n";
    }
    return text;
}

// Returns the raw stored strings, so a test can see whether a value was padded; a missing liter
// gives an empty string.
std::vector<std::string> storedLitres(const std::string& path)
{
    std::vector<std::string> litres;
    for (const auto& p : brindor::ProtocolFile(QString::fromStdString(path)).points())
        litres.push_back(p.liter.value_or(""));
    return litres;
}

}  // namespace

// Records a protocol with auto-save on while the simulated tank fills, and stops. It then
// continues the same file on a second connection and checks that the old points keep their codes
// and that new ones follow from index 11.
TEST(CalibrationForms, AProtocolRecordedWhileTheTankFillsAndContinuedKeepsEveryPointInOrder)
{
    brindortest::Sensor sensor(sim::PtyServer::Options {}, fillingSensor());
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::TForm5& monitor = *m.Form5;
    // The file prompt below is given a name with no extension; the points are read back from this
    // path, which has .bdx added.
    const QString path = QString::fromStdString(f.dir.file("tank.bdx"));

    // Auto-save on, with its constant of 5 codes.
    m.N16->trigger();
    // The main form stays disabled while the settings window is open; checking item 0 and clicking
    // BitBtn1 closes the window again.
    EXPECT_FALSE(m.isEnabled());
    m.Form7->rgAvtoSaveItems[0]->setChecked(true);
    m.Form7->BitBtn1->click();
    EXPECT_TRUE(m.isEnabled());

    f.open(sensor.path());
    // The pages are driven only after the sensor's identification has set fsmCalc.
    ASSERT_TRUE(waitUntil([&] { return m.machine->reads.fsmCalc; }, kReplyWaitMs));
    // This answer is queued before the walk because the question comes up during it.
    dialogs.pushButton(QMessageBox::Yes);  // no protocol yet: load one
    walkToProtocolData(m);
    ASSERT_TRUE(m.Form6->isVisible());
    EXPECT_FALSE(m.isEnabled());
    dialogs.pushText(QString::fromStdString(f.dir.file("tank")));
    m.Form6->BitBtn1->click();
    ASSERT_TRUE(m.session.open());
    EXPECT_FALSE(m.Form6->isVisible());
    EXPECT_EQ(m.PageControl->currentWidget(), m.TabSheet4);

    brindor::ProtocolDataPage& data = *m.TabSheet4;
    data.edCompanyName->setText(QStringLiteral("Norvik"));
    data.cbNameUser->setEditText(QString::fromUtf8("Иванов"));
    // A volume of 600 stays far above the 30 litres the three Recs reach.
    data.UpDown5->setValue(600);
    data.BitBtn4->click();
    ASSERT_TRUE(monitor.isVisible());
    // The protocol data tab is locked while the monitor calibrates, and the general data saved by
    // BitBtn4 is already on disk.
    EXPECT_FALSE(m.PageControl->isTabEnabled(m.PageControl->indexOf(m.TabSheet4)));
    EXPECT_EQ(brindor::ProtocolFile(path).header().general.NameUser, QString::fromUtf8("Иванов"));

    monitor.meIncrem->setText(QStringLiteral("010,00"));
    monitor.sbPlay->click();
    ASSERT_TRUE(monitor.sbPlay->isChecked());
    // A pair records each new level; a Rec after each of three of them, the last by its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&monitor));
    // Row counts traced: a level step adds a pair of auto-save rows (2) and Rec adds one (3); the
    // next step gives 5 and Rec 6; the next gives 8 and the Ctrl+R Rec 9. Stop then adds two Save
    // Before Exit rows, making the 11 points checked below.
    for (int rows : {2, 5, 8}) {
        ASSERT_TRUE(waitUntil([&] { return monitor.ValueListEditor->rowCount() >= rows; }, kReplyWaitMs)) << rows;
        if (rows < 8)
            monitor.sbRec->click();
        else
            QTest::keyClick(&monitor, Qt::Key_R, Qt::ControlModifier);
    }
    EXPECT_EQ(monitor.meliter->text(), QStringLiteral("0030,00"));
    // The answers are used in order: the first for the end-calibration question, the second for
    // the export question.
    dialogs.pushButton(QMessageBox::Yes);  // end the calibration
    dialogs.pushButton(QMessageBox::No);   // no export
    monitor.sbStop->click();
    EXPECT_FALSE(monitor.isVisible());
    EXPECT_FALSE(m.session.open());
    // Stopping ends the session and closes the port, so the continuation has to open the port
    // again.
    EXPECT_FALSE(m.FPort.Connected());

    const std::vector<Point> first = storedPoints(path);
    ASSERT_EQ(first.size(), 11u);
    const char* statuses[] = {"Auto Save", "Auto Save", "User Save", "Auto Save", "Auto Save", "User Save",
                              "Auto Save", "Auto Save", "User Save", "Save Before Exit", "Save Before Exit"};
    // Each pair ends the old level and starts a higher one; Rec and Stop record the level reached.
    const bool rises[] = {false, true, false, false, true, false, false, true, false, false, false};
    EXPECT_EQ(first[0].N, 0);
    for (size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].index, static_cast<int>(i));
        EXPECT_EQ(first[i].status, statuses[i]);
        if (i > 0) {
            // Only indices 1, 4 and 7, the second row of each pair, show a higher code. Every
            // other point keeps the level, so codes and times never fall.
            EXPECT_EQ(first[i].N > first[i - 1].N, rises[i]);
            EXPECT_GE(first[i].N, first[i - 1].N);
            EXPECT_GE(first[i].time, first[i - 1].time);
        }
    }

    // The protocol continued: its points stay, the new ones follow them.
    f.open(sensor.path());
    ASSERT_TRUE(waitUntil([&] { return m.machine->reads.fsmCalc; }, kReplyWaitMs));
    m.TabSheet3->BitBtn3->click();
    ASSERT_TRUE(m.Form6->isVisible());
    // The selection lists the last protocol first, so item 0 must be this file before BitBtn2
    // continues it.
    ASSERT_EQ(m.Form6->tvAdres->topLevelItem(0)->text(0), path);
    m.Form6->tvAdres->setCurrentItem(m.Form6->tvAdres->topLevelItem(0));
    m.Form6->BitBtn2->click();
    ASSERT_TRUE(m.session.open());
    // Continuing takes the next index from the 11 stored points, and the monitor reloads them as
    // rows.
    EXPECT_EQ(m.session.NextPointIndex, 11);
    EXPECT_EQ(monitor.ValueListEditor->rowCount(), 11);
    walkToProtocolData(m);
    m.TabSheet4->BitBtn4->click();
    ASSERT_TRUE(monitor.isVisible());
    monitor.meIncrem->setText(QStringLiteral("010,00"));
    monitor.sbPlay->click();
    // Thirteen rows are the eleven old points plus one new pair; the Rec makes the fourteenth,
    // stored at index 13.
    ASSERT_TRUE(waitUntil([&] { return monitor.ValueListEditor->rowCount() >= 13; }, kReplyWaitMs));
    monitor.sbRec->click();
    const std::vector<Point> all = storedPoints(path);
    ASSERT_EQ(all.size(), 14u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(all[i].N, first[i].N) << i;
    EXPECT_EQ(all[13].status, "User Save");
    EXPECT_GT(all[13].N, first.back().N);
    m.COM2Click();
}

// The sensor falls silent, or every reply of it fails its checksum, while Rec asks whether to save
// the point again: once the monitor says there is no reply, no readout shows a level as current,
// and Yes stores nothing but says why.
TEST(CalibrationForms, ASensorLostWhileRecAsksGivesNoPointAndNoReadout)
{
    // Each fault kind gets its own sensor, dialogs and forms, so nothing carries over between the
    // two runs.
    for (const sim::FaultKind fault : {sim::FaultKind::Silence, sim::FaultKind::CorruptChecksum}) {
        SCOPED_TRACE(fault == sim::FaultKind::Silence ? "silence" : "bad checksum");
        brindortest::Sensor sensor(sim::PtyServer::Options {}, brindortest::sensorConfig(0x54));
        // A fixed code lets every readout be compared with the text "700".
        sensor.device().withState([](sim::SensorDevice::State& s) { s.codeN = 700; });
        testsupport::ScriptedDialogs dialogs;
        Forms f;
        f.start();
        brindor::TForm1& m = *f.form1;
        brindor::TForm5& monitor = *m.Form5;
        const QString path = QString::fromStdString(f.dir.file("lost.bdx"));
        f.open(sensor.path());
        ASSERT_TRUE(waitUntil([&] { return m.machine->reads.fsmCalc; }, kReplyWaitMs));
        dialogs.pushButton(QMessageBox::Yes);  // no protocol yet: load one
        walkToProtocolData(m);
        dialogs.pushText(path);
        m.Form6->BitBtn1->click();
        m.TabSheet4->BitBtn4->click();
        ASSERT_TRUE(monitor.isVisible());
        monitor.meIncrem->setText(QStringLiteral("010,00"));
        monitor.sbPlay->click();
        ASSERT_TRUE(waitUntil([&] { return monitor.lbNN->text() == QStringLiteral("700"); }, kReplyWaitMs));
        monitor.sbRec->click();
        // This first Rec, made while the sensor still answers, stores the single point that the
        // end of the test checks again.
        ASSERT_EQ(storedPoints(path).size(), 1u);
        EXPECT_EQ(m.TabSheet2->lbN->text(), QStringLiteral("N = 700"));
        EXPECT_EQ(m.TabSheet1->edN->text(), QStringLiteral("700"));
        ASSERT_TRUE(waitUntil([&] { return m.TabSheet3->Label37->text() == QStringLiteral("700"); }, kReplyWaitMs));

        QStringList asked;
        // The handler replaces the scripted dialogs and records the text of every request. Only
        // the save-again question injects the fault, so the sensor is lost while that question is
        // open, and the checks inside run before it is answered Yes.
        platform::setDialogHandler([&](const platform::DialogRequest& request) {
            asked << request.text;
            platform::DialogAnswer answer;
            if (!request.text.contains(brindor::uiText(brindor::texts::SaveAgain)))
                return answer;
            sensor.faults().add({fault, -1, -1});
            EXPECT_TRUE(waitUntil([&] { return monitor.noReplyLabel->isVisible(); }, kReplyWaitMs));
            EXPECT_TRUE(monitor.lbNN->text().isEmpty());
            for (const QLabel* label : {m.TabSheet2->lbN, m.TabSheet2->lbC, m.TabSheet2->lbT})
                EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
            for (const QLineEdit* edit : {m.TabSheet2->edTetmo1, m.TabSheet1->edN, m.TabSheet1->edFreq, m.TabSheet1->edC})
                EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
            // The information page is cleared on a later refresh, so it is awaited, while the
            // other readouts are checked at once.
            EXPECT_TRUE(waitUntil([&] { return m.TabSheet3->Label37->text().isEmpty(); }, kReplyWaitMs));
            EXPECT_TRUE(m.TabSheet3->Label36->text().isEmpty());
            EXPECT_TRUE(m.TabSheet3->Label38->text().isEmpty());
            answer.button = QMessageBox::Yes;
            return answer;
        });
        monitor.sbRec->click();
        // There are two requests: the save-again question, then the no-reply message, which is
        // matched by how it starts.
        ASSERT_EQ(asked.size(), 2);
        EXPECT_TRUE(asked[1].startsWith(brindor::localText("Нет ответа от датчика: точка не записана",
                                                           "No reply from the sensor: the point was not stored")))
            << asked[1].toStdString();
        EXPECT_EQ(storedPoints(path).size(), 1u);
        // Replacing the handler drops the lambda, which holds references to this run's sensor,
        // forms and list before they are destroyed.
        platform::setDialogHandler([](const platform::DialogRequest&) { return platform::DialogAnswer {}; });
        m.COM2Click();
    }
}

TEST(CalibrationForms, TheInformationPageShowsTheLitresOfTheLevelFromTheLoadedProtocol)
{
    auto config = brindortest::sensorConfig(0x54);
    // The tank starts at 200 and fills 100 codes every 0.5 s, so the level passes 400 within a few
    // polls.
    config.tank = sim::TankConfig {200, sim::TankFill {100, 0.5}};
    brindortest::Sensor sensor(sim::PtyServer::Options {}, config);
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    const std::string path = f.dir.file("litres.bdx");
    // The two points, N 0 at 0 litres and N 1023 at 102,30 litres, give 0.1 litre per code, so the
    // checks below expect N / 10, for example 40 for N = 400.
    testsupport::writeFile(path, "[Protocol]\nMarking=OK\nVersion=100\n[User_Option]\nLengthProbe=380\n"
                                 "[Point]\nStop_Point=1\n[Protocol_Date]\n"
                                 "Time0=0\nFilterN0=0\nliter0=0000,00\nStatus_Save0=User Save\n"
                                 "Time1=9\nFilterN1=1023\nliter1=0102,30\nStatus_Save1=User Save\n");
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::InformationPage& info = *m.TabSheet3;
    f.open(sensor.path());
    // Loaded once the sensor is identified.
    ASSERT_TRUE(waitUntil([&] { return m.machine->reads.fsmCalc; }, kReplyWaitMs));
    // Without a protocol: no litres, in red, and nothing to view; the refresh keeps the
    // calibration page's controls in line with its full-scale switch.
    m.TabSheet2->sbModeFSM->setChecked(true);
    ASSERT_TRUE(waitUntil(
        [&] { return !m.TabSheet2->cbFlesh->isEnabled() && m.TabSheet2->sbModeFSM->text() == brindor::uiText(500); },
        kReplyWaitMs));
    EXPECT_EQ(info.Label38->text(), QStringLiteral("n/a"));
    EXPECT_EQ(info.GroupBox12->toolTip(), brindor::uiText(468));
    EXPECT_FALSE(info.Label38->styleSheet().isEmpty());
    EXPECT_FALSE(info.bbOpenDiagram1->isEnabled());
    EXPECT_FALSE(m.TabSheet2->cbFlesh->isEnabled());
    EXPECT_EQ(m.TabSheet2->sbModeFSM->text(), brindor::uiText(500));
    m.TabSheet2->sbModeFSM->setChecked(false);

    // This is the same path into the selection as calibrateOn, but without saving general data, so
    // no monitor opens.
    dialogs.pushText(QString::fromStdString(path));
    info.BitBtn3->click();
    m.Form6->SpeedButton1->click();
    ASSERT_TRUE(m.session.open());
    ASSERT_TRUE(waitUntil([&] { return info.Label37->text().toInt() >= 200; }, kReplyWaitMs));
    // The two waits make sure at least two fill steps have been seen after the protocol was
    // loaded.
    ASSERT_TRUE(waitUntil([&] { return info.Label37->text().toInt() >= 400; }, kReplyWaitMs));
    // A refresh shows N and the litres of one tick together.
    ASSERT_TRUE(waitUntil(
        [&] { return info.Label38->text() == brindor::formatNumber(info.Label37->text().toInt() / 10.0, 1, 3); },
        kReplyWaitMs));
    // N is read after the match and reused for the recheck, so both labels are compared against
    // one value.
    const int N = info.Label37->text().toInt();
    EXPECT_EQ(info.Label38->text(), brindor::formatNumber(N / 10.0, 1, 3));
    // This value comes from LengthProbe in the protocol's User_Option section.
    EXPECT_EQ(info.Label45->text(), QStringLiteral("380"));
    EXPECT_TRUE(info.bbOpenDiagram1->isEnabled());
    EXPECT_TRUE(info.Label38->styleSheet().isEmpty());

    // The view of the protocol: no control panel, and the state buttons' shortcuts do nothing.
    info.bbOpenDiagram1->click();
    brindor::TForm5& monitor = *m.Form5;
    ASSERT_TRUE(monitor.isVisible());
    EXPECT_FALSE(monitor.Panel1->isVisibleTo(&monitor));
    EXPECT_FALSE(m.isEnabled());
    // Each mark shows N and the litres without trailing zeros: the stored 0102,30 appears as
    // 102,3.
    EXPECT_EQ(monitor.userMarks(), (QStringList {QStringLiteral("N=0\n0 L."), QStringLiteral("N=1023\n102,3 L.")}));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&monitor));
    QTest::keyClick(&monitor, Qt::Key_Insert);  // the menu's shortcuts reach the window
    EXPECT_TRUE(monitor.N4->isEnabled());
    QTest::keyClick(&monitor, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(&monitor, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(monitor.sbPlay->isChecked());
    // Neither Ctrl+S nor Ctrl+R added a point; the file still holds its two.
    EXPECT_EQ(brindor::ProtocolFile(QString::fromStdString(path)).points().size(), 2u);
    monitor.close();
    // Closing the view gives control back to the main form and leaves the session open.
    EXPECT_TRUE(m.isEnabled());
    EXPECT_TRUE(m.session.open());
    EXPECT_TRUE(monitor.Play1->isEnabled());
    m.COM2Click();
}

TEST(CalibrationForms, AProtocolOpenedBeforeTheSensorAnswersStaysOpenOnTheInformationPage)
{
    // Named on the command line, or chosen in the selection before the port is opened.
    for (const bool commandLine : {true, false}) {
        SCOPED_TRACE(commandLine ? "command line" : "selection");
        brindortest::Sensor sensor(sim::PtyServer::Options {}, brindortest::sensorConfig(0x54));
        testsupport::ScriptedDialogs dialogs;
        Forms f;
        const QString path = QString::fromStdString(f.dir.file("before.bdx"));
        testsupport::writeFile(path.toStdString(), "[Protocol]\nMarking=OK\nVersion=100\n[User_Option]\nLengthProbe=380\n"
                                                   "[Point]\nStop_Point=0\n[Protocol_Date]\n"
                                                   "Time0=0\nFilterN0=1023\nliter0=0102,30\nStatus_Save0=User Save\n");
        f.start();
        brindor::TForm1& m = *f.form1;
        brindor::InformationPage& info = *m.TabSheet3;
        if (commandLine) {
            m.setCommandLine({path});
            // Opened from the command line, the protocol appears later, so it is awaited; through
            // the selection it is open as soon as SpeedButton1 returns.
            ASSERT_TRUE(waitUntil([&] { return m.session.open(); }, kReplyWaitMs));
        } else {
            dialogs.pushText(path);
            info.BitBtn3->click();
            m.Form6->SpeedButton1->click();
            ASSERT_TRUE(m.session.open());
        }
        f.open(sensor.path());
        // The sensor's address on the page: a refresh after its identification.
        ASSERT_TRUE(waitUntil([&] { return info.Label48->text() == QStringLiteral("1"); }, kReplyWaitMs));
        EXPECT_TRUE(m.session.open());
        // The protocol outlasts the sensor's identification: it stays open, stays named in the
        // title, and its readouts are not styled as missing.
        EXPECT_TRUE(m.windowTitle().contains(QStringLiteral("before.bdx")));
        EXPECT_TRUE(info.Label38->styleSheet().isEmpty());
        EXPECT_TRUE(info.Label45->styleSheet().isEmpty());
        EXPECT_EQ(info.Label45->text(), QStringLiteral("380"));
        EXPECT_TRUE(info.bbOpenDiagram1->isEnabled());
        m.COM2Click();
    }
}

TEST(CalibrationForms, AutoSaveSettingsCloseOnlyWithAConstantAndKeepTheCarrierCheckToTheEngineeringView)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::TForm7& settings = *m.Form7;
    // The defaults before any change are auto-save off, a constant of 5 and a 52-character prefix.
    EXPECT_FALSE(settings.autoSaveOn());
    EXPECT_EQ(settings.autoSaveConstant(), 5);
    EXPECT_EQ(settings.edPrefixRezString->text().size(), 52);

    m.N22->trigger();
    m.N16->trigger();
    // GroupBox1 is visible after N22 and hidden after N21 further down.
    EXPECT_TRUE(settings.GroupBox1->isVisibleTo(&settings));
    // The constant's arrows stand against its edit, both within the edit's height.
    const QRect edit(settings.meAvtoSave->mapTo(&settings, QPoint()), settings.meAvtoSave->size());
    const QRect arrows(settings.UpDown1->mapTo(&settings, QPoint()), settings.UpDown1->size());
    // QRect::right() is the last pixel inside, so edit.right() + 1 is the first column past the
    // edit; the arrows may start one pixel to either side of it.
    EXPECT_LE(std::abs(arrows.left() - (edit.right() + 1)), 1);
    EXPECT_GE(arrows.top(), edit.top() - 1);
    EXPECT_LE(arrows.bottom(), edit.bottom() + 1);
    settings.cbRefCTS->setChecked(true);
    // A non-numeric constant keeps the window open, resets the field to "0" and shows exactly one
    // message.
    settings.meAvtoSave->setText(QStringLiteral("x"));
    settings.BitBtn1->click();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(settings.meAvtoSave->text(), QStringLiteral("0"));
    EXPECT_EQ(dialogs.messages(), QStringList {QString::fromUtf8("Неверно введена константа автосохранения.")});
    settings.meAvtoSave->setText(QStringLiteral("8"));
    settings.BitBtn1->click();
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(m.isEnabled());
    // Both values reach the AvtoSave group once the window closes with a valid constant.
    EXPECT_EQ(f.store.value(brindor::settings::AvtoSave, QStringLiteral("ConstSave"), 0).toInt(), 8);
    EXPECT_TRUE(f.store.value(brindor::settings::AvtoSave, QStringLiteral("RefCTS"), false).toBool());

    m.N21->trigger();
    m.N16->trigger();
    EXPECT_FALSE(settings.GroupBox1->isVisibleTo(&settings));
    // With GroupBox1 hidden the check is cleared, and saving stores RefCTS as false over the
    // earlier true.
    EXPECT_FALSE(settings.cbRefCTS->isChecked());
    settings.BitBtn1->click();
    EXPECT_FALSE(f.store.value(brindor::settings::AvtoSave, QStringLiteral("RefCTS"), true).toBool());
}

TEST(CalibrationForms, ThePointMenuShowsCorrectsAndDeletesTheSelectedPoint)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    const std::string path = f.dir.file("points.bdx");
    testsupport::writeFile(path, kFourPoints);
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::TForm5& monitor = *m.Form5;
    calibrateOn(m, dialogs, path);
    ASSERT_EQ(monitor.ValueListEditor->rowCount(), 4);

    // Properties: the point's keys; the monitor and the main form wait for the window.
    monitor.ValueListEditor->setCurrentCell(1, 0);
    monitor.N3->trigger();
    ASSERT_TRUE(monitor.Form8->isVisible());
    EXPECT_EQ(monitor.Form8->lbPropertyNummberPoint->text(), brindor::uiText(334) + QStringLiteral("1"));
    EXPECT_EQ(monitor.Form8->lbPropertyN->text(), brindor::uiText(336) + QStringLiteral("200"));
    EXPECT_EQ(monitor.Form8->lbVolumeCistern->text(), brindor::uiText(344) + QStringLiteral("20") + brindor::uiText(346));
    EXPECT_EQ(monitor.Form8->lbPropertySystemTime->text(), brindor::uiText(340) + QStringLiteral("00:00:00"));
    // Form8 disables both the monitor and the main form until its BitBtn1 closes it.
    EXPECT_FALSE(monitor.isEnabled());
    EXPECT_FALSE(m.isEnabled());
    monitor.Form8->BitBtn1->click();
    EXPECT_FALSE(monitor.Form8->isVisible());
    EXPECT_TRUE(monitor.isEnabled());
    EXPECT_TRUE(m.isEnabled());

    // The litres corrected from point 1 on: Yes adds the difference to every later point and the
    // start value ends at the last.
    monitor.N5->trigger();
    ASSERT_TRUE(monitor.Form15->isVisible());
    EXPECT_EQ(monitor.Form15->lblavelfuil->text(), brindor::uiText(252) + QStringLiteral("20") + brindor::uiText(254));
    EXPECT_FALSE(monitor.isEnabled());
    // 25 against the old 20 gives the difference of 5,00 named in the confirmation. Points 2 and 3
    // go from 30 and 40 to 35 and 45, point 0 stays at "0010,00", and the corrected values are
    // stored without padding.
    monitor.Form15->meEnterFuil->setText(QStringLiteral("0025,00"));
    dialogs.clear();
    dialogs.pushButton(QMessageBox::Yes);
    monitor.Form15->OKBtn->click();
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_EQ(dialogs.requests().front().text, brindor::uiText(256) + QStringLiteral("5,00") + brindor::uiText(258));
    EXPECT_EQ(storedLitres(path), (std::vector<std::string> {"0010,00", "25", "35", "45"}));
    EXPECT_FALSE(monitor.Form15->isVisible());
    EXPECT_TRUE(monitor.isEnabled());
    EXPECT_EQ(monitor.meStartLiter->displayText(), QStringLiteral("0045,00"));
    EXPECT_EQ(monitor.userMarks().back(), QStringLiteral("N=400\n45 L."));
    EXPECT_TRUE(m.session.open());

    // The first point is never deleted; another one is, after the fitter saw its keys.
    monitor.ValueListEditor->setCurrentCell(0, 0);
    dialogs.clear();
    monitor.N7->trigger();
    EXPECT_EQ(dialogs.messages(), QStringList {QString::fromUtf8("Нет точек для удаления.")});
    EXPECT_EQ(storedPoints(QString::fromStdString(path)).size(), 4u);
    // Row 2 holds N 300, which the confirmation names. After Ok the file keeps the points with N
    // 100, 200 and 400, and the next index drops to 3.
    monitor.ValueListEditor->setCurrentCell(2, 0);
    dialogs.clear();
    dialogs.pushButton(QMessageBox::Ok);
    monitor.N7->trigger();
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_TRUE(dialogs.requests().front().text.contains(brindor::uiText(262) + QStringLiteral("300")));
    const std::vector<Point> left = storedPoints(QString::fromStdString(path));
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[2].N, 400);
    EXPECT_EQ(monitor.ValueListEditor->rowCount(), 3);
    EXPECT_EQ(m.session.NextPointIndex, 3);
}

TEST(CalibrationForms, TheLitreFieldsFollowTheirUpDownsAndTheNextValueShowsWhenItPassesTheTank)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    const std::string path = f.dir.file("fields.bdx");
    testsupport::writeFile(path, kFourPoints);
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::TForm5& monitor = *m.Form5;
    calibrateOn(m, dialogs, path);
    // The volume equals the last point's 40 litres, so the next value is still within the tank.
    m.TabSheet4->UpDown5->setValue(40);  // the tank's volume
    const QColor ordinary = monitor.meliter->palette().color(QPalette::Base);

    // The protocol goes on from its last point's litres.
    EXPECT_EQ(monitor.meStartLiter->displayText(), QStringLiteral("0040,00"));
    EXPECT_EQ(monitor.meliter->text(), QStringLiteral("0040,00"));
    // The start value's up-down steps its integer part, and the next value restarts from it, past
    // the tank's volume now.
    QTest::keyClick(static_cast<QWidget*>(monitor.UpDown3), Qt::Key_Up);
    // Up adds 1 to the integer part: 40 becomes 41, which is past the volume of 40, so the next
    // value's field turns yellow.
    EXPECT_EQ(monitor.meStartLiter->displayText(), QStringLiteral("0041,00"));
    EXPECT_EQ(monitor.meliter->text(), QStringLiteral("0041,00"));
    EXPECT_EQ(monitor.meliter->palette().color(QPalette::Base), QColor(245, 245, 156));
    // Typed text moves the up-down to its integer part, 39 for 0039,50. Going back under 40
    // restores the ordinary colour.
    monitor.meStartLiter->setText(QStringLiteral("0039,50"));
    EXPECT_EQ(monitor.UpDown3->position(), 39);
    EXPECT_EQ(monitor.meliter->text(), QStringLiteral("0039,50"));
    EXPECT_EQ(monitor.meliter->palette().color(QPalette::Base), ordinary);

    // The step's integer part and its up-down follow each other; the sign button drains.
    monitor.meIncrem->setText(QStringLiteral("012,50"));
    EXPECT_EQ(monitor.UpDown1->position(), 12);
    // Down changes only the integer part: 012,50 becomes 011,50.
    QTest::keyClick(static_cast<QWidget*>(monitor.UpDown1), Qt::Key_Down);
    EXPECT_EQ(monitor.meIncrem->displayText(), QStringLiteral("011,50"));
    // Each click flips the sign between "-" and "+".
    monitor.sbProc->click();
    EXPECT_EQ(monitor.sbProc->text(), QStringLiteral("-"));
    monitor.sbProc->click();
    EXPECT_EQ(monitor.sbProc->text(), QStringLiteral("+"));
}

TEST(CalibrationForms, ALongProtocolLoadsWholeAndDrawsOnlyTheMarksThatDoNotOverlap)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    const std::string path = f.dir.file("long.bdx");
    // The 10002 points, 3 s apart, reach 30003 s.
    testsupport::writeFile(path, longProtocol(10002));
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::TForm5& monitor = *m.Form5;
    calibrateOn(m, dialogs, path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));

    // Every point is loaded: the next index, both series, the rows and the user marks all count
    // 10002.
    EXPECT_EQ(m.session.NextPointIndex, 10002);
    EXPECT_EQ(monitor.Series1->upperSeries()->count(), 10002);
    EXPECT_EQ(monitor.Series2->count(), 10002);
    EXPECT_EQ(monitor.ValueListEditor->rowCount(), 10002);
    EXPECT_EQ(monitor.userMarks().size(), 10002);
    const QString lastMark = QStringLiteral("N=201\n10001") + brindor::uiText(346);
    EXPECT_EQ(monitor.userMarks().back(), lastMark);

    // The whole calibration, points 3 s apart: a mark where there is room, none over another,
    // the newest always among them.
    const auto expectApart = [](const std::vector<brindor::TForm5::ShownMark>& shown) {
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                ASSERT_FALSE(shown[i].box.intersects(shown[j].box)) << shown[i].text.toStdString() << " / "
                                                                     << shown[j].text.toStdString();
    };
    const auto whole = monitor.shownMarks();
    ASSERT_FALSE(whole.empty());
    EXPECT_LT(whole.size(), 500u);
    // The newest mark comes first among those shown.
    EXPECT_EQ(whole.front().text, lastMark);
    expectApart(whole);

    // Twenty seconds around the last point leave room for the mark of every point in them.
    monitor.N1->trigger();
    // After N1, indices 9998 to 10001 fall in the range, 3 s apart, and each of them has room for
    // its mark.
    const auto zoomed = monitor.shownMarks();
    EXPECT_EQ(zoomed.size(), 4u);  // 29994 .. 30003 s
    expectApart(zoomed);
}

TEST(CalibrationForms, TheValueListShowsEachPointsTimeAndLevelCodeOnRowsOneLineHigh)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    const std::string path = f.dir.file("rows.bdx");
    testsupport::writeFile(path, kFourPoints);
    f.start();
    brindor::TForm1& m = *f.form1;
    QTableWidget& list = *m.Form5->ValueListEditor;
    calibrateOn(m, dialogs, path);
    // Column 0 holds Time and column 1 holds FilterN, both from kFourPoints.
    const std::pair<const char*, const char*> rows[] = {{"0", "100"}, {"10", "200"}, {"20", "300"}, {"30", "400"}};
    ASSERT_EQ(list.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list.item(row, 0)->text(), QString::fromUtf8(rows[row].first)) << row;
        EXPECT_EQ(list.item(row, 1)->text(), QString::fromUtf8(rows[row].second)) << row;
        // This is integer arithmetic: a font height of 17 allows rows up to 25 pixels.
        EXPECT_LE(list.rowHeight(row), list.fontMetrics().height() * 3 / 2) << row;
    }
}

TEST(CalibrationForms, StateButtonsToggledByAnAssistiveToolRunTheirHandlers)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    const std::string path = f.dir.file("toggle.bdx");
    testsupport::writeFile(path, kFourPoints);
    f.start();
    brindor::TForm1& m = *f.form1;
    brindor::TForm5& monitor = *m.Form5;
    calibrateOn(m, dialogs, path);
    // A point more on disk: only the reload behind Pause shows it.
    brindor::PointRecord fifth;
    fifth.index = 4;
    fifth.time = 40;
    fifth.N = 500;
    fifth.liter = QStringLiteral("0050,00");
    fifth.status = brindor::kUserSave;
    const brindor::PointRecord added[] = {fifth};
    // The point is written behind the monitor's back, so the rows stay at 4 until Pause reloads
    // the file.
    ASSERT_TRUE(brindor::ProtocolFile(QString::fromStdString(path)).storePoints(added));

    struct Case {
        const char* what;
        QToolButton* button;
        const char* step;
        QMessageBox::StandardButton answer;
        bool play, pause, stop;
        int rows;
        int dialogs;
    };
    // The cases run in order on one monitor, each starting from the state the previous one left:
    // refused, then playing, then paused with 5 rows, then still paused after No.
    const Case cases[] = {
        {"Play with no step is refused", monitor.sbPlay, "000,00", QMessageBox::Ok, false, false, true, 4, 1},
        {"Play records", monitor.sbPlay, "010,00", QMessageBox::Ok, true, false, false, 4, 0},
        {"Pause reloads", monitor.sbPause, "010,00", QMessageBox::Ok, false, true, false, 5, 0},
        {"Stop asks, and No pauses", monitor.sbStop, "010,00", QMessageBox::No, false, true, false, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        monitor.meIncrem->setText(QString::fromUtf8(c.step));
        dialogs.clear();
        dialogs.pushButton(c.answer);
        QAccessibleInterface* tool = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_TRUE(tool && tool->actionInterface());
        // The toggle goes through the accessibility action interface instead of a click; the
        // checks confirm that the same handlers ran.
        tool->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(monitor.sbPlay->isChecked(), c.play);
        // The monitor object's button state must agree with the widget.
        EXPECT_EQ(m.monitor->buttons().play, c.play);
        EXPECT_EQ(monitor.sbPause->isChecked(), c.pause);
        EXPECT_EQ(monitor.sbStop->isChecked(), c.stop);
        // Rec is enabled only while playing.
        EXPECT_EQ(monitor.sbRec->isEnabled(), c.play);
        EXPECT_EQ(monitor.ValueListEditor->rowCount(), c.rows);
        EXPECT_EQ(static_cast<int>(dialogs.requests().size()), c.dialogs);
    }
    m.COM2Click();
}

TEST(CalibrationForms, AProtocolNamedOnTheCommandLineOpensASecondAfterStartWhenItEndsInBdx)
{
    for (const char* name : {"named.bdx", "named.BDX"}) {
        SCOPED_TRACE(name);
        testsupport::ScriptedDialogs dialogs;
        Forms f;
        const std::string path = f.dir.file(name);
        testsupport::writeFile(path, kFourPoints);
        f.start();
        brindor::TForm1& m = *f.form1;
        m.setCommandLine({QString::fromStdString(path)});
        // endsWith compares case-sensitively by default, so "named.BDX" is expected never to open,
        // and for it the wait runs the full 3000 ms.
        const bool opens = QString::fromUtf8(name).endsWith(QStringLiteral("bdx"));
        EXPECT_EQ(waitUntil([&] { return m.session.open(); }, 3000), opens);
        if (opens) {
            // Opened from the command line, the protocol becomes the first entry of the selection
            // and its four points are loaded.
            EXPECT_EQ(m.Form6->tvAdres->topLevelItem(0)->text(0), QString::fromStdString(path));
            EXPECT_EQ(m.session.NextPointIndex, 4);
            EXPECT_EQ(m.Form5->ValueListEditor->rowCount(), 4);
        }
    }
}

TEST(CalibrationForms, EnterInTheFittersNameKeepsItInTheRingOfTenNames)
{
    Forms f;
    f.start();
    QComboBox& names = *f.form1->TabSheet4->cbNameUser;
    // Eleven entries go into a ring of ten. Fitter 1 to 10 fill items 0 to 9, the eleventh takes
    // item 0 again, and the stored NameIndex of 1 is the item after it.
    for (int n = 1; n <= 11; ++n) {
        names.setEditText(QStringLiteral("Fitter %1").arg(n));
        QTest::keyClick(names.lineEdit(), Qt::Key_Return);
    }
    ASSERT_EQ(names.count(), 10);
    EXPECT_EQ(names.itemText(0), QStringLiteral("Fitter 11"));
    EXPECT_EQ(names.itemText(9), QStringLiteral("Fitter 10"));
    EXPECT_EQ(names.currentText(), QStringLiteral("Fitter 11"));
    EXPECT_EQ(f.store.value(brindor::settings::UserOption, QStringLiteral("NameIndex"), -1).toInt(), 1);
}
