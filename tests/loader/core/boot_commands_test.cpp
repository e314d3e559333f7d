/*
 * Tests the boot-loader command functions against a simulated boot device reached over a serial
 * path. Each fixture test opens the link in SetUp, runs one command, then checks the device's
 * memory and what a RecordingView was shown. Progress lines and information fields are compared as
 * whole sequences, so the order and number of view updates is part of each check. Faults queued on
 * the simulator choose the command they hit by its code and how often they fire.
 */
#include "tests/loader/core/recording_view.h"

#include "src/loader/core/boot_commands.h"
#include "src/loader/core/boot_errors.h"

#include "sim/boot_device.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

namespace {

using loadertest::RecordingView;
using Status = RecordingView::Status;
using sim::BootDevice;

constexpr uint8_t kDeviceAddress = 1;

class BootCommandsTest : public ::testing::Test {
protected:
    testsupport::SimulatedDevice<BootDevice> device {{}, BootDevice::Config {}};
    // The cancel check always answers false, so no exchange here is cut short by a press.
    loader::BootLink link {[] { return false; }};
    RecordingView view;

    // Every test needs an open port; a failed open ends the test before any exchange.
    void SetUp() override { ASSERT_EQ(link.BootOpenPort(device.path()), 0); }
};

TEST(LoaderShowProgress, PercentOfTheWholeInTwoDigitsAtLeast)
{
    RecordingView view;
    // 5 of 48 gives 5 * 100 / 48 = 10.4, truncated to 10; 47 of 48 gives 97, not 98.
    loader::LoaderShowProgress(view, "Data Write", 48, 5);
    loader::LoaderShowProgress(view, "Data Write", 48, 47);
    // A total of zero shows "00%" instead of dividing by it, and 30 of 10 is held at "100%".
    loader::LoaderShowProgress(view, "x", 0, 3);
    loader::LoaderShowProgress(view, "x", 10, 30);
    EXPECT_EQ(view.statuses(), (std::vector<Status> {{"Data Write", "10%"}, {"Data Write", "97%"}, {"x", "00%"}, {"x", "100%"}}));
}

TEST_F(BootCommandsTest, GetInfoShowsTheDevice)
{
    loader::BootInfoTexts shown;
    EXPECT_EQ(loader::BootGetInfo(link, view, kDeviceAddress, &shown), 0);
    const loader::BootInfoTexts expected {"LQ25", "123456", "01.03 (15.03.2023)", "not loaded", "not loaded"};
    // The fields are cleared first (the empty entry), then filled once the read succeeds.
    EXPECT_EQ(view.info(), (std::vector<loader::BootInfoTexts> {{}, expected}));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(view.statuses(), (std::vector<Status> {{"Data Read", "00%"}, {"Data Read Completed", "100%"}}));
}

TEST_F(BootCommandsTest, SilentDeviceIsNotFoundAndLeavesTheFieldsEmpty)
{
    // With the presence command 0x10 silenced without end, the result is not-found and the view
    // gets only the clearing entry.
    device.faults().add({sim::FaultKind::Silence, 0x10, -1});
    EXPECT_EQ(loader::BootGetInfo(link, view, kDeviceAddress), loader::kDeviceNotFound);
    EXPECT_EQ(view.info(), (std::vector<loader::BootInfoTexts> {{}}));
}

TEST_F(BootCommandsTest, InformationReadFailureKeepsItsOwnCode)
{
    // Presence still answers here, so silence on the information read 0x12 is an exchange error
    // and not not-found; a refusal with device error 254 gives the bad-command code instead.
    device.faults().add({sim::FaultKind::Silence, 0x12, -1});
    EXPECT_EQ(loader::BootGetInfo(link, view, kDeviceAddress), loader::kExchangeError);
    device.faults().clear();
    device.faults().add({sim::FaultKind::Refuse, 0x12, 1, 254});
    EXPECT_EQ(loader::BootGetInfo(link, view, kDeviceAddress), loader::kDeviceBadCommand);
}

TEST_F(BootCommandsTest, WriteModuleSendsEveryRecordAndShowsItsProgress)
{
    const auto module = sim::makeBootModule({.records = 3});
    EXPECT_EQ(loader::BootWriteModule(link, view, module, kDeviceAddress), 0);
    for (size_t i = 0; i < 3; ++i) {
        // Record i lands on page kApplicationStart + i * 1024, and its data is the record's 1030
        // bytes after their 6-byte head.
        const auto page = device.device().page(BootDevice::kApplicationStart + static_cast<uint32_t>(i * 1024));
        EXPECT_TRUE(std::equal(page.begin(), page.end(), module.begin() + static_cast<std::ptrdiff_t>(i * 1030 + 6)));
    }
    // After record k of n the percentage is k * 100 / n, k from 0; then the information is read again.
    EXPECT_EQ(view.statuses(), (std::vector<Status> {{"Data Write", "00%"},
                                                     {"Data Write", "00%"},
                                                     {"Data Write", "33%"},
                                                     {"Data Write", "66%"},
                                                     {"Data Read", "00%"},
                                                     {"Data Read Completed", "100%"}}));
    EXPECT_EQ(view.info().back().appVersion, "02.01 (01.02.2024)");
}

TEST_F(BootCommandsTest, WriteModuleStopsAtTheFirstRefusal)
{
    const auto module = sim::makeBootModule({.records = 4});
    // The last fault field lets one 0x13 request through first, so only the first record is
    // acknowledged before the refusal.
    device.faults().add({sim::FaultKind::Refuse, 0x13, 1, 253, 1});
    EXPECT_EQ(loader::BootWriteModule(link, view, module, kDeviceAddress), loader::kDeviceWriteFailed);
    EXPECT_NE(device.device().page(BootDevice::kApplicationStart)[0], 0xFF) << "the first record was written";
    // Pages that were never written still read as erased 0xFF.
    EXPECT_EQ(device.device().page(BootDevice::kApplicationStart + 1024)[0], 0xFF);
    EXPECT_EQ(device.device().page(BootDevice::kApplicationStart + 2048)[0], 0xFF) << "later records are not sent";
}

TEST_F(BootCommandsTest, ReadBlocksCopiesEachBlockAndShowsItsSteps)
{
    std::vector<uint8_t> records;
    EXPECT_EQ(loader::BootReadBlocks(link, view, records, kDeviceAddress, loader::BackupKind::Configuration), 0);
    ASSERT_EQ(records.size(), 6u * 1030);
    uint32_t address = 0x2800;
    for (size_t i = 0; i < 6; ++i, address += 0x400) {
        const auto block = device.device().record(address);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), records.begin() + static_cast<std::ptrdiff_t>(i * 1030)))
            << std::hex << address;
    }
    std::vector<Status> expected;
    // The step is 100 / 6, truncated to 16 and added once per block, so two blocks show 32 and not
    // 33, and the last block before completion shows 96.
    for (const char* p : {"00%", "16%", "32%", "48%", "64%", "80%", "96%"})
        expected.push_back({"Configuration Read", p});
    expected.push_back({"Data Read Completed", "100%"});
    EXPECT_EQ(view.statuses(), expected);
}

TEST_F(BootCommandsTest, ReadBlocksOfTheCalibration)
{
    std::vector<uint8_t> records;
    EXPECT_EQ(loader::BootReadBlocks(link, view, records, kDeviceAddress, loader::BackupKind::Calibration), 0);
    // The calibration is the single block at 0x2000, so progress goes from 00 to 100 in one step.
    EXPECT_EQ(records, device.device().record(0x2000));
    EXPECT_EQ(view.statuses(), (std::vector<Status> {{"Configuration Read", "00%"},
                                                     {"Configuration Read", "100%"},
                                                     {"Data Read Completed", "100%"}}));
}

}  // namespace
