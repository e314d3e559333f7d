/*
 * Runs the UART layer against a simulated LQ20 device on a bench. It covers each reply layout,
 * value writes, block moves of the 512-byte tank table, the status returned and logged for each
 * injected fault, closed and missing ports, broadcast addressing, doubled and late replies, waits
 * set at open and the 16-slot traffic log. Each test opens its own bench, sets device state
 * through withState and checks the returned status against the layer's traffic log or the
 * simulator's traffic record.
 */
#include "tests/lqtool/core/lq20_bench.h"

#include "sim/fault_plan.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "tests/support/due_mark.h"
#include "tests/support/poll_until.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

using namespace lqtool;
using namespace std::chrono_literals;

TEST(UartCommon, ReadsEveryReplyLayout)
{
    // Runs at speed 115200 with the device at address 9, which every exchange below targets.
    Lq20Bench bench(Lq20Bench::config(115200, 9));
    bench.device().setFirmware(0x17);
    bench.device().withState([](sim::Lq20Device::State& s) {
        s.temperature = 0xF6;
        s.levelN = 4095;
        s.codeC = 0xBEEF;
        s.year = 3;
        s.month = 11;
        s.day = 15;
        s.serial = 0x123456;
        s.model = 4;
        s.interval = 30;
        s.flags = 0xA5;
        s.revision = 0x13;
        s.flags2 = 0x42;
        s.scaleStart = 100;
        s.scaleEnd = 60000;
        s.cpuTemperature = 40;
        s.averaging = 128;
        s.probeLength = 3950;
        s.supplyMv = 24123;
        s.gain = 3;
        s.ffCode = 19;
        s.tableVersion = 0x02FF;
    });
    bench.open();

    // Each exchange with the values it hands back, in the order of its result fields.
    using Values = UartExchange::Values;
    const auto value = [&](uint8_t command) { return UartExchange::readValue(bench.uart, command, 9); };
    // Each value(command) case reads one number from address 9. 0x80's four-character answer comes
    // back as a single little-endian word, first character lowest.
    const UartExchange cases[] = {
        {"level",
         [&](Values& v) {
             UartLevel l;
             const UartStatus status = bench.uart.UartReadLevel(9, l);
             v = {l.temperature, l.levelN, l.codeC};
             return status;
         },
         {0xF6, 4095, 0xBEEF}},
        {"info",
         [&](Values& v) {
             UartInfo i;
             const UartStatus status = bench.uart.UartReadInfo(9, i);
             // The date packs day, month and year into one number, so 15, 11 and 3 become
             // 0x0F0B03.
             v = {i.date, i.serial, i.model, i.version, i.address, i.interval, i.flags};
             return status;
         },
         {0x0F0B03, 0x123456, 4, 0x17, 9, 30, 0xA5}},
        {"version",
         [&](Values& v) {
             UartVersion r;
             const UartStatus status = UartReadVersion(bench.uart, 9, r);
             // The version reply repeats the info date, serial and model and adds the firmware set
             // above.
             v = {r.value1, r.value2, r.value3, r.firmware};
             return status;
         },
         {0x0F0B03, 0x123456, 4, 0x17}},
        {"state",
         [&](Values& v) {
             UartState r;
             const UartStatus status = UartReadState(bench.uart, 9, r);
             v = {r.revision, r.flags2, r.scaleStart, r.scaleEnd, r.cpuTemperature, r.averaging};
             return status;
         },
         {0x13, 0x42, 100, 60000, 40, 128}},
        {"0x4D", value(0x4D), {3950}},
        {"0x50", value(0x50), {24123}},
        {"0x57", value(0x57), {3}},
        {"0x5A", value(0x5A), {19}},
        {"0x7F", value(0x7F), {0x02FF}},
        {"0x80", value(0x80), {'L' | 'Q' << 8 | '2' << 16 | static_cast<uint32_t>('0') << 24}},
    };
    expectExchanges(cases);
}

TEST(UartCommon, WritesPassTheAcknowledgementOn)
{
    Lq20Bench bench;
    bench.open();
    // 0x54 sends only its low byte, so 0x107 sets the interval to 0x07.
    EXPECT_EQ(bench.uart.UartWriteValue(0x54, 1, 0x107), 0u);
    EXPECT_EQ(bench.uart.UartWriteValue(0x63, 1, 0x1234), 0u);
    EXPECT_EQ(bench.uart.UartWriteValue(0x58, 1, 9), uart_status::InvalidParameter);  // gain above 4
    // After the refused 0x58 write, gain still reads 1.
    bench.device().withState([](sim::Lq20Device::State& s) {
        EXPECT_EQ(s.interval, 0x07);
        EXPECT_EQ(s.scaleStart, 0x1234);
        EXPECT_EQ(s.gain, 1);
    });
}

