/*
 * Models the capacitance code C that a simulated KT 0800, KT XXL or KW sensor reads from its
 * probe, and the level code N derived from it. make picks per-model constants. zeroFor turns a
 * length to compensate into CapDacA and CapOff, and factoryZero, zeroOfClass and saveZero decide
 * which length or saved pair applies. codeC reads the fill now and subtracts the compensated
 * length from the probe's effective length, and codeN scales C to the data width. kwUpperLimit and
 * probeOptions are helpers for the KW stretched scale and the command line.
 */
#include "sim/sensor_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace sim {

namespace {

constexpr double kBaseCode = 1700;    // C of a probe compensated exactly
constexpr double kKwBaseCode = 40;    // C of a KW sensor without a probe
constexpr double kZeroCode = 10000;   // C a zeroed probe reads at an empty tank
constexpr double kFuelGain = 0.5;     // how much a full tank adds to the probe's capacitance
constexpr uint8_t kLargestDac = 62;   // the largest CapDacA the procedures write
constexpr int kFirstClass = 2;
constexpr int kLastClass = 7;
constexpr double kFirstClassMm = 185;
constexpr double kClassWidthMm = 90;
constexpr double kKtLongestMm = 1100;
constexpr double kKtOffsetMm = 50;
constexpr double kXxlZeroedUpToMm = 2600;
constexpr int kLongestProbeMm = 10000;

// The largest N of DataClass 0 to 3: 10, 12, 14 and 16 bits.
constexpr std::array<uint16_t, 4> kLargestLevel = {1023, 4095, 16383, 65535};

uint16_t clampCode(double value) { return static_cast<uint16_t>(std::clamp(std::floor(value), 0.0, 65535.0)); }

}  // namespace

std::optional<SensorProbe> SensorProbe::make(sensor::SensorModel model, const ProbeConfig& config)
{
    switch (model) {
    case sensor::SensorModel::KT0800:
        // dacMm is 1050/62, about 16.935 mm, so CapDacA 62 plus the whole 50 mm CapOff range
        // compensate 1100 mm.
        return SensorProbe(model, config, {kBaseCode, 111, (kKtLongestMm - kKtOffsetMm) / kLargestDac, kKtOffsetMm});
    case sensor::SensorModel::KTXXL:
        return SensorProbe(model, config, {kBaseCode, 20, 50, 50});
    case sensor::SensorModel::KW:
        // No DAC compensation: the code grows with the probe from the sensor's own base.
        return SensorProbe(model, config, {kKwBaseCode, 25, 0, 0});
    default:
        return std::nullopt;
    }
}

SensorProbe::SensorProbe(sensor::SensorModel model, ProbeConfig config, Constants constants)
    : model_(model), config_(std::move(config)), k_(constants)
{
}

DacZero SensorProbe::zeroFor(double compensatedMm) const
{
    // The DAC steps take the bulk and CapOff the rest. For 400 mm on KT 0800, DAC 22 covers 372.58
    // mm, and the 27.42 mm left give CapOff about 35939.
    const double dac = std::clamp(std::round((compensatedMm - k_.offsetMm / 2) / k_.dacMm), 0.0, 255.0);
    const double offset = std::round((compensatedMm - dac * k_.dacMm) * 65536.0 / k_.offsetMm);
    return {static_cast<uint8_t>(dac), static_cast<uint16_t>(std::clamp(offset, 0.0, 65535.0))};
}

DacZero SensorProbe::factoryZero(uint8_t heldClass) const
{
    if (model_ == sensor::SensorModel::KW)
        return {};  // nothing to compensate
    if (model_ == sensor::SensorModel::KTXXL) {
        // Capped at 2600 mm. Taking off 8300/20 = 415 mm leaves C at 10000 empty, so 1000 mm gives
        // CapDacA 11 and CapOff 45875.
        const double probe = std::min<double>(config_.lengthMm, kXxlZeroedUpToMm);
        return zeroFor(std::max(0.0, probe - (kZeroCode - kBaseCode) / k_.perMm));
    }
    // A class without a zero falls back to CapDacA 0 and CapOff 32768.
    return zeroOfClass(heldClass).value_or(zeroFor(k_.offsetMm / 2));
}

std::optional<DacZero> SensorProbe::zeroOfClass(uint8_t sondLen) const
{
    if (model_ != sensor::SensorModel::KT0800)
        return std::nullopt;
    // 0 and 1 are the L and H ranges, empty until saveZero stores one.
    if (sondLen < kFirstClass)
        return saved_[sondLen];
    if (sondLen > kLastClass)
        return std::nullopt;
    const double middle = kFirstClassMm + kClassWidthMm * (sondLen - kFirstClass) + kClassWidthMm / 2;
    // Class 2 spans 185 to 275 mm, middle 230. Compensating 230 - 8300/111 = 155.23 mm makes that
    // probe read 10000 empty.
    return zeroFor(middle - (kZeroCode - kBaseCode) / k_.perMm);
}

