/*
 * Drives the simulated hub through the serial layer. It covers an address change, then a speed
 * change that the simulator applies only after acknowledging it. It also covers the mode that
 * refuses block writes, sensors that answer only level reads at their own address, tanks that fill
 * to full, and the devsim tool's rejection of malformed sensor arguments.
 */
#include "tests/hrm2/core/hub_bench.h"

#include "tests/support/poll_until.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include <sys/wait.h>

using namespace hrm2;
namespace uart_status = lqtool::uart_status;

TEST(Hrm2Device, AddressAndSpeedChangeAfterTheirAcknowledgement)
{
    HubBench bench(HubBench::config(19200));
    bench.open(19200);
    // Writing 42 under 0x56 to address 1 is acknowledged, and from then on the hub answers at 42.
    EXPECT_EQ(bench.uart.UartWriteValue(0x56, 1, 42), 0u);
    uint8_t revision = 0, flags = 0;
    EXPECT_EQ(UartReadHubState(bench.uart, 42, revision, flags), 0u);

    // The injected fault makes the first speed write come back as 225 and leaves the hub at 19200.
    bench.sim.faults().add({sim::FaultKind::Refuse, 0x55, 1, 225});
    EXPECT_EQ(bench.uart.UartWriteValue(0x55, 42, 7 << 2), 225u);
    EXPECT_EQ(bench.hub().baud(), 19200u);
    EXPECT_EQ(bench.uart.UartWriteValue(0x55, 42, 7 << 2), 0u);
    // The simulator takes the new speed just after its acknowledgement has gone out.
    EXPECT_TRUE(testsupport::pollUntil([&] { return bench.hub().baud() == 115200; }));
    // The serial side must reopen at the new speed before the hub can be read again.
    bench.open(115200);
    EXPECT_EQ(UartReadHubState(bench.uart, 42, revision, flags), 0u);
}

TEST(Hrm2Device, ActiveModeRefusesTheBlockWrites)
{
    HubBench bench;
    bench.open();
    std::array<uint8_t, kSettingsSize> settings {};
    std::array<uint8_t, kDataBufferSize> data {};
    // After 1 is written under 0x6F, both block writes come back HubActive; 2 is refused as
    // invalid, and 0 lets the settings write through.
    EXPECT_EQ(bench.uart.UartWriteValue(0x6F, 1, 1), 0u);
    EXPECT_EQ(UartWriteSettings(bench.uart, 1, settings), uart_status::HubActive);
    EXPECT_EQ(UartWriteChunk(bench.uart, 1, 0, data), uart_status::HubActive);
    EXPECT_EQ(bench.uart.UartWriteValue(0x6F, 1, 2), uart_status::InvalidParameter);
    EXPECT_EQ(bench.uart.UartWriteValue(0x6F, 1, 0), 0u);
    EXPECT_EQ(UartWriteSettings(bench.uart, 1, settings), 0u);
    bench.hub().withState([](sim::Hrm2Hub::State& s) { EXPECT_EQ(s.settings, decltype(s.settings) {}); });
}

TEST(Hrm2Device, AttachedSensorsAnswerTheirLevelAtTheirOwnAddressOnly)
{
    HubBench bench(HubBench::config(115200, 1, {{5, 10, 0}, {6, 16, 2}}));
    bench.open();
    bench.sim.device().sensor(0).setLevel(1000);
    lqtool::UartLevel level;
    ASSERT_EQ(bench.uart.UartReadLevel(5, level), 0u);
    EXPECT_EQ(level.levelN, 1000u);
    // codeC is the level times 64, here 1000 << 6.
    EXPECT_EQ(level.codeC, 1000u << 6);
    bench.sim.device().sensor(0).setLevel(5000);  // past its 10 bits
    ASSERT_EQ(bench.uart.UartReadLevel(5, level), 0u);
    // 5000 is clamped to 1023, the largest 10-bit value.
    EXPECT_EQ(level.levelN, 1023u);
    // Nothing else: not its identity, not a write.
    uint32_t type = 0;
    EXPECT_EQ(bench.uart.UartReadValue(0x80, 6, type), uart_status::NoAnswer);
    EXPECT_EQ(bench.uart.UartWriteValue(0x56, 6, 9), uart_status::NoAnswer);
    // 255 reaches the hub alone.
    ASSERT_EQ(bench.uart.UartReadLevel(255, level), 0u);
    EXPECT_EQ(bench.lastEntry().frame[1], 1);
}

TEST(Hrm2Device, FillingTanksRaiseTheLevelsUntilFull)
{
    sim::Hrm2Hub::Config config = HubBench::config(115200, 1, {{5, 10, 0}});
    config.fillSeconds = 1;
    HubBench bench(config);
    sim::Hrm2Sensor& sensor = bench.sim.device().sensor(0);
    const uint16_t first = sensor.level();
    EXPECT_LT(first, 1023);
    // With fillSeconds 1 the level rises on its own from below 1023 to 1023 and then stays there.
    testsupport::pollUntil([&] { return sensor.level() >= 1023; });
    EXPECT_EQ(sensor.level(), 1023);
    sensor.setLevel(300);  // a level set stops the filling
    EXPECT_EQ(sensor.level(), 300);
}

TEST(Hrm2Device, DevsimRefusesSensorsItCannotAttach)
{
    for (const char* sensor : {"5:13", "5:12:4", "1", "5:12:1:0", "x", "5:", "300", "5 --fill-seconds -1"}) {
        // Each malformed --sensor argument must make devsim exit normally with status 2; its error
        // output is discarded.
        const std::string command = std::string(DEVSIM_PATH " hrm2 --sensor ") + sensor + " 2>/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << sensor;
        EXPECT_EQ(WEXITSTATUS(status), 2) << sensor;
    }
}
