/*
 * Tests the framed serial exchange: sequence numbering, one request's retry budget, and how bad,
 * late, stale or split replies are handled. It also covers refusal codes, cancellation and port
 * opening. The fixture ties the link's cancel check to an ActionHandOver, so a posted stop button
 * is seen between serial steps. Request counts come from the simulator's traffic log, and they
 * tell whether an attempt wrote or only read.
 */
#include "src/loader/core/action_hand_over.h"
#include "src/loader/core/boot_commands.h"
#include "src/loader/core/boot_errors.h"
#include "src/loader/core/boot_link.h"
#include "src/loader/core/loader_actions.h"

#include "sim/boot_device.h"
#include "tests/support/due_mark.h"
#include "tests/support/poll_until.h"
#include "tests/support/simulated_device.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

using sim::BootDevice;
using sim::Fault;
using sim::FaultKind;
using testsupport::DueMark;
using testsupport::waitUntil;
using namespace std::chrono_literals;

constexpr uint8_t kDeviceAddress = 1;

class BootLinkTest : public ::testing::Test {
protected:
    testsupport::SimulatedDevice<BootDevice> device {{}, BootDevice::Config {}};
    loader::ActionHandOver handOver;
    // The link polls this flag; posting the stop button to handOver raises it.
    loader::BootLink link {[this] { return handOver.isSignalled(); }};

    void SetUp() override { ASSERT_EQ(link.BootOpenPort(device.path()), 0); }

    size_t requestsWritten() { return device.traffic().requests().size(); }
    // The simulator logs a request when it reads it, which may come after the reply it sent late.
    size_t requestsWrittenAtLeast(size_t n)
    {
        // Waits up to a second for the simulator to log the requests, then returns the count,
        // which may still be below n.
        testsupport::pollUntil([&] { return requestsWritten() >= n; }, std::chrono::seconds(1));
        return requestsWritten();
    }
};

TEST_F(BootLinkTest, ExchangeCarriesSequenceAndAddress)
{
    const uint8_t first = link.BootSequence();
    // Each request takes the next sequence number, whether or not it is the same command.
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), 4);
    EXPECT_EQ(link.request(255, loader::kBootPresence), 4);  // the boot loader also answers 255
    EXPECT_EQ(link.BootSequence(), static_cast<uint8_t>(first + 2));
    EXPECT_EQ(requestsWritten(), 2u);
}

TEST_F(BootLinkTest, RetriesUntilAMatchingReplyComes)
{
    struct Case {
        const char* what;
        Fault fault;
        int result;
        size_t writes;
    };
    // One request gets four attempts: three dropped replies still succeed on the fourth write,
    // while four exhaust it. A reply split into three pieces is put back together within one
    // attempt, so only one write is made.
    const Case cases[] = {
        {"one dropped reply", {FaultKind::Silence, 0x10, 1}, 4, 2},
        {"three dropped replies", {FaultKind::Silence, 0x10, 3}, 4, 4},
        {"a bad checksum", {FaultKind::CorruptChecksum, 0x10, 1}, 4, 2},
        {"a reply from another address", {FaultKind::WrongAddress, 0x10, 1}, 4, 2},
        {"a broken start byte", {FaultKind::WrongStart, 0x10, 1}, 4, 2},
        {"noise before the frame", {FaultKind::NoiseBefore, 0x10, 1}, 4, 2},
        {"a reply in pieces", {FaultKind::Fragments, 0x10, 1, 3}, 4, 1},
        {"four dropped replies", {FaultKind::Silence, 0x10, 4}, loader::kExchangeError, 4},
    };
    for (const Case& c : cases) {
        device.traffic().clear();
        device.faults().clear();
        device.faults().add(c.fault);
        EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), c.result) << c.what;
        EXPECT_EQ(requestsWritten(), c.writes) << c.what;
    }
}

TEST_F(BootLinkTest, BadEscapeCountsAsNoReply)
{
    // A reply with a broken escape is dropped like silence and costs one rewrite.
    device.device().addBootFault({BootDevice::BootFaultKind::BadEscape, 0x10, 1});
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), 4);
    EXPECT_EQ(requestsWritten(), 2u);
}

TEST_F(BootLinkTest, LateReplyIsTakenOrRetried)
{
    // The reply comes 300 ms late, past one attempt's 250 ms wait, so it is read on a later
    // attempt or the request is written again; either way the request succeeds.
    device.faults().add({FaultKind::Late, 0x10, 1, 300});
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), 4);
    EXPECT_GE(requestsWrittenAtLeast(2), 2u);
}

