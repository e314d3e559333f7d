/*
 * Checks the boot protocol's framing: encodeFrame wraps a payload between 0x02 and 0x03, adds a
 * checksum and escapes control bytes, and decodeFrame undoes this and says why it refuses a frame.
 * The cases fix the rules. 0x02, 0x03 and 0x10 go out as 0x10 followed by 0x00, 0x01 and 0x10. The
 * checksum is escaped the same way, and it is the complement of the byte sum, so sum plus checksum
 * is 0xFF.
 */
#include "src/protocols/boot/boot_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encode(const Bytes& payload)
{
    // The buffer is sized with maxFrameLength and then cut back to the length encodeFrame returns.
    Bytes out(boot::maxFrameLength(payload.size()));
    out.resize(boot::encodeFrame(payload, out));
    return out;
}

TEST(BootFrame, EscapesPayloadAndChecksum)
{
    struct Case {
        Bytes payload;
        Bytes frame;
    };
    // 0x00 sums to 0x00, so its checksum is 0xFF; 0x05, 0x01, 0x10 sums to 0x16, giving 0xE9.
    const Case cases[] = {
        // 0x02 + 0x03 + 0x10 = 0x15, so the checksum is 0xEA.
        {{0x02, 0x03, 0x10}, {0x02, 0x10, 0x00, 0x10, 0x01, 0x10, 0x10, 0xEA, 0x03}},
        {{0x00}, {0x02, 0x00, 0xFF, 0x03}},
        {{0xFC}, {0x02, 0xFC, 0x10, 0x01, 0x03}},  // checksum 0x03
        {{0xFD}, {0x02, 0xFD, 0x10, 0x00, 0x03}},  // checksum 0x02
        {{0xEF}, {0x02, 0xEF, 0x10, 0x10, 0x03}},  // checksum 0x10
        {{0x05, 0x01, 0x10}, {0x02, 0x05, 0x01, 0x10, 0x10, 0xE9, 0x03}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.payload), c.frame);
        // Sixteen bytes is more room than any case's payload needs.
        Bytes payload(16);
        size_t length = 0;
        ASSERT_EQ(boot::decodeFrame(c.frame, payload, length), boot::DecodeResult::Ok);
        payload.resize(length);
        EXPECT_EQ(payload, c.payload);
    }
    EXPECT_EQ(boot::frameChecksum(Bytes {0x02, 0x03, 0x10}), 0xEA);
}

TEST(BootFrame, LargestRequestFitsEvenFullyEscaped)
{
    const Bytes payload(1033, 0x10);  // its checksum, 0x6F, needs no escape
    Bytes out(2074);
    // Every payload byte takes two bytes, plus the start, checksum and end bytes: 1 + 2066 + 1 + 1
    // = 2069.
    EXPECT_EQ(boot::encodeFrame(payload, out), 1u + 2 * 1033 + 1 + 1);
    EXPECT_LE(boot::maxFrameLength(1033), 2074u);
    Bytes tooSmall(100);
    // A buffer that is too small yields 0 rather than a partial frame.
    EXPECT_EQ(boot::encodeFrame(payload, tooSmall), 0u);
}

TEST(BootFrame, RejectsMalformedFrames)
{
    using R = boot::DecodeResult;
    struct Case {
        const char* what;
        Bytes frame;
        R result;
    };
    // 0x05 has checksum 0xFA, so 0xFB is wrong. A frame with no checksum byte at all counts as a
    // checksum failure. Four payload bytes with checksum 0xFB are refused as TooLong against the
    // four-byte buffer.
    const Case cases[] = {
        {"no start byte", {0x01, 0x05, 0xFA, 0x03}, R::NotFramed},
        {"no end byte", {0x02, 0x05, 0xFA}, R::NotFramed},
        {"a lone start byte", {0x02}, R::NotFramed},
        {"raw 0x02 inside", {0x02, 0x02, 0xFD, 0x03}, R::RawControlByte},
        {"raw 0x03 inside", {0x02, 0x03, 0xFC, 0x03}, R::RawControlByte},
        {"escape of another byte", {0x02, 0x10, 0x05, 0xFA, 0x03}, R::BadEscape},
        {"escape before the end", {0x02, 0xFF, 0x10, 0x03}, R::BadEscape},
        {"wrong checksum", {0x02, 0x05, 0xFB, 0x03}, R::BadChecksum},
        {"nothing inside", {0x02, 0x03}, R::BadChecksum},
        {"longer than the buffer", {0x02, 0x01, 0x01, 0x01, 0x01, 0xFB, 0x03}, R::TooLong},
    };
    for (const Case& c : cases) {
        Bytes payload(4);
        // Starting from 99 shows that each failure sets the length back to zero.
        size_t length = 99;
        EXPECT_EQ(boot::decodeFrame(c.frame, payload, length), c.result) << c.what;
        EXPECT_EQ(length, 0u) << c.what;
    }
}

}  // namespace
