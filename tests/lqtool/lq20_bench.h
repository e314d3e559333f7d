#pragma once

#include "sim/lq20_device.h"
#include "src/lqtool/lq20_exchanges.h"
#include "src/lqtool/uart_common_tables.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

// A simulated LQ20 device on its own pty and a serial layer; 115200 baud unless asked, so that
// a missing answer costs the shortest wait.
struct Lq20Bench {
    static sim::Lq20Device::Config config(uint32_t baud = 115200, uint8_t address = 1, const char* identity = "LQ20")
    {
        sim::Lq20Device::Config c;
        c.baud = baud;
        c.address = address;
        c.identity = identity;
        return c;
    }

    explicit Lq20Bench(sim::Lq20Device::Config c = config()) : sim({}, c) {}

    sim::Lq20Device& device() { return sim.device(); }
    void open(uint32_t baud = 115200, lqtool::UartTrafficCallback traffic = {})
    {
        ASSERT_EQ(uart.UartOpen(sim.path(), baud, std::move(traffic)), 0);
    }
    // The entry written last into the layer's traffic log.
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

    testsupport::SimulatedDevice<sim::Lq20Device> sim;
    lqtool::UartLayer uart {lqtool::UartCommonProtocol()};
};