TEST(UartCommon, BlocksMoveTheTankTableIn16Chunks)
{
    Lq20Bench bench;
    bench.open();
    std::array<uint8_t, 512> table {};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<uint8_t>(i * 7 + 1);
    // Sixteen chunks of 32 bytes cover the 512, and each write names its chunk index.
    for (uint8_t i = 0; i < 16; ++i)
        ASSERT_EQ(UartWriteBlock(bench.uart, 1, i, table), 0u) << int(i);
    bench.device().withState([&](sim::Lq20Device::State& s) { EXPECT_EQ(s.hubData.bytes, table); });
    // The last request on the wire is chunk 15, carrying the final 32 bytes.
    EXPECT_EQ(bench.sim.traffic().requests().back(), UartBuildRequest([&] {
                  UartPending last = UartRequest(0x6E, 1, 15);
                  last.payload.assign(table.end() - 32, table.end());
                  return last;
              }()));

    std::array<uint8_t, 512> back {};
    for (uint8_t i = 0; i < 16; ++i)
        ASSERT_EQ(UartReadBlock(bench.uart, 1, i, back), 0u) << int(i);
    EXPECT_EQ(back, table);
    // Index 16 lies past the table and throws instead of sending.
    EXPECT_THROW(UartReadBlock(bench.uart, 1, 16, back), std::out_of_range);
}

TEST(UartCommon, EachStatusByInjection)
{
    using sim::FaultKind;
    struct Case {
        const char* name;
        sim::Fault fault;
        uint8_t command;  // 0x54 (a write) or 0x06 (a read)
        UartStatus result;
        UartStatus logged;  // the last entry of the traffic log
        uint32_t loggedLength;
    };
    // A status of 6 means no answer and 5 an invalid reply, while the logged status and length
    // tell what arrived. A reply from the wrong address is logged whole with status 0, yet the
    // call still returns 5.
    std::vector<Case> cases = {
        {"silence", {FaultKind::Silence, 0x06}, 0x06, 6, 6, 0},
        {"late", {FaultKind::Late, 0x06, 1, 700}, 0x06, 6, 6, 0},
        {"bad checksum", {FaultKind::CorruptChecksum, 0x06}, 0x06, 5, 3, 9},
        {"three bytes then silence", {FaultKind::DropBytes, 0x06, 1, 3}, 0x06, 5, 4, 3},
        {"wrong start byte", {FaultKind::WrongStart, 0x06}, 0x06, 5, 5, 4},
        {"wrong address", {FaultKind::WrongAddress, 0x06}, 0x06, 5, 0, 9},
    };
    // Each refusal code from the device comes back unchanged as the status, carried in a 5-byte
    // reply.
    for (int refusal : {1, 2, 224, 225, 226, 227, 228, 229})
        cases.push_back({"refusal", {FaultKind::Refuse, 0x54, 1, refusal}, 0x54, static_cast<UartStatus>(refusal),
                         static_cast<UartStatus>(refusal), 5});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.result));
        Lq20Bench bench;
        bench.open();
        bench.sim.faults().add(c.fault);
        UartLevel level;
        const UartStatus status =
            c.command == 0x06 ? bench.uart.UartReadLevel(1, level) : bench.uart.UartWriteValue(c.command, 1, 3);
        EXPECT_EQ(status, c.result);
        // In every case the last entry is the received side, even when nothing arrived (length 0).
        const auto entry = bench.lastEntry();
        EXPECT_EQ(entry.direction, UartTrafficLog::kReceived);
        EXPECT_EQ(entry.status, c.logged);
        EXPECT_EQ(entry.length, c.loggedLength);
    }
}

