#pragma once

#include "src/brindor/protocol/protocol_file.h"

#include <QString>

#include <optional>
#include <vector>

// How every reader of a protocol (the chart, the live litres, the documents) takes a point: the
// one reading of its numbers, so that a point that cannot be read is left out everywhere and named,
// never taken as a point at 0.
namespace brindor {

// A point's values read: its time, level code and litres, and how it was recorded.
struct PointValues {
    int index = 0;
    int time = 0;
    int N = 0;
    double litres = 0;
    QString status;
    bool userSaved() const { return status == kUserSave; }
};

// What a point lacks: the values among Time, FilterN and liter that are missing (absent or blank)
// or do not read as numbers, which leave the point out; a missing Status_Save, for which the point
// counts as auto-saved, as the monitor has always drawn such a point.
struct PointFlaws {
    int index = 0;
    std::vector<const char*> missing;
    std::vector<const char*> unreadable;
    bool noStatus = false;
    bool leftOut() const { return !missing.empty() || !unreadable.empty(); }
    bool any() const { return leftOut() || noStatus; }
};

struct PointReading {
    std::optional<PointValues> values;  // nothing for a point left out
    PointFlaws flaws;
};

// The time and the level code as whole numbers, the litres as a number with "," or "." before the
// fraction; leading zeros are no matter.
PointReading readPoint(const StoredPoint& point);

// The flaws of those points that have any, in index order.
std::vector<PointFlaws> pointFlaws(const std::vector<StoredPoint>& points);

// What the fitter is told of them, in the interface language: the points left out by number with
// what they lack, then those taken as auto-saved; empty when there are none.
QString pointFlawsText(const std::vector<PointFlaws>& flaws);

}  // namespace brindor
