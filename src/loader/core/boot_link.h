#pragma once

#include "platform/serial_port.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace loader {

// The serial link to the LQ25 boot loader: the port, the frame and payload buffers and the
// request counter, with one exchange of request and reply. One object lives for the whole run;
// only the worker uses it while an action runs.
class BootLink {
public:
    static constexpr uint32_t kBaud = 57600;
    static constexpr size_t kFrameBufferSize = 2074;
    static constexpr size_t kPayloadBufferSize = 1035;
    static constexpr int kFrameWaitMs = 250;
    static constexpr int kAttempts = 4;
    static constexpr uint8_t kStatusDone = 6;

    // `cancelRequested` is tested before every write and before every wait for a frame.
    explicit BootLink(std::function<bool()> cancelRequested);

    static bool BootPortExists(const std::string& port);
    int BootOpenPort(const std::string& port);
    void BootClosePort();
    // Why the last open failed (the lack of rights has its own advice).
    platform::OpenResult lastOpenResult() const { return lastOpenResult_; }

    int BootWrite(const uint8_t* bytes, size_t count);
    int BootRead(uint8_t* buffer, size_t maximum);
    size_t BootBuildFrame(size_t payloadLength);
    int BootParseFrame(size_t receivedLength, size_t& payloadLength);
    // Sends the request standing in the payload buffer; the reply payload's length when the
    // device acknowledged it, else a negative code.
    int BootExchange(size_t requestLength, uint8_t address);

    // Builds the request (sequence, address, command, data) in the payload buffer and exchanges it.
    int request(uint8_t address, uint8_t command, std::span<const uint8_t> data = {});
    // The reply data (from reply byte 4) of an acknowledged exchange of `replyLength` bytes.
    std::span<const uint8_t> replyData(int replyLength) const;

    uint8_t BootSequence() const { return sequence_; }

private:
    std::function<bool()> cancelRequested_;
    platform::SerialPort port_;
    platform::OpenResult lastOpenResult_ = platform::OpenResult::Ok;
    uint8_t sequence_ = 0;
    std::array<uint8_t, kFrameBufferSize> transmit_ {};
    std::array<uint8_t, kFrameBufferSize> receive_ {};
    std::array<uint8_t, kPayloadBufferSize> payload_ {};
};

}  // namespace loader
