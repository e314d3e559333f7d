#include "src/protocols/sensor/sensor_frame.h"
#include "src/quarvel/link/reply_assembler.h"

#include <gtest/gtest.h>

using namespace quarvel;

using sensor::buildReply;

namespace {

class Assembler : public ::testing::Test {
protected:
    void feed(const std::vector<uint8_t>& bytes) { assembler.AppendBytes(bytes.data(), bytes.size()); }
    static std::vector<uint8_t> dataFrame(uint16_t n)
    {
        const uint8_t d[] = {21, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), 0x30, 0x75};
        return buildReply(1, 0x06, d);
    }

    ReplySlots slots;
    platform::Event replyEvent {false};
    std::atomic<bool> kLine {false};
    THandlerCommandToRead assembler {slots, replyEvent, kLine};
};

}  // namespace

TEST_F(Assembler, AFrameInFragmentsIsStoredOnceWhole)
{
    const auto frame = dataFrame(512);
    feed({frame.begin(), frame.begin() + 2});
    feed({frame.begin() + 2, frame.begin() + 6});
    EXPECT_FALSE(replyEvent.isSet());
    feed({frame.begin() + 6, frame.end()});
    EXPECT_TRUE(replyEvent.wait(0));
    EXPECT_EQ(slots.read(0x06), frame);
}

TEST_F(Assembler, NoiseBadChecksumsAndUnknownCodesAreDropped)
{
    auto bad = dataFrame(1);
    bad.back() ^= 1;
    feed(bad);
    const auto unknown = buildReply(1, 0x99, std::vector<uint8_t> {1});
    feed(unknown);
    auto noisy = dataFrame(2);
    noisy.insert(noisy.begin(), 0x00);  // a read not starting with 0x3E empties the assembler
    feed(noisy);
    EXPECT_FALSE(replyEvent.isSet());
    EXPECT_FALSE(slots.filled(0x06));
    feed(dataFrame(3));  // the next good frame is not spoiled by what went before
    EXPECT_TRUE(slots.filled(0x06));
}

TEST_F(Assembler, EveryWholeFrameOfAReadIsStored)
{
    // A late data frame and the identity reply that answers the next request, in one read.
    auto two = dataFrame(10);
    const auto identity = buildReply(1, 0x80, std::vector<uint8_t> {'L', 'Q', '1', '1'});
    two.insert(two.end(), identity.begin(), identity.end());
    const auto third = dataFrame(20);
    two.insert(two.end(), third.begin(), third.begin() + 4);
    feed(two);
    EXPECT_EQ(slots.read(0x06), dataFrame(10));
    EXPECT_EQ(slots.read(0x80), identity);
    feed({third.begin() + 4, third.end()});  // the tail of a third frame completes it
    EXPECT_EQ(slots.read(0x06), dataFrame(20));
}

TEST_F(Assembler, ProbeLengthReplyTakesTheFormItWasAskedIn)
{
    const auto km = buildReply(1, 0x4D, std::vector<uint8_t> {0xE8, 0x03});
    assembler.setLongForm(true);
    feed(km);
    EXPECT_TRUE(slots.filled(0x4D, true));
    EXPECT_EQ(slots.read(0x4D, true), km);

    // Asked in the short form, a 6-byte reply is checked as 5 bytes and so dropped.
    assembler.clearForRequest();
    assembler.setLongForm(false);
    feed(km);
    EXPECT_FALSE(slots.filled(0x4D, false));
    const auto kt = buildReply(1, 0x4D, std::vector<uint8_t> {3});
    feed(kt);
    EXPECT_EQ(slots.read(0x4D, false), kt);
}

TEST_F(Assembler, ClearingForARequestForgetsLateRepliesAndPartialFrames)
{
    feed(dataFrame(5));
    const auto partial = dataFrame(6);
    feed({partial.begin(), partial.begin() + 4});
    assembler.clearForRequest();
    EXPECT_FALSE(replyEvent.isSet());
    EXPECT_FALSE(slots.filled(0x06));
    feed(dataFrame(7));
    EXPECT_EQ(slots.read(0x06), dataFrame(7));
}

TEST_F(Assembler, NeverHoldsMoreThan256Bytes)
{
    // Line noise starting with 0x3E and a code of a long reply: the excess is dropped.
    std::vector<uint8_t> noise(300, 0x41);
    noise[0] = 0x3E;
    feed(noise);
    feed(noise);
    EXPECT_FALSE(replyEvent.isSet());
}

TEST_F(Assembler, KLineRepliesAreRestored)
{
    kLine = true;
    const uint8_t d[] = {21, 0x00, 0x02, 0x30, 0x75};
    feed(buildReply(1, 0x06, d, sensor::FrameForm::KLine));
    const auto stored = slots.read(0x06);
    const auto plain = buildReply(1, 0x06, d);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end() - 1, stored.begin()));
}
