/*
 * Tests SerialPort on a pty pair, where the test plays the device on the master side. It covers an
 * exclusive open at the asked speed and later speed changes, writes and reads with time-outs, an
 * interrupt that wakes a read waiting without a time-out, and extra port names appended to the
 * port list from the environment.
 */
#include "platform/baud_rate.h"
#include "platform/serial_port.h"

#include "tests/platform/pty_pair.h"
#include "tests/support/poll_until.h"
#include "tests/support/thread_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using platform::OpenResult;
using platform::SerialPort;
using platformtest::PtyPair;

TEST(SerialPort, OpensExclusivelyAtTheAskedSpeed)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 57600), OpenResult::Ok);
    // The speed is read back on the master side, which sees the settings the port made.
    EXPECT_EQ(platform::ttyBaud(pty.master), 57600u);
    EXPECT_TRUE(port.setBaud(14400));
    EXPECT_EQ(platform::ttyBaud(pty.master), 14400u);

    SerialPort second;
    // While the first port holds the device, a second open gets Busy and canOpenPort says no;
    // after close it is free again.
    EXPECT_EQ(second.open(pty.path, 19200), OpenResult::Busy);
    EXPECT_FALSE(platform::canOpenPort(pty.path));
    port.close();
    EXPECT_TRUE(platform::canOpenPort(pty.path));
    EXPECT_EQ(second.open("/dev/no-such-port", 19200), OpenResult::NotFound);
    // The message for a missing permission must name the dialout group.
    EXPECT_NE(platform::describeOpenResult(OpenResult::NoPermission, "/dev/ttyS0").find("dialout"), std::string::npos);
}

TEST(SerialPort, ReadsWritesAndTimesOut)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 19200), OpenResult::Ok);
    const uint8_t request[] = {0x31, 0xFF, 0x80, 0x78};
    ASSERT_TRUE(port.write(request, sizeof request, 200));
    uint8_t got[8] = {};
    ASSERT_EQ(read(pty.master, got, sizeof got), 4);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(request, request + 4));

    const auto start = std::chrono::steady_clock::now();
    // Nothing is queued, so the read returns 0 after its 50 ms; the lower bound of 45 ms leaves
    // room for timer slack.
    EXPECT_EQ(port.read(got, sizeof got, 50), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));

    ASSERT_EQ(write(pty.master, "\x3E\x01", 2), 2);
    // Waiting until both bytes are queued lets the single read return 2 rather than part of them.
    EXPECT_TRUE(testsupport::pollUntil([&] { return port.queuedInput() == 2; }));
    EXPECT_EQ(port.read(got, sizeof got, 100), 2);
    EXPECT_EQ(got[0], 0x3E);
    EXPECT_FALSE(port.modemStatus().has_value());  // a pty has no modem lines
}

TEST(SerialPort, InterruptWakesAPendingRead)
{
    PtyPair pty;
    SerialPort port;
    ASSERT_EQ(port.open(pty.path, 19200), OpenResult::Ok);
    // The waker waits until this thread sits in poll before interrupting, so the interrupt meets a
    // read that is really waiting.
    const pid_t reader = testsupport::currentThreadId();
    std::thread waker([&] {
        EXPECT_TRUE(testsupport::pollUntil([&] { return testsupport::blockedInPoll(reader); }));
        port.interrupt();
    });
    uint8_t buffer[4];
    // A time-out of -1 waits without limit; the interrupt ends it with 0.
    EXPECT_EQ(port.read(buffer, sizeof buffer, -1), 0);
    waker.join();
    // Once the interrupt is cleared, a short read ends by its own time-out with 0.
    port.clearInterrupt();
    EXPECT_EQ(port.read(buffer, sizeof buffer, 10), 0);
}

TEST(SerialPort, PortListEndsWithTheExtraPorts)
{
    // The empty entry between the two separators adds no port: the list must end with simA then
    // simB.
    setenv("SERIAL_EXTRA_PORTS", "/tmp/simA::/tmp/simB", 1);
    const auto ports = platform::listSerialPorts();
    // Unset at once, so later tests see no extra ports.
    unsetenv("SERIAL_EXTRA_PORTS");
    ASSERT_GE(ports.size(), 2u);
    EXPECT_EQ(ports[ports.size() - 2], "/tmp/simA");
    EXPECT_EQ(ports.back(), "/tmp/simB");
}
