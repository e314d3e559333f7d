#pragma once

#include <bit>
#include <cstdint>

// Little-endian field access for wire frames and file records: every decoder and builder reads
// and writes its fields through these, never by casting a buffer to a struct.
namespace platform {

inline uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t getU24(const uint8_t* p) { return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16); }
inline uint32_t getU32(const uint8_t* p) { return getU24(p) | (static_cast<uint32_t>(p[3]) << 24); }
inline uint64_t getU64(const uint8_t* p) { return getU32(p) | (static_cast<uint64_t>(getU32(p + 4)) << 32); }
inline float getF32(const uint8_t* p) { return std::bit_cast<float>(getU32(p)); }
inline double getF64(const uint8_t* p) { return std::bit_cast<double>(getU64(p)); }

inline void putU16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void putU24(uint8_t* p, uint32_t v)
{
    putU16(p, static_cast<uint16_t>(v));
    p[2] = static_cast<uint8_t>(v >> 16);
}
inline void putU32(uint8_t* p, uint32_t v)
{
    putU24(p, v);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void putU64(uint8_t* p, uint64_t v)
{
    putU32(p, static_cast<uint32_t>(v));
    putU32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void putF32(uint8_t* p, float v) { putU32(p, std::bit_cast<uint32_t>(v)); }
inline void putF64(uint8_t* p, double v) { putU64(p, std::bit_cast<uint64_t>(v)); }

}  // namespace platform
