#pragma once

#include "src/hrm2/core/uart_hub.h"

#include "src/lqtool/shared/tare_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The hub's two blocks as byte layouts read and written field by field (little-endian), and the
// decoded tank tables the editors work on.
namespace hrm2 {

using lqtool::TarePoint;

inline constexpr size_t kSlots = 8;
inline constexpr size_t kTablePoints = 960;  // per slot, and entries of all slots together
inline constexpr uint16_t kBlockVersion = 0x0100;
inline constexpr uint16_t kVersionMax = 0x01FF;  // a high byte above 1 is a newer format

// Slot types as the block stores them; the page's item 4 stands for any type above 3.
namespace slot_type {
constexpr uint8_t None = 0;
constexpr uint8_t FuelSensor = 1;
constexpr uint8_t Tag = 2;
constexpr uint8_t Temperature = 3;
constexpr uint8_t Other = 255;
}  // namespace slot_type

// HubSettings: the 112-byte settings block with its eight 12-byte DeviceSlot records from offset
// 16. Bytes the accessors do not name (reserved, flag bits the page leaves alone) stay as they
// came.
struct HubSettings {
    static constexpr size_t kSize = kSettingsSize;
    static constexpr uint8_t kFlagTempAverage = 0x02;
    static constexpr uint8_t kFlagAbsoluteOutput = 0x04;

    std::array<uint8_t, kSize> bytes {};

    uint16_t Version() const;
    void setVersion(uint16_t v);
    uint8_t Flags() const { return bytes[2]; }
    void setFlags(uint8_t v) { bytes[2] = v; }
    uint16_t MlPerBit() const;
    void setMlPerBit(uint16_t v);

    // DeviceSlot i.
    uint8_t SlotType(size_t i) const { return slot(i)[0]; }
    void setSlotType(size_t i, uint8_t v) { slot(i)[0] = v; }
    uint8_t SlotAddress(size_t i) const { return slot(i)[1]; }
    void setSlotAddress(size_t i, uint8_t v) { slot(i)[1] = v; }
    // Bits 0-1 SlotResolution, bits 2-3 the group (0 none, 1..3), bits 4-7 left as they are.
    uint8_t SlotFlags(size_t i) const { return slot(i)[2]; }
    void setSlotFlags(size_t i, uint8_t v) { slot(i)[2] = v; }
    uint8_t SlotResolution(size_t i) const { return SlotFlags(i) & 0x03; }
    uint8_t SlotGroup(size_t i) const { return (SlotFlags(i) >> 2) & 0x03; }
    uint8_t SlotTimeout(size_t i) const { return slot(i)[3]; }
    void setSlotTimeout(size_t i, uint8_t v) { slot(i)[3] = v; }
    float SlotVolume(size_t i) const;
    void setSlotVolume(size_t i, float litres);
    uint16_t SlotTableLength(size_t i) const;
    void setSlotTableLength(size_t i, uint16_t v);
    uint16_t SlotTableOffset(size_t i) const;
    void setSlotTableOffset(size_t i, uint16_t v);

private:
    uint8_t* slot(size_t i) { return bytes.data() + 16 + 12 * i; }
    const uint8_t* slot(size_t i) const { return bytes.data() + 16 + 12 * i; }
};

// HUB_DATA version 1: the 4,032-byte buffer moved in 63 chunks, of which the first Length()
// bytes (at most 4,000) mean something: length, check word, version, names, then the table
// entries of all slots one after the other from offset 160.
struct HubData {
    static constexpr size_t kSize = kDataBufferSize;
    static constexpr size_t kMaxLength = 4000;
    static constexpr size_t kEntriesStart = 160;
    static constexpr size_t kNameSize = 16;

    std::array<uint8_t, kSize> bytes {};

    uint16_t Length() const;
    void setLength(uint16_t v);
    uint16_t CheckWord() const;
    uint16_t Version() const;
    void setVersion(uint16_t v);
    // Name 0 is the hub's, names 1..8 the slots'; 16 bytes in the ANSI code page, NUL-padded.
    uint8_t* name(size_t n) { return bytes.data() + 16 + kNameSize * n; }
    const uint8_t* name(size_t n) const { return bytes.data() + 16 + kNameSize * n; }
    // Entry e: the level code scaled to 16 bits and the fraction of the tank volume.
    uint16_t EntryCode(size_t e) const;
    uint16_t EntryFraction(size_t e) const;
    void setEntry(size_t e, uint16_t code, uint16_t fraction);
    // The check word that makes the 16-bit sum of the first Length() / 2 words 0.
    void seal();
    // Length() chunks of 64 bytes, rounded up.
    size_t ChunkCount() const { return (Length() + kChunkSize - 1) / kChunkSize; }
};

// What the hub keeps and a hub file holds: the two blocks and the hub-active flag.
struct HubBlocks {
    HubSettings settings;
    HubData data;
    uint32_t active = 0;  // HubActive
};

// HubTables: each slot's table of 960 points; the hub's table ends as lqtool::endsTable says, and
// the empty points after the last that is not empty are the table's unused rest.
using HubTable = std::array<TarePoint, kTablePoints>;
using HubTables = std::array<HubTable, kSlots>;

// The slots of group g in slot order (g = 0: none).
struct GroupMembers {
    int count = 0;
    std::array<int, 3> slots {-1, -1, -1};  // the first three
};
GroupMembers CountGroupMembers(const HubSettings& settings, uint8_t group);

// floor(x) + 1 when x - floor(x) >= 0.5, else floor(x).
float RoundHalfUp(float x);

// SlotResolution codes (0 = 10, 1 = 12, 2 = 16, 3 = 14 bit) and the data-width items ("10",
// "12", "14", "16") map onto each other by the same swap of 2 and 3.
int ResolutionItem(uint8_t resolution);
uint8_t ItemResolution(int item);
// The shift from the resolution to 16 bits, and the largest code it has.
int ResolutionShift(uint8_t resolution);
uint32_t ResolutionMaxCode(uint8_t resolution);

}  // namespace hrm2