void SensorProbe::saveZero(uint8_t sondParam, DacZero zero)
{
    if (sondParam < saved_.size())
        saved_[sondParam] = zero;
}

// Each valid reading is written back to config.fill, so a later unreadable file keeps the last
// fill. Readings are clamped to 0..1.
double currentFill(ProbeConfig& config)
{
    if (!config.levelFile.empty()) {
        std::ifstream file(config.levelFile);
        double value = 0;
        // A file being rewritten may be empty for a moment: the last fill read stays.
        if (file >> value && std::isfinite(value))
            config.fill = std::clamp(value, 0.0, 1.0);
    }
    return config.fill;
}

uint16_t SensorProbe::codeC(DacZero dac)
{
    if (config_.wiring == ProbeConfig::Wiring::Shorted)
        return 65535;
    // Open counts as 0 mm. A fitted probe grows with the fill: 400 mm half full gives 500 mm.
    const double probe =
        config_.wiring == ProbeConfig::Wiring::Open ? 0.0 : config_.lengthMm * (1 + kFuelGain * currentFill(config_));
    const double compensated = dac.capDacA * k_.dacMm + dac.capOff * k_.offsetMm / 65536.0;
    // KW compensates nothing, so 400 mm empty reads 40 + 25 x 400 = 10040.
    return clampCode(k_.base + k_.perMm * (probe - compensated));
}

uint16_t SensorProbe::codeN(uint16_t codeC, int dataClass, bool stretched, uint16_t start, uint16_t end)
{
    const double largest = kLargestLevel[static_cast<size_t>(std::clamp(dataClass, 0, 3))];
    // Unstretched, C 10000 at DataClass 1 gives 10000 x 4095 / 65535 = 624.
    if (!stretched)
        return static_cast<uint16_t>(codeC * largest / 65535.0);
    if (end <= start)
        return codeC >= start ? static_cast<uint16_t>(largest) : 0;
    const double within = std::clamp<double>(codeC, start, end) - start;
    // Start 1000, end 11000, C 6000 and DataClass 0 give 5000 x 1023 / 10000 = 511.
    return static_cast<uint16_t>(within * largest / (end - start));
}

uint16_t kwUpperLimit(const sensor::ProbeReferenceBlock& block, uint16_t start)
{
    constexpr double kCodePerPf = 10;
    // A ProbeType past the table takes entry 0.
    const size_t type = block.ProbeType < block.ZeroCapacitance.size() ? block.ProbeType : 0;
    const double zero = kCodePerPf * block.ZeroCapacitance[type];
    const double upper = zero + (start - zero) * block.Permittivity;
    // A non-finite result returns the start. ZeroCapacitance 4 (Z 40), start 10040 and
    // Permittivity 2 give 40 + 10000 x 2 = 20040.
    return std::isfinite(upper) ? clampCode(upper) : start;
}

ProbeConfig probeOptions(Arguments& args, int defaultLengthMm)
{
    ProbeConfig config;
    config.lengthMm = defaultLengthMm;
    if (const auto wiring = args.value("--probe")) {
        if (*wiring == "fitted")
            config.wiring = ProbeConfig::Wiring::Fitted;
        else if (*wiring == "open")
            config.wiring = ProbeConfig::Wiring::Open;
        else if (*wiring == "shorted")
            config.wiring = ProbeConfig::Wiring::Shorted;
        else {
            std::cerr << "devsim sensor: --probe takes fitted, open or shorted\n";
            std::exit(2);
        }
    }
    if (const auto mm = args.number("--probe-mm")) {
        if (*mm < 1 || *mm > kLongestProbeMm) {
            std::cerr << "devsim sensor: --probe-mm takes 1 to " << kLongestProbeMm << "\n";
            std::exit(2);
        }
        config.lengthMm = static_cast<int>(*mm);
    }
    if (const auto fill = args.value("--fill")) {
        char* end = nullptr;
        const double value = std::strtod(fill->c_str(), &end);
        if (fill->empty() || *end != '\0' || !(value >= 0 && value <= 1)) {
            std::cerr << "devsim sensor: --fill takes a number from 0 to 1\n";
            std::exit(2);
        }
        config.fill = value;
    }
    config.levelFile = args.value("--level-file").value_or(std::string());
    return config;
}

}  // namespace sim
