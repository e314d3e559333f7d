#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace brindor {

// The entries of ReplyBytes as the decoders read them: entry i is byte i of the last good reply
// (from 1), or nothing where the entry holds no hexadecimal text (never filled).
struct ReplyFields {
    static constexpr size_t kEntries = 50;
    std::array<std::optional<uint8_t>, kEntries + 1> entries {};

    std::optional<uint8_t> byte(size_t i) const { return i < entries.size() ? entries[i] : std::nullopt; }
    // The byte, 0 where the entry is not hexadecimal (the decoders' rule).
    uint8_t at(size_t i) const { return byte(i).value_or(0); }
    // Multi-byte values, low byte first from entry `low`.
    uint16_t u16(size_t low) const { return static_cast<uint16_t>(at(low) | (at(low + 1) << 8)); }
    uint32_t u32(size_t low) const;
    // n consecutive bytes from entry `first` (0 where not hexadecimal).
    template <size_t N>
    std::array<uint8_t, N> run(size_t first) const
    {
        std::array<uint8_t, N> out {};
        for (size_t k = 0; k < N; ++k)
            out[k] = at(first + k);
        return out;
    }
};

}  // namespace brindor
