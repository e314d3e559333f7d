/*
 * Converts the calibration record and its rows to and from the kSize-byte file image at fixed
 * offsets. encode starts from the raw bytes last decoded, so bytes outside the modelled fields
 * survive a read and write unchanged. CompareProtocol ranks the first setting where the record's
 * copy of the sensor differs from the live sensor.
 */
#include "src/quarvel/record/calibration_protocol.h"

#include "platform/byte_order.h"

namespace quarvel {

void CalibrationRow::encode(uint8_t* image) const
{
    platform::putU16(image, CapacitanceCode);
    platform::putU16(image + 2, LevelCode);
    // Bytes 5 to 7 of a row are not written and keep what the image already held there.
    image[4] = Temperature;
    platform::putF32(image + 8, Litres);
    platform::putF64(image + 16, TakenAt);
}

CalibrationRow CalibrationRow::decode(const uint8_t* image)
{
    return {platform::getU16(image), platform::getU16(image + 2), image[4], platform::getF32(image + 8), platform::getF64(image + 16)};
}

std::vector<uint8_t> CalibrationProtocol::encode() const
{
    // Starting from the decoded bytes brings back the reserved, padding and tail bytes as they
    // were read.
    std::vector<uint8_t> bytes(unmodelled_.begin(), unmodelled_.end());
    uint8_t* p = bytes.data();
    p[kUnfinishedOffset] = Unfinished;
    platform::putU16(p + kRowCountOffset, RowCount);
    platform::putF32(p + kStepLitresOffset, StepLitres);
    Device.encode(p + kDeviceOffset);
    for (size_t i = 0; i < kTableRows; ++i) {
        NormalTable[i].encode(p + kNormalTableOffset + i * CalibrationRow::kSize);
        StretchedTable[i].encode(p + kStretchedTableOffset + i * CalibrationRow::kSize);
    }
    return bytes;
}

CalibrationProtocol CalibrationProtocol::decode(const uint8_t* bytes)
{
    CalibrationProtocol r;
    // The whole raw image is kept so encode can write it back.
    std::copy(bytes, bytes + kSize, r.unmodelled_.begin());
    r.Unfinished = bytes[kUnfinishedOffset];
    r.RowCount = platform::getU16(bytes + kRowCountOffset);
    r.StepLitres = platform::getF32(bytes + kStepLitresOffset);
    r.Device = DeviceState::decode(bytes + kDeviceOffset);
    for (size_t i = 0; i < kTableRows; ++i) {
        r.NormalTable[i] = CalibrationRow::decode(bytes + kNormalTableOffset + i * CalibrationRow::kSize);
        r.StretchedTable[i] = CalibrationRow::decode(bytes + kStretchedTableOffset + i * CalibrationRow::kSize);
    }
    return r;
}

int CompareProtocol(const CalibrationProtocol& record, const DeviceState& sensor)
{
    const DeviceState& stored = record.Device;
    if (stored.TypeByte != sensor.TypeByte)
        return 0;
    // The order of the checks sets the result: with the same TypeByte and ModeA bit 7, a KW sensor
    // whose ModeC bit 0 differs gives 2 even when FMSScale differs too.
    if ((stored.ModeA & 0x80) != (sensor.ModeA & 0x80))
        return 1;
    if (sensor.isKW() && (stored.ModeC & 0x01) != (sensor.ModeC & 0x01))
        return 2;
    if ((stored.ModeB & 0x02) != (sensor.ModeB & 0x02))
        return 3;
    if (stored.FMSOffSet != sensor.FMSOffSet)
        return 4;
    if (stored.FMSScale != sensor.FMSScale)
        return 5;
    return -1;
}

}  // namespace quarvel
