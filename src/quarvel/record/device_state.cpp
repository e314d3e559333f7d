/*
 * Writes and reads the 96-byte DeviceState image field by field at the device_state_layout
 * offsets, multi-byte values through the platform byte-order helpers and the probe reference block
 * through the sensor encoder and decoder. Bytes at no field offset (9 to 15, 39 and 90 to 95) are
 * never written by encode, so the caller's image keeps them; this is how the calibration record
 * keeps its padding.
 */
#include "src/quarvel/record/device_state.h"

#include "platform/byte_order.h"

#include <algorithm>

namespace quarvel {

void DeviceState::encode(uint8_t* image) const
{
    using namespace device_state_layout;
    std::copy(DataFrame.begin(), DataFrame.end(), image + kDataFrame);
    platform::putF64(image + kManufactureDate, ManufactureDate);
    platform::putU32(image + kSerialNumber, SerialNumber);
    image[kTypeByte] = TypeByte;
    image[kFirmwareVersion] = FirmwareVersion;
    image[kInfoByte11] = InfoByte11;
    image[kInfoByte12] = InfoByte12;
    platform::putU16(image + kInfoWord13, InfoWord13);
    image[kAddress] = Address;
    image[kPeriodAuto] = PeriodAuto;
    image[kModeA] = ModeA;
    image[kModeB] = ModeB;
    image[kModeC] = ModeC;
    platform::putU16(image + kFMSOffSet, FMSOffSet);
    platform::putU16(image + kFMSScale, FMSScale);
    image[kReserved44] = Reserved44;
    const auto block = sensor::encodeProbeReference(ProbeReferenceBlock);
    std::copy(block.begin(), block.end(), image + kProbeReferenceBlock);
    // The signed angle is stored as its 16-bit two's-complement pattern: -256 (minus one degree)
    // becomes 0xFF00, and decode casts it back to -256.
    platform::putU16(image + kAngleX, static_cast<uint16_t>(AngleX));
    platform::putU16(image + kAngleY, static_cast<uint16_t>(AngleY));
    image[kReserved86] = Reserved86;
    image[kReserved87] = Reserved87;
    platform::putU16(image + kReserved88, Reserved88);
}

DeviceState DeviceState::decode(const uint8_t* image)
{
    using namespace device_state_layout;
    // Every field of the default state is overwritten below, so nothing of it reaches the result.
    DeviceState s;
    // Exactly the 9 bytes of the data reply are copied; bytes 9 to 15 are skipped.
    std::copy(image + kDataFrame, image + kDataFrame + s.DataFrame.size(), s.DataFrame.begin());
    s.ManufactureDate = platform::getF64(image + kManufactureDate);
    s.SerialNumber = platform::getU32(image + kSerialNumber);
    s.TypeByte = image[kTypeByte];
    s.FirmwareVersion = image[kFirmwareVersion];
    s.InfoByte11 = image[kInfoByte11];
    s.InfoByte12 = image[kInfoByte12];
    s.InfoWord13 = platform::getU16(image + kInfoWord13);
    s.Address = image[kAddress];
    s.PeriodAuto = image[kPeriodAuto];
    s.ModeA = image[kModeA];
    s.ModeB = image[kModeB];
    s.ModeC = image[kModeC];
    s.FMSOffSet = platform::getU16(image + kFMSOffSet);
    s.FMSScale = platform::getU16(image + kFMSScale);
    s.Reserved44 = image[kReserved44];
    // The block spans offsets 45 to 81, ending where AngleX begins.
    s.ProbeReferenceBlock = sensor::decodeProbeReference(image + kProbeReferenceBlock);
    s.AngleX = static_cast<int16_t>(platform::getU16(image + kAngleX));
    s.AngleY = static_cast<int16_t>(platform::getU16(image + kAngleY));
    s.Reserved86 = image[kReserved86];
    s.Reserved87 = image[kReserved87];
    s.Reserved88 = platform::getU16(image + kReserved88);
    return s;
}

}  // namespace quarvel
