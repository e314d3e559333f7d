#pragma once

#include "src/lqtool/shared/uart_status.h"
#include "src/lqtool/shared/uart_traffic_log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// What a serial layer built on UartLayer supplies: its request and reply tables and its waits.
namespace lqtool {

// The request an exchange leaves for the I/O thread.
struct UartPending {
    uint8_t command = 0;  // 0: nothing pending
    uint8_t address = 0;
    uint32_t value = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
    std::vector<uint8_t> payload;  // a block to write
};

inline UartPending UartRequest(uint8_t command, uint8_t address, uint32_t value = 0)
{
    UartPending request;
    request.command = command;
    request.address = address;
    request.value = value;
    return request;
}

// What the decoders fill from a reply; the exchange takes a copy.
struct UartReplyFields {
    uint8_t address = 0;
    uint8_t command = 0;  // 0 once taken: the hand-over mark
    std::array<uint32_t, 7> values {};
    std::array<uint8_t, kUartFrameMax> block {};
};

// Fills the reply fields from a frame whose checksum held; returns how the receive completes
// (0, or an acknowledgement's status byte).
using UartDecoder = UartStatus (*)(const uint8_t* frame, size_t length, UartReplyFields& reply);

struct UartReplyEntry {
    uint8_t command;
    uint8_t length;
    UartDecoder decode;
};

struct UartWaits {
    int requestSentMs = 0;
    int answerMs = 0;
};

struct UartProtocol {
    // The whole request frame, or empty for a command outside the table (nothing is sent).
    std::vector<uint8_t> (*buildRequest)(const UartPending& request);
    // The reply entry of a command, or null for a command without one.
    const UartReplyEntry* (*findReply)(uint8_t command);
    UartWaits (*waits)(uint32_t baud);
    // Send only once the receiver has seen the line quiet (or a frame with a wrong start byte);
    // otherwise a request goes out as soon as it is posted.
    bool sendAfterQuietLine = true;
    bool purgeBeforeWrite = true;
};

}  // namespace lqtool
