/*
 * Checks SensorLink on its own, without a port: how WriteComand frames and traces a command and
 * sets its expected reply length, how a locked probe setup suppresses sending, and how
 * FPortReadPacket assembles replies from chunks, drops echoes and overruns, and flags checksum
 * failures. Recorder stands in for the observer and keeps every trace line, count and dispatched
 * command code. The fixture's send function records each frame and reports success, and feed()
 * hands a slice of bytes over as one chunk.
 */
#include "src/brindor/link/comander.h"
#include "src/brindor/link/sensor_link.h"

#include "src/protocols/sensor/sensor_frame.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace {

using brindor::Comander;
using brindor::SensorLink;

struct Recorder : brindor::LinkObserver {
    QStringList trace;
    std::vector<uint8_t> dispatched;
    int accepted = 0;
    int heard = 0;
    void traceLine(const QString& line) override { trace << line; }
    void replyAccepted() override { ++accepted; }
    void sensorHeard() override { ++heard; }
    void dispatchReply(uint8_t command) override { dispatched.push_back(command); }
};

struct LinkFixture : ::testing::Test {
    Recorder recorder;
    std::vector<std::vector<uint8_t>> sent;
    SensorLink link {recorder, [this](const std::vector<uint8_t>& frame) {
                         sent.push_back(frame);
                         return true;
                     }};

    void feed(const std::vector<uint8_t>& bytes, size_t from, size_t count)
    {
        link.FPortReadPacket(bytes.data() + from, static_cast<int>(count));
    }
};

// Builds a READ_PARAM reply from address 7 with data bytes 1 to 18, which makes 22 bytes with
// start, address, command and checksum, the length expected for READ_PARAM.
std::vector<uint8_t> paramReply()
{
    std::vector<uint8_t> data(18);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i + 1);
    return sensor::buildReply(7, Comander.READ_PARAM, data);
}

