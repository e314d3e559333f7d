#pragma once

#include "sim/devsim_options.h"

#include "src/protocols/sensor/sensor_reply_layouts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// The probe on a simulated sensor and the tank it stands in.
struct ProbeConfig {
    enum class Wiring { Fitted, Open, Shorted };

    Wiring wiring = Wiring::Fitted;
    int lengthMm = 400;
    double fill = 0;        // 0 (empty) to 1 (full)
    std::string levelFile;  // when set, its first number is the fill, read at every data request
};

// The tank's fill now: the first number of the level file when there is one (the last fill read
// while the file holds none), else the fill configured.
double currentFill(ProbeConfig& config);

// The two DAC values that set the sensor's zero.
struct DacZero {
    uint8_t capDacA = 0;
    uint16_t capOff = 0;
};

// The capacitance code C a sensor reads from its probe, and the level code N it makes of it.
// KT 0800: C = 1700 + 111 x (P - 16.935 x CapDacA - 25/32768 x CapOff) mm, P = L x (1 + 0.5 x fill),
// clamped to 0..65535; an open probe has P = 0, a shorted one reads 65535. The probe classes 2 to 7
// cover 185 to 725 mm in steps of 90 mm; each class's zero reads 10000 at an empty tank for a probe
// in the middle of its range; a probe beyond 1100 mm reads above 1700 at the largest compensation
// (too long). KT XXL: the same with 20 per mm and 50 mm per CapDacA step, zeroed in the factory to
// read 10000 at an empty tank for a probe up to 2600 mm, so that one beyond 3000 mm reads above 18000.
// KW: C = 40 + 25 x P, no DAC compensation, so a fitted probe reads 100 to 30000 empty up to 1198 mm.
class SensorProbe {
public:
    // Nothing for a model this simulator has no probe for.
    static std::optional<SensorProbe> make(sensor::SensorModel model, const ProbeConfig& config);

    // The DAC values the sensor leaves the factory with, holding the probe class `heldClass`.
    DacZero factoryZero(uint8_t heldClass) const;
    // The zero a write of the probe class loads: a class's own for 2 to 7; for 0 (L) and 1 (H) the
    // one the last probe-parameter write saved, if any.
    std::optional<DacZero> zeroOfClass(uint8_t sondLen) const;
    // A probe-parameter write (0: L, 1: H) saves the live DAC values as that range's zero.
    void saveZero(uint8_t sondParam, DacZero zero);

    // C with these DAC values at the tank's fill now (the level file is read here).
    uint16_t codeC(DacZero dac);
    // N from C at the data width of DataClass 0 to 3 (10 to 16 bit); with scale stretching on, the
    // range from the start to the end code spans the whole width.
    static uint16_t codeN(uint16_t codeC, int dataClass, bool stretched, uint16_t start, uint16_t end);

private:
    struct Constants {
        double base;           // C of a probe compensated exactly
        double perMm;          // C per mm of probe not compensated
        double dacMm;          // mm one CapDacA step compensates
        double offsetMm;       // mm the whole CapOff range compensates
    };
    SensorProbe(sensor::SensorModel model, ProbeConfig config, Constants constants);
    DacZero zeroFor(double compensatedMm) const;

    sensor::SensorModel model_;
    ProbeConfig config_;
    Constants k_;
    std::array<std::optional<DacZero>, 2> saved_;  // L, H
};

// The upper limit a KW sensor computes for its stretched scale in the automatic mode (byte B bits 1
// and 6): the code a probe fully in fuel would read, U = Z + (start - Z) x Permittivity, where
// Z = 10 x ZeroCapacitance[ProbeType] is the code of a probe of zero length (a type above 7 takes
// entry 0); clamped to 0..65535, so it rises with the permittivity for a start above Z.
uint16_t kwUpperLimit(const sensor::ProbeReferenceBlock& block, uint16_t start);

// Reads --probe fitted|open|shorted, --probe-mm MM (the family's default without it), --fill F and
// --level-file FILE; exits with a message on a value out of range.
ProbeConfig probeOptions(Arguments& args, int defaultLengthMm);

}  // namespace sim
