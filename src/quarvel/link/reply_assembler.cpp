/*
 * Turns the reading thread's bytes into stored replies. AppendBytes accumulates under the mutex.
 * While the buffer begins with the start byte, ParseReply takes the code at byte 2, looks up its
 * length, checks the frame, stores it in its slot, drops it from the front and sets the reply
 * event. clearForRequest, on the requester's thread, empties the slots, the accumulator and the
 * event under the same mutex.
 */
#include "src/quarvel/link/reply_assembler.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <algorithm>

namespace quarvel {

THandlerCommandToRead::THandlerCommandToRead(ReplySlots& slots, platform::Event& replyEvent,
                                             const std::atomic<bool>& kLine)
    : slots_(slots), replyEvent_(replyEvent), kLine_(kLine)
{
}

void THandlerCommandToRead::ResetReply() { count_ = 0; }

void THandlerCommandToRead::AppendBytes(const uint8_t* data, size_t n)
{
    std::lock_guard lock(mutex_);
    const size_t room = kBufferSize - count_;
    // Example: with 250 bytes held and a read of 20, 6 are taken and the other 14 are lost.
    const size_t take = std::min(n, room);
    std::copy(data, data + take, accumulator_.begin() + static_cast<std::ptrdiff_t>(count_));
    count_ += take;
    // One read may hold a late reply and the answer to the next request: every whole frame in it
    // is stored, so the answer is not lost with the late one.
    while (count_ > 0) {
        // A buffer that does not begin with the start byte is discarded whole, with no search for
        // a later start byte.
        if (accumulator_[0] != sensor::kReplyStart) {
            ResetReply();
            break;
        }
        if (count_ < 3 || !ParseReply(accumulator_[2]))
            break;
    }
}

void THandlerCommandToRead::dropFront(size_t n)
{
    std::copy(accumulator_.begin() + static_cast<std::ptrdiff_t>(n),
              accumulator_.begin() + static_cast<std::ptrdiff_t>(count_), accumulator_.begin());
    count_ -= n;
}

bool THandlerCommandToRead::ParseReply(uint8_t code)
{
    const bool longForm = code == sensor::READ_SOND_LEN && longForm_;
    const auto length = ReplySlots::ReplyLengthTable(code, longForm);
    if (!length) {
        ResetReply();
        return false;
    }
    if (count_ < *length)
        return false;
    const auto form = kLine_ ? sensor::FrameForm::KLine : sensor::FrameForm::Normal;
    if (!sensor::checkAndRestore(accumulator_.data(), *length, form)) {
        ResetReply();
        return false;
    }
    slots_.store(code, longForm, accumulator_.data(), *length);
    // The long form serves one READ_SOND_LEN reply only; later ones are parsed short unless
    // setLongForm is called again.
    if (code == sensor::READ_SOND_LEN)
        longForm_ = false;
    dropFront(*length);
    replyEvent_.set();
    return true;
}

void THandlerCommandToRead::clearForRequest()
{
    std::lock_guard lock(mutex_);
    slots_.clear();
    ResetReply();
    replyEvent_.reset();
}

void THandlerCommandToRead::setLongForm(bool longForm)
{
    std::lock_guard lock(mutex_);
    longForm_ = longForm;
}

}  // namespace quarvel
