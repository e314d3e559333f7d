/*
 * Loads and saves the calibration protocol sheet as key-value pairs in one section of an INI-style
 * file. Both directions walk the kKeys table, so reading and writing cover the same eleven keys in
 * the same order.
 */
#include "src/lqtool/core/work_sheet.h"

#include "platform/ini_file.h"

#include <vector>

namespace lqtool {

namespace {

constexpr const char* kSection = "WorkSheet";

// The keys in the order of the file, each with its field: a text, or a whole number.
struct Key {
    // In each entry of kKeys exactly one of text or number is set; the loops test text first and
    // otherwise use number.
    const char* key;
    std::string WorkSheet::*text;
    int WorkSheet::*number;
};
constexpr Key kKeys[] = {
    {"Company", &WorkSheet::Company, nullptr},         {"AgentFIO", &WorkSheet::AgentFIO, nullptr},
    {"VehBrand", &WorkSheet::VehBrand, nullptr},       {"VehType", &WorkSheet::VehType, nullptr},
    {"VehModel", &WorkSheet::VehModel, nullptr},       {"GosNum", &WorkSheet::GosNum, nullptr},
    {"VehYear", nullptr, &WorkSheet::VehYear},         {"TankVolume", nullptr, &WorkSheet::TankVolume},
    {"TankHeight", nullptr, &WorkSheet::TankHeight},   {"PerfSealNum", &WorkSheet::PerfSealNum, nullptr},
    {"PerFIO", &WorkSheet::PerFIO, nullptr},
};

}  // namespace

WorkSheet ReadWorkSheet(const std::string& path)
{
    const platform::IniFile ini(path, platform::IniFile::kProtocolFileLimit);
    WorkSheet sheet;
    // A missing key falls back to the value already in sheet, so a fresh WorkSheet's defaults,
    // such as VehYear 1900, survive an absent section.
    for (const Key& k : kKeys) {
        if (k.text)
            sheet.*k.text = ini.readString(kSection, k.key, sheet.*k.text);
        else
            sheet.*k.number = ini.readInteger(kSection, k.key, sheet.*k.number);
    }
    return sheet;
}

bool WriteWorkSheet(const std::string& path, const WorkSheet& sheet, std::string* error)
{
    std::vector<platform::IniEdit> edits;
    // Numbers are written as plain decimal text, which readInteger reads back as the same value.
    for (const Key& k : kKeys)
        edits.push_back({kSection, k.key, k.text ? sheet.*k.text : std::to_string(sheet.*k.number)});
    platform::IniFile ini(path, platform::IniFile::kProtocolFileLimit);
    // All eleven keys go out in a single batch write rather than one write per key.
    return ini.writeBatch(edits, error);
}

}  // namespace lqtool
