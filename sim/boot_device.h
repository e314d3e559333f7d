#pragma once

#include "sim/device.h"
#include "sim/devsim_options.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace sim {

// The LQ25 boot loader at 57600 baud. It keeps device memory in pages of 1,024 bytes: the
// calibration page at 0x2000, six configuration pages from 0x2800 and the application from 0x4000
// to the end of memory, whose first page starts with the application's header. A record (command
// 0x13 writes one, 0x15 reads one) is the page's address, the 16-bit sum of its bytes and the page.
class BootDevice : public Device {
public:
    static constexpr size_t kPageSize = 1024;
    static constexpr size_t kRecordSize = 1030;
    static constexpr uint32_t kCalibrationPage = 0x2000;
    static constexpr uint32_t kConfigurationStart = 0x2800;
    static constexpr uint32_t kApplicationStart = 0x4000;
    static constexpr uint32_t kMemoryEnd = 0x10000;
    static constexpr uint8_t kAck = 6;
    static constexpr uint8_t kNak = 0x15;
    static constexpr uint32_t kAnySerial = 0xFFFFFF;

    struct Config {
        uint8_t address = 1;  // the device also answers 255
        std::string deviceType = "LQ25";
        uint16_t bootVersion = 0x0103;
        uint32_t bootDate = 0x15032023;  // BCD day, month, year
        uint32_t serialNumber = 123456;
        uint32_t baud = 57600;
    };

    // Faults only this framing has, counted like the generic ones (by command code, -1 any).
    enum class BootFaultKind {
        StaleSequence,  // the previous reply goes out first, the reply itself 30 ms later
        BadEscape,      // the reply carries an escape byte followed by a byte that is not escaped
    };
    struct BootFault {
        BootFaultKind kind = BootFaultKind::StaleSequence;
        int code = -1;
        int times = 1;
        int skip = 0;
    };

    explicit BootDevice(Config config);

    std::vector<Reply> receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults) override;
    void corruptChecksum(std::vector<uint8_t>& frame) override;
    void reseal(std::vector<uint8_t>& frame) override;
    void lineQuiet() override;

    void addBootFault(const BootFault& fault);

    // Device memory and state, for tests to read and preset between exchanges.
    std::vector<uint8_t> page(uint32_t address) const;
    void setPage(uint32_t address, std::span<const uint8_t> bytes);
    // The page as command 0x15 returns it.
    std::vector<uint8_t> record(uint32_t address) const;
    bool applicationStarted() const;

private:
    std::vector<Reply> handle(const std::vector<uint8_t>& request, FaultPlan& faults);
    std::vector<uint8_t> answer(const std::vector<uint8_t>& request, uint8_t& status);
    uint8_t writeRecord(std::span<const uint8_t> record);
    bool applicationValid() const;
    std::vector<uint8_t> recordLocked(uint32_t address) const;
    std::vector<uint8_t> info() const;
    bool takeBootFault(BootFaultKind kind, int code);
    std::vector<uint8_t> frame(std::span<const uint8_t> payload) const;

    Config config_;
    std::map<uint32_t, std::array<uint8_t, kPageSize>> memory_;
    bool started_ = false;
    std::vector<uint8_t> pending_;
    std::vector<uint8_t> lastReply_;
    std::vector<BootFault> bootFaults_;
    mutable std::mutex mutex_;
};

// A record as the device takes it: address, 16-bit sum of the page, the page.
std::vector<uint8_t> bootRecord(uint32_t address, std::span<const uint8_t> page);

// An application module for this boot loader: `records` pages from 0x4000, the first starting with
// the header (device type, version, BCD date, required BOOT version, serial number or any).
struct BootModuleOptions {
    size_t records = 8;
    std::string deviceType = "LQ25";
    uint16_t version = 0x0201;
    uint32_t date = 0x01022024;
    uint16_t requiredBootVersion = 0x0100;
    uint32_t serialNumber = BootDevice::kAnySerial;
    uint32_t seed = 1;
};
std::vector<uint8_t> makeBootModule(const BootModuleOptions& options);

int runBoot(Arguments& args);

}  // namespace sim
