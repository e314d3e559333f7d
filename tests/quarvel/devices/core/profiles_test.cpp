/*
 * Tests the profile table, a run of fixed-size byte slots with a parallel list of names. Slots 0
 * to 4 are the fixed profiles that writeFixedProfiles fills for one sensor family, and the slots
 * after them are user slots that saveProfile fills and deleteProfile empties. A slot counts as
 * free when its name is empty, and profileNames stops at the first free one. controlsOfProfile
 * turns a slot's bytes back into SettingsControls for a given device window, so saving and reading
 * back are checked as a round trip.
 */
#include "src/quarvel/devices/core/profiles.h"

#include "platform/byte_order.h"

#include <gtest/gtest.h>

using namespace quarvel;
using namespace quarvel::profile_slot;

namespace {

// One name per fixed slot; the list test below expects exactly these five as the first entries.
const std::array<QString, kFixedProfileCount> kNames {"<No Data>", "Factory settings", "Frequency mode",
                                                       "Automatic issuance mode", "Text protocol"};

// Slots lie back to back in Bytes, so slot i starts at i * kSlotSize; slot(table, i + 1) also
// serves as the end pointer of slot i.
const uint8_t* slot(const ProfileTable& table, size_t i) { return table.Bytes.data() + i * ProfileTable::kSlotSize; }

// A table whose every byte is 0xEE, so what a write leaves alone shows.
ProfileTable filled()
{
    ProfileTable table;
    table.Bytes.fill(0xEE);
    return table;
}

// Starts from the 0xEE filler, so any byte still 0xEE afterwards was not written for that family.
TEST(Profiles, EachFamilyRewritesOnlyItsFieldsOfTheFixedProfiles)
{
    struct Case {
        FixedProfiles family;
        uint8_t byteC;         // of slot 2
        uint8_t base;          // base temperature
        uint16_t coefficient;
    };
    // The KT coefficient is cast to uint16_t because getU16 reads it unsigned; for KM and KW the
    // filler expectations mean base, coefficient and (for KW) byte C are left as they were.
    const Case cases[] = {
        {FixedProfiles::KT, 0xCE, 25, static_cast<uint16_t>(-1400)},
        {FixedProfiles::KM, 0xCE, 0xEE, 0xEEEE},
        {FixedProfiles::KW, 0xEE, 0xEE, 0xEEEE},
    };
    for (const Case& c : cases) {
        ProfileTable table = filled();
        writeFixedProfiles(table, c.family, kNames);
        // Slot 0, the "<No Data>" profile, is zeroed in full whatever the family.
        EXPECT_TRUE(std::all_of(slot(table, 0), slot(table, 1), [](uint8_t b) { return b == 0; }));
        const uint8_t* s = slot(table, 2);
        EXPECT_EQ(s[kByteA], 0x90);
        EXPECT_EQ(s[kByteB], 0x01);
        EXPECT_EQ(s[kByteC], c.byteC);
        EXPECT_EQ(s[kBaseTemperature], c.base);
        EXPECT_EQ(platform::getU16(s + kCoefficient), c.coefficient);
        // Offsets 6 and 11 have no named field and are never written.
        EXPECT_EQ(s[6], 0xEE);
        EXPECT_EQ(s[kAveraging], 8);
        EXPECT_EQ(s[kIntervalPlus1], 1);
        EXPECT_EQ(s[kAddress], 1);
        EXPECT_EQ(s[11], 0xEE);
        EXPECT_EQ(slot(table, 3)[kByteA], 0x11);
        EXPECT_EQ(slot(table, 4)[kByteA], 0x92);
        EXPECT_EQ(slot(table, 5)[kByteA], 0xEE) << "user slots stay";
    }
}

// The default table has empty names, so Names[6] is free and the name in slot 7 is not listed.
TEST(Profiles, TheListEndsAtTheFirstFreeSlot)
{
    ProfileTable table;
    writeFixedProfiles(table, FixedProfiles::KT, kNames);
    table.Names[5] = "mine";
    table.Names[7] = "hidden behind the gap";
    EXPECT_EQ(profileNames(table), (QStringList {kNames[0], kNames[1], kNames[2], kNames[3], kNames[4], "mine"}));
}

TEST(Profiles, FrequencyModeSetsTheControlsItsBytesMean)
{
    ProfileTable table;
    writeFixedProfiles(table, FixedProfiles::KT, kNames);
    // The window row tells controlsOfProfile how to read the family-dependent bits; the row for
    // TForm3 is the KT one.
    const SettingsControls c = controlsOfProfile(table, 2, deviceWindowRow(DeviceWindowKind::TForm3));
    EXPECT_FALSE(c.AutoData);
    EXPECT_FALSE(c.TextFormat);
    // Byte A 0x90 has 4 in bits 2 to 4, and the speed index is that field minus one: 4 gives index
    // 3.
    EXPECT_EQ(c.SpeedIndex, 3);
    EXPECT_TRUE(c.Filter);
    EXPECT_TRUE(c.FreqOut);
    EXPECT_TRUE(c.NetMode);
    // The slot stores the interval index plus one, so the stored 1 reads back as index 0.
    EXPECT_EQ(c.IntervalIndex, 0);
    EXPECT_EQ(c.AveragingIndex, 8);
    EXPECT_EQ(c.AddressIndex, 1);
    EXPECT_EQ(c.DataClass, 1);
    EXPECT_EQ(c.BaseTemperature, 25);
    EXPECT_EQ(c.Coefficient, -1400);
    EXPECT_FALSE(c.ThermoComp);
}

// Saves go into user slots 5 to 9 in order; a refusal returns a message number in place of a slot.
TEST(Profiles, SavingTakesTheFirstFreeUserSlotAndRoundTrips)
{
    ProfileTable table;
    const DeviceWindowRow& kt = deviceWindowRow(DeviceWindowKind::TForm3);
    SettingsControls c;
    c.AutoData = true;
    c.TextFormat = true;
    c.Filter = false;
    c.FreqOut = true;
    c.NetMode = false;
    c.ThermoComp = true;
    c.SpeedIndex = 5;
    c.DataClass = 3;
    c.IntervalIndex = 9;
    c.AveragingIndex = 4;
    c.AddressIndex = 12;
    c.BaseTemperature = -30;
    c.Coefficient = 25000;
    // An empty name is refused with message 156 before any slot is taken.
    EXPECT_EQ(saveProfile(table, "", c, kt).refusal, 156);
    for (size_t expected = 5; expected < 10; ++expected)
        EXPECT_EQ(saveProfile(table, "same", c, kt).slot, expected) << "a name may repeat";
    // With slots 5 to 9 all named, the sixth save finds no free slot and gets message 158.
    EXPECT_EQ(saveProfile(table, "one more", c, kt).refusal, 158);

    // Slot 7 holds the third of the five identical saves.
    const SettingsControls back = controlsOfProfile(table, 7, deviceWindowRow(DeviceWindowKind::TForm3));
    EXPECT_EQ(back.AutoData, c.AutoData);
    EXPECT_EQ(back.TextFormat, c.TextFormat);
    EXPECT_EQ(back.Filter, c.Filter);
    EXPECT_EQ(back.FreqOut, c.FreqOut);
    EXPECT_EQ(back.NetMode, c.NetMode);
    EXPECT_EQ(back.ThermoComp, c.ThermoComp);
    EXPECT_EQ(back.SpeedIndex, c.SpeedIndex);
    EXPECT_EQ(back.DataClass, c.DataClass);
    EXPECT_EQ(back.IntervalIndex, c.IntervalIndex);
    EXPECT_EQ(back.AveragingIndex, c.AveragingIndex);
    EXPECT_EQ(back.AddressIndex, c.AddressIndex);
    EXPECT_EQ(back.BaseTemperature, c.BaseTemperature);
    EXPECT_EQ(back.Coefficient, c.Coefficient);

    // Without a speed or an address chosen: 19200 and address 1. A KM window keeps the high bit
    // in B bit 5 and no thermo values.
    ProfileTable km;
    SettingsControls none;
    none.DataClass = 2;
    ASSERT_TRUE(saveProfile(km, "km", none, deviceWindowRow(DeviceWindowKind::TForm10)).slot);
    const uint8_t* s = slot(km, 5);
    EXPECT_EQ(s[kByteA] & 0x1C, 4 << 2);
    // Class 2 has only its high bit set, which a KM window stores in byte B bit 5; byte C stays at
    // the table's 0.
    EXPECT_EQ(s[kByteB] & 0x20, 0x20);
    EXPECT_EQ(s[kByteC], 0);
    // No address chosen stores address 1.
    none.AddressIndex = -1;
    ASSERT_TRUE(saveProfile(km, "km2", none, deviceWindowRow(DeviceWindowKind::TForm10)).slot);
    EXPECT_EQ(slot(km, 6)[kAddress], 1);

    // TForm4's 256 s, the last of its list, does not fit the byte: it keeps 255 (255 s).
    SettingsControls longest;
    // Index 255 would store 256 as its plus-one value, so the byte is clamped to 255, and that
    // reads back as index 254.
    longest.IntervalIndex = 255;
    ASSERT_TRUE(saveProfile(km, "xxl", longest, deviceWindowRow(DeviceWindowKind::TForm4)).slot);
    EXPECT_EQ(slot(km, 7)[kIntervalPlus1], 255);
    EXPECT_EQ(controlsOfProfile(km, 7, deviceWindowRow(DeviceWindowKind::TForm3)).IntervalIndex, 254);
}

TEST(Profiles, AKwProfileKeepsTheInclinometersOutputAndAddress)
{
    ProfileTable table = filled();
    writeFixedProfiles(table, FixedProfiles::KW, kNames);
    const DeviceWindowRow& kw = deviceWindowRow(DeviceWindowKind::TForm6);
    SettingsControls c;
    c.InclinometerOutput = true;
    c.InclinometerAddress = 12;
    c.PortAssignment = 1;
    // filled() sets bytes only, so every name is empty and slot 5 is the first free user slot.
    ASSERT_EQ(saveProfile(table, "incl", c, kw).slot, 5u);
    const uint8_t* s = slot(table, 5);
    // 0xEE already has bit 6 set, so output on leaves byte C unchanged.
    EXPECT_EQ(s[kByteC], 0xEE) << "bit 6 set for output on, the thermo bits kept";
    EXPECT_EQ(s[kBaseTemperature], 0xEE);
    EXPECT_EQ(s[kInclinometerAddress], 12);
    EXPECT_EQ(s[kByteB] & 0x10, 0xEE & 0x10) << "the port assignment is no part of a profile";

    const SettingsControls back = controlsOfProfile(table, 5, kw);
    EXPECT_EQ(back.InclinometerOutput, std::optional<bool>(true));
    EXPECT_EQ(back.InclinometerAddress, 12);
    // Port assignment is not stored, so it reads back as -1 (nothing chosen).
    EXPECT_EQ(back.PortAssignment, -1);
    c.InclinometerOutput = false;
    ASSERT_EQ(saveProfile(table, "off", c, kw).slot, 6u);
    // Output off clears bit 6: 0xEE becomes 0xAE.
    EXPECT_EQ(slot(table, 6)[kByteC], 0xAE);
    EXPECT_EQ(controlsOfProfile(table, 6, kw).InclinometerOutput, std::optional<bool>(false));
    // Reading the same slot through a KT window leaves the optional output empty and the address
    // at -1.
    const SettingsControls kt = controlsOfProfile(table, 5, deviceWindowRow(DeviceWindowKind::TForm3));
    EXPECT_FALSE(kt.InclinometerOutput) << "other windows leave the inclinometer alone";
    EXPECT_EQ(kt.InclinometerAddress, -1);
}

TEST(Profiles, DeletingClosesTheGapAndFixedProfilesStay)
{
    ProfileTable table;
    writeFixedProfiles(table, FixedProfiles::KT, kNames);
    for (size_t i = 5; i < 10; ++i) {
        table.Names[i] = QString::number(i);
        // Byte A of each user slot is tagged with its slot number so that moves can be traced.
        table.Bytes[i * ProfileTable::kSlotSize] = static_cast<uint8_t>(i);
    }
    // -1 and 10 are outside the table and 0 and 4 are fixed slots, so all four are refused.
    for (int k : {-1, 0, 4, 10})
        EXPECT_FALSE(deleteProfile(table, k)) << k;
    ASSERT_TRUE(deleteProfile(table, 6));
    // Slot 9's name is cleared by the shift, so the list now ends after nine names.
    EXPECT_EQ(profileNames(table).size(), 9);
    for (size_t i = 6; i < 9; ++i) {
        EXPECT_EQ(table.Names[i], QString::number(i + 1));
        // Each slot after the deleted one takes the name and bytes of the slot above it: slot 6
        // now holds 7's.
        EXPECT_EQ(slot(table, i)[kByteA], i + 1);
    }
    EXPECT_TRUE(table.Names[9].isEmpty());
    // Only the last name is cleared; its bytes remain, so byte A is still 9.
    EXPECT_EQ(slot(table, 9)[kByteA], 9) << "the last slot's bytes stay";
    table.Names[9] = "again";
    // Naming slot 9 again leaves no free user slot, so even a save of default controls is refused.
    EXPECT_EQ(saveProfile(table, "x", {}, deviceWindowRow(DeviceWindowKind::TForm2)).refusal, 158);
}

}  // namespace
