#pragma once

#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/window_table.h"

#include "src/quarvel/record/profile_table.h"

#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace quarvel {

// Slots 0 to 4 of ProfileTable are the fixed profiles, rewritten at every creation of a device
// window; slots 5 to 9 belong to the fitter.
inline constexpr size_t kFixedProfileCount = 5;

// The fields of a 12-byte ProfileSlot (multi-byte fields little-endian).
namespace profile_slot {
inline constexpr size_t kByteA = 0;
inline constexpr size_t kByteB = 1;
inline constexpr size_t kByteC = 2;
inline constexpr size_t kBaseTemperature = 3;  // signed
inline constexpr size_t kCoefficient = 4;      // signed 16-bit, 1/10000 % per degree
inline constexpr size_t kAveraging = 8;
inline constexpr size_t kIntervalPlus1 = 9;
inline constexpr size_t kAddress = 10;
inline constexpr size_t kInclinometerAddress = 11;  // KW windows
inline constexpr uint8_t kInclinometerOn = 0x40;    // byte C of a KW profile: output on, unlike the sensor's bit
}  // namespace profile_slot

// LoadProfilePresets' table part: slot 0 zeroed whole, slots 1 to 4 given the family's fixed
// profiles (only their own fields), all five named in the current language (`names`).
void writeFixedProfiles(ProfileTable& table, FixedProfiles family, const std::array<QString, kFixedProfileCount>& names);

// The names a window's profile list shows: slots 0, 1, ... up to the first empty name, so a
// profile's list position is its slot.
QStringList profileNames(const ProfileTable& table);

// cbProffileSelect: the settings-page values a profile sets before it is applied in a window of the
// row's class (the KW windows also take the inclinometer's output and address).
SettingsControls controlsOfProfile(const ProfileTable& table, size_t slot, const DeviceWindowRow& row);

// Saving the settings page as a new profile: the slot taken (the first free one from 5), or the
// message-table entry that refuses it (an empty name, or no free slot). The coefficient is the
// one already read from the edit.
struct SaveOutcome {
    std::optional<size_t> slot;
    int refusal = 0;
};
SaveOutcome saveProfile(ProfileTable& table, const QString& name, const SettingsControls& controls,
                        const DeviceWindowRow& row);

// Deleting the profile at list position k: false for a fixed profile or no choice (k < 5);
// otherwise the slots after it move up one, names and bytes, and slot 9's name becomes empty.
bool deleteProfile(ProfileTable& table, int k);

}  // namespace quarvel
