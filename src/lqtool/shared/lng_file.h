#pragma once

#include "platform/ini_file.h"

#include <string>
#include <vector>

namespace lqtool {

// The tool's language file: section LANG keeps the chosen language (SELECTED) and the languages
// offered (LANG1, LANG2, ... up to the first missing or empty key); each language's section maps
// control names and text keys to texts. A missing file gives every default.
class LngFile {
public:
    static constexpr int kMaxLanguages = 254;

    explicit LngFile(std::string path);

    // "English" when the file names none.
    std::string Selected() const;
    // Whether the chosen language has a section of texts (a missing file has none).
    bool HasSelectedSection() const;
    std::vector<std::string> Languages() const;
    // The text of a key in the chosen language's section: the default when the key is missing,
    // the empty text when it is present but empty.
    std::string Text(const std::string& key, const std::string& def) const;
    // Stores the chosen language for the next start; false when the file cannot be written.
    bool WriteSelected(const std::string& language);

private:
    platform::IniFile ini_;
    std::string language_;
};

// One text a tool reads from its language file, by key, into its place.
struct LngText {
    std::string key;
    std::string* text;
};

// Each text from the chosen language's section, keeping what it holds (its built-in default)
// when the key is missing; an empty value present in the file gives an empty text.
void ReadLngTexts(const LngFile& lng, const std::vector<LngText>& texts);

}  // namespace lqtool