TEST_F(LinkFixture, ReadParamToBroadcastIsTracedByteByByte)
{
    link.WriteComand(255, Comander.READ_PARAM);
    ASSERT_EQ(sent.size(), 1u);
    // The trace shows the four request bytes as uppercase two-digit hex, the last one being the
    // checksum over the first three.
    const uint8_t crc = sensor::crc8Maxim(sent[0].data(), 3);
    EXPECT_EQ(recorder.trace.value(0),
              QStringLiteral("<= 31  FF  41  ") + QStringLiteral("%1").arg(crc, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(link.ExpectedReplyLength, 22);
}

TEST_F(LinkFixture, ExpectedLengthFollowsTheTableAndKeepsForUnknownCodes)
{
    const struct {
        uint8_t code;
        int expected;
    } cases[] = {
        {Comander.GET_INCL_LAN_ADR, 5}, {Comander.SET_INCL_LAN_ADR, 5}, {Comander.DATA_READ, 9},
        {Comander.READ_SN, 12},         {Comander.READ_SOND_LEN, 5},    {Comander.READ_CAL_DATA, 12},
        {Comander.GET_FSM_CALC_PARAM, 41}, {Comander.GET_AXIS_K, 16},   {Comander.READ_CAPOFF, 6},
        {Comander.DATA_CONTIN, 5},      {Comander.GET_ACLR_DATA, 16},   {Comander.SET_ID, 16},
        {Comander.CONFIG_READ, 16},
    };
    link.WriteComand(1, Comander.GET_ACLR_DATA);  // 16, kept by the codes without a length
    for (const auto& c : cases) {
        link.WriteComand(1, c.code);
        EXPECT_EQ(link.ExpectedReplyLength, c.expected) << int(c.code);
        // Byte 2 of every sent frame is the command code.
        EXPECT_EQ(sent.back()[2], c.code);
    }
}

TEST_F(LinkFixture, LockedProbeSetupSendsNothingButExpectsTheAcknowledgement)
{
    link.WriteComand(1, Comander.READ_PARAM);
    // With the probe setup locked, the four setup commands send no frame and add no trace line,
    // yet still expect the 5-byte acknowledgement. ExpectedReplyLength is reset to 22 before each
    // one, so every 5 comes from that call.
    link.ProbeSetupLocked = true;
    const uint8_t capOff[] = {0x10, 0x27};
    for (uint8_t code : {Comander.SET_CAPOFF, Comander.SET_CAPDAC_A, Comander.SET_SOND_LEN, Comander.SET_SOND_PAR}) {
        link.ExpectedReplyLength = 22;
        link.WriteComand(1, code, capOff);
        EXPECT_EQ(link.ExpectedReplyLength, 5);
    }
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(recorder.trace.size(), 1);
}

TEST_F(LinkFixture, ReceiverCases)
{
    const std::vector<uint8_t> reply = paramReply();
    std::vector<uint8_t> echo = sensor::buildRequest(255, Comander.READ_PARAM, std::vector<uint8_t>(18, 0));
    std::vector<uint8_t> badCrc = reply;
    badCrc.back() ^= 0x55;
    std::vector<uint8_t> twoReplies = reply;
    twoReplies.insert(twoReplies.end(), reply.begin(), reply.end());
    const std::vector<uint8_t> serial = sensor::buildReply(7, Comander.READ_SN, std::vector<uint8_t>(8, 1));
    std::vector<uint8_t> fourSerials;
    for (int i = 0; i < 4; ++i)
        fourSerials.insert(fourSerials.end(), serial.begin(), serial.end());

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<size_t> chunks;
        int expected;
        size_t dispatches;
        int heard;
        QString lastTrace;
    };
    // The rows fix how many chunks count as hearing the sensor: all three for a completed reply,
    // none for an echo or for two replies in one chunk, and one where a first chunk of 20 or 24
    // bytes waits before the second overruns 43 or drops. Four 12-byte serial replies sent in
    // chunks of 24 wait after the first chunk and drop after the second.
    const Case cases[] = {
        {"chunks 8, 8 and 6 make one reply", reply, {8, 8, 6}, 22, 1, 3, SensorLink::replyTrace(reply)},
        {"an echo of the request is dropped", echo, {echo.size()}, 22, 0, 0, SensorLink::kDropMarker},
        {"more than 43 bytes are dropped", twoReplies, {20, 24}, 22, 0, 1, SensorLink::kDropMarker},
        {"two replies in one chunk are dropped", twoReplies, {44}, 22, 0, 0, SensorLink::kDropMarker},
        {"short replies run together wait, then drop", fourSerials, {24, 24}, 12, 0, 1, SensorLink::kDropMarker},
        {"a bad checksum is traced", badCrc, {22}, 22, 0, 1, SensorLink::kCrcError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        SensorLink l(r, [](const std::vector<uint8_t>&) { return true; });
        l.ExpectedReplyLength = c.expected;
        // The marker in ReplyBytes[1] shows that a case without a dispatch leaves the reply bytes
        // untouched.
        l.ReplyBytes[1] = QStringLiteral("AA");
        size_t at = 0;
        for (size_t n : c.chunks) {
            l.FPortReadPacket(c.bytes.data() + at, static_cast<int>(n));
            at += n;
        }
        EXPECT_EQ(r.dispatched.size(), c.dispatches);
        EXPECT_EQ(r.heard, c.heard);
        EXPECT_EQ(r.trace.value(r.trace.size() - 1), c.lastTrace);
        // Whether the reply was dispatched or dropped, the receive buffer ends empty.
        EXPECT_TRUE(l.ReceiveBuffer.empty());
        if (c.dispatches == 0) {
            EXPECT_EQ(l.ReplyBytes[1], QStringLiteral("AA"));
        }
    }
}

TEST_F(LinkFixture, GoodReplyFillsReplyBytesAndTracesEveryByte)
{
    const std::vector<uint8_t> reply = paramReply();
    link.ExpectedReplyLength = 22;
    feed(reply, 0, reply.size());
    ASSERT_EQ(recorder.dispatched, std::vector<uint8_t> {Comander.READ_PARAM});
    EXPECT_EQ(recorder.accepted, 1);
    // ReplyBytes is indexed from 1, so [1] is the start byte and [3] the command. replyValue(18)
    // reads frame byte 17, the 15th data byte, which holds 15.
    EXPECT_EQ(link.ReplyBytes[1], QStringLiteral("3E"));
    EXPECT_EQ(link.ReplyBytes[3], QStringLiteral("41"));
    EXPECT_EQ(link.replyValue(18), 15);
    // Reply traces use "=> " and three spaces after each byte, where request traces use two.
    EXPECT_TRUE(recorder.trace.last().startsWith(QStringLiteral("=> 3E   07   41   01   ")));
    EXPECT_TRUE(recorder.trace.last().endsWith(QStringLiteral("   ")));
}

TEST_F(LinkFixture, ChecksumFailureMarksTheDataStaleUntilTheNextChunk)
{
    std::vector<uint8_t> reply = paramReply();
    reply.back() ^= 1;
    link.ExpectedReplyLength = 22;
    feed(reply, 0, reply.size());
    EXPECT_TRUE(link.StaleDataReply);
    const std::vector<uint8_t> good = paramReply();
    // Any later chunk, here the first 4 bytes of a good reply, clears the stale flag.
    feed(good, 0, 4);
    EXPECT_FALSE(link.StaleDataReply);
}

TEST_F(LinkFixture, AfterADropOnlyACompleteReplyClearsThePendingDrop)
{
    const std::vector<uint8_t> garbage = {0x00, 0x01};
    // Two bytes that are not a reply set ReplyDropped without counting the sensor as heard.
    feed(garbage, 0, 2);
    EXPECT_TRUE(link.ReplyDropped);
    EXPECT_EQ(recorder.heard, 0);
    link.ExpectedReplyLength = 22;
    const std::vector<uint8_t> reply = paramReply();
    // The first part of a valid reply neither clears the drop nor counts as heard. Only the
    // remaining 12 bytes, which complete the reply, do both.
    feed(reply, 0, 10);
    EXPECT_EQ(recorder.heard, 0);  // the drop is still pending
    feed(reply, 10, 12);
    EXPECT_FALSE(link.ReplyDropped);
    EXPECT_EQ(recorder.heard, 1);
}

}  // namespace
