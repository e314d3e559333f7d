/*
 * Keeps the profile table, whose slot bytes (slot times the slot size in Bytes) and Names entries
 * run in parallel, with the slot index serving as the list position. writeFixedProfiles rebuilds
 * slots 0 to 4, and controlsOfProfile turns one slot back into settings-page values. saveProfile
 * writes the page into the first fitter slot whose name is empty, and deleteProfile closes the gap
 * by moving later slots up. A slot counts as free only by its empty name; its bytes are never
 * cleared.
 */
#include "src/quarvel/devices/core/profiles.h"

#include "platform/byte_order.h"
#include "src/quarvel/lang/caption_numbers.h"

#include <algorithm>

namespace quarvel {

using namespace profile_slot;
using namespace report_mode;

namespace {

uint8_t* slotBytes(ProfileTable& table, size_t slot) { return table.Bytes.data() + slot * ProfileTable::kSlotSize; }
const uint8_t* slotBytes(const ProfileTable& table, size_t slot)
{
    return table.Bytes.data() + slot * ProfileTable::kSlotSize;
}

struct FixedProfile {
    uint8_t byteA;
    uint8_t byteB;
};
// One entry for each of slots 1 to 4; slot 0 has no entry because it is zeroed whole.
constexpr std::array<FixedProfile, kFixedProfileCount - 1> kFixedProfiles {{
    {0x90, 0x00},  // factory settings
    {0x90, 0x01},  // frequency mode
    {0x11, 0x00},  // automatic issuance mode
    {0x92, 0x00},  // text protocol
}};
constexpr int8_t kFixedBaseTemperature = 25;
constexpr int16_t kFixedCoefficient = -1400;
constexpr uint8_t kFixedAveraging = 8;

}  // namespace

void writeFixedProfiles(ProfileTable& table, FixedProfiles family, const std::array<QString, kFixedProfileCount>& names)
{
    std::fill_n(slotBytes(table, 0), ProfileTable::kSlotSize, 0);
    for (size_t i = 1; i < kFixedProfileCount; ++i) {
        uint8_t* slot = slotBytes(table, i);
        slot[kByteA] = kFixedProfiles[i - 1].byteA;
        slot[kByteB] = kFixedProfiles[i - 1].byteB;
        slot[kAveraging] = kFixedAveraging;
        slot[kIntervalPlus1] = 1;
        slot[kAddress] = 1;
        // A KW slot gets only A, B, averaging, interval and address, so its byte C and temperature
        // fields keep what the table held.
        if (family == FixedProfiles::KW)
            continue;
        slot[kByteC] = static_cast<uint8_t>(slot[kByteC] & ~kThermoMask);
        if (family == FixedProfiles::KT) {
            slot[kBaseTemperature] = static_cast<uint8_t>(kFixedBaseTemperature);
            // -1400 is stored as its two's-complement 16-bit pattern, which the signed cast in
            // controlsOfProfile turns back into -1400.
            platform::putU16(slot + kCoefficient, static_cast<uint16_t>(kFixedCoefficient));
        }
    }
    std::copy(names.begin(), names.end(), table.Names.begin());
}

QStringList profileNames(const ProfileTable& table)
{
    QStringList names;
    // Stopping at the first empty name hides every slot after a gap, so list position and slot
    // stay equal.
    for (const QString& name : table.Names) {
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

SettingsControls controlsOfProfile(const ProfileTable& table, size_t slot, const DeviceWindowRow& row)
{
    const uint8_t* s = slotBytes(table, slot);
    SettingsControls c;
    showByteA(s[kByteA], c);
    showByteB(s[kByteB], c);
    // A stored 1 gives list index 0; a stored 0 gives -1.
    c.IntervalIndex = s[kIntervalPlus1] - 1;
    c.AveragingIndex = s[kAveraging];
    c.AddressIndex = s[kAddress];
    c.DataClass = dataClassOf(row.highBit, s[kByteA], s[kByteB], s[kByteC]);
    c.BaseTemperature = static_cast<int8_t>(s[kBaseTemperature]);
    c.Coefficient = static_cast<int16_t>(platform::getU16(s + kCoefficient));
    c.ThermoComp = thermoCompOf(s[kByteC]);
    if (row.kwSettings) {
        c.InclinometerOutput = (s[kByteC] & kInclinometerOn) != 0;
        c.InclinometerAddress = s[kInclinometerAddress];
    }
    return c;
}

SaveOutcome saveProfile(ProfileTable& table, const QString& name, const SettingsControls& controls,
                        const DeviceWindowRow& row)
{
    if (name.isEmpty())
        return {std::nullopt, caption::kProfileNameIncorrect};
    // The search starts at kFixedProfileCount, so a save never overwrites a fixed profile.
    size_t free = kFixedProfileCount;
    while (free < ProfileTable::kSlots && !table.Names[free].isEmpty())
        ++free;
    if (free == ProfileTable::kSlots)
        return {std::nullopt, caption::kProfilesFull};

    // Fields the code below leaves alone keep whatever bytes the free slot held before.
    uint8_t* s = slotBytes(table, free);
    table.Names[free] = name;
    s[kAveraging] = static_cast<uint8_t>(controls.AveragingIndex);
    // The byte cannot hold the 256th interval of the KT XXL's list: it keeps 255, the longest it can.
    s[kIntervalPlus1] = static_cast<uint8_t>(std::min(controls.IntervalIndex + 1, 255));
    uint8_t a = s[kByteA];
    a = withBit(a, kAutoData, controls.AutoData);
    a = withBit(a, kTextFormat, controls.TextFormat);
    // A negative index means no speed was chosen, and kProfileSpeedIndex is written instead.
    a = sensor::withSpeedIndex(a, controls.SpeedIndex >= 0 ? controls.SpeedIndex : kProfileSpeedIndex);
    a = withBit(a, kAveragingOff, !controls.Filter);
    // A class not chosen (-1) keeps its low bit set, as the list index's own bits say.
    a = withBit(a, kDataClassLow, (controls.DataClass & 1) != 0);
    s[kByteA] = a;
    uint8_t b = withBit(s[kByteB], kFreqOut, controls.FreqOut);
    b = withBit(b, kNetModeOff, !controls.NetMode);
    // The class's high bit goes to byte B or byte C by the row; class 3, for example, sets both
    // the low bit and the high bit.
    if (row.highBit == DataClassHighBit::ByteB)
        b = withBit(b, kKmDataClassHigh, controls.DataClass >= 2);
    else
        s[kByteC] = withBit(s[kByteC], kDataClassHigh, controls.DataClass >= 2);
    s[kByteB] = b;
    if (row.fixedProfiles == FixedProfiles::KT) {
        s[kBaseTemperature] = static_cast<uint8_t>(static_cast<int8_t>(controls.BaseTemperature));
        platform::putU16(s + kCoefficient, static_cast<uint16_t>(controls.Coefficient));
        s[kByteC] = static_cast<uint8_t>((s[kByteC] & ~kThermoMask) | (controls.ThermoComp ? kThermoOn : 0));
    }
    // With no address chosen (a negative index), address 1 is stored.
    s[kAddress] = static_cast<uint8_t>(controls.AddressIndex >= 0 ? controls.AddressIndex : 1);
    if (row.kwSettings) {
        s[kByteC] = withBit(s[kByteC], kInclinometerOn, controls.InclinometerOutput.value_or(false));
        // A negative inclinometer address leaves the stored byte as it was.
        if (controls.InclinometerAddress >= 0)
            s[kInclinometerAddress] = static_cast<uint8_t>(controls.InclinometerAddress);
    }
    return {free, 0};
}

bool deleteProfile(ProfileTable& table, int k)
{
    // Position -1, meaning no choice, falls under k < 5 and is refused too.
    if (k < static_cast<int>(kFixedProfileCount) || k >= static_cast<int>(ProfileTable::kSlots))
        return false;
    // The last slot's bytes are not copied over; clearing its name below is what frees it for
    // saveProfile.
    for (size_t i = static_cast<size_t>(k); i + 1 < ProfileTable::kSlots; ++i) {
        table.Names[i] = table.Names[i + 1];
        std::copy_n(slotBytes(table, i + 1), ProfileTable::kSlotSize, slotBytes(table, i));
    }
    table.Names[ProfileTable::kSlots - 1].clear();
    return true;
}

}  // namespace quarvel
