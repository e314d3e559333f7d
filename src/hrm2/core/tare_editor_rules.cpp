/*
 * Chooses the sensors a slot's tank-table editor opens from the slot's group, maps a dialog
 * channel to a grid, and turns a level poll into the value shown and a bar height measured on the
 * 16-bit scale.
 */
#include "src/hrm2/core/tare_editor_rules.h"

namespace hrm2 {

namespace {

// The resolution code of 16 bits; codes 0, 1 and 3 are the other resolutions.
constexpr uint8_t kSixteenBits = 2;
constexpr uint32_t kPixelValue = 200;

// Any code outside 0 to 3 is taken as 16 bits. As a result, ResolutionShift and ResolutionMaxCode
// only ever get 0, 1 or 3.
bool sixteenBits(int dev_bits) { return dev_bits < 0 || dev_bits > 3 || dev_bits == kSixteenBits; }

TareSensor sensorOf(const HubSettings& settings, int slot)
{
    const auto i = static_cast<size_t>(slot);
    return {slot, settings.SlotAddress(i), settings.SlotResolution(i)};
}

}  // namespace

std::vector<TareSensor> TareEditorSensors(const HubSettings& settings, int slot)
{
    const GroupMembers group = CountGroupMembers(settings, settings.SlotGroup(static_cast<size_t>(slot)));
    // A group count of 0 or 1 opens the slot alone.
    if (group.count < 2)
        return {sensorOf(settings, slot)};
    if (group.count > 3)
        return {};
    std::vector<TareSensor> sensors;
    for (int k = 0; k < group.count; ++k)
        sensors.push_back(sensorOf(settings, group.slots[static_cast<size_t>(k)]));
    return sensors;
}

std::optional<int> PointGrid(int tare_kind, int tare_channel)
{
    switch (tare_kind) {
    case kSingleSensorEditor:
        return 0;
    case kTwoSensorEditor:
        // Channel 1 goes to grid 0, and any other channel to grid 1. The three-sensor case sends 1
        // to 0, 2 to 1 and everything else to 2.
        return tare_channel == 1 ? 0 : 1;
    case kThreeSensorEditor:
        return tare_channel == 1 ? 0 : tare_channel == 2 ? 1 : 2;
    default:
        return std::nullopt;
    }
}

LevelShown ShowLevelOf(int dev_bits, const lqtool::UartLevel& poll)
{
    // The code is already on the 16-bit scale, so for example codeC 40000 gives a bar of 200
    // pixels.
    if (sixteenBits(dev_bits))
        return {poll.codeC, static_cast<int>(poll.codeC / kPixelValue)};
    // N is shifted onto the 16-bit scale only for the bar; the value shown stays the unscaled N.
    const uint32_t barValue = poll.levelN << ResolutionShift(static_cast<uint8_t>(dev_bits));
    return {poll.levelN, static_cast<int>(barValue / kPixelValue)};
}

uint32_t LevelMaximum(int dev_bits)
{
    // 0xFFFF is 65535, the largest 16-bit code.
    return sixteenBits(dev_bits) ? 0xFFFF : ResolutionMaxCode(static_cast<uint8_t>(dev_bits));
}

}  // namespace hrm2
