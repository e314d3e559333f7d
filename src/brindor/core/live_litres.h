#pragma once

#include <optional>
#include <vector>

// The calibration table behind the information page's live litres: the user-saved points of the
// protocol loaded last, in their order.
namespace brindor {

struct TablePoint {
    int N = 0;
    double litres = 0;
};

class LitreTable {
public:
    void clear() { points_.clear(); }
    void add(int N, double litres) { points_.push_back({N, litres}); }
    bool empty() const { return points_.empty(); }
    const std::vector<TablePoint>& points() const { return points_; }

    // The litres at level code N, interpolated between the two neighbouring points whose codes
    // bracket it (the first such pair in the table's order, so a draining calibration, whose codes
    // fall, reads as well as a filling one); a level at a point reads that point's litres. Nothing
    // outside the table.
    std::optional<double> litresAt(int N) const;
    // The highest level code of the table, 0 when it is empty.
    int highestCode() const;

private:
    std::vector<TablePoint> points_;
};

}  // namespace brindor
