#include "tests/quarvel/window/main_window_fixture.h"

#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/settings_page.h"
#include "src/quarvel/window/category_panel.h"

#include "src/protocols/sensor/command_family.h"

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

using namespace quarvel;

namespace {

using PortControlTest = MainWindowTest;

// The port panel in the closed state: a port can be chosen and opened, not closed.
void expectPortPanelClosed(const TForm1& w)
{
    for (QWidget* control : std::initializer_list<QWidget*> {w.cbComPort, w.cbSpeedCOMPort, w.lbLoadItemCOM, w.lbOpenCom})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(w.lbCloseCom->isEnabled());
    EXPECT_TRUE(w.N8->isEnabled());
    EXPECT_TRUE(w.N9->isChecked());
}

TEST_F(PortControlTest, OpenFindsTheSensorAtTheBroadcastAndCloseFreesItsWindow)
{
    sim::SensorDevice::Config config = sensorConfig("LQ11", 1, 5);
    config.baud = 9600;
    startSensor(config);
    TForm1& w = makeWindow();
    openSensorPort(2);

    EXPECT_EQ(w.statusText(), caption(100));
    for (QWidget* control : std::initializer_list<QWidget*> {w.cbComPort, w.cbSpeedCOMPort, w.lbLoadItemCOM, w.lbOpenCom})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(w.lbCloseCom->isEnabled());
    EXPECT_TRUE(w.N8->isChecked());
    EXPECT_FALSE(w.N8->isEnabled());
    EXPECT_EQ(link().SpeedPort, 9600u);

    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    EXPECT_EQ(w.ScanThread()->AddressesTried(), 1);
    EXPECT_EQ(w.ProgressBar1->value(), 1);
    EXPECT_FALSE(w.TimerSelectDevise->isActive());
    EXPECT_TRUE(w.cpFindDevise->isHidden());
    EXPECT_TRUE(w.cpRefCOMPort->collapsed());
    EXPECT_EQ(link().NetAddres(), 5);  // identification retargets to the sensor's own address
    EXPECT_TRUE(dialogs.messages().isEmpty());

    w.lbCloseComClick();
    EXPECT_EQ(w.statusText(), caption(102));
    expectPortPanelClosed(w);
    EXPECT_FALSE(w.cpRefCOMPort->collapsed());
    EXPECT_EQ(w.deviceWindowOf(DeviceWindowKind::TForm2), nullptr);
    runDeferredDeletes();
    EXPECT_TRUE(w.MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(TComPort::ProbePort(sensor->path()));
}

TEST_F(PortControlTest, APortThatDoesNotOpenIsShownInTheStatusBarOnly)
{
    TForm1& w = makeWindow();
    w.cbComPort->setEditText(QStringLiteral("/dev/quarvel-test-no-such-port"));
    w.N8->trigger();
    EXPECT_EQ(w.statusText(), caption(101));
    EXPECT_TRUE(w.lbOpenCom->isEnabled());
    EXPECT_FALSE(w.lbCloseCom->isEnabled());
    EXPECT_TRUE(w.N9->isChecked());
    EXPECT_FALSE(w.TimerSelectDevise->isActive());
    EXPECT_EQ(w.ScanThread(), nullptr);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // "Close port" on a closed port leaves the status text as it is.
    w.N9->trigger();
    EXPECT_EQ(w.statusText(), caption(101));
}

TEST_F(PortControlTest, ASensorIgnoringTheBroadcastIsFoundByTheAddressScan)
{
    startSensor(sensorConfig("LQ11", 2, 2, true));
    TForm1& w = makeWindow();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    EXPECT_EQ(w.ScanThread()->AddressesTried(), 4);
    EXPECT_EQ(w.ScanThread()->FoundAddress(), 2);
    EXPECT_EQ(w.ProgressBar1->value(), 4);
    EXPECT_EQ(link().NetAddres(), 2);
}

// The link watcher runs from the first open; a series of failed polls shows the read/write error
// in the window's language.
TEST_F(PortControlTest, AFailedSeriesOfPollsShowsTheReadWriteError)
{
    startSensor(sensorConfig("LQ11", 1));
    TForm1& w = makeWindow();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    link().LinkErrorEvent.set();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().isEmpty(); }));
    EXPECT_EQ(dialogs.messages(), QStringList {caption(139)});
}