TEST(UartCommon, ClosedPortAndRequestsThatCannotGoOut)
{
    Lq20Bench bench;
    uint32_t value = 77;
    // On a closed port the output value stays untouched, and a sent entry of length 0 records the
    // refusal.
    EXPECT_EQ(bench.uart.UartReadValue(0x80, 1, value), uart_status::PortNotOpen);
    EXPECT_EQ(value, 77u);
    auto entry = bench.lastEntry();
    EXPECT_EQ(entry.length, 0u);
    EXPECT_EQ(entry.direction, UartTrafficLog::kSent);
    EXPECT_EQ(entry.status, uart_status::PortNotOpen);

    // UartOpen returns 1 on failure, and lastOpenResult gives the reason.
    EXPECT_EQ(bench.uart.UartOpen("/dev/no-such-port", 19200), 1);
    EXPECT_EQ(bench.uart.lastOpenResult(), platform::OpenResult::NotFound);
    EXPECT_FALSE(bench.uart.isOpen());

    // A command outside the table is never written: the request wait runs out.
    bench.open();
    EXPECT_EQ(bench.uart.UartReadValue(0x99, 1, value), uart_status::NotWritten);
    entry = bench.lastEntry();
    EXPECT_EQ(entry.direction, UartTrafficLog::kSent);
    EXPECT_EQ(entry.status, uart_status::NotWritten);
    // The simulator saw no request at all.
    EXPECT_TRUE(bench.sim.traffic().requests().empty());

    // Once closed, a request ends at once rather than after the wait for its writing, which the
    // layer keeps from the port it had open: run on a thread of its own, it has ended before a
    // mark due then (the clock cannot end that wait sooner).
    bench.uart.UartClose();
    ASSERT_GT(bench.uart.waits().requestSentMs, 0);
    std::atomic<UartStatus> status = uart_status::Done;
    std::atomic<bool> ended = false;
    const testsupport::DueMark mark(std::chrono::milliseconds(bench.uart.waits().requestSentMs),
                                    [&] { return ended.load(); });
    std::thread request([&] {
        status = bench.uart.UartReadValue(0x80, 1, value);
        ended = true;
    });
    // The main thread waits until the request has ended or the mark has passed. A mark that passed
    // must then have been met in time.
    const bool settled = testsupport::waitUntil([&] { return ended || mark.passed(); });
    request.join();
    ASSERT_TRUE(settled);
    EXPECT_TRUE(!mark.passed() || mark.metInTime());
    EXPECT_EQ(status, uart_status::PortNotOpen);
    // Closing a port that is already closed still returns 0.
    EXPECT_EQ(bench.uart.UartClose(), 0);
}

namespace {

// A device that answers every request with one frame of a command no table knows.
class ForeignDevice : public sim::Device {
public:
    explicit ForeignDevice(size_t dataBytes) : dataBytes_(dataBytes) {}
    std::vector<sim::Reply> receive(std::span<const uint8_t>, uint32_t, sim::FaultPlan&) override
    {
        // Answers with a frame of command 0x99 carrying dataBytes bytes of 0x11.
        return {{sensor::buildReply(1, 0x99, std::vector<uint8_t>(dataBytes_, 0x11)), 0x99}};
    }

private:
    size_t dataBytes_;
};

}  // namespace

TEST(UartCommon, ReplyOfAnUnknownCommandIsReadToSilenceOr150Bytes)
{
    // 3 data bytes make a 7-byte frame, read until the line goes quiet, and 200 data bytes are cut
    // off at 150.
    const std::pair<size_t, uint32_t> cases[] = {{3, 7}, {200, 150}};
    for (const auto& [dataBytes, logged] : cases) {
        testsupport::SimulatedDevice<ForeignDevice> device({}, dataBytes);
        UartLayer uart(UartCommonProtocol());
        ASSERT_EQ(uart.UartOpen(device.path(), 115200), 0);
        UartLevel level;
        EXPECT_EQ(uart.UartReadLevel(1, level), uart_status::InvalidReply);
        const UartTrafficLog log = uart.trafficLog();
        // Slot 1 holds the reply that follows the request in slot 0. It is logged as a length
        // error while the call reports an invalid reply.
        EXPECT_EQ(log.direction[1], UartTrafficLog::kReceived);
        EXPECT_EQ(log.status[1], uart_status::LengthError);
        EXPECT_EQ(log.length[1], logged);
    }
}

TEST(UartCommon, BroadcastAddressAcceptsAnyAddress)
{
    Lq20Bench bench(Lq20Bench::config(115200, 5));
    bench.open();
    struct Case {
        const char* what;
        bool wrongAddress;  // the device answers from address 6
        uint8_t target;
        UartStatus result;
        int replyAddress;  // -1: no reply to look at
    };
    // The device sits at address 5. Target 255 takes a reply from any address, while target 5
    // refuses one from 6. frame[1] of the logged reply is the address it came from.
    const Case cases[] = {
        {"broadcast", false, 255, 0, 5},
        {"own address", false, 5, 0, 5},
        {"answer from another address", true, 5, uart_status::InvalidReply, 6},
        {"broadcast answered from another address", true, 255, 0, 6},
        // Another device, on another address, is not answered for.
        {"another device", false, 7, uart_status::NoAnswer, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wrongAddress)
            bench.sim.faults().add({sim::FaultKind::WrongAddress, 0x06});
        UartLevel level;
        EXPECT_EQ(bench.uart.UartReadLevel(c.target, level), c.result);
        if (c.replyAddress >= 0) {
            EXPECT_EQ(bench.lastEntry().frame[1], c.replyAddress);
        }
    }
}

