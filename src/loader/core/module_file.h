#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace loader {

// A module travels to the device, and device memory comes back, in records of 1,030 bytes that
// the loader passes through unchanged. A module file, and a backup, is 1 to 48 of them back to back.
constexpr size_t kModuleRecordSize = 1030;
constexpr size_t kMaxModuleRecords = 48;
constexpr size_t kMaxModuleFileSize = kModuleRecordSize * kMaxModuleRecords;

enum class BackupKind { Calibration, Configuration };

// The device blocks a backup holds, in file order.
std::vector<uint32_t> backupBlockAddresses(BackupKind kind);

// Reads a module file: 0 and the records, or -2019 (cannot open), -2020 (cannot read) or -2021
// (empty, not whole records, or more than 48 of them).
int readModuleFile(const std::string& path, std::vector<uint8_t>& records);

// The name the save dialog proposes: device type, serial number and the block kind.
std::string suggestedBackupName(const std::string& deviceType, const std::string& serialNumber, BackupKind kind);

// Appends ".q25" unless the file's name ends in exactly ".q25" after at least one more character.
std::string withModuleExtension(const std::string& path);

// Writes a backup whole or not at all: 0, -2025 (cannot be created there) or -2026 (write failed).
int writeBackupFile(const std::string& path, const std::vector<uint8_t>& records);

}  // namespace loader