TEST(AutoSpeedState, CyclesThroughTheSpeedsMostCommonFirst)
{
    AutoSpeedState cycle;
    std::vector<uint32_t> speeds;
    std::vector<int> progress;
    for (int i = 0; i < 9; ++i) {
        const AutoSpeedState::Pick pick = cycle.next();
        speeds.push_back(pick.speed);
        progress.push_back(pick.progress);
    }
    EXPECT_EQ(speeds, (std::vector<uint32_t> {19200, 115200, 9600, 4800, 2400, 38400, 57600, 19200, 115200}));
    EXPECT_EQ(progress, (std::vector<int> {1, 2, 3, 4, 5, 6, 7, 1, 2}));
    cycle.reset();
    EXPECT_EQ(cycle.next().speed, 19200u);
}

TEST_F(PortControlTest, TheAutomaticEntryPicksTheNextSpeedAtEveryOpenUntilThePortIsClosed)
{
    TForm1& w = makeWindow();
    w.cbComPort->setEditText(QStringLiteral("/dev/quarvel-test-no-such-port"));
    w.cbSpeedCOMPort->setCurrentIndex(7);
    EXPECT_EQ(w.cbSpeedCOMPort->currentText(), caption(97));
    std::vector<uint32_t> speeds;
    for (int i = 0; i < 3; ++i) {
        w.OpenComPort();
        speeds.push_back(link().SpeedPort);
    }
    EXPECT_EQ(speeds, (std::vector<uint32_t> {19200, 115200, 9600}));
    EXPECT_FALSE(w.ProgressBar2->isHidden());
    EXPECT_EQ(w.ProgressBar2->value(), 3);

    w.lbCloseComClick();
    EXPECT_TRUE(w.ProgressBar2->isHidden());
    w.OpenComPort();
    EXPECT_EQ(link().SpeedPort, 19200u);
    EXPECT_EQ(w.ProgressBar2->value(), 1);
}

// The one test that waits through a full scan: nothing answers at 19200, so the port is reopened at
// the next speed of the cycle, where the sensor answers.
TEST_F(PortControlTest, AFullScanWithoutAFindMovesTheAutomaticCycleToTheNextSpeed)
{
    sim::SensorDevice::Config config = sensorConfig("LQ11", 1, 9);
    config.baud = 115200;
    startSensor(config);
    TForm1& w = makeWindow();
    openSensorPort(7);
    EXPECT_EQ(link().SpeedPort, 19200u);
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }, 120000));
    EXPECT_EQ(link().SpeedPort, 115200u);
    EXPECT_EQ(w.ProgressBar2->value(), 2);
    EXPECT_EQ(w.ScanThread()->AddressesTried(), 1);
    size_t bytesAt19200 = 0;  // every identity request is four bytes
    for (const auto& entry : sensor->traffic().entries())
        bytesAt19200 += entry.fromProgram && entry.baud == 19200 ? entry.bytes.size() : 0;
    EXPECT_EQ(bytesAt19200, 256u * 4);
}

// "Close port" while the scan waits for a reply: the scan has ended before the port closes (under
// the race detector the old order, close first and stop later, is a reported race), and the reopened
// port is searched by a new scan alone.
TEST_F(PortControlTest, CloseDuringARequestEndsTheScanBeforeThePortClosesAndAReopenSearchesAfresh)
{
    startSensor(sensorConfig("LQ11", 1, 5));
    // The first scan misses the broadcast reply, so it goes on address by address, 300 ms each.
    sensor->faults().add({sim::FaultKind::Silence, sensor::GET_DEVICE_TYPE, 1});
    TForm1& w = makeWindow();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.ScanThread()->AddressesTried() >= 2; }));
    ASSERT_FALSE(w.ScanThread()->Found());

    w.lbCloseCom->click();
    EXPECT_TRUE(w.ScanThread()->finished());
    EXPECT_FALSE(link().Conected());
    EXPECT_EQ(w.statusText(), caption(102));
    EXPECT_TRUE(TComPort::ProbePort(sensor->path()));
    const size_t requestsOfTheFirstScan = sensor->traffic().requests().size();

    w.lbOpenCom->click();
    ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
    EXPECT_EQ(w.ScanThread()->AddressesTried(), 1);
    const auto requests = sensor->traffic().requests();
    ASSERT_GT(requests.size(), requestsOfTheFirstScan);
    EXPECT_EQ(requests[requestsOfTheFirstScan].at(1), 255);  // the new scan starts at the broadcast
}

