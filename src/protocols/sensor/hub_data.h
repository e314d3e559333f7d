#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace sensor {

// Version 2 of the tank table a KM sensor or an LQ20/LQ25 device keeps: 512 bytes moved in 16
// chunks of 32. Field access is little-endian on the raw bytes.
class HubDataV2 {
public:
    static constexpr size_t kSize = 512;
    static constexpr size_t kChunkSize = 32;
    static constexpr size_t kChunkCount = kSize / kChunkSize;
    static constexpr size_t kMaxPoints = 120;
    static constexpr size_t kHeaderSize = 32;  // the fields before the first point
    static constexpr size_t kPointSize = 4;
    static constexpr uint16_t kVersion = 0x0200;
    static constexpr uint8_t kFlagLitresOutput = 0x04;

    std::array<uint8_t, kSize> bytes {};

    uint16_t Length() const { return u16(0); }
    uint16_t CheckWord() const { return u16(2); }
    uint16_t Version() const { return u16(4); }
    uint16_t PointCount() const { return u16(6); }
    float TankVolume() const;
    uint16_t MlPerBit() const { return u16(12); }
    uint8_t Flags() const { return bytes[14]; }
    uint16_t LevelCode(size_t point) const { return u16(kHeaderSize + kPointSize * point); }
    uint16_t VolumeFraction(size_t point) const { return u16(kHeaderSize + kPointSize * point + 2); }

    void setLength(uint16_t v) { put16(0, v); }
    void setPointCount(uint16_t v) { put16(6, v); }
    void setTankVolume(float litres);
    void setMlPerBit(uint16_t v) { put16(12, v); }
    void setFlags(uint8_t v) { bytes[14] = v; }
    void setPoint(size_t point, uint16_t levelCode, uint16_t volumeFraction);

    // Version := 0x0200 and CheckWord := the two's complement of the sum of all 256 words.
    void seal();
    // Length covers the header and PointCount points and stays within the 512 bytes; a table
    // shorter than that (an empty one of Length 0 among them) holds nothing to decode.
    bool lengthCoversPoints() const { return kHeaderSize + kPointSize * PointCount() <= Length() && Length() <= kSize; }
    // What a reader of the table accepts: major version 2, a length within the 512 bytes, and the
    // 16-bit sum of the first Length/2 words 0.
    bool checksOut() const;
    // A table that checks out and whose length covers its points.
    bool isValid() const { return checksOut() && lengthCoversPoints(); }

    const uint8_t* chunk(size_t index) const { return bytes.data() + kChunkSize * index; }
    uint8_t* chunk(size_t index) { return bytes.data() + kChunkSize * index; }

private:
    uint16_t u16(size_t at) const { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }
    void put16(size_t at, uint16_t v)
    {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }
};

}  // namespace sensor
