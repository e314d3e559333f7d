/*
 * Tests the loader's button actions end to end. Each action opens the port named in the view's
 * inputs, runs boot commands against a simulated device, closes the port, and reports progress,
 * information and errors to a RecordingView. File dialogs and the replace question take scripted
 * answers pushed on the view; a dialog with no queued answer is treated as cancelled. A load cut
 * short leaves a note for the next LoaderShowError only, and module files are checked for size
 * before the port is touched.
 */
#include "tests/loader/core/recording_view.h"

#include "src/loader/core/boot_errors.h"
#include "src/loader/core/loader_actions.h"

#include "sim/boot_device.h"
#include "tests/support/simulated_device.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using loadertest::RecordingView;
using Status = RecordingView::Status;
using sim::BootDevice;

// Reads the whole file as raw bytes; a missing file yields an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Writes the bytes unchanged, replacing any file already at path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class LoaderActionsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    testsupport::SimulatedDevice<BootDevice> device {{}, BootDevice::Config {}};
    loader::BootLink link {[] { return false; }};
    RecordingView view;
    // The temporary folder is where the first file dialog opens.
    loader::LoaderActions actions {link, view, dir.path().string()};

    void SetUp() override
    {
        // Each action reads its port and device address from these fields.
        view.inputs.port = device.path();
        view.inputs.address = "1";
    }
    std::string moduleFile(size_t records)
    {
        const std::string path = dir.file("module.q25");
        writeFile(path, sim::makeBootModule({.records = records}));
        return path;
    }
};

TEST(DeviceAddress, FieldTextToAddress)
{
    // Only the low byte of a decimal value counts: 300 = 256 + 44 gives 44, and 4294967295 gives
    // 255. A leading space is allowed, while empty text, a sign or trailing letters give 0.
    const std::pair<const char*, uint8_t> cases[] = {
        {"255", 255}, {"1", 1}, {"300", 44}, {"256", 0}, {" 7", 7}, {"abc", 0},
        {"", 0},      {"7x", 0}, {"-1", 0},  {"4294967295", 255}, {"4294967296", 0},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(loader::parseDeviceAddress(text), address) << text;
}

TEST_F(LoaderActionsTest, FindShowsTheDeviceAndClosesThePort)
{
    EXPECT_EQ(actions.LoaderFindDevice(), 0);
    EXPECT_EQ(view.info().back().deviceType, "LQ25");
    // The port can be found free again only if the action released it.
    EXPECT_TRUE(loader::BootLink::BootPortExists(device.path())) << "the port is closed after the action";
}

TEST_F(LoaderActionsTest, FindRetriesUntilTheDeviceAnswers)
{
    // Five silences on the presence command are more than one request's four attempts, so Find
    // itself must try again.
    device.faults().add({sim::FaultKind::Silence, 0x10, 5});
    EXPECT_EQ(actions.LoaderFindDevice(), 0);
    EXPECT_EQ(view.info().back().serialNumber, "123456");
}

TEST_F(LoaderActionsTest, LoadWritesTheModuleAndReportsItDone)
{
    view.inputs.moduleFile = moduleFile(48);
    EXPECT_EQ(actions.LoaderLoadModule(), 0);
    const auto module = sim::makeBootModule({.records = 48});
    const auto last = device.device().record(0xFC00);
    // The last of 48 records is at 0xFC00 and matches the module's last 1030 bytes.
    EXPECT_TRUE(std::equal(last.begin(), last.end(), module.end() - 1030));
    EXPECT_EQ(view.statuses().back(), (Status {"Data Write Completed", "100%"}));
    EXPECT_EQ(view.info().back().appVersion, "02.01 (01.02.2024)");
}

// A load that fails once records went out ends its progress as not completed, at the share the
// device acknowledged, and its box says what the device may hold and asks for the load again,
// unless the device refused the first record. After the last record the device's silence is a
// failed exchange, not a device that is not there.
TEST_F(LoaderActionsTest, ALoadCutShortSaysWhatTheDeviceMayHold)
{
    struct Case {
        const char* what;
        sim::Fault fault;
        int result;
        const char* percent;
        int note;
    };
    // The information read takes two replies before the records.
    const Case cases[] = {
        {"dead after 3 of 48 records", {sim::FaultKind::Silence, -1, -1, 0, 5}, loader::kExchangeError, "06%",
         loader::kPartialModuleNote},
        {"third record refused", {sim::FaultKind::Refuse, 0x13, 1, 253, 2}, loader::kDeviceWriteFailed, "04%",
         loader::kPartialModuleNote},
        {"first record refused", {sim::FaultKind::Refuse, 0x13, 1, 253, 0}, loader::kDeviceWriteFailed, "00%", 0},
        {"all 48 acknowledged, the confirming read unanswered", {sim::FaultKind::Silence, 0x10, -1, 0, 1},
         loader::kExchangeError, "100%", loader::kUnconfirmedModuleNote},
        {"all 48 acknowledged, the confirming read refused", {sim::FaultKind::Refuse, 0x12, 1, 254, 1},
         loader::kDeviceBadCommand, "100%", loader::kUnconfirmedModuleNote},
    };
    // The last fault field skips that many matching replies. The first case lets 2 information
    // replies and 3 records through before everything goes silent, so 3 * 100 / 48 = 6 shows
    // "06%". The second acknowledges 2 records, 2 * 100 / 48 = 4. Skipping one 0x10 or 0x12 lets
    // the first information read pass, so the fault hits the confirming read after all 48 records.
    view.inputs.moduleFile = moduleFile(48);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.faults().clear();
        device.faults().add(c.fault);
        EXPECT_EQ(actions.LoaderLoadModule(), c.result);
        // A failed load always ends on "Not Completed" at the acknowledged share, even when all 48
        // records went through.
        EXPECT_EQ(view.statuses().back(), (Status {"Data Write Not Completed", c.percent}));
        actions.LoaderShowError(c.result);
        std::string box(loader::LoaderString(-c.result));
        // The note follows the code's text on its own line.
        if (c.note)
            box += "\n" + std::string(loader::LoaderString(c.note));
        EXPECT_EQ(view.errors().back(), box);
        // The note belongs to that load only.
        actions.LoaderShowError(c.result);
        EXPECT_EQ(view.errors().back(), loader::LoaderString(-c.result));
    }
}

