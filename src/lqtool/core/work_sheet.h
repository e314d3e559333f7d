#pragma once

#include "platform/ini_file.h"

#include <string>

namespace lqtool {

// The most characters a text of the sheet keeps: what the file reads back of a value.
inline constexpr int kWorkSheetTextChars = static_cast<int>(platform::IniFile::kMaxValueChars);

// The protocol sheet of a tank calibration (the file .bd2, section WorkSheet): the customer's,
// vehicle's, tank's and fitter's data typed on the protocol page.
struct WorkSheet {
    std::string Company;
    std::string AgentFIO;
    std::string VehBrand;
    std::string VehType;
    std::string VehModel;
    std::string GosNum;
    int VehYear = 1900;
    int TankVolume = 0;
    int TankHeight = 0;
    std::string PerfSealNum;
    std::string PerFIO;

    bool operator==(const WorkSheet&) const = default;
};

// The eleven keys with their defaults; a file without the section gives them all.
WorkSheet ReadWorkSheet(const std::string& path);
// Writes the eleven keys into the section in one replace of the file, keeping the rest of it;
// false with the system's reason in error when the file cannot be written.
bool WriteWorkSheet(const std::string& path, const WorkSheet& sheet, std::string* error = nullptr);

}  // namespace lqtool
