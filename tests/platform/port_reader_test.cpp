#include "platform/port_reader.h"
#include "platform/serial_port.h"

#include "tests/platform/pty_pair.h"
#include "tests/support/poll_until.h"
#include "tests/support/thread_state.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <numeric>
#include <vector>

using platform::OpenResult;
using platform::PortReader;
using platformtest::PtyPair;
using testsupport::pollUntil;

namespace {

// A port on a pty with its reader, recording what the reading thread hands on.
struct ReaderOnPty : ::testing::Test {
    PtyPair pty;
    platform::SerialPort port;
    PortReader reader {port};

    std::mutex mutex;
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<uint64_t> runs;
    std::atomic<pid_t> readingThread {0};
    std::atomic<int> failures {0};

    void SetUp() override { ASSERT_EQ(port.open(pty.path, 19200), OpenResult::Ok); }
    // The thread hands on into this fixture's members: it ends before they go.
    void TearDown() override { reader.stop(); }

    void start(PortReader::Options options = {})
    {
        reader.start(
            options,
            [this](const uint8_t* data, size_t size, uint64_t run) {
                readingThread = testsupport::currentThreadId();
                std::lock_guard lock(mutex);
                chunks.emplace_back(data, data + size);
                runs.push_back(run);
            },
            [this] { ++failures; });
    }

    void send(std::vector<uint8_t> bytes) { ASSERT_EQ(write(pty.master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

    std::vector<uint8_t> received()
    {
        std::lock_guard lock(mutex);
        std::vector<uint8_t> all;
        for (const auto& chunk : chunks)
            all.insert(all.end(), chunk.begin(), chunk.end());
        return all;
    }

    // Stops the reader on another thread; a stop that does not come back is woken by input.
    void stopWithoutWaitingForInput()
    {
        auto stopping = std::async(std::launch::async, [this] { reader.stop(); });
        if (stopping.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
            send({0x00});
            FAIL() << "the stop waited for input";
        }
    }
};

}  // namespace

TEST_F(ReaderOnPty, HandsOnEveryChunkInOrderAndAtMostTheChunkSize)
{
    std::vector<uint8_t> bytes(20);
    std::iota(bytes.begin(), bytes.end(), uint8_t {1});
    start({8, false});
    send(bytes);
    ASSERT_TRUE(pollUntil([&] { return received().size() == bytes.size(); }));
    EXPECT_EQ(received(), bytes);
    std::lock_guard lock(mutex);
    for (const auto& chunk : chunks)
        EXPECT_LE(chunk.size(), 8u);
}

TEST_F(ReaderOnPty, WholeChunksLeaveTheRestQueued)
{
    std::vector<uint8_t> bytes(20);
    std::iota(bytes.begin(), bytes.end(), uint8_t {1});
    start({8, true});
    send(bytes);
    ASSERT_TRUE(pollUntil([&] { return received().size() == 16; }));
    reader.stop();
    EXPECT_EQ(received(), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16));
    std::lock_guard lock(mutex);
    for (const auto& chunk : chunks)
        EXPECT_EQ(chunk.size(), 8u);
    EXPECT_EQ(port.queuedInput(), 4u);
}

// The reader waits for input without a time-out: a stop wakes it, and leaves the port reading as
// before. Each run has its own number, no longer current once it has stopped.
TEST_F(ReaderOnPty, StopWakesAReadThatWaitsAndEndsTheRun)
{
    std::vector<uint64_t> seen;
    for (uint8_t turn = 1; turn <= 3; ++turn) {
        start();
        EXPECT_TRUE(reader.running());
        send({turn});
        ASSERT_TRUE(pollUntil([&] { return received().size() == turn; }));
        const uint64_t run = [&] {
            std::lock_guard lock(mutex);
            return runs.back();
        }();
        EXPECT_TRUE(reader.isCurrent(run));
        ASSERT_TRUE(pollUntil([&] { return testsupport::blockedInPoll(readingThread); }));
        stopWithoutWaitingForInput();
        EXPECT_FALSE(reader.running());
        EXPECT_FALSE(reader.isCurrent(run));
        seen.push_back(run);

        send({0x55});  // the stop's wake-up is cleared: the port waits for input again
        uint8_t got = 0;
        ASSERT_EQ(port.read(&got, 1, 1000), 1);
        EXPECT_EQ(got, 0x55);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_NE(seen[1], seen[2]);
    reader.stop();  // a second stop is harmless
}

// A port whose device went away fails every read at once: the reader reports each failure and
// keeps to its back-off until it is stopped. Between two failures the thread sleeps in the back-off
// (a wait on its condition, not a read), and over any span it fails at most once a back-off: a
// busy loop would be seen neither asleep nor so rare, however slow the machine.
TEST_F(ReaderOnPty, AFailingPortIsReportedAndBackedOffUntilTheStop)
{
    reader.start({}, [](const uint8_t*, size_t, uint64_t) {},
                 [this] {
                     readingThread = testsupport::currentThreadId();
                     ++failures;
                 });
    pty.hangUp();
    ASSERT_TRUE(pollUntil([&] { return failures >= 2; }));
    EXPECT_TRUE(pollUntil([&] { return testsupport::blockedInFutex(readingThread); }));

    // At every moment, at most one failure more than the back-offs that fit since the count began
    // (a failure may fall at each end).
    const int before = failures;
    const auto started = std::chrono::steady_clock::now();
    const auto withinBackOff = [&] {
        const auto backOffs = (std::chrono::steady_clock::now() - started) /
                              std::chrono::milliseconds(PortReader::kFailedReadBackOffMs);
        return failures - before <= backOffs + 1;
    };
    EXPECT_TRUE(testsupport::staysTrueFor(withinBackOff, std::chrono::milliseconds(10 * PortReader::kFailedReadBackOffMs)));

    stopWithoutWaitingForInput();
    EXPECT_TRUE(received().empty());
}

// A loop that does its own reads gets the same stop: it is woken in its read, and a failed turn
// is followed by the back-off, not by the end of the loop.
TEST_F(ReaderOnPty, ALoopOfItsOwnIsStoppedTheSameWay)
{
    std::atomic<int> turns {0};
    reader.startLoop([&] {
        readingThread = testsupport::currentThreadId();
        ++turns;
        uint8_t byte = 0;
        return port.read(&byte, 1, -1) >= 0;
    });
    ASSERT_TRUE(pollUntil([&] { return turns > 0 && testsupport::blockedInPoll(readingThread); }));
    stopWithoutWaitingForInput();
    EXPECT_FALSE(reader.running());

    turns = 0;
    reader.startLoop([&] {
        ++turns;
        uint8_t byte = 0;
        return port.read(&byte, 1, -1) >= 0;
    });
    pty.hangUp();
    ASSERT_TRUE(pollUntil([&] { return turns >= 3; }));
    stopWithoutWaitingForInput();
}
