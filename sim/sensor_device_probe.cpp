/*
 * Connects a SensorDevice to its probe. makeProbe builds a KmProbe for the KM payload form, or
 * else a SensorProbe with its factory zero. readProbe turns the report modes and DAC values into
 * the codes C and N. probeWritten applies the probe-class and probe-parameter commands to the DAC
 * values.
 */
#include "sim/sensor_device.h"

#include "src/protocols/sensor/command_family.h"

namespace sim {

namespace {

constexpr uint8_t kDataClassLow = 0x80;     // byte A
constexpr uint8_t kScaleStretch = 0x02;     // byte B
constexpr uint8_t kFmsReference = 0x40;     // byte B of the KW sensors: the upper limit from the reference block
constexpr uint8_t kKmDataClassHigh = 0x20;  // byte B of the KM sensors
constexpr uint8_t kDataClassHigh = 0x01;    // byte C of the KT and KW sensors

}  // namespace

void SensorDevice::makeProbe()
{
    if (!config_.probe)
        return;
    // The KM path uses no DAC zero, so it returns before the factory zero is loaded.
    if (form() == sensor::PayloadForm::KM) {
        kmProbe_.emplace(*config_.probe);
        return;
    }
    if (const auto model = sensor::modelOf(sensor::familyOfIdentity(config_.identity), config_.typeByte))
        probe_ = SensorProbe::make(*model, *config_.probe);
    if (probe_) {
        const DacZero zero = probe_->factoryZero(state_.sondLenClass);
        state_.capDacA = zero.capDacA;
        state_.capOff = zero.capOff;
    }
}

int SensorDevice::dataClass() const
{
    const State& s = state_;
    const bool km = form() == sensor::PayloadForm::KM;
    // Byte A bit 0x80 adds 1, and the high bit adds 2. With both set the class is 3, the 16-bit
    // width.
    return ((s.reportModeA & kDataClassLow) ? 1 : 0) +
           2 * ((km ? s.reportMode2 & kKmDataClassHigh : s.reportMode3 & kDataClassHigh) ? 1 : 0);
}

void SensorDevice::readProbe()
{
    State& s = state_;
    const bool km = form() == sensor::PayloadForm::KM;
    const bool kw = sensor::familyOfIdentity(config_.identity) == sensor::SensorFamily::KW;
    const uint16_t end = kw && (s.reportMode2 & kFmsReference) != 0
                             ? kwUpperLimit(sensor::decodeProbeReference(s.probeReference.data()), s.fmsOffset)
                             : s.fmsScale;
    // C is set first because codeN scales it.
    s.codeC = km ? kmProbe_->codeC(s.ku, s.fFPerBit) : probe_->codeC({s.capDacA, s.capOff});
    s.codeN = SensorProbe::codeN(s.codeC, dataClass(), (s.reportMode2 & kScaleStretch) != 0, s.fmsOffset, end);
}

void SensorDevice::probeWritten(uint8_t code, uint8_t value)
{
    State& s = state_;
    if (code == sensor::SET_SOND_LEN && form() != sensor::PayloadForm::KM) {
        // When the class written has no zero, the DAC values stay as they are.
        if (const auto zero = probe_->zeroOfClass(value)) {
            s.capDacA = zero->capDacA;
            s.capOff = zero->capOff;
        }
    } else if (code == sensor::SET_SOND_PAR) {
        probe_->saveZero(value, {s.capDacA, s.capOff});
    }
}

}  // namespace sim
