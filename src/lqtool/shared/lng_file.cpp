/*
 * Wraps the language INI file. The chosen language is read once, at construction, and every Text
 * call reads from that language's section. Languages scans the numbered keys of section LANG.
 * WriteSelected stores a new choice but does not change language_, so texts keep coming from the
 * language read at construction until a new LngFile is made.
 */
#include "src/lqtool/shared/lng_file.h"

namespace lqtool {

namespace {

constexpr const char* kLangSection = "LANG";

}  // namespace

// language_ is declared after ini_, so the file is already set up when Selected() reads from it
// here.
LngFile::LngFile(std::string path) : ini_(std::move(path)), language_(Selected()) {}

std::string LngFile::Selected() const { return ini_.readString(kLangSection, "SELECTED", "English"); }

bool LngFile::HasSelectedSection() const { return ini_.sectionExists(language_); }

std::vector<std::string> LngFile::Languages() const
{
    std::vector<std::string> names;
    // The scan stops at the first missing or empty key: LANG1, LANG2 and LANG4 list two languages.
    // At most kMaxLanguages keys are read.
    for (int n = 1; n <= kMaxLanguages; ++n) {
        std::string name = ini_.readString(kLangSection, "LANG" + std::to_string(n), "");
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

std::string LngFile::Text(const std::string& key, const std::string& def) const
{
    return ini_.readString(language_, key, def);
}

bool LngFile::WriteSelected(const std::string& language)
{
    return ini_.writeString(kLangSection, "SELECTED", language);
}

void ReadLngTexts(const LngFile& lng, const std::vector<LngText>& texts)
{
    for (const LngText& t : texts)
        *t.text = lng.Text(t.key, *t.text);
}

}  // namespace lqtool
