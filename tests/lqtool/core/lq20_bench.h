/*
 * Builds a simulated LQ20 device wired to a serial layer that speaks the common protocol. A helper
 * fills the device's config from speed, address and identity, and an accessor reaches the device
 * behind the simulator.
 */
#pragma once

#include "tests/lqtool/shared/uart_bench.h"

#include "sim/lq20_device.h"
#include "src/lqtool/core/lq20_exchanges.h"
#include "src/lqtool/core/uart_common_tables.h"

// A simulated LQ20 device and a serial layer on the common protocol.
struct Lq20Bench : UartBench<sim::Lq20Device> {
    static sim::Lq20Device::Config config(uint32_t baud = 115200, uint8_t address = 1, const char* identity = "LQ20")
    {
        sim::Lq20Device::Config c;
        c.baud = baud;
        c.address = address;
        c.identity = identity;
        return c;
    }

    explicit Lq20Bench(sim::Lq20Device::Config c = config()) : UartBench(std::move(c), lqtool::UartCommonProtocol()) {}

    sim::Lq20Device& device() { return sim.device(); }
};
