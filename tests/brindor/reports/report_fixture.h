#pragma once

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

// Small calibration protocols for the reports' tests, written as the program writes them.
namespace reportfixture {

struct Point {
    int index;
    std::string status;  // empty: the point has no status key
    int N = 0;
    std::string litres = "0000,00";
    std::string without = {};  // a key the point lacks, as edited by hand
};

// The protocol's lines: the marking and version (none below 100), the header lines, the points
// (ten seconds apart, up to the largest time a protocol holds) with Stop_Point the last one's
// index (or stop when given).
inline std::string protocol(const std::vector<Point>& points, const std::string& header = {}, int version = 100,
                            int stop = -1)
{
    std::string text = "[Protocol]\nMarking=OK\n";
    if (version > 0)
        text += "Version=" + std::to_string(version) + "\n";
    text += "[User_Option]\n" + header;
    text += "[Point]\nStop_Point=" + std::to_string(stop >= 0 ? stop : points.empty() ? 0 : points.back().index) + "\n";
    text += "[Protocol_Date]\n";
    for (const Point& p : points) {
        const std::string i = std::to_string(p.index);
        const std::pair<std::string, std::string> keys[] = {
            {"Time", std::to_string(std::min<long long>(10LL * p.index, INT_MAX))}, {"FilterN", std::to_string(p.N)},
            {"FilterC", std::to_string(30000LL + p.index)}, {"Sistem_Time", "9:05:0" + i},
            {"liter", p.litres}, {"Tetmo", "+21"}, {"Status_Save", p.status}};
        for (const auto& [key, value] : keys)
            if (key != p.without && !(key == "Status_Save" && value.empty()))
                text += key + i + "=" + value + "\n";
    }
    return text;
}

// Points 0 and 3 saved by the fitter, 1 and 2 by the auto-save, 4 and 5 at the monitor's close.
inline std::vector<Point> sixPoints()
{
    return {{0, "User Save", 1234, "0010,50"},       {1, "Auto Save", 1500, "0011,00"},
            {2, "Auto Save", 1800, "0012,00"},       {3, "User Save", 2345, "0020,00"},
            {4, "Save Before Exit", 2400, "0021,00"}, {5, "Save Before Exit", 2500, "0022,00"}};
}

}  // namespace reportfixture
