/*
 * Reads and writes the fields of the hub's settings and data blocks at fixed byte offsets in their
 * byte arrays, through the platform byte-order helpers. It also seals the data block with its
 * check word, counts the slots that belong to a group, and rounds values half up. Finally, it maps
 * a resolution code to its list item, its bit shift and its largest code.
 */
#include "src/hrm2/core/hub_blocks.h"

#include "platform/byte_order.h"
#include "src/lqtool/shared/tare_table.h"

#include <cmath>

namespace hrm2 {

uint16_t HubSettings::Version() const { return platform::getU16(bytes.data()); }
void HubSettings::setVersion(uint16_t v) { platform::putU16(bytes.data(), v); }
uint16_t HubSettings::MlPerBit() const { return platform::getU16(bytes.data() + 3); }
void HubSettings::setMlPerBit(uint16_t v) { platform::putU16(bytes.data() + 3, v); }
// Slot fields sit at offsets 4, 8 and 10 from the start of the slot that slot(i) returns.
float HubSettings::SlotVolume(size_t i) const { return platform::getF32(slot(i) + 4); }
void HubSettings::setSlotVolume(size_t i, float litres) { platform::putF32(slot(i) + 4, litres); }
uint16_t HubSettings::SlotTableLength(size_t i) const { return platform::getU16(slot(i) + 8); }
void HubSettings::setSlotTableLength(size_t i, uint16_t v) { platform::putU16(slot(i) + 8, v); }
uint16_t HubSettings::SlotTableOffset(size_t i) const { return platform::getU16(slot(i) + 10); }
void HubSettings::setSlotTableOffset(size_t i, uint16_t v) { platform::putU16(slot(i) + 10, v); }

uint16_t HubData::Length() const { return platform::getU16(bytes.data()); }
void HubData::setLength(uint16_t v) { platform::putU16(bytes.data(), v); }
uint16_t HubData::CheckWord() const { return platform::getU16(bytes.data() + 2); }
uint16_t HubData::Version() const { return platform::getU16(bytes.data() + 4); }
void HubData::setVersion(uint16_t v) { platform::putU16(bytes.data() + 4, v); }
uint16_t HubData::EntryCode(size_t e) const { return platform::getU16(bytes.data() + kEntriesStart + 4 * e); }
uint16_t HubData::EntryFraction(size_t e) const { return platform::getU16(bytes.data() + kEntriesStart + 4 * e + 2); }

void HubData::setEntry(size_t e, uint16_t code, uint16_t fraction)
{
    platform::putU16(bytes.data() + kEntriesStart + 4 * e, code);
    platform::putU16(bytes.data() + kEntriesStart + 4 * e + 2, fraction);
}

void HubData::seal()
{
    // The check word is zeroed first, so its old value does not enter the sum that replaces it.
    platform::putU16(bytes.data() + 2, 0);
    // The new check word is the negated WordSum over the first Length()/2 words.
    platform::putU16(bytes.data() + 2, static_cast<uint16_t>(-lqtool::WordSum(bytes, Length() / 2)));
}

GroupMembers CountGroupMembers(const HubSettings& settings, uint8_t group)
{
    GroupMembers members;
    // Group 0 has no members; the result keeps count 0.
    if (group == 0)
        return members;
    for (size_t i = 0; i < kSlots; ++i) {
        if (settings.SlotGroup(i) != group)
            continue;
        // Every member is counted, but only the first three slot indices are recorded; five
        // members give count 5 and slots holding the first three.
        if (members.count < 3)
            members.slots[static_cast<size_t>(members.count)] = static_cast<int>(i);
        ++members.count;
    }
    return members;
}

float RoundHalfUp(float x)
{
    const float whole = std::floor(x);
    // Halves go up even for negatives: 2.5 gives 3 and -2.5 gives -2.
    return x - whole >= 0.5f ? whole + 1 : whole;
}

namespace {

// kSwap exchanges 2 and 3 and is its own inverse, so ResolutionItem and ItemResolution undo each
// other. Resolution 2 is item 3 and item 3 is resolution 2.
constexpr int kSwap[4] = {0, 1, 3, 2};
constexpr int kShift[4] = {6, 4, 0, 2};

}  // namespace

int ResolutionItem(uint8_t resolution) { return kSwap[resolution & 3]; }

uint8_t ItemResolution(int item) { return static_cast<uint8_t>(kSwap[item & 3]); }

int ResolutionShift(uint8_t resolution) { return kShift[resolution & 3]; }

// Shifts 6, 4, 2 and 0 give largest codes of 1023, 4095, 16383 and 65535 for items 0 to 3.
// Resolution 0 is 1023, and resolution 2 is 65535.
uint32_t ResolutionMaxCode(uint8_t resolution) { return 0xFFFFu >> ResolutionShift(resolution); }

}  // namespace hrm2
