#include "sim/boot_device.h"
#include "sim/hrm2_device.h"
#include "sim/sensor_device.h"

#include "src/protocols/boot/boot_frame.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "tests/sim/sim_client.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::Bytes;

namespace {

// A device on its own pty, of whichever kind.
template <typename DeviceT, typename... Args>
std::shared_ptr<void> serve(std::string& path, Args... args)
{
    auto device = std::make_shared<testsupport::SimulatedDevice<DeviceT>>(sim::PtyServer::Options {}, args...);
    path = device->path();
    return device;
}

Bytes bootFrame(const Bytes& payload)
{
    Bytes frame(boot::maxFrameLength(payload.size()));
    frame.resize(boot::encodeFrame(payload, frame));
    return frame;
}

Bytes firstBytes(Bytes bytes, size_t n)
{
    bytes.resize(n);
    return bytes;
}

}  // namespace

// A request cut short and then a quiet line: the device drops what it had and hears the next
// request, which the cut one would otherwise swallow.
TEST(QuietLine, EveryDeviceDropsARequestCutShortAndHearsTheNext)
{
    sim::SensorDevice::Config sensorConfig;
    sensorConfig.identity = "LQ11";
    sensorConfig.address = 3;
    struct Case {
        const char* what;
        uint32_t baud;
        std::function<std::shared_ptr<void>(std::string& path)> start;
        Bytes cut;   // the front of a long request
        Bytes good;  // a short request the device answers
    };
    const Case cases[] = {
        {"hub, settings block write", 19200,
         [](std::string& path) { return serve<sim::Hrm2Line>(path, sim::Hrm2Hub::Config {}); },
         firstBytes(sensor::buildRequest(1, 0x6C, Bytes(sim::Hrm2Hub::kSettingsSize)), 60),
         sensor::buildRequest(1, sensor::GET_DEVICE_TYPE)},
        {"sensor, FSM parameters write", 19200,
         [&sensorConfig](std::string& path) { return serve<sim::SensorDevice>(path, sensorConfig); },
         firstBytes(sensor::buildRequest(3, sensor::SET_FSM_CALC_PARAM, Bytes(37)), 20),
         sensor::buildRequest(3, sensor::GET_DEVICE_TYPE)},
        {"boot loader, record write", 57600,
         [](std::string& path) { return serve<sim::BootDevice>(path, sim::BootDevice::Config {}); },
         firstBytes(bootFrame(Bytes {1, 1, 0x13, 0x00, 0x40, 0x00, 0x00}), 5), bootFrame({2, 1, 0x10})},
    };
    for (const Case& c : cases) {
        std::string path;
        const auto device = c.start(path);
        testsupport::Client client(path, c.baud);
        client.port().write(c.cut.data(), c.cut.size(), 200);
        // Waiting for no answer leaves the line quiet for far more than a few character times.
        EXPECT_TRUE(client.collect(100).empty()) << c.what;
        client.port().write(c.good.data(), c.good.size(), 200);
        EXPECT_FALSE(client.collect(500, 5).empty()) << c.what;
    }
}
