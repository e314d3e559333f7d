/*
 * Carries boot loader requests over a serial port: request writes sequence number, address,
 * command and data into payload_, and BootExchange frames it, then writes and reads with retries
 * until a reply with the same sequence and address arrives. The reply is decoded into that same
 * payload_, so a span from replyData lasts only until the next request. A cancel callback is
 * checked before every write and read.
 */
#include "src/loader/core/boot_link.h"

#include "src/loader/core/boot_errors.h"
#include "src/protocols/boot/boot_frame.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace loader {

namespace {

constexpr size_t kLargestRequest = 3 + 1030;
static_assert(boot::maxFrameLength(kLargestRequest) <= BootLink::kFrameBufferSize,
              "a module record's request fits the transmit buffer even fully escaped");

}  // namespace

BootLink::BootLink(std::function<bool()> cancelRequested) : cancelRequested_(std::move(cancelRequested)) {}

bool BootLink::BootPortExists(const std::string& port) { return platform::canOpenPort(port); }

int BootLink::BootOpenPort(const std::string& port)
{
    BootClosePort();
    // An empty name counts as not found without touching the port; every failed open reports
    // kPortBusy.
    lastOpenResult_ = port.empty() ? platform::OpenResult::NotFound : port_.open(port, kBaud);
    if (lastOpenResult_ != platform::OpenResult::Ok)
        return kPortBusy;
    port_.setDtr(true);
    port_.setRts(false);
    return 0;
}

void BootLink::BootClosePort() { port_.close(); }

int BootLink::BootWrite(const uint8_t* bytes, size_t count)
{
    if (cancelRequested_())
        return kCanceled;
    return port_.write(bytes, count, kFrameWaitMs) ? 0 : kExchangeError;
}

// A frame ends with the first 0x03 (it never occurs inside one); what is queued with it is taken
// too, as one read of the driver's queue would.
int BootLink::BootRead(uint8_t* buffer, size_t maximum)
{
    if (cancelRequested_())
        return kCanceled;
    // One deadline for the whole frame, not per read, so a slow trickle of bytes still times out
    // after kFrameWaitMs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameWaitMs);
    size_t count = 0;
    while (count < maximum) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return kExchangeError;
        const int got = port_.read(buffer + count, maximum - count, static_cast<int>(left.count()));
        if (got < 0)
            return kExchangeError;
        // Only the newly read bytes are searched, since earlier chunks held no end byte.
        if (std::memchr(buffer + count, boot::kEtx, static_cast<size_t>(got)))
            return static_cast<int>(count + static_cast<size_t>(got));
        count += static_cast<size_t>(got);
    }
    return kExchangeError;  // a full buffer without a frame end is no frame
}

size_t BootLink::BootBuildFrame(size_t payloadLength)
{
    transmit_.fill(0);
    if (payloadLength == 0)
        return 0;
    return boot::encodeFrame(std::span(payload_.data(), payloadLength), transmit_);
}

int BootLink::BootParseFrame(size_t receivedLength, size_t& payloadLength)
{
    payloadLength = 0;
    if (receivedLength > receive_.size())
        return kExchangeError;
    // Zeroed so that header bytes a short reply lacks read as 0 below, not as leftover request
    // bytes.
    payload_.fill(0);
    const auto result = boot::decodeFrame(std::span(receive_.data(), receivedLength), payload_, payloadLength);
    return result == boot::DecodeResult::Ok ? 0 : kExchangeError;
}

int BootLink::BootExchange(size_t requestLength, uint8_t address)
{
    // Built once before the loop because parsing a reply overwrites payload_; each retry resends
    // the same encoded frame.
    const size_t frameLength = BootBuildFrame(requestLength);
    bool cancelled = false;
    bool matched = false;
    bool readOnly = false;  // the last attempt met a late reply to an earlier request
    size_t replyLength = 0;
    for (int attempt = 0; attempt < kAttempts && !matched && !cancelled; ++attempt) {
        port_.purge();
        if (!readOnly) {
            const int written = BootWrite(transmit_.data(), frameLength);
            cancelled = written == kCanceled;
            if (written != 0)
                continue;
        }
        readOnly = false;
        const int read = BootRead(receive_.data(), receive_.size());
        cancelled = read == kCanceled;
        if (read < 0 || BootParseFrame(static_cast<size_t>(read), replyLength) != 0)
            continue;
        // For example with sequence_ 7, a reply numbered 6 is a late answer, so the next attempt
        // only reads again; a matching number with the wrong address leads to a fresh write.
        if (payload_[0] != sequence_)
            readOnly = true;
        else
            matched = payload_[1] == address;
    }
    // Advanced even on failure, so a late reply to this request cannot match the next one.
    ++sequence_;
    if (cancelled)
        return kCanceled;
    if (!matched)
        return kExchangeError;
    // Byte 3 holds the status and byte 4 the device's error byte on refusal.
    if (payload_[3] != kStatusDone)
        return bootErrorFromDevice(payload_[4]);
    return static_cast<int>(replyLength);
}

int BootLink::request(uint8_t address, uint8_t command, std::span<const uint8_t> data)
{
    if (3 + data.size() >= payload_.size())
        throw std::invalid_argument("a boot request's data exceeds the payload buffer");
    payload_.fill(0);
    payload_[0] = sequence_;
    payload_[1] = address;
    payload_[2] = command;
    std::copy(data.begin(), data.end(), payload_.begin() + 3);
    return BootExchange(3 + data.size(), address);
}

std::span<const uint8_t> BootLink::replyData(int replyLength) const
{
    // Data starts after the four header bytes; a 29-byte reply gives 25 data bytes,
    // BootInfo::kLength.
    if (replyLength <= 4)
        return {};
    return std::span(payload_.data() + 4, static_cast<size_t>(replyLength) - 4);
}

}  // namespace loader
