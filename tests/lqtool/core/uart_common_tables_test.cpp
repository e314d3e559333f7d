/*
 * Checks the tables behind the common UART protocol. They cover how each command's request data is
 * packed into a frame, which commands build no frame at all, the expected length of each reply,
 * and the waits and fallback speed chosen from a baud rate.
 */
#include "src/lqtool/core/uart_common_tables.h"
#include "src/lqtool/shared/uart_common.h"
#include "tests/support/request_frame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lqtool;

namespace {

// Addresses every request to 0x07, the address that requestData is told to expect when it cuts out
// the data.
UartPending request(uint8_t command, uint32_t value = 0, uint32_t value2 = 0, uint32_t value3 = 0)
{
    UartPending r = UartRequest(command, 0x07, value);
    r.value2 = value2;
    r.value3 = value3;
    return r;
}

}  // namespace

TEST(UartCommonTables, RequestFramesByGroup)
{
    struct Case {
        const char* group;
        UartPending request;
        std::vector<uint8_t> data;  // between the command and the checksum
    };
    UartPending block = request(0x6E, 0x0F);
    for (uint8_t i = 0; i < 32; ++i)
        block.payload.push_back(static_cast<uint8_t>(0xA0 + i));
    std::vector<uint8_t> blockData {0x0F};
    blockData.insert(blockData.end(), block.payload.begin(), block.payload.end());

    // Each group takes from the values only the bytes it needs, low byte first. 0x43 takes three
    // bytes each of value and value2 and one of value3, dropping the 0xAA and 0xBB tops. A block
    // write sends its index and then the 32 payload bytes.
    const Case cases[] = {
        {"no data", request(0x06, 0xFFFFFFFF), {}},
        {"no data 0x80", request(0x80), {}},
        {"one byte takes the low byte", request(0x54, 0x1234), {0x34}},
        {"block read index", request(0x6D, 15), {15}},
        {"two bytes", request(0x4E, 0x12345678), {0x78, 0x56}},
        {"four bytes", request(0x5F, 0x12345678), {0x78, 0x56, 0x34, 0x12}},
        {"0x43: three, three and one byte", request(0x43, 0xAA030201, 0xBB060504, 0x0807),
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}},
        {"0x52: three words and a zero", request(0x52, 0x04030201, 0x08070605, 0x0C0B0A09),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}},
        {"block write", block, blockData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(testsupport::requestData(UartBuildRequest(c.request), 0x07, c.request.command), c.data);
    }
}

TEST(UartCommonTables, CommandsOutsideTheTableBuildNothing)
{
    for (uint8_t command : {0x00, 0x44, 0x65, 0x99})
        EXPECT_TRUE(UartBuildRequest(request(command)).empty()) << int(command);
}

TEST(UartCommonTables, ReplyLengths)
{
    // Lengths count the whole reply frame, so 0x80's four data bytes plus four more make 8.
    const std::pair<uint8_t, uint8_t> lengths[] = {
        {0x06, 9}, {0x41, 22}, {0x42, 12}, {0x60, 12}, {0x4D, 6}, {0x50, 6}, {0x7F, 6}, {0x57, 5},
        {0x5A, 5}, {0x77, 5}, {0x51, 17}, {0x6D, 36}, {0x80, 8}, {0x84, 12}, {0x6E, 5}, {0x55, 5},
    };
    for (const auto& [command, length] : lengths) {
        const UartReplyEntry* entry = UartFindReply(command);
        ASSERT_NE(entry, nullptr) << int(command);
        EXPECT_EQ(entry->length, length) << int(command);
    }
    EXPECT_EQ(UartFindReply(0x99), nullptr);
}

TEST(UartCommonTables, WaitsFollowTheSpeed)
{
    const std::pair<uint32_t, int> waits[] = {{2400, 1221}, {19200, 590}, {115200, 515}};
    for (const auto& [baud, ms] : waits) {
        // Both waits get the same value for a given speed.
        EXPECT_EQ(UartCommonWaits(baud).requestSentMs, ms) << baud;
        EXPECT_EQ(UartCommonWaits(baud).answerMs, ms) << baud;
    }
    // A speed the layer does not know (0 from a damaged settings file) counts as 19200.
    EXPECT_EQ(UartCommonWaits(0).answerMs, 590);
    EXPECT_EQ(UartEffectiveBaud(0), 19200u);
    EXPECT_EQ(UartEffectiveBaud(12345), 19200u);
    EXPECT_EQ(UartEffectiveBaud(14400), 14400u);
}
