/*
 * Builds the hub's request frames from a table of commands and their data forms, and finds each
 * reply's expected length and decoder. It sizes the serial waits from the baud rate and bundles
 * these three functions into one protocol object for the shared layer. Each exchange helper builds
 * a request, runs `uart.exchange`, and copies fields out only when a reply was taken or the status
 * is `Done`. The chunk helpers turn a chunk number into an offset in the 4,032-byte table buffer,
 * and they throw before any traffic when the number is out of range.
 */
#include "src/hrm2/core/uart_hub.h"

#include "platform/byte_order.h"
#include "src/lqtool/shared/uart_decoders.h"
#include "src/lqtool/shared/uart_tables.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace hrm2 {

using namespace lqtool;
using namespace sensor;

namespace {

// Request table searched by `UartBuildRequestFrom`: each entry pairs a command with how its
// request carries data (none, a value, a fixed payload, or an index plus payload), and the
// trailing count sizes that value or payload. A command missing from this table gets no frame.
constexpr std::array kRequests = {
    UartRequestEntry {DATA_READ, RequestForm::NoData},
    UartRequestEntry {READ_PARAM, RequestForm::NoData},
    UartRequestEntry {READ_SN, RequestForm::NoData},
    UartRequestEntry {SET_PERIOD, RequestForm::Value, 1},
    UartRequestEntry {SET_AUTO_MODE, RequestForm::Value, 1},
    UartRequestEntry {SET_ADDR, RequestForm::Value, 1},
    UartRequestEntry {GET_EXT_PARAM, RequestForm::NoData},
    UartRequestEntry {SET_REP_MODE, RequestForm::Value, 1},
    UartRequestEntry {0x6A, RequestForm::Value, 1},
    UartRequestEntry {kReadSettings, RequestForm::NoData},
    UartRequestEntry {kWriteSettings, RequestForm::Payload, kSettingsSize},
    UartRequestEntry {GET_HUB_DATA, RequestForm::Value, 1},
    UartRequestEntry {SET_HUB_DATA, RequestForm::IndexAndPayload, kChunkSize},
    UartRequestEntry {SET_HUB_ON, RequestForm::Value, 1},
    UartRequestEntry {GET_REP_MODE_3, RequestForm::NoData},
    UartRequestEntry {SET_REP_MODE_3, RequestForm::Value, 1},
    UartRequestEntry {0x7E, RequestForm::Value, 2},
    UartRequestEntry {GET_HUB_DATA_VER, RequestForm::NoData},
    UartRequestEntry {GET_DEVICE_TYPE, RequestForm::NoData},
    UartRequestEntry {0x81, RequestForm::NoData},
    UartRequestEntry {0x82, RequestForm::Value, 2},
    UartRequestEntry {0x83, RequestForm::Payload, 6},
};

// 0x81: a word at 3, then the six bytes 5 to 10.
UartStatus UartDecodeSixBytes(const uint8_t* f, size_t, UartReplyFields& r)
{
    // The size argument is ignored; this command's reply entry expects 16 bytes, so offsets 3 to
    // 10 fall inside that length. `values[0]` is the word read by the platform helper, and
    // `values[1]` to `values[6]` are bytes 5 to 10.
    r.values[0] = platform::getU16(f + 3);
    for (size_t i = 0; i < 6; ++i)
        r.values[1 + i] = f[5 + i];
    return uart_status::Done;
}

// Every setter's reply is a plain acknowledgement of this shared length, decoded to a status only.
constexpr size_t kAck = kAckLength;

// The version reply is decoded whole (its byte 10 is the version byte) and the state reply's
// first two values are the revision and the flags, so the shared decoders serve; the settings
// and chunk replies land in the reply block.
constexpr std::array kReplies = {
    UartReplyEntry {DATA_READ, 9, UartDecodeLevel},
    UartReplyEntry {0x6A, 9, UartDecodeLevel},
    UartReplyEntry {READ_PARAM, 22, UartDecodeInfo},
    UartReplyEntry {READ_SN, 12, UartDecodeVersion},
    UartReplyEntry {GET_EXT_PARAM, 12, UartDecodeState},
    UartReplyEntry {kReadSettings, 4 + kSettingsSize, UartDecodeBlock},
    UartReplyEntry {GET_HUB_DATA, 4 + kChunkSize, UartDecodeBlock},
    UartReplyEntry {GET_REP_MODE_3, 5, UartDecodeByte},
    UartReplyEntry {GET_HUB_DATA_VER, 6, UartDecodeWord},
    UartReplyEntry {GET_DEVICE_TYPE, 8, UartDecodeDword},
    UartReplyEntry {0x81, 16, UartDecodeSixBytes},
    UartReplyEntry {SET_PERIOD, kAck, UartDecodeStatus},
    UartReplyEntry {SET_AUTO_MODE, kAck, UartDecodeStatus},
    UartReplyEntry {SET_ADDR, kAck, UartDecodeStatus},
    UartReplyEntry {SET_REP_MODE, kAck, UartDecodeStatus},
    UartReplyEntry {kWriteSettings, kAck, UartDecodeStatus},
    UartReplyEntry {SET_HUB_DATA, kAck, UartDecodeStatus},
    UartReplyEntry {SET_HUB_ON, kAck, UartDecodeStatus},
    UartReplyEntry {SET_REP_MODE_3, kAck, UartDecodeStatus},
    UartReplyEntry {0x7E, kAck, UartDecodeStatus},
    UartReplyEntry {0x82, kAck, UartDecodeStatus},
    UartReplyEntry {0x83, kAck, UartDecodeStatus},
};

// Chunks 0 to 62 are valid: chunk 5 starts at 5 × 64 = 320, and chunk 62 starts at 3968 and ends
// at 4031, the buffer's last byte. Chunk 63 and above throw.
size_t chunkOffset(uint8_t chunk)
{
    if (chunk >= kChunkCount)
        throw std::out_of_range("chunk number past the table buffer");
    return size_t {chunk} * kChunkSize;
}

}  // namespace

