#pragma once

#include "src/quarvel/lang/caption_table.h"

#include <QString>

#include <string>

namespace quarvel::lang {

// "Translator.ini" in the start-up folder overrides the Russian ("Language1") and English
// ("Language2") texts of the message table under the keys Caption0 to Caption221; Ukrainian has no
// section and is always built in.
inline constexpr const char* kTranslatorFileName = "Translator.ini";
inline constexpr const char* kRussianSection = "Language1";
inline constexpr const char* kEnglishSection = "Language2";

std::string translatorFilePath(const std::string& startupFolder);
QString captionKey(int entry);

// The 222 texts of a language: for Russian and English each entry as the translation file gives it,
// falling back to the built-in text; for Ukrainian the built-in texts, without reading the file.
CaptionTable::Texts readCaptionTexts(Language language, const std::string& translatorPath);

}  // namespace quarvel::lang
