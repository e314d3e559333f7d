#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The LQ25 boot loader's framing: 0x02, the escaped payload and checksum, 0x03. Plain C++ without
// state, so that the boot-loader simulator frames its replies with the very same functions.
namespace boot {

constexpr uint8_t kStx = 0x02;
constexpr uint8_t kEtx = 0x03;
constexpr uint8_t kEscape = 0x10;

// The ones' complement of the 8-bit sum of the payload.
uint8_t frameChecksum(std::span<const uint8_t> payload);

// The most bytes a frame of this payload can take on the wire (every byte escaped).
constexpr size_t maxFrameLength(size_t payloadLength) { return 2 * (payloadLength + 1) + 2; }

// Writes the frame of `payload` with the given checksum byte (a fault may spoil it) into `out`
// and returns its length, or 0 when `out` is too small.
size_t encodeFrame(std::span<const uint8_t> payload, uint8_t checksum, std::span<uint8_t> out);

inline size_t encodeFrame(std::span<const uint8_t> payload, std::span<uint8_t> out)
{
    return encodeFrame(payload, frameChecksum(payload), out);
}

enum class DecodeResult { Ok, NotFramed, RawControlByte, BadEscape, TooLong, BadChecksum };

// Unescapes the bytes between 0x02 and 0x03 into `payload` (at most payload.size() bytes, the
// checksum included) and checks that they sum to 0xFF. On Ok, `length` is the payload's length
// without the checksum.
DecodeResult decodeFrame(std::span<const uint8_t> frame, std::span<uint8_t> payload, size_t& length);

}  // namespace boot