std::vector<uint8_t> UartBuildHubRequest(const UartPending& request) { return UartBuildRequestFrom(kRequests, request); }

const UartReplyEntry* UartFindHubReply(uint8_t command) { return UartFindReplyIn(kReplies, command); }

// The first wait is for the request and the second for the answer: with a frame time of 20 ms they
// are 1020 and 120 ms.
UartWaits UartHubWaits(uint32_t baud)
{
    const int t = UartFrameTimeMs(baud);
    return {t + 1000, t + 100};
}

const UartProtocol& UartHubProtocol()
{
    // A function-local static is built once on first use, so every caller shares the same object
    // and may keep the reference.
    static const UartProtocol protocol {UartBuildHubRequest, UartFindHubReply, UartHubWaits, false, false};
    return protocol;
}

UartStatus UartFindAddress(UartLayer& uart, uint8_t& address)
{
    UartReplyFields reply;
    bool taken = false;
    // The request goes to the broadcast address, and the answering device's own address is read
    // from the reply. `address` is left unchanged when no reply was taken, while the status is
    // returned either way.
    const UartStatus status = uart.exchange(UartRequest(READ_SN, kBroadcastAddress), reply, taken);
    if (taken)
        address = reply.address;
    return status;
}

UartStatus UartReadVersionByte(UartLayer& uart, uint8_t address, uint8_t& version)
{
    UartReplyFields reply;
    bool taken = false;
    // This is the same serial-number request as the address search, but sent to one address; the
    // version is taken from the fourth decoded value.
    const UartStatus status = uart.exchange(UartRequest(READ_SN, address), reply, taken);
    if (taken)
        version = static_cast<uint8_t>(reply.values[3]);
    return status;
}

UartStatus UartReadHubState(UartLayer& uart, uint8_t address, uint8_t& revision, uint8_t& flags)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = uart.exchange(UartRequest(GET_EXT_PARAM, address), reply, taken);
    // Both values are narrowed to a byte, and neither output changes unless a reply was taken.
    if (taken) {
        revision = static_cast<uint8_t>(reply.values[0]);
        flags = static_cast<uint8_t>(reply.values[1]);
    }
    return status;
}

UartStatus UartReadSettings(UartLayer& uart, uint8_t address, std::span<uint8_t, kSettingsSize> destination)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = uart.exchange(UartRequest(kReadSettings, address), reply, taken);
    // Unlike the helpers above, the copy depends on the status being `Done`, not just on a reply
    // being taken.
    if (status == uart_status::Done)
        std::copy_n(reply.block.begin(), kSettingsSize, destination.begin());
    return status;
}

UartStatus UartWriteSettings(UartLayer& uart, uint8_t address, std::span<const uint8_t, kSettingsSize> source)
{
    // The whole 112-byte block is the payload; the reply is discarded and only the status is
    // returned.
    UartPending request = UartRequest(kWriteSettings, address);
    request.payload.assign(source.begin(), source.end());
    UartReplyFields reply;
    bool taken = false;
    return uart.exchange(request, reply, taken);
}

UartStatus UartReadChunk(UartLayer& uart, uint8_t address, uint8_t chunk, std::span<uint8_t, kDataBufferSize> data)
{
    // The offset is computed first, so a bad chunk number throws before anything is sent.
    const size_t at = chunkOffset(chunk);
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = uart.exchange(UartRequest(GET_HUB_DATA, address, chunk), reply, taken);
    if (status == uart_status::Done)
        std::copy_n(reply.block.begin(), kChunkSize, data.begin() + static_cast<std::ptrdiff_t>(at));
    return status;
}

UartStatus UartWriteChunk(UartLayer& uart, uint8_t address, uint8_t chunk,
                          std::span<const uint8_t, kDataBufferSize> data)
{
    const size_t at = chunkOffset(chunk);
    UartPending request = UartRequest(SET_HUB_DATA, address, chunk);
    // The payload is the 64-byte slice at the chunk's offset, sent after the chunk number.
    request.payload.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                           data.begin() + static_cast<std::ptrdiff_t>(at + kChunkSize));
    UartReplyFields reply;
    bool taken = false;
    return uart.exchange(request, reply, taken);
}

}  // namespace hrm2
