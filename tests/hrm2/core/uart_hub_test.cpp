/*
 * Checks the hub side of the UART protocol: how each command form is framed, the reply-length
 * table, and the waits derived from the baud. Against a simulated hub, it checks how replies are
 * decoded and how short, corrupt, misaddressed and late replies are handled. It also checks that
 * 64-byte chunk transfers move only their own bytes. A frame holds one byte before the address,
 * then the address, the command, any data and a checksum.
 */
#include "tests/hrm2/core/hub_bench.h"

#include "tests/support/poll_until.h"
#include "tests/support/request_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

using namespace hrm2;
using lqtool::UartPending;
using lqtool::UartRequest;
namespace uart_status = lqtool::uart_status;

namespace {

// Returns n bytes counting up from first, wrapping past 255.
std::vector<uint8_t> bytesFrom(uint8_t first, size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(first + i);
    return v;
}

}  // namespace

TEST(UartHub, RequestFramesByForm)
{
    struct Case {
        const char* form;
        UartPending request;
        std::vector<uint8_t> data;  // between the command and the checksum
    };
    // Builds a request to address 0x07, then gives it an explicit payload for the forms that carry
    // a block.
    const auto with = [](uint8_t command, uint32_t value, std::vector<uint8_t> payload) {
        UartPending r = UartRequest(command, 0x07, value);
        r.payload = std::move(payload);
        return r;
    };
    // A chunk write carries the chunk number 0x3E (62) before its 64 bytes, which makes 65 data
    // bytes in a 69-byte frame.
    std::vector<uint8_t> chunkData {0x3E};
    const std::vector<uint8_t> chunk = bytesFrom(0x10, 64);
    chunkData.insert(chunkData.end(), chunk.begin(), chunk.end());
    // One- and two-byte forms take the value's low bytes, low byte first, so 0x12345678 becomes
    // 0x78 0x56; a settings frame is 112 data bytes plus four framing bytes.
    const Case cases[] = {
        {"no data", UartRequest(0x6B, 0x07, 0xFFFF), {}},
        {"no data 0x80", UartRequest(0x80, 0x07), {}},
        {"one byte takes the low byte", UartRequest(0x55, 0x07, 0x1234), {0x34}},
        {"chunk read", UartRequest(0x6D, 0x07, 62), {62}},
        {"two bytes", UartRequest(0x7E, 0x07, 0x12345678), {0x78, 0x56}},
        {"six bytes", with(0x83, 0, bytesFrom(1, 6)), bytesFrom(1, 6)},
        {"settings block, 116 bytes", with(0x6C, 0, bytesFrom(0x20, 112)), bytesFrom(0x20, 112)},
        {"chunk write, 69 bytes", with(0x6E, 0x3E, chunk), chunkData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(testsupport::requestData(UartBuildHubRequest(c.request), 0x07, c.request.command), c.data);
    }
    // Codes outside the hub's table are dropped: no frame at all.
    for (uint8_t command : {0x84, 0x43, 0x99})
        EXPECT_TRUE(UartBuildHubRequest(UartRequest(command, 1)).empty()) << int(command);
}

TEST(UartHub, ReplyLengthsAndWaits)
{
    // Pairs each command with its expected reply length in bytes, with framing included.
    const std::pair<uint8_t, uint8_t> lengths[] = {
        {0x06, 9}, {0x6A, 9}, {0x41, 22}, {0x42, 12}, {0x60, 12}, {0x6B, 116}, {0x6D, 68},
        {0x7B, 5}, {0x7F, 6}, {0x80, 8}, {0x81, 16}, {0x6C, 5}, {0x6E, 5}, {0x83, 5},
    };
    for (const auto& [command, length] : lengths) {
        const lqtool::UartReplyEntry* entry = UartFindHubReply(command);
        ASSERT_NE(entry, nullptr) << int(command);
        EXPECT_EQ(entry->length, length) << int(command);
    }
    EXPECT_EQ(UartFindHubReply(0x84), nullptr);

    struct Wait {
        uint32_t baud;
        int requestSentMs, answerMs;
    };
    // In each case the request-sent wait is the answer wait plus 900 ms; at 9600 baud that is 280
    // + 900 = 1180.
    for (const Wait& w : {Wait {9600, 1180, 280}, Wait {19200, 1090, 190}, Wait {57600, 1030, 130},
                          Wait {2400, 1721, 821}, Wait {115200, 1015, 115}}) {
        EXPECT_EQ(UartHubWaits(w.baud).requestSentMs, w.requestSentMs) << w.baud;
        EXPECT_EQ(UartHubWaits(w.baud).answerMs, w.answerMs) << w.baud;
    }
}

TEST(UartHub, ExchangesDecodeTheHubsReplies)
{
    // The hub sits at address 9 at 115200 baud, and the state fields set below let each decoded
    // value be matched against them.
    HubBench bench(HubBench::config(115200, 9, {{2, 12, 0}}));
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        s.revision = 0xF3;
        s.stateFlags = 0x08;
        s.mode = 0x81;
        s.serial = 0x123456;
        s.interval = 30;
    });
    bench.open();
    using Values = UartExchange::Values;
    UartLayer& uart = bench.uart;
    const auto value = [&uart](uint8_t command) { return UartExchange::readValue(uart, command, 9); };
    // Each case names an exchange, runs one call that fills its values and returns a status, and
    // lists the values it must give; the device type packs its four characters low byte first into
    // one 32-bit value.
    const UartExchange cases[] = {
        {"version byte", [&](Values& v) {
             uint8_t version = 0;
             const UartStatus status = UartReadVersionByte(uart, 9, version);
             v = {version};
             return status;
         }, {0x11}},
        {"hub state", [&](Values& v) {
             uint8_t revision = 0, flags = 0;
             const UartStatus status = UartReadHubState(uart, 9, revision, flags);
             v = {revision, flags};
             return status;
         }, {0xF3, 0x08}},
        {"info", [&](Values& v) {
             lqtool::UartInfo i;
             const UartStatus status = uart.UartReadInfo(9, i);
             v = {i.serial, i.version, i.address, i.interval, i.flags};
             return status;
         }, {0x123456, 0x11, 9, 30, 7 << 2}},
        {"level of the sensor at 2", [&](Values& v) {
             lqtool::UartLevel l;
             const UartStatus status = uart.UartReadLevel(2, l);
             // The code read back is the level shifted up by four bits.
             v = {l.levelN, l.codeC};
             return status;
         }, {2047, 2047 << 4}},
        {"mode byte", value(0x7B), {0x81}},
        {"table version", value(0x7F), {256}},
        {"device type", value(0x80), {'H' | 'R' << 8 | 'M' << 16 | static_cast<uint32_t>('2') << 24}},
        {"address from any device", [&](Values& v) {
             uint8_t address = 0;
             const UartStatus status = UartFindAddress(uart, address);
             v = {address};
             return status;
         }, {9}},
    };
    expectExchanges(cases);
}

