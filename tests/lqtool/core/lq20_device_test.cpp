#include "tests/lqtool/core/lq20_bench.h"

#include "tests/support/poll_until.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace lqtool;

TEST(Lq20Device, SpeedChangesAfterTheFlagsWriteIsAcknowledged)
{
    Lq20Bench bench(Lq20Bench::config(19200));
    bench.open(19200);
    UartInfo info;
    ASSERT_EQ(bench.uart.UartReadInfo(1, info), 0u);
    EXPECT_EQ((info.flags >> 2) & 7, 4u);  // 19200

    // A refused write changes nothing.
    bench.sim.faults().add({sim::FaultKind::Refuse, 0x55, 1, 225});
    const uint32_t flags115200 = (info.flags & ~0x1Cu) | (7u << 2);
    EXPECT_EQ(bench.uart.UartWriteValue(0x55, 1, flags115200), 225u);
    EXPECT_EQ(bench.device().baud(), 19200u);

    EXPECT_EQ(bench.uart.UartWriteValue(0x55, 1, flags115200), 0u);
    // The device changes its speed once the acknowledgement has gone out, which may be a moment
    // after the layer has taken it.
    testsupport::pollUntil([&] { return bench.device().baud() == 115200u; }, std::chrono::seconds(2));
    EXPECT_EQ(bench.device().baud(), 115200u);
    UartLevel level;
    EXPECT_EQ(bench.uart.UartReadLevel(1, level), uart_status::NoAnswer);
    bench.open(115200);
    EXPECT_EQ(bench.uart.UartReadLevel(1, level), 0u);
}

TEST(Lq20Device, BroadcastAnswersFollowTheSettings)
{
    Lq20Bench bench(Lq20Bench::config(115200, 12));
    bench.open();
    UartLevel level;
    // Answered with 255 as its address once the own-address bit is cleared.
    bench.device().withState([](sim::Lq20Device::State& s) { s.flags &= ~sim::Lq20Device::kFlagsBroadcastOwnAddress; });
    EXPECT_EQ(bench.uart.UartReadLevel(255, level), 0u);
    EXPECT_EQ(bench.lastEntry().frame[1], 255);
    // Not answered at all once broadcasts are disabled; its own address still is.
    bench.device().withState([](sim::Lq20Device::State& s) { s.flags2 |= sim::Lq20Device::kFlags2BroadcastDisabled; });
    EXPECT_EQ(bench.uart.UartReadLevel(255, level), uart_status::NoAnswer);
    EXPECT_EQ(bench.uart.UartReadLevel(12, level), 0u);
}

TEST(Lq20Device, AddressChangesAfterItsAcknowledgement)
{
    Lq20Bench bench;
    bench.open();
    EXPECT_EQ(bench.uart.UartWriteValue(0x56, 1, 42), 0u);
    UartLevel level;
    EXPECT_EQ(bench.uart.UartReadLevel(42, level), 0u);
    EXPECT_EQ(bench.uart.UartWriteValue(0x6F, 42, 1), 0u);
    UartState state;
    EXPECT_EQ(UartReadState(bench.uart, 42, state), 0u);
    EXPECT_EQ(state.flags2 & sim::Lq20Device::kFlags2HubActive, sim::Lq20Device::kFlags2HubActive);
    EXPECT_EQ(bench.uart.UartWriteValue(0x6F, 42, 2), uart_status::InvalidParameter);
}
