#pragma once

#include "sim/capacitance_model.h"
#include "sim/devsim_options.h"
#include "sim/family_device.h"
#include "sim/sensor_probe.h"
#include "sim/sensor_probe_km.h"
#include "sim/tank_fill.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/hub_data.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "src/protocols/sensor/sensor_reply_layouts.h"

#include <optional>
#include <string>

namespace sim {

// A capacitive fuel-level sensor of the KT, KW or KM family (by its identity letters), answering
// the command family at its own address and at 255, at one speed, in the normal or K-Line form.
class SensorDevice : public FamilyDevice {
public:
    struct Config {
        std::string identity = "LQ11";
        uint8_t typeByte = 1;
        uint8_t firmware = 0x54;
        uint8_t address = 1;
        uint32_t baud = 19200;
        bool kLine = false;
        bool broadcastIgnored = false;
        std::string password = "7777";  // what RESET_SN must carry to clear the identity
        uint32_t serial = 123456;        // 0: not written yet, so SET_SN is taken
        uint8_t year = 16, month = 0, day = 0;  // the manufacture date as the wire carries it
        // A probe and tank that C and N follow (for the families the probe model covers); without
        // one C and N read as the state holds them.
        std::optional<ProbeConfig> probe;
        // In place of the probe: a capacitance of this many picofarads, which C follows with the
        // offsets (capacitance_model.h); 0 for none.
        std::optional<double> probePicofarads;
        // A tank whose level code the sensor reports, and which may be filling; C follows the level.
        std::optional<TankConfig> tank;
        // Inclinometer angles X and Y in 1/256 degree, held steady; without them the default
        // angles sway a little from one read to the next.
        std::optional<std::array<int16_t, 2>> angles;
        // The tank table a KM sensor holds from the start; an empty one without it.
        std::optional<sensor::HubDataV2> hubTable;
    };

    // What the sensor keeps; a test may read or preset it through state().
    struct State {
        uint8_t address = 1;
        uint8_t capDacA = 20;
        uint16_t capOff = 1000;
        uint8_t sondLenClass = 3;
        uint16_t sondLenKM = 1000;
        uint8_t sondParam = 0;
        uint8_t periodAuto = 0;
        uint8_t reportModeA = 0;
        uint8_t reportMode2 = 0;
        uint8_t reportMode3 = 0;
        uint8_t revision = 1;
        uint16_t fmsOffset = 0;
        uint16_t fmsScale = 4095;
        uint8_t processorTemperature = 25;
        uint8_t timerAvanteg = 2;
        uint8_t ku = 4;
        uint8_t fFPerBit = 2;
        float azimuth = 0;
        int16_t angleX = 256;
        int16_t angleY = -512;
        uint8_t inclinometerAddress = 0;
        uint8_t thermoFlags = 0;
        std::array<uint8_t, 5> thermoRecord {20, 0x10, 0x27, 0, 0};
        std::array<uint8_t, sensor::ProbeReferenceBlock::kLength> probeReference {};
        sensor::HubDataV2 hubData {};
        uint8_t temperature = 22;
        uint16_t codeN = 512;
        uint16_t codeC = 30000;
        // The capacitance connected in place of the probe, as Config has it.
        std::optional<double> probePicofarads;
        // The references READ_CAL_DATA returns: point "В" (SET_CAL_DATA), the empty probe's C
        // (SET_EMPTY_DATA) and the reference temperature (SET_TEMP_OFFSET).
        uint8_t refCapDac = kFactoryRefCapDac;
        uint16_t refCapOff = kFactoryRefCapOff;
        uint16_t refC = kFactoryRefC;
        uint16_t emptyC = capacitanceCode(kFactoryRefCapDac, kFactoryRefCapOff, 0);
        int8_t refTemperature = kFactoryRefTemperature;
        uint16_t vcc = 56000;
        uint8_t year = 0, month = 0, day = 0;  // as the wire carries them (year - 2000, month - 1, day - 1)
        uint32_t serial = 0;
        uint8_t deviceByte = 0;
    };

    explicit SensorDevice(Config config);

    // The state under the device's lock: tests read and change it between exchanges.
    template <typename F>
    auto withState(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(state_);
    }
    void setBroadcastIgnored(bool ignored);

    const Config& config() const { return config_; }
    sensor::PayloadForm form() const;

private:
    std::optional<uint8_t> replyAddress(uint8_t target) override;
    std::optional<std::vector<uint8_t>> read(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t write(uint8_t code, std::span<const uint8_t> payload) override;
    uint8_t& address() override { return state_.address; }
    std::optional<size_t> requestLength(std::span<const uint8_t> pending) const;
    // Applies a write the device itself may refuse as out of range.
    bool store(uint8_t code, std::span<const uint8_t> payload);
    // The probe's side of a data request and of the probe-class and probe-parameter writes.
    bool hasProbe() const { return probe_ || kmProbe_; }
    void makeProbe();
    void readProbe();
    void probeWritten(uint8_t code, uint8_t value);
    // C (and N) as a data request reads them now.
    void measure();
    // The output's data width (0 .. 3 for 10 .. 16 bit) as the mode bytes set it.
    int dataClass() const;
    // N from the tank's level and C from N: the fuel raises the capacitance connected by half at a
    // full tank, or, without one, C spans its range as N does.
    void measureTank();

    Config config_;
    State state_;
    std::optional<SensorProbe> probe_;
    std::optional<KmProbe> kmProbe_;
    std::optional<FillingTank> tank_;
    // The inclinometer's reads so far: its angles sway a little from one read to the next.
    unsigned inclinometerReads_ = 0;
};

int runSensor(Arguments& args);

}  // namespace sim