// An adapter pulled out during the automatic cycle: the reopen at the next speed fails and says so,
// and "Close port" returns the panel to the closed state, the status kept.
TEST_F(PortControlTest, AFailedReopenOfTheAutomaticCycleIsShownAndCloseUnlocksThePanel)
{
    startSensor(sensorConfig("LQ11", 1, 200, true));
    // The adapter's name is a link of the test's own, so that pulling it out cannot hand the
    // reopen another test's pseudo-terminal under the same number.
    const std::string adapter = temp.file("ttyUSB0");
    std::filesystem::create_symlink(sensor->path(), adapter);
    TForm1& w = makeWindow();
    w.cbComPort->setEditText(QString::fromStdString(adapter));
    w.cbSpeedCOMPort->setCurrentIndex(7);
    w.lbOpenCom->click();
    ASSERT_EQ(w.statusText(), caption(100));
    std::filesystem::remove(adapter);
    // Stands in for a scan that ends without a find (a whole one takes 77 s).
    w.ScanThread()->terminate();
    ASSERT_TRUE(waitUntil([&] { return w.statusText() == caption(101); }));
    EXPECT_FALSE(link().Conected());

    w.lbCloseCom->click();
    expectPortPanelClosed(w);
    EXPECT_FALSE(w.TimerSelectDevise->isActive());
    EXPECT_TRUE(w.ProgressBar2->isHidden());
    EXPECT_EQ(w.statusText(), caption(101));
}

TEST_F(PortControlTest, ClosingTheMainWindowEndsTheSearchAndClosesThePort)
{
    startSensor(sensorConfig("LQ11", 1, 200, true));
    TForm1& w = makeWindow();
    openSensorPort();
    ASSERT_TRUE(waitUntil([&] { return w.ScanThread()->AddressesTried() >= 2; }));
    w.close();
    EXPECT_TRUE(w.ScanThread()->finished());
    EXPECT_FALSE(w.TimerSelectDevise->isActive());
    EXPECT_FALSE(link().Conected());
    EXPECT_TRUE(TComPort::ProbePort(sensor->path()));
}

// "Close port", or the main window closed, while the KT preparation runs: before the port closes the
// procedure gives the sensor back what it changed, or tells the fitter in the interface language
// that it was interrupted, that the sensor no longer answers and may keep what the procedure set.
TEST_F(PortControlTest, APortClosedUnderAProbeProcedureFirstGivesTheSensorItsSettingsBack)
{
    struct Case {
        const char* what;
        bool answers;
        bool closeWindow;
    };
    const Case cases[] = {
        {"close port", true, false},
        {"close port, sensor silent", false, false},
        {"main window closed", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        startSensor(sensorConfig("LQ11", 1, 5));
        const auto sensorState = [this] { return sensor->device().withState([](auto& s) { return s; }); };
        sensor->device().withState([](auto& s) {
            s.reportModeA = 0x91;
            s.reportMode2 = 0x03;
        });
        TForm1& w = makeWindow();
        w.N6->setChecked(true);
        openSensorPort();
        ASSERT_TRUE(waitUntil([&] { return w.deviceWindowOf(DeviceWindowKind::TForm2) != nullptr; }));
        w.deviceWindowOf(DeviceWindowKind::TForm2)->settings()->bbNextPage->click();
        ASSERT_TRUE(waitUntil([&] { return sensorState().reportMode2 == 0x01; })) << "the measurement's byte B";
        if (!c.answers)
            sensor->faults().add({sim::FaultKind::Silence, -1, -1, 0, 0});

        if (c.closeWindow)
            w.close();
        else
            w.lbCloseCom->click();
        EXPECT_TRUE(w.ScanThread()->finished());
        EXPECT_FALSE(link().Conected());
        if (c.answers) {
            EXPECT_EQ(sensorState().reportModeA, 0x91);
            EXPECT_EQ(sensorState().reportMode2, 0x03);
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            EXPECT_EQ(sensorState().reportMode2, 0x01) << "as the procedure left it";
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages()[0].startsWith(caption(139) + "\n" + localText(lang::kProcedureInterrupted)));
        }
        destroyWindow();
    }
}

}  // namespace
