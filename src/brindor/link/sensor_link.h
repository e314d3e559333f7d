#pragma once

#include "src/brindor/link/reply_fields.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Brindor's link layer: the one request builder, the receiver that reassembles the chunks of the
// serial component, checks them and keeps the last good reply, and the terminal trace.
namespace brindor {

// What the receiver tells the main form.
class LinkObserver {
public:
    virtual ~LinkObserver() = default;
    virtual void traceLine(const QString& line) = 0;
    // A reply passed its checks (the link indicator blinks).
    virtual void replyAccepted() = 0;
    // A chunk arrived while no drop is pending: the sensor is there.
    virtual void sensorHeard() = 0;
    virtual void dispatchReply(uint8_t command) = 0;
};

class SensorLink {
public:
    static constexpr size_t kReplyEntries = 50;
    static constexpr size_t kMaxBuffer = 43;
    static inline const QString kDropMarker = QStringLiteral("<<<<<<<<<<<<<!>>>>>>>>>>>>>>");
    static inline const QString kCrcError = QStringLiteral("Err_CRC");

    using Sender = std::function<bool(const std::vector<uint8_t>& frame)>;

    SensorLink(LinkObserver& observer, Sender sender);

    // Sends one request; nothing waits for its reply here. False when it did not go out (a probe
    // set-up command to a sensor whose probe set-up is locked).
    bool WriteComand(uint8_t SetingAdres, uint8_t Comand, std::span<const uint8_t> Index = {});
    // One chunk from the serial component.
    void FPortReadPacket(const uint8_t* Packet, int Size);

    // Entry i (1 .. 50) of the last good reply as a number; 0 where the entry is not hexadecimal.
    int replyValue(size_t i) const;
    // Every entry, for the decoders.
    ReplyFields fields() const;
    // Sets entries 1 .. 50 to "0", as a poll does before it waits.
    void clearReplyBytes();

    int ExpectedReplyLength = 0;
    bool ProbeSetupLocked = false;
    std::vector<uint8_t> ReceiveBuffer;
    // Entry i holds byte i of the last good reply as two upper-case hexadecimal digits (entry 0
    // is unused).
    std::array<QString, kReplyEntries + 1> ReplyBytes;
    bool ReplyDropped = false;
    bool StaleDataReply = false;

    static QString requestTrace(std::span<const uint8_t> frame);
    static QString replyTrace(std::span<const uint8_t> frame);
    // A request whose data is secret (the identity reset's password): its data and checksum
    // bytes show as "**".
    static QString maskedTrace(std::span<const uint8_t> frame);

private:
    LinkObserver& observer_;
    Sender sender_;
};

}  // namespace brindor
