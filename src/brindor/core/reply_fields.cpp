/*
 * Copies a reply frame into 1-based entries, at most kEntries bytes, and joins two 16-bit halves
 * into one value, low half first.
 */
#include "reply_fields.h"

namespace brindor {

ReplyFields ReplyFields::fromFrame(std::span<const uint8_t> frame)
{
    ReplyFields f;
    for (size_t i = 0; i < frame.size() && i < kEntries; ++i)
        f.entries[i + 1] = frame[i];
    return f;
}

uint32_t ReplyFields::u32(size_t low) const
{
    return u16(low) | (static_cast<uint32_t>(u16(low + 2)) << 16);
}

}  // namespace brindor
