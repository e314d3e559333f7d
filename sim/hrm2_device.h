#pragma once

#include "sim/devsim_options.h"
#include "sim/family_device.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// A fuel sensor on the hub's line: it answers only the level request 0x06, and only at its own
// address, with a level tests can move. It is reached at the hub's speed. Its tank can be filled
// from empty to full over a given time, so that a fitter sees the levels rise while calibrating.
class Hrm2Sensor : public FamilyDevice {
public:
    struct Config {
        uint8_t address = 2;
        int bits = 12;      // 10, 12, 14 or 16
        uint8_t group = 0;  // 0 none, 1..3
    };

    // fillSeconds 0: the level stays where it is set (half the range at start).
    Hrm2Sensor(Config config, uint32_t baud, uint32_t fillSeconds = 0);

    const Config& config() const { return config_; }
    uint16_t maxLevel() const { return static_cast<uint16_t>((1u << config_.bits) - 1); }
    // The level N in the sensor's own resolution; its code C is the level scaled to 16 bits. A
    // level set stops the filling.
    void setLevel(uint16_t level);
    uint16_t level();

private:
    std::optional<uint8_t> replyAddress(uint8_t target) override;
    std::optional<std::vector<uint8_t>> read(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t write(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t& address() override { return address_; }
    bool acknowledges(uint8_t) const override { return false; }
    uint16_t currentLevel() const;

    const Config config_;
    uint8_t address_;
    uint16_t level_;
    uint32_t fillSeconds_;
    std::chrono::steady_clock::time_point fillStart_;
};

// The HRM2 hub: its identity, state and parameter requests, its 112-byte settings block (0x6B,
// 0x6C) and its 4,032-byte table buffer in 63 chunks of 64 bytes (0x6D, 0x6E), the active mode
// (0x60 bit 3, written with 0x6F), under which it refuses the block writes with status 229.
// It answers at its own address and at 255; a new address or speed (0x56, 0x55) is taken up
// once the acknowledgement has gone out.
class Hrm2Hub : public FamilyDevice {
public:
    static constexpr size_t kSettingsSize = 112;
    static constexpr size_t kChunkSize = 64;
    static constexpr size_t kChunkCount = 63;
    static constexpr size_t kDataSize = kChunkSize * kChunkCount;
    static constexpr uint8_t kStateFlagsActive = 0x08;  // 0x60 byte 4
    static constexpr uint8_t kStatusHubActive = 229;

    struct Config {
        std::string identity = "HRM2";
        uint8_t firmware = 0x11;
        uint8_t address = 1;
        uint32_t baud = 19200;
        uint16_t tableVersion = 256;
        std::vector<Hrm2Sensor::Config> sensors;  // listed in the block's slots, in order
        uint32_t fillSeconds = 0;                 // the sensors' tanks fill in this time (0: never)
    };

    struct State {
        uint8_t address = 1;
        uint8_t flags = 0;       // 0x41 byte 20 (bits 2..4: the speed's code)
        uint8_t interval = 0;    // 0x41 byte 19
        uint8_t revision = 2;    // 0x60 byte 3
        uint8_t stateFlags = 0;  // 0x60 byte 4
        uint8_t mode = 0;        // 0x7B
        uint8_t model = 0;
        uint8_t year = 21, month = 4, day = 9;  // as the wire carries them
        uint32_t serial = 120622;
        uint16_t tableVersion = 256;
        std::array<uint8_t, kSettingsSize> settings {};
        std::array<uint8_t, kDataSize> data {};
    };

    explicit Hrm2Hub(Config config);

    // The state under the device's lock: tests read and change it between exchanges.
    template <typename F>
    auto withState(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(state_);
    }

private:
    std::optional<uint8_t> replyAddress(uint8_t target) override;
    std::optional<std::vector<uint8_t>> read(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t write(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t& address() override { return state_.address; }
    bool acknowledges(uint8_t code) const override;

    bool active() const { return state_.stateFlags & kStateFlagsActive; }

    Config config_;
    State state_;
};

// The hub and its sensors on one line, which is what the server serves: every device hears every
// request and answers its own.
class Hrm2Line : public Device {
public:
    explicit Hrm2Line(Hrm2Hub::Config config);

    Hrm2Hub& hub() { return hub_; }
    Hrm2Sensor& sensor(size_t i) { return *sensors_.at(i); }

    std::vector<Reply> receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults) override;
    void reseal(std::vector<uint8_t>& frame) override { hub_.reseal(frame); }
    void afterReply(const Reply& reply) override;
    void lineQuiet() override;

private:
    Hrm2Hub hub_;
    std::vector<std::unique_ptr<Hrm2Sensor>> sensors_;
};

int runHrm2(Arguments& args);

}  // namespace sim
