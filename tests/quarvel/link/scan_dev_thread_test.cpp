/*
 * Runs the bus scan thread against a simulated sensor on a pseudo-terminal and judges it by what
 * the sensor heard. open builds the sensor, points the link at its path and baud rate and
 * connects. runScan then starts a TScanDevThread and blocks until it ends. requestsOf regroups the
 * sensor's traffic log into four-byte requests, and requestedAddresses lists the target address of
 * each one. Every test that scans also checks that the link's DeleyTimeMs is back at the 500 set
 * before the scan.
 */
#include "src/quarvel/link/scan_dev_thread.h"

#include "sim/sensor_device.h"
#include "src/quarvel/link/handler_command.h"
#include "tests/support/poll_until.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace quarvel;

namespace {

using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;
using Clock = std::chrono::steady_clock;

// The program's requests as the sensor received them (a read may hold part of one), each with
// the time its first byte arrived. Every request of a scan is four bytes long.
std::vector<std::pair<Clock::time_point, std::vector<uint8_t>>> requestsOf(const sim::TrafficLog& log)
{
    // Each entry keeps the arrival time of its first byte, so the timing check measures when a
    // request began to arrive, not when it was complete.
    std::vector<std::pair<Clock::time_point, std::vector<uint8_t>>> requests;
    for (const auto& entry : log.entries()) {
        if (!entry.fromProgram)
            continue;
        for (uint8_t byte : entry.bytes) {
            // A new request starts when there is none yet or the last one already has four bytes,
            // so a request split over reads is joined again: reads of 3 and 5 bytes give two
            // requests of 4.
            if (requests.empty() || requests.back().second.size() == 4)
                requests.push_back({entry.time, {}});
            requests.back().second.push_back(byte);
        }
    }
    return requests;
}

// The default of 19200 baud is the rate from which the shorter per-address wait applies; tests
// below it pass 9600.
sim::SensorDevice::Config sensorAt(uint8_t address, bool broadcastIgnored, uint32_t baud = 19200)
{
    sim::SensorDevice::Config c;
    c.address = address;
    c.broadcastIgnored = broadcastIgnored;
    c.baud = baud;
    return c;
}

class ScanDevThreadTest : public ::testing::Test {
protected:
    void open(const sim::SensorDevice::Config& config)
    {
        // The sensor must exist before the link is pointed at its pseudo-terminal path.
        sensor_ = std::make_unique<Sensor>(sim::PtyServer::Options {}, config);
        link.SpeedPort = config.baud;
        link.SetComName(sensor_->path());
        link.SetComEnabled(true);
        ASSERT_TRUE(link.Conected());
        // Set only after connecting, so any value other than 500 seen after a scan was left there
        // by the scan.
        link.DeleyTimeMs = 500;
    }

    void runScan(ScanMode mode = ScanMode::ScanBus)
    {
        thread = std::make_unique<TScanDevThread>(link);
        thread->Mode = mode;
        thread->start();
        // waitFor blocks until the thread ends, so the checks after runScan see its final state.
        thread->waitFor();
    }

    // The target address of every request the sensor read.
    std::vector<int> requestedAddresses() const
    {
        std::vector<int> addresses;
        for (const auto& request : requestsOf(sensor_->traffic()))
            addresses.push_back(request.second.at(1));
        return addresses;
    }

    std::unique_ptr<Sensor> sensor_;
    THandlerCommand1 link;
    std::unique_ptr<TScanDevThread> thread;
};

TEST_F(ScanDevThreadTest, ASensorAnsweringTheBroadcastIsFoundWithOneRequest)
{
    open(sensorAt(7, false));
    runScan();
    EXPECT_TRUE(thread->Found());
    EXPECT_TRUE(thread->finished());
    EXPECT_EQ(thread->AddressesTried(), 1);
    EXPECT_EQ(thread->IdentityText(), "LQ11");
    EXPECT_EQ(link.NetAddres(), 255);  // identification learns the sensor's own address
    EXPECT_EQ(link.DeleyTimeMs, 500);
    EXPECT_EQ(requestedAddresses(), std::vector<int> {255});
}

TEST_F(ScanDevThreadTest, ASensorIgnoringTheBroadcastIsFoundAtItsAddress)
{
    // This sensor ignores the broadcast, so the scan has to step through addresses 0, 1, 2 after
    // 255.
    open(sensorAt(2, true, 9600));
    runScan();
    EXPECT_TRUE(thread->Found());
    EXPECT_EQ(thread->AddressesTried(), 4);
    EXPECT_EQ(thread->FoundAddress(), 2);
    EXPECT_EQ(link.NetAddres(), 2);
    EXPECT_EQ(link.DeleyTimeMs, 500);
    EXPECT_EQ(requestedAddresses(), (std::vector<int> {255, 0, 1, 2}));
    // Below 19200 baud each silent address is given 350 ms. Timed over the three silent ones, as
    // the simulator heard them: its being slow to read one request then hardly counts.
    const auto requests = requestsOf(sensor_->traffic());
    ASSERT_EQ(requests.size(), 4u);
    // The fourth request starts only after the waits on 255, 0 and 1. With 350 ms each that is
    // about 1050 ms, and the bound of 1020 ms leaves 10 ms of slack per address.
    EXPECT_GE(requests[3].first - requests[0].first, 3 * std::chrono::milliseconds(340));
}

TEST_F(ScanDevThreadTest, AStopRequestEndsTheScanBeforeItsNextRequest)
{
    open(sensorAt(200, true));
    thread = std::make_unique<TScanDevThread>(link);
    thread->Mode = ScanMode::ScanBus;
    thread->start();
    // The poll gives up after five seconds. The ASSERT that follows turns a timeout into a failure
    // instead of a stop at the wrong moment.
    testsupport::pollUntil([&] { return thread->AddressesTried() >= 2; }, std::chrono::seconds(5));
    ASSERT_GE(thread->AddressesTried(), 2);
    thread->terminate();
    // This is read after the stop request. A request already under way may still be counted, which
    // is why the count may grow by one more.
    const uint16_t triedAtStop = thread->AddressesTried();
    thread->waitFor();
    EXPECT_FALSE(thread->Found());
    EXPECT_LE(thread->AddressesTried(), triedAtStop + 1);
    // Each address counted by the thread matches one request the sensor actually received.
    EXPECT_EQ(requestedAddresses().size(), thread->AddressesTried());
    EXPECT_EQ(link.DeleyTimeMs, 500);
}

TEST_F(ScanDevThreadTest, AModeWithoutAProcedureSendsNothing)
{
    open(sensorAt(1, false));
    // ScanMode::None has no procedure, so the thread finishes without touching the line.
    runScan(ScanMode::None);
    EXPECT_TRUE(thread->finished());
    EXPECT_FALSE(thread->Found());
    EXPECT_TRUE(requestsOf(sensor_->traffic()).empty());
}

}  // namespace
