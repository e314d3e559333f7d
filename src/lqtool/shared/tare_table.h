#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The tank-table pieces both tools share: a point of a table being edited, and what the table
// structures the devices keep have in common.
namespace lqtool {

// A device's tank table ends at its first point of code 0 whose litres it keeps as the fraction 0
// of the tank volume. Litres 0 are kept so in a tank of any volume; in a tank above 131,070 litres
// so is a point of a litre. Each tool's table builder rounds the fraction its own way.
constexpr bool endsTable(uint16_t code, uint16_t fraction) { return code == 0 && fraction == 0; }

// One point of a tank table being edited.
struct TarePoint {
    uint16_t code = 0;
    float litres = 0;

    // Code 0 and litres 0: the unused rest of a table, which ends it in a tank of any volume.
    bool isEmpty() const { return code == 0 && litres == 0; }

    bool operator==(const TarePoint&) const = default;
};

// The points a table shows, those the editors list and a write must keep: every point up to its
// last that is not empty, empty ones between them included.
size_t shownPoints(std::span<const TarePoint> table);

// The fraction of the tank volume (of 65535) a tool's table builder keeps a point's litres as.
using VolumeFractionOf = uint16_t (*)(float litres, float volume);

// The fewest litres, as the tables show them (to a tenth), that a point of code 0 needs in a tank
// of this volume so as not to be kept as the table's end, by the builder's own rounding: about half
// of one 65535th of the volume.
double leastLitresAtCodeZero(float volume, VolumeFractionOf fraction);

// The 16-bit sum of the first `words` little-endian words of the bytes, never reaching past them.
// A structure is whole when the sum over its length (check word included) is 0.
uint16_t WordSum(std::span<const uint8_t> bytes, size_t words);

// The version's high byte in decimal, ".", its low byte as two hexadecimal digits (0x0200: "2.00").
std::string HubVersionText(uint16_t version);

}  // namespace lqtool
