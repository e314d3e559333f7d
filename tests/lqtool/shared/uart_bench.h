#pragma once

#include "src/lqtool/shared/uart_common.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <utility>
#include <vector>

// A simulated device on its own pty and a serial layer on a tool's protocol; opened at 115200
// baud unless asked, so that a missing answer costs the shortest wait.
template <typename DeviceT>
struct UartBench {
    template <typename Config>
    UartBench(Config c, const lqtool::UartProtocol& protocol) : sim({}, std::move(c)), uart(protocol)
    {
    }

    void open(uint32_t baud = 115200, lqtool::UartTrafficCallback traffic = {})
    {
        ASSERT_EQ(uart.UartOpen(sim.path(), baud, std::move(traffic)), 0);
    }
    // The entry written last (back = 0) or earlier into the layer's traffic log.
    struct Entry {
        uint32_t length, direction, status;
        std::vector<uint8_t> frame;
    };
    Entry lastEntry(size_t back = 0) const
    {
        const lqtool::UartTrafficLog log = uart.trafficLog();
        const size_t slot = (log.nextSlot + lqtool::UartTrafficLog::kSlots - 1 - back) % lqtool::UartTrafficLog::kSlots;
        return {log.length[slot], log.direction[slot], log.status[slot],
                std::vector<uint8_t>(log.frame[slot].begin(), log.frame[slot].begin() + log.length[slot])};
    }

    testsupport::SimulatedDevice<DeviceT> sim;
    lqtool::UartLayer uart;
};

// One row of a table of exchanges: `run` does the exchange and hands back what it read, in the
// order of its result fields.
struct UartExchange {
    using Values = std::vector<uint32_t>;
    using Run = std::function<lqtool::UartStatus(Values&)>;

    // The exchange that reads the one value of `command` from the device at `address`.
    static Run readValue(lqtool::UartLayer& uart, uint8_t command, uint8_t address)
    {
        return [&uart, command, address](Values& v) {
            uint32_t x = 0;
            const lqtool::UartStatus status = uart.UartReadValue(command, address, x);
            v = {x};
            return status;
        };
    }

    const char* exchange;
    Run run;
    Values expected;
};

// Each exchange must succeed and hand back what its row expects.
inline void expectExchanges(std::span<const UartExchange> exchanges)
{
    for (const UartExchange& e : exchanges) {
        SCOPED_TRACE(e.exchange);
        UartExchange::Values got;
        ASSERT_EQ(e.run(got), 0u);
        EXPECT_EQ(got, e.expected);
    }
}
