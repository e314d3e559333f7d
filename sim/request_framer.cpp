/*
 * Cuts whole requests out of a byte stream. Each fed chunk is added to pending_, then a loop drops
 * bytes up to the next start byte, asks lengthOf_ for the frame's length, and takes the frame once
 * its bytes are all there and its checksum holds. Bytes of an unfinished frame stay in pending_
 * for the next feed.
 */
#include "sim/request_framer.h"

#include <algorithm>

namespace sim {

RequestFramer::RequestFramer(LengthOf lengthOf, sensor::FrameForm form) : lengthOf_(std::move(lengthOf)), form_(form) {}

RequestFramer::LengthOf RequestFramer::familyLengths(sensor::PayloadForm form)
{
    return [form](std::span<const uint8_t> pending) -> std::optional<size_t> {
        const auto payload = sensor::requestPayloadLength(pending[2], form);
        // Four framing bytes (start, address, code and checksum) surround the payload. An unknown
        // code, at pending[2], gives 0.
        return payload ? *payload + 4u : 0u;
    };
}

std::vector<std::vector<uint8_t>> RequestFramer::feed(std::span<const uint8_t> bytes)
{
    std::vector<std::vector<uint8_t>> frames;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    for (;;) {
        const auto start = std::find(pending_.begin(), pending_.end(), sensor::kRequestStart);
        pending_.erase(pending_.begin(), start);
        // The length function needs the code byte at index 2, so fewer than three bytes wait for
        // more.
        if (pending_.size() < 3)
            break;
        const auto n = lengthOf_(pending_);
        if (!n)
            break;
        if (*n == 0) {
            // Only the start byte is dropped, so a start byte that follows it can still begin a
            // frame.
            pending_.erase(pending_.begin());
            continue;
        }
        if (pending_.size() < *n)
            break;
        std::vector<uint8_t> frame(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(*n));
        if (!sensor::checkAndRestore(frame.data(), *n, form_)) {
            // Only one byte is dropped here as well, so a real frame that begins inside the
            // rejected one is still found.
            pending_.erase(pending_.begin());
            continue;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(*n));
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace sim
