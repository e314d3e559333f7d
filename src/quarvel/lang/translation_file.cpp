/*
 * Builds the translation file's path and key names, and reads one language's 222 texts from that
 * file over the built-in ones.
 */
#include "src/quarvel/lang/translation_file.h"

#include "src/quarvel/lang/ini_file_work.h"

#include <filesystem>

namespace quarvel::lang {

std::string translatorFilePath(const std::string& startupFolder)
{
    return (std::filesystem::path(startupFolder) / kTranslatorFileName).string();
}

QString captionKey(int entry)
{
    // No padding: entry 7 is "Caption7" and entry 221 is "Caption221".
    return QStringLiteral("Caption%1").arg(entry);
}

CaptionTable::Texts readCaptionTexts(Language language, const std::string& translatorPath)
{
    CaptionTable::Texts texts;
    if (language == Language::Ukrainian) {
        for (int n = 0; n < kCaptionCount; ++n)
            texts[static_cast<size_t>(n)] = builtinCaption(n, language);
        return texts;
    }
    // One snapshot serves all 222 reads; a missing or empty key keeps the built-in text.
    const TIniFileWork::Snapshot ini = TIniFileWork(translatorPath).takeSnapshot();
    const QString section = QString::fromLatin1(language == Language::Russian ? kRussianSection : kEnglishSection);
    for (int n = 0; n < kCaptionCount; ++n)
        texts[static_cast<size_t>(n)] = ini.ReadUnicodeString(section, captionKey(n), builtinCaption(n, language));
    return texts;
}

}  // namespace quarvel::lang
