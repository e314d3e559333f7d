#pragma once

#include "sim/devsim_options.h"
#include "sim/family_device.h"

#include "src/protocols/sensor/hub_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// The LQ20 or LQ25 device (by its identity letters): the command subset of its install tool,
// answered at its own address and, unless its settings say otherwise, at 255; one speed, which a
// write of the settings byte changes once it has been acknowledged.
class Lq20Device : public FamilyDevice {
public:
    struct Config {
        std::string identity = "LQ20";
        uint8_t firmware = 0x12;
        uint8_t address = 1;
        uint32_t baud = 19200;
        uint16_t tableVersion = sensor::HubDataV2::kVersion;
    };

    // Settings byte A (0x41 byte 20, written with 0x55) and B (0x60 byte 4, written with 0x62).
    static constexpr uint8_t kFlagsBroadcastOwnAddress = 0x20;
    static constexpr uint8_t kFlags2HubActive = 0x08;
    static constexpr uint8_t kFlags2BroadcastDisabled = 0x80;

    struct State {
        uint8_t address = 1;
        uint8_t flags = kFlagsBroadcastOwnAddress;
        uint8_t flags2 = 0;
        uint8_t interval = 0;
        uint8_t averaging = 10;
        uint8_t revision = 1;
        uint16_t scaleStart = 0;
        uint16_t scaleEnd = 65535;
        uint8_t cpuTemperature = 31;
        uint16_t probeLength = 1000;
        uint16_t supplyMv = 12000;
        uint8_t gain = 1;
        uint8_t ffCode = 4;
        uint8_t temperature = 22;
        uint16_t levelN = 512;
        uint16_t codeC = 30000;
        uint8_t model = 0;
        uint8_t year = 19, month = 2, day = 14;  // as the wire carries them (year - 2000, month - 1, day - 1)
        uint32_t serial = 4321;
        uint16_t tableVersion = sensor::HubDataV2::kVersion;
        sensor::HubDataV2 hubData {};
    };

    explicit Lq20Device(Config config);

    // The state under the device's lock: tests read and change it between exchanges.
    template <typename F>
    auto withState(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(state_);
    }
    void setFirmware(uint8_t firmware);

private:
    std::optional<uint8_t> replyAddress(uint8_t target) override;
    std::optional<std::vector<uint8_t>> read(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t write(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t& address() override { return state_.address; }

    Config config_;
    State state_;
};

int runLq20(Arguments& args);
int runLq25(Arguments& args);

}  // namespace sim
