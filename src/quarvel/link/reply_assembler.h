#pragma once

#include "src/quarvel/link/reply_slots.h"

#include "platform/event.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace quarvel {

// THandlerCommandToRead: collects the bytes the reading thread reads until a whole reply of the
// length its code calls for is there, checks it (restoring the K-Line form), stores it in its slot
// and sets ReplyEvent.
class THandlerCommandToRead {
public:
    static constexpr size_t kBufferSize = 256;

    THandlerCommandToRead(ReplySlots& slots, platform::Event& replyEvent, const std::atomic<bool>& kLine);

    void ResetReply();
    // Appends what a read brought (at most 256 bytes are kept; the excess of a read is dropped).
    void AppendBytes(const uint8_t* data, size_t n);

    // The requester's side: before each request the slots, the accumulator and ReplyEvent are
    // cleared, so a late reply or a truncated frame cannot count for the next request.
    void clearForRequest();
    // The 0x4D reply form the next 0x4D request expects: set for every 0x4D request.
    void setLongForm(bool longForm);

private:
    // Stores the frame once it is whole and sets ReplyEvent; called with the lock held.
    bool ParseReply(uint8_t code);
    void dropFront(size_t n);

    ReplySlots& slots_;
    platform::Event& replyEvent_;
    const std::atomic<bool>& kLine_;
    std::mutex mutex_;
    std::array<uint8_t, kBufferSize> accumulator_ {};
    size_t count_ = 0;
    bool longForm_ = false;
};

}  // namespace quarvel