TEST(UartCommon, SecondRequestLeavesOnlyAfterAQuietRead)
{
    Lq20Bench bench;
    bench.open();
    bench.device().withState([](sim::Lq20Device::State& s) { s.levelN = 100; });
    // The device answers twice in a row: the second copy must not pass for the next reply.
    bench.sim.faults().add({sim::FaultKind::DoubleFrame, 0x06});
    UartLevel level;
    ASSERT_EQ(bench.uart.UartReadLevel(1, level), 0u);
    EXPECT_EQ(level.levelN, 100u);
    bench.device().withState([](sim::Lq20Device::State& s) { s.levelN = 200; });
    ASSERT_EQ(bench.uart.UartReadLevel(1, level), 0u);
    EXPECT_EQ(level.levelN, 200u);

    const auto entries = bench.sim.traffic().entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_FALSE(entries[1].fromProgram);
    EXPECT_TRUE(entries[2].fromProgram);
    // One quiet read (17 ms at this speed; the port's poll counts whole milliseconds) lies between.
    EXPECT_GE(entries[2].time - entries[1].time, std::chrono::milliseconds(UartReadTimeoutMs(115200) - 2));
}

TEST(UartCommon, LateReplyIsNeverTakenForTheNextExchange)
{
    Lq20Bench bench;
    bench.open();
    // The reply comes 700 ms late, after the exchange has already ended with no answer.
    bench.sim.faults().add({sim::FaultKind::Late, 0x06, 1, 700});
    UartLevel level;
    ASSERT_EQ(bench.uart.UartReadLevel(1, level), uart_status::NoAnswer);
    // The late reply comes and is decoded.
    testsupport::pollUntil([&] { return bench.lastEntry().length == 9; }, 3s);
    ASSERT_EQ(bench.lastEntry().status, 0u);
    ASSERT_EQ(bench.lastEntry().length, 9u);
    // The next reply fails its checksum: nothing decoded, so nothing to take.
    bench.sim.faults().add({sim::FaultKind::CorruptChecksum, 0x06});
    // Had the late reply been kept, this read would have taken it and succeeded, so InvalidReply
    // shows it was dropped.
    EXPECT_EQ(bench.uart.UartReadLevel(1, level), uart_status::InvalidReply);
}

TEST(UartCommon, WaitsAreSetAtOpenFromTheSpeed)
{
    const std::pair<uint32_t, int> cases[] = {{2400, 1221}, {19200, 590}, {115200, 515}, {0, 590}};
    for (const auto& [baud, ms] : cases) {
        SCOPED_TRACE(baud);
        // Speed 0 opens as 19200, so the device is set to 19200 for that case. The server reports
        // the speed the program actually used.
        Lq20Bench bench(Lq20Bench::config(baud == 0 ? 19200 : baud));
        bench.open(baud);
        EXPECT_EQ(bench.uart.waits().requestSentMs, ms);
        EXPECT_EQ(bench.uart.waits().answerMs, ms);
        UartLevel level;
        EXPECT_EQ(bench.uart.UartReadLevel(1, level), 0u);
        EXPECT_EQ(bench.sim.server().programBaud(), baud == 0 ? 19200u : baud);
    }
}

TEST(UartCommon, TrafficLogWrapsAfter16Entries)
{
    Lq20Bench bench;
    std::atomic<int> announced = 0;
    // The callback runs once for each entry added to the log.
    bench.open(115200, [&](const UartTrafficLog&) { ++announced; });
    // Nine exchanges make 18 entries, two more than the 16 slots, so the ring wraps and nextSlot
    // ends at 2.
    const uint8_t commands[] = {0x06, 0x41, 0x42, 0x60, 0x4D, 0x50, 0x57, 0x5A, 0x80};
    for (uint8_t command : commands) {
        uint32_t value = 0;
        ASSERT_EQ(bench.uart.UartReadValue(command, 1, value), 0u) << int(command);
    }
    EXPECT_EQ(announced, 18);
    const UartTrafficLog log = bench.uart.trafficLog();
    EXPECT_EQ(log.nextSlot, 2u);
    // The 17th and 18th entries (the last request and its reply) overwrote slots 0 and 1.
    EXPECT_EQ(log.direction[0], UartTrafficLog::kSent);
    // A request frame is 4 bytes and 0x80's reply is 8, with the command at offset 2 in both.
    EXPECT_EQ(log.length[0], 4u);
    EXPECT_EQ(log.frame[0][2], 0x80);
    EXPECT_EQ(log.direction[1], UartTrafficLog::kReceived);
    EXPECT_EQ(log.length[1], 8u);
    EXPECT_EQ(log.frame[1][2], 0x80);
    EXPECT_EQ(log.frame[2][2], 0x41);  // the third entry stands
}
