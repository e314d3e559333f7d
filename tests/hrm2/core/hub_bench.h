#pragma once

#include "sim/hrm2_device.h"
#include "src/hrm2/core/uart_hub.h"
#include "tests/lqtool/shared/uart_bench.h"

#include <vector>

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

// The hub's protocol with a reply deadline of its own, for a test whose replies a loaded machine
// may bring later than the hub's deadline allows: the wait for a reply ends as it comes, so only a
// reply the hub withholds costs the whole deadline.
template <int AnswerMs>
const lqtool::UartProtocol& hubProtocolAnsweringWithin()
{
    static const lqtool::UartProtocol protocol = [] {
        lqtool::UartProtocol p = hrm2::UartHubProtocol();
        p.waits = [](uint32_t baud) {
            lqtool::UartWaits w = hrm2::UartHubWaits(baud);
            w.answerMs = AnswerMs;
            return w;
        };
        return p;
    }();
    return protocol;
}

// A simulated hub (with its sensors) and a serial layer on the hub's protocol.
struct HubBench : UartBench<sim::Hrm2Line> {
    static sim::Hrm2Hub::Config config(uint32_t baud = 115200, uint8_t address = 1,
                                       std::vector<sim::Hrm2Sensor::Config> sensors = {})
    {
        sim::Hrm2Hub::Config c;
        c.baud = baud;
        c.address = address;
        c.sensors = std::move(sensors);
        return c;
    }

    explicit HubBench(sim::Hrm2Hub::Config c = config()) : UartBench(std::move(c), hrm2::UartHubProtocol()) {}

    sim::Hrm2Hub& hub() { return sim.device().hub(); }
};
