#include "src/lqtool/shared/tare_table.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <cstdio>

namespace lqtool {

bool pointsFollow(std::span<const TarePoint> table, size_t at)
{
    return at < table.size() &&
           std::any_of(table.begin() + static_cast<std::ptrdiff_t>(at) + 1, table.end(),
                       [](const TarePoint& p) { return !p.endsTable(); });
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
