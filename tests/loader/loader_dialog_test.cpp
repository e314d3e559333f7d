/*
 * Drives the Qt LoaderDialog end to end against a simulated boot device. Widgets are found by
 * object name, and the simulator's port is made visible to the dialog's port list through an
 * environment variable. ScriptedDialogs answers and records the message boxes and file dialogs the
 * dialog opens. Actions finish asynchronously, so each check waits with QTest::qWaitFor for a
 * final status or for buttons to come back enabled before reading fields.
 */
#include "src/loader/loader_dialog.h"

#include "sim/boot_device.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/simulated_device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using sim::BootDevice;

// Looks a widget up by object name and records a test failure naming the widget when it is absent.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* w = dialog.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The six buttons that must all be disabled while an action runs, when only Stop stays enabled.
const char* const kActionButtons[] = {"findButton", "loadButton", "browseButton", "saveConfigurationButton",
                                      "saveCalibrationButton", "activateButton"};

class LoaderDialogTest : public ::testing::Test {
protected:
    testsupport::SimulatedDevice<BootDevice> device {{}, BootDevice::Config {}};
    testsupport::ScriptedDialogs dialogs;

    // Ports listed in this variable are offered by the dialog; it is removed after each test so
    // one test's simulator path does not reach the next.
    void SetUp() override { setenv("SERIAL_EXTRA_PORTS", device.path().c_str(), 1); }
    void TearDown() override { unsetenv("SERIAL_EXTRA_PORTS"); }
};

TEST(LoaderCommandLine, TextAfterTheProgramNameUnchanged)
{
    EXPECT_EQ(initialModuleFileName({"LQ25_AppLoader"}), "");
    EXPECT_EQ(initialModuleFileName({"LQ25_AppLoader", "/tmp/app.q25"}), "/tmp/app.q25");
    // Arguments after the program name are joined with single spaces and their quotes are kept, so
    // a path split by the shell comes back as one text.
    EXPECT_EQ(initialModuleFileName({"LQ25_AppLoader", "\"/tmp/my", "app.q25\""}), "\"/tmp/my app.q25\"");
}

TEST_F(LoaderDialogTest, OpensWithTheFreePortsAndTheCommandLineFile)
{
    // A second simulator is held open through its own SerialPort, so its path is in use when the
    // dialog lists ports; both paths are then given, colon-separated.
    testsupport::SimulatedDevice<BootDevice> busy {{}, BootDevice::Config {}};
    platform::SerialPort holder;
    ASSERT_EQ(holder.open(busy.path(), 57600), platform::OpenResult::Ok);
    setenv("SERIAL_EXTRA_PORTS", (busy.path() + ":" + device.path()).c_str(), 1);

    LoaderDialog dialog(QStringLiteral("/home/fitter/app.q25"));
    EXPECT_EQ(dialog.windowTitle(), "LQ25_AppLoader");
    auto* ports = child<QComboBox>(dialog, "portCombo");
    EXPECT_EQ(ports->findText(QString::fromStdString(busy.path())), -1) << "a port in use is not listed";
    EXPECT_NE(ports->findText(QString::fromStdString(device.path())), -1);
    // The first listed port is preselected, the address starts at 255, and the file field takes
    // the constructor's path and at most 1280 characters.
    EXPECT_EQ(ports->currentIndex(), 0);
    EXPECT_EQ(child<QLineEdit>(dialog, "addressEdit")->text(), "255");
    EXPECT_EQ(child<QLineEdit>(dialog, "fileNameEdit")->text(), "/home/fitter/app.q25");
    EXPECT_EQ(child<QLineEdit>(dialog, "fileNameEdit")->maxLength(), 1280);
}

