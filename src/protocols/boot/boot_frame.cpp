/*
 * Frames payloads between STX and ETX and takes such frames apart again. put escapes each payload
 * byte, and the checksum after them, whenever it equals one of the three control bytes, so a raw
 * STX or ETX only ever marks a frame's ends. The checksum is 0xFF minus the byte sum of the
 * payload, so payload plus checksum sums to 0xFF modulo 256, which is what decodeFrame checks.
 */
#include "src/protocols/boot/boot_frame.h"

namespace boot {

namespace {

// Appends one byte, escaped; false when it does not fit.
bool put(uint8_t byte, std::span<uint8_t> out, size_t& at)
{
    const bool escaped = byte == kStx || byte == kEtx || byte == kEscape;
    // Room is checked before anything is written: an escaped byte needs two slots, and a failed
    // put writes nothing.
    if (at + (escaped ? 2 : 1) > out.size())
        return false;
    if (escaped) {
        out[at++] = kEscape;
        // STX becomes escape then 0x00, ETX becomes escape then 0x01, and the escape byte is
        // doubled; decodeFrame reverses exactly these three pairs.
        out[at++] = byte == kStx ? 0x00 : byte == kEtx ? 0x01 : kEscape;
    } else {
        out[at++] = byte;
    }
    return true;
}

}  // namespace

uint8_t frameChecksum(std::span<const uint8_t> payload)
{
    uint8_t sum = 0;
    for (uint8_t b : payload)
        sum = static_cast<uint8_t>(sum + b);
    // The sum wraps modulo 256: a payload of {0x10, 0x20} sums to 0x30, giving a checksum of 0xCF.
    return static_cast<uint8_t>(0xFF - sum);
}

size_t encodeFrame(std::span<const uint8_t> payload, uint8_t checksum, std::span<uint8_t> out)
{
    size_t at = 0;
    // A return of 0 always means no frame was built.
    if (out.empty())
        return 0;
    out[at++] = kStx;
    for (uint8_t b : payload)
        if (!put(b, out, at))
            return 0;
    // at >= out.size() means there is no slot left for the closing ETX.
    if (!put(checksum, out, at) || at >= out.size())
        return 0;
    out[at++] = kEtx;
    return at;
}

DecodeResult decodeFrame(std::span<const uint8_t> frame, std::span<uint8_t> payload, size_t& length)
{
    length = 0;
    // The shortest accepted input is STX followed by ETX, which then fails the checksum test as
    // empty.
    if (frame.size() < 2 || frame.front() != kStx || frame.back() != kEtx)
        return DecodeResult::NotFramed;
    size_t taken = 0;
    uint8_t sum = 0;
    for (size_t i = 1; i + 1 < frame.size(); ++i) {
        uint8_t b = frame[i];
        if (b == kStx || b == kEtx)
            return DecodeResult::RawControlByte;
        if (b == kEscape) {
            const uint8_t next = frame[++i];  // the last byte is 0x03, so i stays inside the frame
            if (next == 0x00)
                b = kStx;
            else if (next == 0x01)
                b = kEtx;
            else if (next == kEscape)
                b = kEscape;
            else
                return DecodeResult::BadEscape;
        }
        // The payload buffer must also hold the checksum byte: a 3-byte payload needs 4 slots.
        if (taken == payload.size())
            return DecodeResult::TooLong;
        payload[taken++] = b;
        sum = static_cast<uint8_t>(sum + b);
    }
    // Continuing the example: 0x10 + 0x20 + 0xCF = 0xFF, so the frame passes.
    if (taken == 0 || sum != 0xFF)
        return DecodeResult::BadChecksum;
    // The last decoded byte is the checksum, so the decoded bytes 0x10, 0x20, 0xCF give a length
    // of 2.
    length = taken - 1;
    payload[length] = 0;  // the checksum is not part of the payload
    return DecodeResult::Ok;
}

}  // namespace boot
