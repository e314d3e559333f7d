#include "sim/sensor_device.h"

namespace sim {

namespace {

constexpr double kFuelGain = 0.5;  // a full tank raises the probe's capacitance by half

}  // namespace

void SensorDevice::measureTank()
{
    State& s = state_;
    // The width's largest level code is what the full capacitance code reads at it.
    const int largest = SensorProbe::codeN(0xFFFF, dataClass(), false, 0, 0);
    s.codeN = tank_->level(largest);
    const double full = static_cast<double>(s.codeN) / largest;
    if (s.probePicofarads)
        s.codeC = capacitanceCode(s.capDacA, s.capOff, *s.probePicofarads * (1 + kFuelGain * full));
    else
        s.codeC = static_cast<uint16_t>(full * 0xFFFF);
}

}  // namespace sim
