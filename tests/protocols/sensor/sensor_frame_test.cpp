/*
 * Checks the sensor frame helpers: buildRequest and buildReply make frames of three header bytes,
 * any payload and one checksum byte. checkAndRestore verifies a received frame and, in the K-Line
 * form, turns its middle bytes back into the plain form in place.
 */
#include "src/protocols/sensor/sensor_frame.h"

#include <gtest/gtest.h>

#include <numeric>


using namespace sensor;

TEST(SensorFrame, KnownChecksums)
{
    const std::string check = "123456789";
    // 0xA1 is the published CRC-8/MAXIM check value for "123456789".
    EXPECT_EQ(crc8Maxim(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xA1);
    // A request without a payload is the byte 0x31, the address (0xFF for broadcast), the command
    // and one checksum byte.
    EXPECT_EQ(buildRequest(kBroadcastAddress, 0x80), (std::vector<uint8_t> {0x31, 0xFF, 0x80, 0x78}));
}

TEST(SensorFrame, KLineFormOfAShortRequestChangesOnlyItsChecksum)
{
    const auto plain = buildRequest(5, 0x41);
    const auto kline = buildRequest(5, 0x41, {}, FrameForm::KLine);
    ASSERT_EQ(kline.size(), 4u);
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 3, kline.begin()));
    EXPECT_EQ(kline[3], kLineChecksum(kline.data(), 3));
}

TEST(SensorFrame, KLineRoundTripForEveryLength)
{
    for (size_t n = 5; n <= 41; ++n) {
        // n is the whole frame's length, so the payload takes n − 4 bytes, from 1 up to 37.
        std::vector<uint8_t> payload(n - 4);
        std::iota(payload.begin(), payload.end(), static_cast<uint8_t>(n * 7));
        const auto plain = buildRequest(3, 0x6E, payload);
        auto wire = buildRequest(3, 0x6E, payload, FrameForm::KLine);
        EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 3, wire.begin())) << n;
        // The checksum byte is left out of both comparisons because the two forms compute it
        // differently.
        EXPECT_NE(std::vector<uint8_t>(wire.begin() + 3, wire.end() - 1),
                  std::vector<uint8_t>(plain.begin() + 3, plain.end() - 1)) << n;
        ASSERT_TRUE(checkAndRestore(wire.data(), wire.size(), FrameForm::KLine)) << n;
        EXPECT_TRUE(std::equal(plain.begin(), plain.end() - 1, wire.begin())) << n;
    }
}

TEST(SensorFrame, AFlippedPayloadBitFailsInBothForms)
{
    const uint8_t data[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
    for (FrameForm form : {FrameForm::Normal, FrameForm::KLine}) {
        for (int bit = 0; bit < 8; ++bit) {
            auto frame = buildReply(1, 0x06, data, form);
            const auto before = frame;
            // Byte 5 lies in the payload, after the three header bytes.
            frame[5] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_FALSE(checkAndRestore(frame.data(), frame.size(), form));
            frame[5] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_EQ(frame, before);  // a failed check leaves the frame as it was
        }
    }
}
