#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace loader {

// The boot loader's device information, the reply data of command 0x12 (little-endian).
struct BootInfo {
    static constexpr size_t kLength = 25;  // bytes after these are not examined
    static constexpr uint16_t kNoVersion = 0xFFFF;

    std::array<uint8_t, 4> deviceType {};
    uint16_t bootVersion = 0;   // high byte major, low byte minor
    uint32_t bootDate = 0;      // BCD: day in bits 24-31, month in 16-23, year in 0-15
    uint16_t appVersion = 0;
    uint32_t appDate = 0;
    uint16_t requiredBootVersion = 0;
    uint32_t serialNumber = 0;  // 24 bits; 0xFFFFFF when not defined

    // `data` holds at least kLength bytes.
    static BootInfo decode(std::span<const uint8_t> data);
};

// The five information fields of the dialog, as the boot loader's information shows them.
struct BootInfoTexts {
    std::string deviceType;
    std::string serialNumber;
    std::string bootVersion;
    std::string appVersion;
    std::string requiredBootVersion;

    bool operator==(const BootInfoTexts&) const = default;
};

BootInfoTexts describeBootInfo(const BootInfo& info);

}  // namespace loader
