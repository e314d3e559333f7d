#pragma once

#include "sim/devsim_options.h"
#include "sim/sensor_probe.h"

#include "src/protocols/sensor/hub_data.h"

#include <cstdint>
#include <optional>

namespace sim {

// The probe on a simulated KM sensor. The gain KU and the resolution fFPerBitID written with a
// length preset set the range of probe lengths the sensor measures, mm lo to hi:
//   C = 21000 + 2500 x (P - (lo + hi)/2) / (hi - lo), P = L x (1 + 0.5 x fill), clamped to 0..65535,
// so a probe of L mm at an empty tank reads 21000 at the middle of the range, 19750 to 22250 within
// it, more with a range for shorter probes and less with one for longer probes. An open probe reads
// a few counts, a shorted one 65535. A KU and id no preset holds measure the range of the first
// preset with that id (the last one beyond).
class KmProbe {
public:
    static constexpr int kDefaultLengthMm = 1100;

    explicit KmProbe(ProbeConfig config) : config_(std::move(config)) {}

    // C with this gain and resolution at the tank's fill now (the level file is read here).
    uint16_t codeC(uint8_t ku, uint8_t fFPerBitId);

private:
    ProbeConfig config_;
};

// --hub-table N:L,...: a sealed version-2 table of level codes N and litres L, the tank volume the
// last point's litres; nothing without the option. Exits with a message on a malformed list.
std::optional<sensor::HubDataV2> hubTableOption(Arguments& args);

}  // namespace sim
