#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace quarvel {

// Quarvel's reply buffers: one per reply kind, each holding the last frame stored for it since the
// requester cleared them. Writes share one acknowledgement slot; 0x4D has a short and a long slot.
class ReplySlots {
public:
    static constexpr size_t kMaxFrame = 41;

    // The total reply length Quarvel expects for a code (ReplyLengthTable); 0x4D is 6 in the long form.
    static std::optional<uint8_t> ReplyLengthTable(uint8_t code, bool longForm);

    void clear();
    void store(uint8_t code, bool longForm, const uint8_t* frame, size_t n);
    // A frame came for this code since the last clearing (its slot begins with 0x3E).
    bool filled(uint8_t code, bool longForm = false) const;
    // This code's own frame is there: filled, and byte 2 is the code (writes share one slot).
    bool holds(uint8_t code, bool longForm = false) const;
    // The slot's bytes (zeros when cleared), as long as the slot.
    std::vector<uint8_t> read(uint8_t code, bool longForm = false) const;

private:
    static std::optional<size_t> slotOf(uint8_t code, bool longForm);

    mutable std::mutex mutex_;
    std::array<std::array<uint8_t, kMaxFrame>, 24> slots_ {};
};

}  // namespace quarvel