TEST_F(LoaderActionsTest, FileFailingTheRulesNeverReachesThePort)
{
    struct Case {
        size_t size;
        int result;
    };
    // A module must be whole 1030-byte records, at most 48. 1029 and 1031 are not multiples, 49441
    // is one past 48 * 1030 = 49440, and 50470 would be 49 records.
    const Case cases[] = {{0, loader::kNotAModule},
                          {1029, loader::kNotAModule},
                          {1031, loader::kNotAModule},
                          {49441, loader::kNotAModule},
                          {49440 + 1030, loader::kNotAModule}};
    for (const Case& c : cases) {
        view.inputs.moduleFile = dir.file("bad" + std::to_string(c.size) + ".q25");
        writeFile(view.inputs.moduleFile, std::vector<uint8_t>(c.size, 0x11));
        EXPECT_EQ(actions.LoaderLoadModule(), c.result) << c.size;
    }
    view.inputs.moduleFile = dir.file("missing.q25");
    EXPECT_EQ(actions.LoaderLoadModule(), loader::kFileOpenError);
    // Neither a bad size nor a missing file opens the port or shows any progress.
    EXPECT_TRUE(device.traffic().entries().empty());
    EXPECT_TRUE(view.statuses().empty());
}

TEST_F(LoaderActionsTest, SaveCalibrationWritesTheBlockUnderTheSuggestedName)
{
    // The offered name is built from the device type and serial read before the dialog.
    view.pushFileAnswer(dir.file("LQ25_123456_CLB.q25"));
    EXPECT_EQ(actions.LoaderSaveBackup(loader::BackupKind::Calibration), 0);
    EXPECT_EQ(view.fileDialogsAt(), std::vector<std::string> {dir.file("LQ25_123456_CLB.q25")});
    const auto block = device.device().record(0x2000);
    EXPECT_EQ(readFile(dir.file("LQ25_123456_CLB.q25")), std::string(block.begin(), block.end()));
    EXPECT_EQ(view.statuses().back(), (Status {"Save Completed", "100%"}));
}

TEST_F(LoaderActionsTest, SaveConfigurationAppendsTheExtension)
{
    view.pushFileAnswer(dir.file("settings"));
    EXPECT_EQ(actions.LoaderSaveBackup(loader::BackupKind::Configuration), 0);
    std::string expected;
    // Six blocks from 0x2800 to 0x3C00, stored back to back.
    for (uint32_t address = 0x2800; address < 0x4000; address += 0x400) {
        const auto block = device.device().record(address);
        expected.append(block.begin(), block.end());
    }
    // The typed name had no extension, so ".q25" was added.
    EXPECT_EQ(readFile(dir.file("settings.q25")), expected);
}

// An earlier backup is replaced only when the fitter says so; No brings the dialog back.
TEST_F(LoaderActionsTest, AnExistingBackupIsReplacedOnlyAfterTheQuestion)
{
    const std::string earlier = dir.file("cal.q25");
    writeFile(earlier, std::vector<uint8_t>(1030, 0xAB));
    const std::string earlierBytes = readFile(earlier);
    for (const char* typed : {"cal", "cal.q25"}) {  // the extension is appended before the question
        // The replace answer stays false, so No brings the dialog back; with no second answer
        // queued it is cancelled and the action still returns 0.
        view.pushFileAnswer(dir.file(typed));  // then the dialog comes back and is cancelled
        EXPECT_EQ(actions.LoaderSaveBackup(loader::BackupKind::Calibration), 0);
        EXPECT_EQ(view.replaceQuestions().back(), earlier);
        EXPECT_EQ(view.fileDialogsAt().back(), earlier);
        EXPECT_EQ(readFile(earlier), earlierBytes);
    }
    EXPECT_EQ(view.replaceQuestions().size(), 2u);

    // Now the answer is Yes, so the same path is overwritten with the calibration block.
    view.replaceAnswer = true;
    view.pushFileAnswer(earlier);
    EXPECT_EQ(actions.LoaderSaveBackup(loader::BackupKind::Calibration), 0);
    const auto block = device.device().record(0x2000);
    EXPECT_EQ(readFile(earlier), std::string(block.begin(), block.end()));
    EXPECT_EQ(view.statuses().back(), (Status {"Save Completed", "100%"}));
}

