/*
 * Holds the common UART command set in two tables keyed by command byte: how each request's data
 * is packed, and each reply's expected length and decoder. UartBuildRequest finds the command's
 * form, packs UartPending's fields into data bytes and hands them, with the address and command,
 * to sensor::buildRequest. A command without an entry gives an empty vector. UartFindReply gives
 * the reply entry or null, and UartCommonWaits gives the same wait for both slots.
 * UartCommonProtocol bundles these three functions for the exchange code.
 */
#include "uart_common_tables.h"

#include "lq20_exchanges.h"

#include "platform/byte_order.h"
#include "src/link/command_family.h"
#include "src/link/sensor_frame.h"
#include "src/lqtool/shared/uart_decoders.h"

#include <algorithm>
#include <array>

namespace lqtool {

namespace {

// The layouts of request data; each case of UartBuildRequest's switch fills one of them.
enum class RequestForm { NoData, OneByte, TwoBytes, FourBytes, SerialNumber, Calibration, Block };

struct RequestEntry {
    uint8_t command;
    RequestForm form;
};

using namespace sensor;

// 0x65 is left out: it needs a guard value no part of the tool has, and nothing sends it.
constexpr std::array kRequests = {
    RequestEntry {DATA_READ, RequestForm::NoData},
    RequestEntry {READ_PARAM, RequestForm::NoData},
    RequestEntry {READ_SN, RequestForm::NoData},
    RequestEntry {READ_SOND_LEN, RequestForm::NoData},
    RequestEntry {READ_VCC, RequestForm::NoData},
    RequestEntry {READ_CAL_DATA, RequestForm::NoData},
    RequestEntry {GET_KU, RequestForm::NoData},
    RequestEntry {0x59, RequestForm::NoData},
    RequestEntry {GET_FF_PER_BIT, RequestForm::NoData},
    RequestEntry {GET_EXT_PARAM, RequestForm::NoData},
    RequestEntry {GET_TERMO_FLAGS, RequestForm::NoData},
    RequestEntry {0x79, RequestForm::NoData},
    RequestEntry {GET_HUB_DATA_VER, RequestForm::NoData},
    RequestEntry {GET_DEVICE_TYPE, RequestForm::NoData},
    RequestEntry {0x84, RequestForm::NoData},
    RequestEntry {SET_EMPTY_DATA, RequestForm::OneByte},
    RequestEntry {SET_PERIOD, RequestForm::OneByte},
    RequestEntry {SET_AUTO_MODE, RequestForm::OneByte},
    RequestEntry {SET_ADDR, RequestForm::OneByte},
    RequestEntry {SET_KU, RequestForm::OneByte},
    RequestEntry {SET_FF_PER_BIT, RequestForm::OneByte},
    RequestEntry {SET_REP_MODE, RequestForm::OneByte},
    RequestEntry {SET_AVRG_TIME, RequestForm::OneByte},
    RequestEntry {GET_HUB_DATA, RequestForm::OneByte},
    RequestEntry {SET_HUB_ON, RequestForm::OneByte},
    RequestEntry {SET_TERMO_FLAGS, RequestForm::OneByte},
    RequestEntry {SET_SOND_LEN, RequestForm::TwoBytes},
    RequestEntry {SET_FSM_OFFSET, RequestForm::TwoBytes},
    RequestEntry {SET_FSM_SCALE, RequestForm::TwoBytes},
    RequestEntry {RESET_SN, RequestForm::FourBytes},
    RequestEntry {SET_SN, RequestForm::SerialNumber},
    RequestEntry {SET_CAL_DATA, RequestForm::Calibration},
    RequestEntry {SET_HUB_DATA, RequestForm::Block},
};

// The expected length of a reply that is a bare acknowledgement, used by every setting command
// below.
constexpr size_t kAck = sensor::kAckLength;

// Each entry holds the command, the expected reply length and the decoder for that reply. A
// command with no entry here makes UartFindReply return null.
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

std::vector<uint8_t> UartBuildRequest(const UartPending& r)
{
    // A linear search, so the first entry wins if a command is listed twice.
    const auto entry = std::find_if(kRequests.begin(), kRequests.end(),
                                    [&](const RequestEntry& e) { return e.command == r.command; });
    // An unknown command builds no frame at all: the caller gets an empty vector.
    if (entry == kRequests.end())
        return {};
    std::vector<uint8_t> data;
    switch (entry->form) {
    case RequestForm::NoData:
        break;
    case RequestForm::OneByte:
        // Only the low byte is sent: a value of 300 goes out as 44.
        data = {static_cast<uint8_t>(r.value)};
        break;
    case RequestForm::TwoBytes:
        data.resize(2);
        // Only the low 16 bits are kept: 70000 goes out as 4464.
        platform::putU16(data.data(), static_cast<uint16_t>(r.value));
        break;
    case RequestForm::FourBytes:
        data.resize(4);
        platform::putU32(data.data(), r.value);
        break;
    case RequestForm::SerialNumber:
        // Seven bytes: value and value2 as two 24-bit fields at offsets 0 and 3, then the low byte
        // of value3 at offset 6.
        data.resize(7);
        platform::putU24(data.data(), r.value);
        platform::putU24(data.data() + 3, r.value2);
        data[6] = static_cast<uint8_t>(r.value3);
        break;
    case RequestForm::Calibration:
        // The three 32-bit fields fill twelve of the thirteen bytes; resize zero-fills, so byte 12
        // goes out as 0.
        data.resize(13);
        platform::putU32(data.data(), r.value);
        platform::putU32(data.data() + 4, r.value2);
        platform::putU32(data.data() + 8, r.value3);
        break;
    case RequestForm::Block:
        // assign zero-fills the block. A 10-byte payload lands in bytes 1 to 10 with zeros after
        // it, and a payload longer than kUartBlockSize is cut to that size.
        data.assign(1 + kUartBlockSize, 0);
        data[0] = static_cast<uint8_t>(r.value);
        std::copy_n(r.payload.begin(), std::min(r.payload.size(), kUartBlockSize), data.begin() + 1);
        break;
    }
    // The data, empty for NoData commands, is framed with the address and command.
    return sensor::buildRequest(r.address, r.command, data);
}

const UartReplyEntry* UartFindReply(uint8_t command)
{
    const auto entry = std::find_if(kReplies.begin(), kReplies.end(),
                                    [&](const UartReplyEntry& e) { return e.command == command; });
    return entry == kReplies.end() ? nullptr : &*entry;
}

UartWaits UartCommonWaits(uint32_t baud)
{
    // Both waits are one frame time plus a 500 ms margin: a frame time of 20 ms gives {520, 520}.
    const int ms = UartFrameTimeMs(baud) + 500;
    return {ms, ms};
}

const UartProtocol& UartCommonProtocol()
{
    // A function-local static is built once, on the first call, and every call returns that same
    // object.
    static const UartProtocol protocol {UartBuildRequest, UartFindReply, UartCommonWaits, true, true};
    return protocol;
}

}  // namespace lqtool
