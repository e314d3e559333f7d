/*
 * Holds the LQ20 tool's two command tables and the protocol object built on them. kRequests tells
 * UartBuildRequest how each command's request frame is shaped, and kReplies tells UartFindReply
 * how long each command's reply is and which decoder reads it. Both functions only hand their own
 * table to the shared lookup routines. UartCommonProtocol bundles the two functions with
 * UartCommonWaits into one object for the shared UART code. The tables are compile-time constants,
 * so nothing in this file holds state that changes.
 */
#include "src/lqtool/core/uart_common_tables.h"

#include "src/lqtool/core/lq20_exchanges.h"

#include "src/lqtool/shared/uart_decoders.h"
#include "src/lqtool/shared/uart_tables.h"
#include "src/protocols/sensor/command_family.h"

#include <array>

namespace lqtool {

namespace {

using namespace sensor;

// 0x65 is left out: it needs a guard value no part of the tool has, and nothing sends it.
constexpr std::array kRequests = {
    UartRequestEntry {DATA_READ, RequestForm::NoData},
    UartRequestEntry {READ_PARAM, RequestForm::NoData},
    UartRequestEntry {READ_SN, RequestForm::NoData},
    UartRequestEntry {READ_SOND_LEN, RequestForm::NoData},
    UartRequestEntry {READ_VCC, RequestForm::NoData},
    UartRequestEntry {READ_CAL_DATA, RequestForm::NoData},
    UartRequestEntry {GET_KU, RequestForm::NoData},
    UartRequestEntry {0x59, RequestForm::NoData},
    UartRequestEntry {GET_FF_PER_BIT, RequestForm::NoData},
    UartRequestEntry {GET_EXT_PARAM, RequestForm::NoData},
    UartRequestEntry {GET_TERMO_FLAGS, RequestForm::NoData},
    UartRequestEntry {0x79, RequestForm::NoData},
    UartRequestEntry {GET_HUB_DATA_VER, RequestForm::NoData},
    UartRequestEntry {GET_DEVICE_TYPE, RequestForm::NoData},
    UartRequestEntry {0x84, RequestForm::NoData},
    UartRequestEntry {SET_EMPTY_DATA, RequestForm::Value, 1},
    UartRequestEntry {SET_PERIOD, RequestForm::Value, 1},
    UartRequestEntry {SET_AUTO_MODE, RequestForm::Value, 1},
    UartRequestEntry {SET_ADDR, RequestForm::Value, 1},
    UartRequestEntry {SET_KU, RequestForm::Value, 1},
    UartRequestEntry {SET_FF_PER_BIT, RequestForm::Value, 1},
    UartRequestEntry {SET_REP_MODE, RequestForm::Value, 1},
    UartRequestEntry {SET_AVRG_TIME, RequestForm::Value, 1},
    UartRequestEntry {GET_HUB_DATA, RequestForm::Value, 1},
    UartRequestEntry {SET_HUB_ON, RequestForm::Value, 1},
    UartRequestEntry {SET_TERMO_FLAGS, RequestForm::Value, 1},
    UartRequestEntry {SET_SOND_LEN, RequestForm::Value, 2},
    UartRequestEntry {SET_FSM_OFFSET, RequestForm::Value, 2},
    UartRequestEntry {SET_FSM_SCALE, RequestForm::Value, 2},
    UartRequestEntry {RESET_SN, RequestForm::Value, 4},
    UartRequestEntry {SET_SN, RequestForm::SerialNumber},
    UartRequestEntry {SET_CAL_DATA, RequestForm::Calibration},
    UartRequestEntry {SET_HUB_DATA, RequestForm::IndexAndPayload, kUartBlockSize},
};

// Every write-type command answers with the same short acknowledgment, so all of their entries
// below share this length and the status decoder.
constexpr size_t kAck = sensor::kAckLength;

// Each entry pairs a command with the full length its reply must have and the decoder that reads
// it. Read commands carry their own lengths; for example, DATA_READ expects 9 bytes and
// GET_HUB_DATA expects 36.
constexpr std::array kReplies = {
    UartReplyEntry {DATA_READ, 9, UartDecodeLevel},
    UartReplyEntry {READ_PARAM, 22, UartDecodeInfo},
    UartReplyEntry {READ_SN, 12, UartDecodeVersion},
    UartReplyEntry {GET_EXT_PARAM, 12, UartDecodeState},
    UartReplyEntry {READ_SOND_LEN, 6, UartDecodeWord},
    UartReplyEntry {READ_VCC, 6, UartDecodeWord},
    UartReplyEntry {GET_HUB_DATA_VER, 6, UartDecodeWord},
    UartReplyEntry {GET_KU, 5, UartDecodeByte},
    UartReplyEntry {GET_FF_PER_BIT, 5, UartDecodeByte},
    UartReplyEntry {GET_TERMO_FLAGS, 5, UartDecodeByte},
    UartReplyEntry {READ_CAL_DATA, 17, UartDecodeTriple},
    UartReplyEntry {GET_HUB_DATA, 36, UartDecodeBlock},
    UartReplyEntry {GET_DEVICE_TYPE, 8, UartDecodeDword},
    UartReplyEntry {0x84, 12, UartDecodePair},
    UartReplyEntry {SET_SN, kAck, UartDecodeStatus},
    UartReplyEntry {SET_SOND_LEN, kAck, UartDecodeStatus},
    UartReplyEntry {SET_CAL_DATA, kAck, UartDecodeStatus},
    UartReplyEntry {SET_EMPTY_DATA, kAck, UartDecodeStatus},
    UartReplyEntry {SET_PERIOD, kAck, UartDecodeStatus},
    UartReplyEntry {SET_AUTO_MODE, kAck, UartDecodeStatus},
    UartReplyEntry {SET_ADDR, kAck, UartDecodeStatus},
    UartReplyEntry {SET_KU, kAck, UartDecodeStatus},
    UartReplyEntry {SET_FF_PER_BIT, kAck, UartDecodeStatus},
    UartReplyEntry {RESET_SN, kAck, UartDecodeStatus},
    UartReplyEntry {SET_REP_MODE, kAck, UartDecodeStatus},
    UartReplyEntry {SET_FSM_OFFSET, kAck, UartDecodeStatus},
    UartReplyEntry {SET_FSM_SCALE, kAck, UartDecodeStatus},
    UartReplyEntry {0x65, kAck, UartDecodeStatus},
    UartReplyEntry {SET_AVRG_TIME, kAck, UartDecodeStatus},
    UartReplyEntry {SET_HUB_DATA, kAck, UartDecodeStatus},
    UartReplyEntry {SET_HUB_ON, kAck, UartDecodeStatus},
    UartReplyEntry {SET_TERMO_FLAGS, kAck, UartDecodeStatus},
};

}  // namespace

// The request form in the command's kRequests entry decides which fields of the pending request go
// into the frame.
std::vector<uint8_t> UartBuildRequest(const UartPending& request) { return UartBuildRequestFrom(kRequests, request); }

// The kReplies entry for the command, as the shared search finds it.
const UartReplyEntry* UartFindReply(uint8_t command) { return UartFindReplyIn(kReplies, command); }

UartWaits UartCommonWaits(uint32_t baud)
{
    // The frame time at this baud plus a fixed 500 ms margin, so a slower speed gives a longer
    // wait.
    const int ms = UartFrameTimeMs(baud) + 500;
    // The reply wait and the second wait are the same value.
    return {ms, ms};
}

const UartProtocol& UartCommonProtocol()
{
    // Built on the first call and shared afterwards; the language guarantees that a local static
    // is initialised only once, even when callers run concurrently.
    static const UartProtocol protocol {UartBuildRequest, UartFindReply, UartCommonWaits, true, true};
    return protocol;
}

}  // namespace lqtool