// A reply to an earlier request is read past: the next attempt waits for the next frame
// without sending the request again.
TEST_F(BootLinkTest, OldSequenceIsReadPastWithoutWriting)
{
    device.device().addBootFault({BootDevice::BootFaultKind::StaleSequence, 0x10, 1});
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), 4);
    EXPECT_EQ(requestsWritten(), 1u);
}

TEST_F(BootLinkTest, ReadingPastAnOldSequenceCostsAnAttempt)
{
    // Each stale reply is followed by silence: attempts 1 and 3 write, 2 and 4 only read.
    device.device().addBootFault({BootDevice::BootFaultKind::StaleSequence, 0x10, 1});
    device.faults().add({FaultKind::Silence, 0x10, 1});
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), 4);
    EXPECT_EQ(requestsWritten(), 2u);

    device.traffic().clear();
    // Two stale replies, each followed by silence: attempts 1 and 3 write and get stale replies, 2
    // and 4 only read silence, so all four attempts are used with two writes.
    device.device().addBootFault({BootDevice::BootFaultKind::StaleSequence, 0x10, 2});
    device.faults().add({FaultKind::Silence, 0x10, 2});
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), loader::kExchangeError);
    EXPECT_EQ(requestsWritten(), 2u);
}

TEST_F(BootLinkTest, RefusalEndsTheExchangeWithTheDeviceError)
{
    struct Case {
        int deviceError;
        int code;
    };
    const Case cases[] = {{255, -2101}, {254, -2102}, {253, -2103}, {252, -2104}, {251, -2105},
                          {250, -2107}, {249, -2108}, {248, -2106}, {0, -2106}};
    for (const Case& c : cases) {
        device.traffic().clear();
        device.faults().add({FaultKind::Refuse, 0x14, 1, c.deviceError});
        // Each pass adds one refusal on 0x14, the command BootActivate sends, and clears only the
        // traffic log.
        EXPECT_EQ(loader::BootActivate(link, kDeviceAddress), c.code) << c.deviceError;
        EXPECT_EQ(requestsWritten(), 1u) << "a refusal is not retried";
    }
}

TEST_F(BootLinkTest, PressBeforeTheExchangeCancelsItUnsent)
{
    const uint8_t sequence = link.BootSequence();
    handOver.post(loader::kStopButton);
    EXPECT_EQ(link.request(kDeviceAddress, loader::kBootPresence), loader::kCanceled);
    EXPECT_EQ(requestsWritten(), 0u);
    // The cancelled request still used up a sequence number.
    EXPECT_EQ(link.BootSequence(), static_cast<uint8_t>(sequence + 1));
}

TEST_F(BootLinkTest, PressDuringAWaitEndsTheExchangeAtTheNextSerialStep)
{
    // Every reply to every command is dropped, so without the press the request would run all four
    // attempts.
    device.faults().add({FaultKind::Silence, -1, -1});
    auto exchange = std::async(std::launch::async, [this] { return link.request(kDeviceAddress, loader::kBootPresence); });
    // Once the simulator has the request, the exchange waits for the reply.
    ASSERT_TRUE(testsupport::pollUntil([&] { return requestsWritten() >= 1; }));
    handOver.post(loader::kStopButton);
    // The wait under way runs out (250 ms) and the next step sees the press: the exchange has ended
    // by a mark as long again later, well before the three attempts left would have run.
    const DueMark late(500ms, [&] { return exchange.wait_for(0ms) == std::future_status::ready; });
    ASSERT_TRUE(waitUntil([&] { return late.passed(); }, 5000));
    EXPECT_TRUE(late.metInTime());
    ASSERT_EQ(exchange.wait_for(2s), std::future_status::ready);
    EXPECT_EQ(exchange.get(), loader::kCanceled);
    EXPECT_EQ(requestsWritten(), 1u);
}

TEST(BootLinkPort, BusyOrMissingPortCannotBeOpened)
{
    testsupport::SimulatedDevice<BootDevice> device {{}, BootDevice::Config {}};
    platform::SerialPort other;
    // A second handle holds the port open, so the link's open must fail.
    ASSERT_EQ(other.open(device.path(), 57600), platform::OpenResult::Ok);
    loader::BootLink link {[] { return false; }};
    EXPECT_EQ(link.BootOpenPort(device.path()), loader::kPortBusy);
    EXPECT_FALSE(loader::BootLink::BootPortExists(device.path()));
    // A missing path and an empty path both report the same busy code.
    EXPECT_EQ(link.BootOpenPort("/dev/no-such-port"), loader::kPortBusy);
    EXPECT_EQ(link.BootOpenPort(""), loader::kPortBusy);
    other.close();
    // Once the other handle closes, the port is seen again and opens.
    EXPECT_TRUE(loader::BootLink::BootPortExists(device.path()));
    EXPECT_EQ(link.BootOpenPort(device.path()), 0);
}

}  // namespace
