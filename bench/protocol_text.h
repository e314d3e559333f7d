#pragma once

#include <cstdio>
#include <string>

// The text of a Brindor protocol as a calibration leaves it, for the benchmarks that read one.
namespace bench {

// A coded header and `points` points, one every `secondsApart` seconds, the level rising by 8
// codes and the litres by half a litre a point; every `userEvery`-th point saved by the fitter,
// the others by the auto-save.
inline std::string protocolText(int points, int userEvery, int secondsApart)
{
    std::string text = "[Protocol]\nMarking=OK\nVersion=100\n[User_Option]\n"
                       "CompanyName=#1051#1080#1072#1085#1072\nUpDown2=400\nUpDown3=600\nVersion_H=8\n"
                       "DownCodeCapacyty20=1200\nUpCodeCapacyty20=60000\n";
    text += "[Point]\nStop_Point=" + std::to_string(points - 1) + "\n[Protocol_Date]\n";
    for (int i = 0; i < points; ++i) {
        const std::string n = std::to_string(i);
        char litres[16];
        std::snprintf(litres, sizeof litres, "%04d,%02d", (i / 2) % 10000, (i % 2) * 50);
        text += "Time" + n + "=" + std::to_string(i * secondsApart) + "\nFilterN" + n + "=" +
                std::to_string(100 + i * 8) + "\nFilterC" + n + "=" + std::to_string(30000 + i * 11) +
                "\nSistem_Time" + n + "=9:" + std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 50) +
                "\nliter" + n + "=" + litres + "\nTetmo" + n + "=+21\nStatus_Save" + n + "=" +
                (i % userEvery == 0 ? "User Save" : "Auto Save") + "\n";
    }
    return text;
}

}  // namespace bench
