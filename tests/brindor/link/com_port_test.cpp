/*
 * Runs TComPort against a simulated sensor on a pty. The cases cover chunked reads bounded by the
 * input buffer size, settings an open port ignores, a missing port, and a close that races a chunk
 * on its way to the GUI thread. Before each test the fixture picks 19200 baud and the sensor's
 * path, and it records the length and bytes of every chunk handed to OnReadPacket.
 */
#include "tests/brindor/link/sensor_fixture.h"

#include "src/brindor/link/com_port.h"

#include "src/brindor/link/comander.h"

#include "src/protocols/sensor/sensor_frame.h"

#include <gtest/gtest.h>

#include <QEvent>

#include <chrono>

namespace {

using brindortest::Sensor;
using testsupport::waitUntil;

struct PortOnSensor : ::testing::Test {
    Sensor sensor {sim::PtyServer::Options {}, brindortest::sensorConfig(0x54)};
    brindor::TComPort port;
    std::vector<int> chunks;
    std::vector<uint8_t> received;

    void SetUp() override
    {
        port.ComProp.BaudRate = brindor::br19200;
        port.setComNumber(sensor.path());
        port.OnReadPacket = [this](const uint8_t* p, int n, uint32_t) {
            chunks.push_back(n);
            received.insert(received.end(), p, p + n);
        };
    }
};

TEST_F(PortOnSensor, HandsEveryChunkOverInOrderOnceReading)
{
    // An 8-byte input buffer splits the 22-byte READ_PARAM reply into several chunks, each checked
    // to be at most 8 bytes.
    port.setInBufSize(8);
    ASSERT_TRUE(port.Connect());
    EXPECT_FALSE(port.ReadActive());
    // Connect leaves reading off, so it is switched on before the request is written.
    port.setReadActive(true);
    EXPECT_TRUE(port.ReadActive());
    const auto request = sensor::buildRequest(255, brindor::Comander.READ_PARAM);
    ASSERT_TRUE(port.WriteString(std::string(request.begin(), request.end()), static_cast<int>(request.size())));
    ASSERT_TRUE(waitUntil([&] { return received.size() >= 22; }, 1000));
    EXPECT_EQ(received.size(), 22u);
    EXPECT_EQ(received[0], sensor::kReplyStart);
    EXPECT_EQ(received[2], brindor::Comander.READ_PARAM);
    for (int n : chunks)
        EXPECT_LE(n, 8);
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(port.ReadActive());
}

TEST_F(PortOnSensor, SettingsThatMustNotReopenOrResizeAnOpenPort)
{
    port.setInBufSize(500);
    ASSERT_TRUE(port.Connect());
    // While the port is open, a new buffer size is ignored and setting the same path keeps it
    // connected. Once it is closed a nonzero size takes effect, but 0 is still ignored.
    port.setInBufSize(64);
    EXPECT_EQ(port.InBufSize(), 500);
    port.setComNumber(sensor.path());
    EXPECT_TRUE(port.Connected());
    EXPECT_FALSE(port.WriteBuffer(nullptr, 5));
    // A pty has no modem lines: their state is unknown, not "all off".
    EXPECT_EQ(port.GetModemState(), std::nullopt);
    port.setComNumber({});  // no port: closed
    EXPECT_FALSE(port.Connected());
    port.setInBufSize(0);
    EXPECT_EQ(port.InBufSize(), 500);
    port.setInBufSize(64);
    EXPECT_EQ(port.InBufSize(), 64);
}

TEST_F(PortOnSensor, APortThatDoesNotExistStaysClosed)
{
    port.setComNumber("/dev/brindor-no-such-port");
    EXPECT_FALSE(port.Connect());
    // A failed open leaves NotFound as the last open result and refuses to switch reading on.
    EXPECT_EQ(port.lastOpenResult(), platform::OpenResult::NotFound);
    port.setReadActive(true);
    EXPECT_FALSE(port.ReadActive());
}

// Closes the port as the first chunk it read reaches the GUI thread, before the chunk is handed over.
struct CloseWhenAChunkArrives : QObject {
    explicit CloseWhenAChunkArrives(brindor::TComPort& port) : port(port) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A chunk reaches the GUI thread as a MetaCall event. Returning false still lets it be
        // delivered, so an empty received list can only mean the closed port dropped the chunk.
        if (event->type() == QEvent::MetaCall && !closed) {
            port.Close();
            closed = true;
        }
        return false;
    }
    brindor::TComPort& port;
    bool closed = false;
};

TEST_F(PortOnSensor, ClosingStopsHandOversOfTheClosedPort)
{
    ASSERT_TRUE(port.Connect());
    port.setReadActive(true);
    CloseWhenAChunkArrives closer(port);
    port.installEventFilter(&closer);
    const auto request = sensor::buildRequest(255, brindor::Comander.READ_PARAM);
    port.WriteBuffer(request.data(), static_cast<int>(request.size()));
    ASSERT_TRUE(waitUntil([&] { return closer.closed; }, 1000));
    EXPECT_FALSE(port.Connected());
    // The chunk already on its way must not reach OnReadPacket for 100 ms after the close.
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return received.empty(); }, std::chrono::milliseconds(100)));
    ASSERT_TRUE(port.Connect());  // the exclusive lock went with the close
}

}  // namespace
