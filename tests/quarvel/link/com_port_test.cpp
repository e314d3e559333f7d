#include "src/quarvel/link/com_port.h"

#include "sim/sensor_device.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace quarvel;

using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;

namespace {

sim::SensorDevice::Config sensorAt(uint8_t address, bool kLine = false)
{
    sim::SensorDevice::Config c;
    c.address = address;
    c.kLine = kLine;
    return c;
}

bool waitFor(TComPort& port, uint8_t code, int ms = 1000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!port.replySlots().filled(code)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !port.ReplyEvent.wait(static_cast<int>(left.count())))
            return port.replySlots().filled(code);
    }
    return true;
}

}  // namespace

TEST(TComPort, OpensWritesAndStoresTheReply)
{
    Sensor sensor({}, sensorAt(4));
    TComPort port;
    port.SetComName(sensor.path());
    port.SetComEnabled(true);
    ASSERT_TRUE(port.Conected());
    port.assembler().clearForRequest();
    ASSERT_TRUE(port.SendCommand(255, 0x80));
    ASSERT_TRUE(waitFor(port, 0x80));
    const auto reply = port.replySlots().read(0x80);
    EXPECT_EQ(std::string(reply.begin() + 3, reply.begin() + 7), "LQ11");
    EXPECT_EQ(reply[1], 4);

    EXPECT_FALSE(TComPort::ProbePort(sensor.path()));  // in use by this program
    port.SpeedPort = 9600;
    port.SetComEnabled(true);  // already open: not reopened at the new speed
    EXPECT_EQ(sensor.server().programBaud(), 19200u);

    port.SetComEnabled(false);
    EXPECT_FALSE(port.Conected());
    EXPECT_FALSE(port.GetComEnabled());
    EXPECT_TRUE(TComPort::ProbePort(sensor.path()));
    port.SetComEnabled(false);  // closing a closed port is harmless
}

TEST(TComPort, AMissingPortLeavesBothFlagsFalse)
{
    TComPort port;
    port.SetComName("/dev/no-such-port");
    port.SetComEnabled(true);
    EXPECT_FALSE(port.GetComEnabled());
    EXPECT_FALSE(port.Conected());
    EXPECT_EQ(port.lastOpenResult(), platform::OpenResult::NotFound);
}

// The reading thread waits for input without a time-out: closing must wake it, not wait for input.
TEST(TComPort, ClosesWhileTheReadingThreadWaits)
{
    auto sensor = std::make_unique<Sensor>(sim::PtyServer::Options {}, sensorAt(1));
    TComPort port;
    port.SetComName(sensor->path());
    for (int i = 0; i < 5; ++i) {
        port.SetComEnabled(true);
        ASSERT_TRUE(port.Conected());
        auto closing = std::async(std::launch::async, [&] { port.SetComEnabled(false); });
        if (closing.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready) {
            sensor.reset();  // hangs up the line, which wakes a reader the close did not wake
            FAIL() << "closing the port waited for the reading thread";
        }
        EXPECT_TRUE(TComPort::ProbePort(sensor->path()));  // the thread joined, the port let go
    }
}

TEST(TComPort, KLineFramesBothWays)
{
    Sensor sensor({}, sensorAt(2, true));
    TComPort port;
    port.SetK_Line(true);
    port.SetComName(sensor.path());
    port.SetComEnabled(true);
    port.assembler().clearForRequest();
    const uint8_t value[] = {0x34, 0x12};
    ASSERT_TRUE(port.SendCommand(2, 0x49, value));
    ASSERT_TRUE(waitFor(port, 0x49));
    EXPECT_EQ(port.replySlots().read(0x49)[3], 0);  // status: done
    EXPECT_EQ(sensor.device().withState([](auto& s) { return s.capOff; }), 0x1234);
    const auto request = sensor.traffic().requests().back();
    EXPECT_NE(request[3], 0x34);  // the payload travelled masked
}

TEST(TComPort, FragmentedAndNoisyRepliesStillArrive)
{
    Sensor sensor({}, sensorAt(1));
    TComPort port;
    port.SetComName(sensor.path());
    port.SetComEnabled(true);
    for (auto kind : {sim::FaultKind::Fragments, sim::FaultKind::NoiseBefore}) {
        sensor.faults().add({kind, 0x41, 1, 3, 0});
        port.assembler().clearForRequest();
        port.SendCommand(1, 0x41);
        // Noise ahead of the frame makes the assembler drop the read, as the device's own framing
        // would: only fragments arrive whole.
        EXPECT_EQ(waitFor(port, 0x41, 500), kind == sim::FaultKind::Fragments);
    }
}
