#include "src/lqtool/shared/tare_table.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lqtool {

size_t shownPoints(std::span<const TarePoint> table)
{
    const auto last = std::find_if(table.rbegin(), table.rend(), [](const TarePoint& p) { return !p.isEmpty(); });
    return static_cast<size_t>(table.rend() - last);
}

double leastLitresAtCodeZero(float volume, VolumeFractionOf fraction)
{
    // In tenths: none is kept as more than 0, and one 65535th of the volume always is, since the
    // builders round to the nearest. Between them the least kept is found on the builder's own
    // arithmetic, as the typed litres reach it.
    const auto kept = [&](double tenths) { return fraction(static_cast<float>(tenths / 10.0), volume) != 0; };
    double refused = 0;
    double accepted = std::ceil(static_cast<double>(volume) / 65535.0 * 10.0);
    while (accepted - refused > 1) {
        const double middle = std::floor((refused + accepted) / 2);
        if (middle <= refused || middle >= accepted)
            break;  // tenths past a double's whole numbers: the bound found so far
        (kept(middle) ? accepted : refused) = middle;
    }
    return accepted / 10.0;
}

uint16_t WordSum(std::span<const uint8_t> bytes, size_t words)
{
    words = std::min(words, bytes.size() / 2);
    uint16_t sum = 0;
    for (size_t i = 0; i < words; ++i)
        sum = static_cast<uint16_t>(sum + platform::getU16(bytes.data() + 2 * i));
    return sum;
}

std::string HubVersionText(uint16_t version)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%02X", static_cast<unsigned>(version >> 8), static_cast<unsigned>(version & 0xFF));
    return buf;
}

}  // namespace lqtool
