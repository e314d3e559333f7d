/*
 * Simulates the KM sensor's probe and parses its hub table option. A KU and fFPerBitID pair
 * selects one measuring range, and codeC places the probe's effective length on a line through
 * 21000 at that range's middle, with 2500 codes across the range. hubTableOption turns an N:L list
 * into a sealed version-2 table, scaling each point's litres to a 0..65535 share of the last
 * point's litres.
 */
#include "sim/sensor_probe_km.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

namespace sim {

namespace {

struct MeasuringRange {
    uint8_t ku;
    uint8_t fFPerBitId;
    double lo;
    double hi;
};

// The presets' gain and resolution and the probe lengths each measures.
constexpr std::array<MeasuringRange, 21> kRanges {{
    {4, 0, 150, 200},    {4, 1, 200, 300},    {3, 1, 300, 400},    {3, 2, 400, 600},    {2, 3, 600, 800},
    {2, 4, 800, 1000},   {1, 5, 1000, 1200},  {1, 6, 1200, 1400},  {1, 7, 1400, 1600},  {0, 8, 1600, 1800},
    {0, 9, 1800, 2000},  {0, 10, 2000, 2200}, {0, 11, 2200, 2400}, {0, 12, 2400, 2600}, {0, 13, 2600, 2800},
    {0, 14, 2800, 3000}, {0, 15, 3000, 3200}, {0, 16, 3200, 3400}, {0, 17, 3400, 3600}, {0, 18, 3600, 3800},
    {0, 19, 3800, 4000},
}};

constexpr double kMiddleCode = 21000;
constexpr double kHalfRangeCodes = 1250;  // C at the ends of a range differs this much from the middle
constexpr double kOpenCode = 12;
constexpr double kFuelGain = 0.5;

const MeasuringRange& rangeOf(uint8_t ku, uint8_t id)
{
    for (const MeasuringRange& r : kRanges)
        if (r.ku == ku && r.fFPerBitId == id)
            return r;
    // With no exact pair, the first preset whose id is at least the one asked is used, so KU 9
    // with id 7 measures 1400 to 1600 mm. An id above 19 gets the last range.
    for (const MeasuringRange& r : kRanges)
        if (r.fFPerBitId >= id)
            return r;
    return kRanges.back();
}

[[noreturn]] void badTable(const std::string& why)
{
    std::cerr << "devsim sensor: --hub-table takes N:L,... (level code N 0 to 65535, litres L from 0, the "
                 "last above 0, at most 120 points): "
              << why << "\n";
    std::exit(2);
}

}  // namespace

uint16_t KmProbe::codeC(uint8_t ku, uint8_t fFPerBitId)
{
    if (config_.wiring == ProbeConfig::Wiring::Shorted)
        return 65535;
    if (config_.wiring == ProbeConfig::Wiring::Open)
        return static_cast<uint16_t>(kOpenCode);
    const MeasuringRange& r = rangeOf(ku, fFPerBitId);
    const double probe = config_.lengthMm * (1 + kFuelGain * currentFill(config_));
    // L 1100 mm empty reads 21000 in the 1000 to 1200 range, and 21000 + 2500 x 400 / 200 = 26000
    // in the 600 to 800 one.
    const double code = kMiddleCode + 2 * kHalfRangeCodes * (probe - (r.lo + r.hi) / 2) / (r.hi - r.lo);
    return static_cast<uint16_t>(std::clamp(std::floor(code), 0.0, 65535.0));
}

std::optional<sensor::HubDataV2> hubTableOption(Arguments& args)
{
    const auto text = args.value("--hub-table");
    if (!text)
        return std::nullopt;
    std::vector<std::pair<uint16_t, double>> points;
    std::istringstream list(*text);
    // An empty item, such as the gap of a doubled comma, has no digits and is rejected.
    for (std::string item; std::getline(list, item, ',');) {
        char* end = nullptr;
        const long code = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str() || *end != ':' || code < 0 || code > 65535)
            badTable("\"" + item + "\"");
        const char* litresText = end + 1;
        const double litres = std::strtod(litresText, &end);
        // The litres must run to the end of the item and be finite and not negative.
        if (end == litresText || *end != '\0' || !std::isfinite(litres) || litres < 0)
            badTable("\"" + item + "\"");
        points.emplace_back(static_cast<uint16_t>(code), litres);
    }
    if (points.empty() || points.size() > sensor::HubDataV2::kMaxPoints)
        badTable("1 to 120 points");
    const double volume = points.back().second;
    // The last point's litres become the tank volume, which every share is divided by.
    if (!(volume > 0))
        badTable("the last point's litres above 0");
    sensor::HubDataV2 table;
    table.setLength(sensor::HubDataV2::kSize);
    table.setPointCount(static_cast<uint16_t>(points.size()));
    table.setTankVolume(static_cast<float>(volume));
    for (size_t i = 0; i < points.size(); ++i) {
        // Each share is trunc(65535 / volume x litres + 0.1). With volume 200, 50 litres give
        // 16383.75 + 0.1, so 16383, and the last point gives exactly 65535.
        const double fraction = std::clamp(std::trunc(65535.0 / volume * points[i].second + 0.1), 0.0, 65535.0);
        table.setPoint(i, points[i].first, static_cast<uint16_t>(fraction));
    }
    // Sealing comes after the count, the volume and every point are set.
    table.seal();
    return table;
}

}  // namespace sim