TEST(UartHub, BrokenSettingsReplyGives5AndLeavesTheDestination)
{
    struct Case {
        const char* what;
        sim::Fault fault;
        UartStatus logged;
    };
    // A short reply is logged as a length error and a corrupt one as a checksum error, yet the
    // call returns the same invalid-reply status for both.
    const Case cases[] = {
        {"short", {sim::FaultKind::DropBytes, 0x6B, 1, 50}, uart_status::LengthError},
        {"corrupt", {sim::FaultKind::CorruptChecksum, 0x6B}, uart_status::CrcError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HubBench bench;
        bench.open();
        std::array<uint8_t, kSettingsSize> settings;
        // The 0xEE fill shows whether a failed read wrote anything into the destination.
        settings.fill(0xEE);
        const auto before = settings;
        bench.sim.faults().add(c.fault);
        EXPECT_EQ(UartReadSettings(bench.uart, 1, settings), uart_status::InvalidReply);
        EXPECT_EQ(bench.lastEntry().status, c.logged);
        EXPECT_EQ(settings, before);
        // The fault is used up by the first reply, so a second read succeeds and overwrites the
        // fill.
        ASSERT_EQ(UartReadSettings(bench.uart, 1, settings), 0u);
        EXPECT_EQ(settings[0], 0x00);  // version 0x0100, low byte first
        EXPECT_EQ(settings[1], 0x01);
    }
}

TEST(UartHub, ReplyAddressCountsUnlessTheRequestWentTo255)
{
    HubBench bench(HubBench::config(115200, 5));
    bench.open();
    uint8_t revision = 0, flags = 0;
    struct Case {
        uint8_t target;
        UartStatus result;
    };
    // Each pass adds two faults, each raising the reply address by one, so the hub at 5 answers
    // from 7; a request to 5 rejects that reply, while a request to 255 accepts any address.
    for (const Case& c : {Case {5, uart_status::InvalidReply}, Case {255, uart_status::Done}}) {
        // Twice one up: the hub at 5 answers from 7.
        bench.sim.faults().add({sim::FaultKind::WrongAddress, 0x60});
        bench.sim.faults().add({sim::FaultKind::WrongAddress, 0x60});
        EXPECT_EQ(UartReadHubState(bench.uart, c.target, revision, flags), c.result) << int(c.target);
        EXPECT_EQ(bench.lastEntry().frame[1], 7);
    }
}

TEST(UartHub, ChunksMoveTheirOwnBytes)
{
    HubBench bench;
    bench.open();
    std::array<uint8_t, kDataBufferSize> data {};
    // The i * 7 + 3 pattern makes a byte that lands in the wrong place fail to match.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + 3);
    ASSERT_EQ(UartWriteChunk(bench.uart, 1, 62, data), 0u);
    const std::vector<uint8_t> request = requestFrames(bench.sim.traffic()).back();
    // Chunk 62 starts at 62 * 64 = 3968 and is the last chunk in the buffer; its request carries
    // the chunk number at index 3 and the 64 bytes after it.
    ASSERT_EQ(request.size(), 69u);
    EXPECT_EQ(request[3], 62);
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 4, request.end() - 1),
              std::vector<uint8_t>(data.begin() + 3968, data.end()));
    bench.hub().withState([&](sim::Hrm2Hub::State& s) {
        EXPECT_TRUE(std::equal(s.data.begin() + 3968, s.data.end(), data.begin() + 3968));
    });

    std::array<uint8_t, kDataBufferSize> back {};
    ASSERT_EQ(UartReadChunk(bench.uart, 1, 62, back), 0u);
    EXPECT_TRUE(std::equal(back.begin() + 3968, back.end(), data.begin() + 3968));
    // A chunk read writes only that chunk's 64 bytes and leaves the rest of the zeroed buffer as
    // it was.
    EXPECT_TRUE(std::all_of(back.begin(), back.begin() + 3968, [](uint8_t b) { return b == 0; }));
    // Chunk 63 would start at 4032, the end of the buffer, so the call throws instead of reading.
    EXPECT_THROW(UartReadChunk(bench.uart, 1, 63, back), std::out_of_range);
}

