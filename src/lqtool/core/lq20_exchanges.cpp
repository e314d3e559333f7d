/*
 * Runs the device's single serial exchanges on the shared layer. Each function builds a request
 * from a command code and the address, passes it to the layer's exchange, and copies the reply's
 * fields into the caller's structure only when the layer marks the reply as taken; the status is
 * returned either way. The block functions map a block index to a 32-byte slice of the caller's
 * buffer and check that slice before anything is sent.
 */
#include "src/lqtool/core/lq20_exchanges.h"

#include "src/protocols/sensor/command_family.h"

#include <algorithm>
#include <stdexcept>

namespace lqtool {

UartStatus UartReadVersion(UartLayer& uart, uint8_t address, UartVersion& version)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = uart.exchange(UartRequest(sensor::READ_SN, address), reply, taken);
    if (taken)
        version = {reply.values[0], reply.values[1], reply.values[2], reply.values[3]};
    return status;
}

UartStatus UartReadState(UartLayer& uart, uint8_t address, UartState& state)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = uart.exchange(UartRequest(sensor::GET_EXT_PARAM, address), reply, taken);
    if (taken) {
        const auto& v = reply.values;
        state = {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    return status;
}

namespace {

size_t blockOffset(uint8_t index, size_t bufferSize)
{
    // Index 3 gives bytes 96..127; with a 100-byte buffer this throws, so no request goes out for
    // a block that does not fit.
    const size_t at = size_t {index} * kUartBlockSize;
    if (at + kUartBlockSize > bufferSize)
        throw std::out_of_range("block index past the buffer");
    return at;
}

}  // namespace

UartStatus UartReadBlock(UartLayer& uart, uint8_t address, uint8_t index, std::span<uint8_t> buffer)
{
    const size_t at = blockOffset(index, buffer.size());
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = uart.exchange(UartRequest(sensor::GET_HUB_DATA, address, index), reply, taken);
    if (taken)
        std::copy_n(reply.block.begin(), kUartBlockSize, buffer.begin() + static_cast<std::ptrdiff_t>(at));
    return status;
}

UartStatus UartWriteBlock(UartLayer& uart, uint8_t address, uint8_t index, std::span<const uint8_t> buffer)
{
    const size_t at = blockOffset(index, buffer.size());
    UartPending request = UartRequest(sensor::SET_HUB_DATA, address, index);
    request.payload.assign(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                           buffer.begin() + static_cast<std::ptrdiff_t>(at + kUartBlockSize));
    UartReplyFields reply;
    bool taken = false;
    // The reply's fields are discarded; the caller gets only the status.
    return uart.exchange(request, reply, taken);
}

}  // namespace lqtool
