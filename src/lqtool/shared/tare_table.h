#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The tank-table pieces both tools share: a point of a table being edited, and what the table
// structures the devices keep have in common.
namespace lqtool {

// One point of a tank table being edited; a table ends at the first point whose code and litres
// are both 0.
struct TarePoint {
    uint16_t code = 0;
    float litres = 0;

    bool endsTable() const { return code == 0 && litres == 0; }

    bool operator==(const TarePoint&) const = default;
};

// Whether a point that does not end the table stands after index `at`: a table ending at `at`
// would hold fewer points than it shows.
bool pointsFollow(std::span<const TarePoint> table, size_t at);

// The 16-bit sum of the first `words` little-endian words of the bytes, never reaching past them.
// A structure is whole when the sum over its length (check word included) is 0.
uint16_t WordSum(std::span<const uint8_t> bytes, size_t words);

// The version's high byte in decimal, ".", its low byte as two hexadecimal digits (0x0200: "2.00").
std::string HubVersionText(uint16_t version);

}  // namespace lqtool
