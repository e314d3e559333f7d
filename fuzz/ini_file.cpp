// The ini layer and the readers on it, on any file contents: Quarvel's translation file, the LQ
// tool's language and settings files, Brindor's FMSParameter.ini, and the layer's own reads and
// in-place writes. A value
// written must read back, and the rest of the file must read as before.

#include "fuzz/fuzz_input.h"

#include "platform/ini_file.h"
#include "src/brindor/settings/settings_store.h"
#include "src/lqtool/shared/lng_file.h"
#include "src/lqtool/shared/text_format.h"
#include "src/lqtool/shared/uart_settings_file.h"
#include "src/quarvel/lang/ini_file_work.h"
#include "src/quarvel/lang/translation_file.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Every section and key of the file as the layer lists them, with the value each reads as.
struct Contents {
    std::vector<std::string> sections;
    std::vector<std::vector<std::pair<std::string, std::string>>> values;
    bool operator==(const Contents&) const = default;
};

Contents readAll(const platform::IniFile& ini)
{
    Contents c;
    c.sections = ini.readSections();
    for (const std::string& section : c.sections) {
        if (!ini.sectionExists(section))
            fuzzinput::fail("a listed section exists");
        auto& values = c.values.emplace_back();
        for (const std::string& key : ini.readSection(section)) {
            if (!ini.valueExists(section, key))
                fuzzinput::fail("a listed key has a value");
            values.emplace_back(key, ini.readString(section, key, "default"));
            (void)ini.readInteger(section, key, -1);
        }
    }
    return c;
}

// Names match as the layer matches them: letters of the C locale without regard to case.
bool sameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The contents once `key` of `section` holds "value": every listing of that key (a section listed
// twice lists the first one's keys twice) reads the new value, and a key or section that was not
// there comes last.
Contents expectedAfterWrite(Contents c, const std::string& section, const std::string& key)
{
    bool sectionFound = false;
    for (size_t s = 0; s < c.sections.size(); ++s) {
        if (!sameName(c.sections[s], section))
            continue;
        sectionFound = true;
        bool keyFound = false;
        for (auto& [k, value] : c.values[s])
            if (sameName(k, key)) {
                value = "value";
                keyFound = true;
            }
        if (!keyFound)
            c.values[s].emplace_back(key, "value");
    }
    if (!sectionFound) {
        c.sections.push_back(section);
        c.values.push_back({{key, "value"}});
    }
    return c;
}

void readThroughTheTools(const std::string& path)
{
    const quarvel::lang::TIniFileWork work(path);
    for (const std::string& section : work.readSections())
        for (const std::string& key : work.readSection(section))
            (void)work.ReadUnicodeString(QString::fromStdString(section), QString::fromStdString(key), QStringLiteral("-"));
    (void)quarvel::lang::readCaptionTexts(quarvel::lang::Language::English, path);

    const lqtool::LngFile lng(path);
    (void)lng.Languages();
    const platform::IniFile ini(path);
    for (const std::string& key : ini.readSection(lng.Selected()))
        (void)lqtool::FormatText(lng.Text(key, ""), {1, 'x', 2u, -3LL});
    const lqtool::UartSettings uart = lqtool::ReadUartSettings(path);
    if (uart.ADDR > 255)
        fuzzinput::fail("a device address read from the settings is at most 255");
    if (brindor::readFmsCalcParamItems(path).size() != 8)
        fuzzinput::fail("the calculation-parameter list has its eight items");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzinput::writeInputFile(data, size, "fuzz.ini");
    readThroughTheTools(path);

    platform::IniFile ini(path);
    const Contents before = readAll(ini);
    // One key of the file (the first of its first section that has one), or a new one.
    std::string section = "Fuzz";
    std::string key = "Written";
    for (size_t s = 0; s < before.sections.size(); ++s)
        if (!before.values[s].empty()) {
            section = before.sections[s];
            key = before.values[s].front().first;
            break;
        }
    if (!ini.writeString(section, key, "value"))
        fuzzinput::fail("the file can be written");
    if (ini.readString(section, key, "default") != "value")
        fuzzinput::fail("a value written reads back");
    if (readAll(ini) != expectedAfterWrite(before, section, key))
        fuzzinput::fail("a write changes nothing but its own key");
    return 0;
}
