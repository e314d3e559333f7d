#pragma once

#include <string>
#include <vector>

// Small calibration protocols for the reports' tests, written as the program writes them.
namespace reportfixture {

struct Point {
    int index;
    std::string status;  // empty: the point has no status key
    int N = 0;
    std::string litres = "0000,00";
};

// The protocol's lines: the marking and version (none below 100), the header lines, the points
// with Stop_Point the last one's index (or stop when given).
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
        text += "Time" + i + "=" + std::to_string(10LL * p.index) + "\nFilterN" + i + "=" + std::to_string(p.N) +
                "\nFilterC" + i + "=" + std::to_string(30000LL + p.index) + "\nSistem_Time" + i + "=9:05:0" + i +
                "\nliter" + i + "=" + p.litres + "\nTetmo" + i + "=+21\n";
        if (!p.status.empty())
            text += "Status_Save" + i + "=" + p.status + "\n";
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
