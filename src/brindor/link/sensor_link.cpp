/*
 * Sends request frames and turns the serial component's chunks back into checked replies.
 * WriteComand records the reply length the command expects, then builds, traces and sends the
 * frame. FPortReadPacket appends each chunk to ReceiveBuffer until its size equals that
 * expectation, checks the checksum, copies the reply into ReplyBytes as hexadecimal text and hands
 * its command byte to the observer. The expectation must be set by the request before its reply
 * arrives; a code with no length keeps the previous one. replyValue and fields read ReplyBytes
 * back as numbers.
 */
#include "src/brindor/link/sensor_link.h"

#include "src/brindor/link/comander.h"

#include "src/protocols/sensor/sensor_frame.h"

namespace brindor {

namespace {

QString hexByte(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

SensorLink::SensorLink(LinkObserver& observer, Sender sender) : observer_(observer), sender_(std::move(sender)) {}

QString SensorLink::requestTrace(std::span<const uint8_t> frame)
{
    QString line = QStringLiteral("<= ");
    for (size_t i = 0; i < frame.size(); ++i) {
        if (i > 0)
            line += QStringLiteral("  ");
        line += hexByte(frame[i]);
    }
    return line;
}

QString SensorLink::maskedTrace(std::span<const uint8_t> frame)
{
    // The first three bytes stay readable and each later byte shows as "**", so a six-byte frame
    // traces as three hex bytes followed by three masks.
    QString line = requestTrace(frame.first(std::min<size_t>(frame.size(), 3)));
    for (size_t i = 3; i < frame.size(); ++i)
        line += QStringLiteral("  **");
    return line;
}

QString SensorLink::replyTrace(std::span<const uint8_t> frame)
{
    QString line = QStringLiteral("=> ");
    for (uint8_t b : frame)
        line += hexByte(b) + QStringLiteral("   ");
    return line;
}

bool SensorLink::WriteComand(uint8_t SetingAdres, uint8_t Comand, std::span<const uint8_t> Index)
{
    // The expectation is updated before the lock check, so a refused command still changes it.
    if (const auto length = expectedReplyLength(Comand))
        ExpectedReplyLength = *length;
    if (ProbeSetupLocked && isProbeSetupCommand(Comand))
        return false;
    const std::vector<uint8_t> frame = sensor::buildRequest(SetingAdres, Comand, Index);
    observer_.traceLine(Comand == Comander.RESET_SN ? maskedTrace(frame) : requestTrace(frame));
    sender_(frame);
    return true;
}

void SensorLink::FPortReadPacket(const uint8_t* Packet, int Size)
{
    StaleDataReply = false;
    if (Packet && Size > 0)
        ReceiveBuffer.insert(ReceiveBuffer.end(), Packet, Packet + Size);
    const size_t n = ReceiveBuffer.size();
    // A buffer that does not begin with the reply start byte, or that grows past 43 bytes, is
    // thrown away whole and marks a drop.
    if (n > 0 && (ReceiveBuffer.front() != sensor::kReplyStart || n > kMaxBuffer)) {
        ReceiveBuffer.clear();
        observer_.traceLine(kDropMarker);
        ReplyDropped = true;
    } else if (n > 0 && n == static_cast<size_t>(ExpectedReplyLength)) {
        ReplyDropped = false;
        const std::vector<uint8_t> reply = std::move(ReceiveBuffer);
        ReceiveBuffer.clear();
        // The last byte is the CRC-8/Maxim of all the bytes before it; on a mismatch the reply is
        // discarded and the stored data is marked stale.
        if (sensor::crc8Maxim(reply.data(), n - 1) != reply.back()) {
            StaleDataReply = true;
            observer_.traceLine(kCrcError);
        } else {
            observer_.replyAccepted();
            for (size_t i = 0; i < n; ++i)
                ReplyBytes[i + 1] = hexByte(reply[i]);
            observer_.traceLine(replyTrace(reply));
            observer_.dispatchReply(reply[2]);
        }
    }
    // After a drop, the chunks that follow do not report the sensor as heard until a buffer of the
    // complete length arrives.
    if (!ReplyDropped)
        observer_.sensorHeard();
}

int SensorLink::replyValue(size_t i) const
{
    if (i == 0 || i > kReplyEntries)
        return 0;
    bool ok = false;
    const int v = ReplyBytes[i].toInt(&ok, 16);
    return ok ? v : 0;
}

ReplyFields SensorLink::fields() const
{
    ReplyFields f;
    for (size_t i = 1; i <= kReplyEntries; ++i) {
        bool ok = false;
        const int v = ReplyBytes[i].toInt(&ok, 16);
        // Text that is not hexadecimal, or that lies outside 0..255, leaves the entry empty; the
        // "0" that clearReplyBytes writes reads back as 0.
        if (ok && v >= 0 && v <= 0xFF)
            f.entries[i] = static_cast<uint8_t>(v);
    }
    return f;
}

void SensorLink::clearReplyBytes()
{
    for (size_t i = 1; i <= kReplyEntries; ++i)
        ReplyBytes[i] = QStringLiteral("0");
}

}  // namespace brindor
