/*
 * Reads litres off the calibration table by linear interpolation between points, and finds its
 * highest level code.
 */
#include "src/brindor/core/live_litres.h"

#include <algorithm>

namespace brindor {

std::optional<double> LitreTable::litresAt(int N) const
{
    // A one-point table brackets nothing, so only its own code reads.
    if (points_.size() == 1 && points_.front().N == N)
        return points_.front().litres;
    for (size_t i = 1; i < points_.size(); ++i) {
        const TablePoint& a = points_[i - 1];
        const TablePoint& b = points_[i];
        if (N < std::min(a.N, b.N) || N > std::max(a.N, b.N))
            continue;
        if (N == a.N)
            return a.litres;
        if (N == b.N)
            return b.litres;
        // Example: points (100, 10 l) and (200, 30 l) at N 150 give 10 + 20/100·50 = 20 l. Equal
        // codes never reach here: N then matches a.N above.
        return a.litres + (b.litres - a.litres) / (b.N - a.N) * (N - a.N);
    }
    return std::nullopt;
}

int LitreTable::highestCode() const
{
    // Starting at 0 makes an empty table give 0.
    int highest = 0;
    for (const TablePoint& p : points_)
        highest = std::max(highest, p.N);
    return highest;
}

}  // namespace brindor
