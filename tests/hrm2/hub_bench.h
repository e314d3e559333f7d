#pragma once

#include "sim/hrm2_device.h"
#include "src/hrm2/core/uart_hub.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// The simulator takes a new speed just after its acknowledgement has gone out.
inline bool hubBaudBecomes(sim::Hrm2Hub& hub, uint32_t baud)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hub.baud() != baud && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return hub.baud() == baud;
}

// The request frames the simulator heard, cut by the hub's request lengths however the pty split
// or joined them.
inline std::vector<std::vector<uint8_t>> requestFrames(sim::TrafficLog& traffic)
{
    std::vector<uint8_t> bytes;
    for (const auto& r : traffic.requests())
        bytes.insert(bytes.end(), r.begin(), r.end());
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + 3 <= bytes.size();) {
        const size_t n = hrm2::UartBuildHubRequest(lqtool::UartRequest(bytes[at + 2], 0)).size();
        if (n == 0 || at + n > bytes.size())
            break;
        frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return frames;
}

// A simulated hub (with its sensors) on its own pty and a serial layer on the hub's protocol;
// 115200 baud unless asked, so that a missing answer costs the shortest wait.
struct HubBench {
    static sim::Hrm2Hub::Config config(uint32_t baud = 115200, uint8_t address = 1,
                                       std::vector<sim::Hrm2Sensor::Config> sensors = {})
    {
        sim::Hrm2Hub::Config c;
        c.baud = baud;
        c.address = address;
        c.sensors = std::move(sensors);
        return c;
    }

    explicit HubBench(sim::Hrm2Hub::Config c = config()) : sim({}, std::move(c)) {}

    sim::Hrm2Hub& hub() { return sim.device().hub(); }
    void open(uint32_t baud = 115200) { ASSERT_EQ(uart.UartOpen(sim.path(), baud), 0); }
    // The frame of the entry written last (back = 0) or earlier into the layer's traffic log.
    std::vector<uint8_t> loggedFrame(size_t back = 0) const
    {
        const lqtool::UartTrafficLog log = uart.trafficLog();
        const size_t slot = (log.nextSlot + lqtool::UartTrafficLog::kSlots - 1 - back) % lqtool::UartTrafficLog::kSlots;
        return {log.frame[slot].begin(), log.frame[slot].begin() + log.length[slot]};
    }
    lqtool::UartStatus loggedStatus(size_t back = 0) const
    {
        const lqtool::UartTrafficLog log = uart.trafficLog();
        return log.status[(log.nextSlot + lqtool::UartTrafficLog::kSlots - 1 - back) % lqtool::UartTrafficLog::kSlots];
    }

    testsupport::SimulatedDevice<sim::Hrm2Line> sim;
    lqtool::UartLayer uart {hrm2::UartHubProtocol()};
};