TEST(UartHub, LateReplyIsNotTakenForTheNextChunk)
{
    HubBench bench;
    bench.open();
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        std::fill_n(s.data.begin() + 64 * 5, 64, 0x55);
        std::fill_n(s.data.begin() + 64 * 6, 64, 0x66);
    });
    std::array<uint8_t, kDataBufferSize> data {};
    // Delays the next chunk-read reply, so the read of chunk 5 gives up with no answer.
    bench.sim.faults().add({sim::FaultKind::Late, 0x6D, 1, 300});
    ASSERT_EQ(UartReadChunk(bench.uart, 1, 5, data), uart_status::NoAnswer);
    EXPECT_EQ(data[64 * 5], 0);
    // Wait for the late reply to come in and be decoded.
    testsupport::pollUntil([&] { return bench.lastEntry().frame.size() == 68; }, std::chrono::seconds(3));
    ASSERT_EQ(bench.lastEntry().frame.size(), 68u);
    // The next read must take chunk 6's own reply rather than the late one for chunk 5, and the
    // late bytes must never reach chunk 5's place.
    ASSERT_EQ(UartReadChunk(bench.uart, 1, 6, data), 0u);
    EXPECT_EQ(data[64 * 6], 0x66);
    EXPECT_EQ(data[64 * 5], 0);
}
