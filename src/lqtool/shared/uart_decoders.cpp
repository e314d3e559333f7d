/*
 * Decoders for the reply entries of a protocol's table, run on a frame whose checksum already
 * held. Each reads fixed offsets after the three header bytes and fills `values` in order or, for
 * blocks, `block`. None of them checks the frame's length, so an entry's length must cover the
 * last offset its decoder reads. Only the acknowledgement decoder returns something other than 0.
 */
#include "src/lqtool/shared/uart_decoders.h"

#include "platform/byte_order.h"

#include <algorithm>

namespace lqtool {

using platform::getU16;
using platform::getU24;
using platform::getU32;

UartStatus UartDecodeLevel(const uint8_t* f, size_t, UartReplyFields& r)
{
    // Frame bytes 3..7: one byte, then two 16-bit words.
    r.values[0] = f[3];
    r.values[1] = getU16(f + 4);
    r.values[2] = getU16(f + 6);
    return uart_status::Done;
}

UartStatus UartDecodeInfo(const uint8_t* f, size_t, UartReplyFields& r)
{
    // Fills all seven values: 24-bit fields at 3 and 6, then the single bytes 9, 10, 17, 19 and
    // 20; bytes 11..16 and 18 are skipped.
    r.values = {getU24(f + 3), getU24(f + 6), f[9], f[10], f[17], f[19], f[20]};
    return uart_status::Done;
}

UartStatus UartDecodeVersion(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = getU24(f + 3);
    r.values[1] = getU24(f + 6);
    r.values[2] = f[9];
    r.values[3] = f[10];
    return uart_status::Done;
}

UartStatus UartDecodeState(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = f[3];
    r.values[1] = f[4];
    r.values[2] = getU16(f + 5);
    r.values[3] = getU16(f + 7);
    r.values[4] = f[9];
    r.values[5] = f[10];
    return uart_status::Done;
}

UartStatus UartDecodeWord(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = getU16(f + 3);
    return uart_status::Done;
}

UartStatus UartDecodeByte(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = f[3];
    return uart_status::Done;
}

UartStatus UartDecodeTriple(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = getU32(f + 3);
    r.values[1] = getU32(f + 7);
    r.values[2] = getU32(f + 11);
    r.values[3] = f[15];
    return uart_status::Done;
}

UartStatus UartDecodeBlock(const uint8_t* f, size_t length, UartReplyFields& r)
{
    // Three header bytes and one checksum byte are not data, hence length - 4: a 20-byte frame
    // gives 16 bytes from offset 3. The min keeps the copy within `block`.
    const size_t n = std::min(length - 4, r.block.size());
    std::copy_n(f + 3, n, r.block.begin());
    return uart_status::Done;
}

UartStatus UartDecodeDword(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = getU32(f + 3);
    return uart_status::Done;
}

UartStatus UartDecodePair(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = getU32(f + 3);
    r.values[1] = getU32(f + 7);
    return uart_status::Done;
}

UartStatus UartDecodeStatus(const uint8_t* f, size_t, UartReplyFields& r)
{
    r.values[0] = f[3];
    // The device's status byte becomes the exchange's result, so a byte of 229 reaches the caller
    // as HubActive; it is also kept in values[0].
    return f[3];
}

}  // namespace lqtool