TEST_F(LoaderDialogTest, FindShowsTheDeviceInTheFields)
{
    LoaderDialog dialog({});
    dialog.show();
    // Typing the path into the editable combo selects the port the action opens.
    child<QComboBox>(dialog, "portCombo")->setEditText(QString::fromStdString(device.path()));
    child<QPushButton>(dialog, "findButton")->click();
    auto* serial = child<QLabel>(dialog, "serialNumberText");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !serial->text().isEmpty(); }, 3000));
    EXPECT_EQ(serial->text(), "123456");
    EXPECT_EQ(child<QLabel>(dialog, "deviceTypeText")->text(), "LQ25");
    EXPECT_EQ(child<QLabel>(dialog, "appVersionText")->text(), "not loaded");
    auto* find = child<QPushButton>(dialog, "findButton");
    // The serial number can appear before the action ends; waiting for Find to be re-enabled makes
    // sure the final status and 100% have been set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find->isEnabled(); }, 3000));
    EXPECT_EQ(child<QLabel>(dialog, "statusText")->text(), "Data Read Completed");
    EXPECT_EQ(child<QLabel>(dialog, "percentText")->text(), "100%");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The fitter's round: load a module, save the calibration, start the module.
TEST_F(LoaderDialogTest, LoadSaveAndStartThroughTheDialog)
{
    testsupport::TempDir dir;
    const std::string modulePath = dir.file("app.q25");
    const auto module = sim::makeBootModule({.records = 2});
    std::ofstream(modulePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));

    LoaderDialog dialog(QString::fromStdString(modulePath));
    dialog.show();
    child<QComboBox>(dialog, "portCombo")->setEditText(QString::fromStdString(device.path()));
    auto* status = child<QLabel>(dialog, "statusText");
    auto* activate = child<QPushButton>(dialog, "activateButton");
    // Clearing the status first keeps the previous action's final text from satisfying the wait;
    // the wait also needs Activate enabled again, which marks the end of the action.
    const auto runAction = [&](const char* button, const QString& finalStatus) {
        status->clear();
        child<QPushButton>(dialog, button)->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == finalStatus && activate->isEnabled(); }, 5000))
            << button << ": " << status->text().toStdString();
    };

    runAction("loadButton", "Data Write Completed");
    EXPECT_EQ(child<QLabel>(dialog, "appVersionText")->text(), "02.01 (01.02.2024)");

    // The file dialog is answered with a name without extension; the backup lands at
    // calibration.q25 and holds one 1030-byte record.
    dialogs.pushText(QString::fromStdString(dir.file("calibration")));
    runAction("saveCalibrationButton", "Save Completed");
    EXPECT_TRUE(dialogs.requests().back().initial.endsWith("/LQ25_123456_CLB.q25"));
    EXPECT_EQ(std::filesystem::file_size(dir.file("calibration.q25")), 1030u);
    // The same name again: the file dialog's own question, answered Yes.
    dialogs.pushText(QString::fromStdString(dir.file("calibration")));
    dialogs.pushButton(QMessageBox::Yes);
    runAction("saveCalibrationButton", "Save Completed");
    EXPECT_TRUE(dialogs.requests().back().text.contains(QStringLiteral("calibration.q25")));
    // Drops the recorded replace question so the check after activation sees only what activation
    // raised.
    dialogs.clear();

    runAction("activateButton", "Activation Completed.");
    EXPECT_TRUE(device.device().applicationStarted());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(LoaderDialogTest, ExitWhileIdleClosesTheDialog)
{
    LoaderDialog dialog({});
    dialog.show();
    child<QPushButton>(dialog, "exitButton")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(LoaderDialogTest, ExitDuringAnActionShowsCanceledThenCloses)
{
    // The silent device keeps Find waiting, so the dialog is caught mid-action in the Data Read
    // status.
    device.faults().add({sim::FaultKind::Silence, -1, -1});
    LoaderDialog dialog({});
    dialog.show();
    child<QComboBox>(dialog, "portCombo")->setEditText(QString::fromStdString(device.path()));
    child<QPushButton>(dialog, "findButton")->click();
    auto* status = child<QLabel>(dialog, "statusText");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Data Read"; }, 2000));
    for (const char* name : kActionButtons)
        EXPECT_FALSE(child<QPushButton>(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(child<QPushButton>(dialog, "stopButton")->isEnabled());

    dialog.reject();  // the close box and Escape are Exit too
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 3000));
    EXPECT_EQ(dialogs.messages(), QStringList {"Canceled."});
    // The cancel text is shown as the first scripted request, an error box.
    EXPECT_EQ(dialogs.requests().front().title, "Error!");
}

}  // namespace