TEST_F(LoaderActionsTest, CancelledSaveWritesNothing)
{
    // No answer is queued, so the one dialog is cancelled and the folder stays empty.
    EXPECT_EQ(actions.LoaderSaveBackup(loader::BackupKind::Calibration), 0);
    EXPECT_EQ(view.fileDialogsAt().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_NE(view.statuses().back().text, "Save Completed");
}

// A backup passes the module-file size rule: loading it puts the saved block back.
TEST_F(LoaderActionsTest, CalibrationBackupLoadsBack)
{
    view.pushFileAnswer(dir.file("cal.q25"));
    ASSERT_EQ(actions.LoaderSaveBackup(loader::BackupKind::Calibration), 0);
    const auto saved = device.device().page(0x2000);
    // The page is zeroed so that only the load can restore it.
    device.device().setPage(0x2000, std::vector<uint8_t>(1024, 0));
    view.inputs.moduleFile = dir.file("cal.q25");
    EXPECT_EQ(actions.LoaderLoadModule(), 0);
    EXPECT_EQ(device.device().page(0x2000), saved);
}

TEST_F(LoaderActionsTest, LaterFileDialogsOpenWhereTheLastFileWasPicked)
{
    std::filesystem::create_directory(dir.file("modules"));
    view.pushFileAnswer(dir.file("modules/app.q25"));
    EXPECT_EQ(actions.LoaderBrowseModule(), 0);
    EXPECT_EQ(view.inputs.moduleFile, dir.file("modules/app.q25"));
    EXPECT_EQ(actions.LoaderBrowseModule(), 0) << "a cancelled dialog is no error";
    EXPECT_EQ(view.inputs.moduleFile, dir.file("modules/app.q25"));
    // The first dialog opens in the starting folder, the second in the folder of the last pick.
    EXPECT_EQ(view.fileDialogsAt(), (std::vector<std::string> {dir.path().string(), dir.file("modules")}));
}

TEST_F(LoaderActionsTest, BusyPortFailsEveryDeviceAction)
{
    platform::SerialPort other;
    ASSERT_EQ(other.open(device.path(), 57600), platform::OpenResult::Ok);
    view.inputs.moduleFile = moduleFile(1);
    for (int command : {loader::kFindButton, loader::kLoadModuleButton, loader::kSaveCalibrationButton,
                        loader::kSaveConfigurationButton, loader::kActivateButton})
        EXPECT_EQ(actions.run(command), loader::kPortBusy) << command;
    // Browse and Stop do not use the port, so they succeed while it is held.
    EXPECT_EQ(actions.run(loader::kBrowseFileButton), 0);
    EXPECT_EQ(actions.run(loader::kStopButton), 0);
    // LoaderShowError returns the code it was given and shows the text of its absolute value.
    EXPECT_EQ(actions.LoaderShowError(loader::kPortBusy), loader::kPortBusy);
    EXPECT_EQ(view.errors(), std::vector<std::string> {"COM-Port is busy or not exist."});
}

TEST_F(LoaderActionsTest, ActivateStartsTheLoadedApplicationOnly)
{
    // With no application loaded, the device refuses activation as a damaged module.
    EXPECT_EQ(actions.LoaderActivate(), loader::kDeviceModuleDamaged);
    actions.LoaderShowError(loader::kDeviceModuleDamaged);
    EXPECT_EQ(view.errors(), std::vector<std::string> {"Device Error. Loaded module is damaged."});
    EXPECT_FALSE(device.device().applicationStarted());

    view.inputs.moduleFile = moduleFile(2);
    ASSERT_EQ(actions.LoaderLoadModule(), 0);
    EXPECT_EQ(actions.LoaderActivate(), 0);
    EXPECT_TRUE(device.device().applicationStarted());
    EXPECT_EQ(view.statuses().back(), (Status {"Activation Completed.", "100%"}));
}

TEST_F(LoaderActionsTest, ModuleForAnotherDeviceIsRefusedByIt)
{
    view.inputs.moduleFile = dir.file("other.q25");
    // The module is built for serial 654321 while the device reports 123456, so the device refuses
    // it.
    writeFile(view.inputs.moduleFile, sim::makeBootModule({.records = 2, .serialNumber = 654321}));
    EXPECT_EQ(actions.LoaderLoadModule(), loader::kDeviceOtherSerial);
}

}  // namespace
