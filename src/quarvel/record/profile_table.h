#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace quarvel {

// ProfileTable: the ten settings profiles the device windows share, kept as one 120-byte block of
// ten 12-byte slots (stored raw in the registry) and, apart, one name per slot (empty: free slot).
struct ProfileTable {
    static constexpr size_t kSlots = 10;
    static constexpr size_t kSlotSize = 12;
    static constexpr size_t kSize = kSlots * kSlotSize;

    std::array<uint8_t, kSize> Bytes {};
    std::array<QString, kSlots> Names;
};

}  // namespace quarvel
