#pragma once

#include "sim/sensor_device.h"
#include "tests/support/simulated_device.h"
#include "tests/support/wait_until.h"

#include <cstdint>

namespace brindortest {

// A simulated sensor on its own pty, answering at `address`.
using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;

inline sim::SensorDevice::Config sensorConfig(uint8_t firmware, uint8_t address = 1)
{
    sim::SensorDevice::Config c;
    c.identity = "LQ11";
    c.typeByte = 1;
    c.firmware = firmware;
    c.address = address;
    return c;
}

}  // namespace brindortest
