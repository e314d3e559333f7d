/*
 * Joins two low-byte-first 16-bit reads into one 32-bit value, low word first.
 */
#include "src/brindor/link/reply_fields.h"

namespace brindor {

uint32_t ReplyFields::u32(size_t low) const
{
    return u16(low) | (static_cast<uint32_t>(u16(low + 2)) << 16);
}

}  // namespace brindor
