/*
 * Computes and checks the tank table's check word: seal() makes all 256 words sum to 0 modulo
 * 65536, and checksOut() repeats that sum over Length bytes.
 */
#include "src/protocols/sensor/hub_data.h"

#include "platform/byte_order.h"


namespace sensor {

namespace {

uint16_t wordSum(const std::array<uint8_t, HubDataV2::kSize>& bytes, size_t words)
{
    uint16_t sum = 0;
    for (size_t i = 0; i < words; ++i)
        sum = static_cast<uint16_t>(sum + platform::getU16(bytes.data() + 2 * i));
    return sum;
}

}  // namespace

float HubDataV2::TankVolume() const { return platform::getF32(bytes.data() + 8); }

void HubDataV2::setTankVolume(float litres) { platform::putF32(bytes.data() + 8, litres); }

void HubDataV2::setPoint(size_t point, uint16_t levelCode, uint16_t volumeFraction)
{
    put16(kHeaderSize + kPointSize * point, levelCode);
    put16(kHeaderSize + kPointSize * point + 2, volumeFraction);
}

void HubDataV2::seal()
{
    // Version is written before the sum so the sum covers it, and the check word is zeroed so its
    // old value drops out; if the other words sum to 0x1234, the check word is 0xEDCC and the
    // total wraps to 0.
    put16(4, kVersion);
    put16(2, 0);
    put16(2, static_cast<uint16_t>(-wordSum(bytes, kSize / 2)));
}

bool HubDataV2::checksOut() const
{
    // Length is tested before summing, so wordSum never reads past the 512 bytes; an odd Length
    // leaves its last byte out.
    return (Version() >> 8) == 2 && Length() <= kSize && wordSum(bytes, Length() / 2) == 0;
}

}  // namespace sensor
