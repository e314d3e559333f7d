/*
 * Checks how caption texts for each language are read from the translator INI file in a directory,
 * with built-in texts filling every gap. `translatorFilePath` names the file; `readCaptionTexts`
 * returns `kCaptionCount` texts for one language. A file that is missing, a section that is absent
 * and a value that is empty all fall back to `builtinCaption`. Values are written through
 * `encodeUnicodeHex`, so the tests read back plain strings.
 */
#include "src/quarvel/lang/translation_file.h"

#include "src/quarvel/lang/ini_file_work.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace quarvel;

namespace {

using lang::Language;

TEST(TranslationFileTest, WithoutAFileEveryLanguageGetsItsBuiltInTexts)
{
    testsupport::TempDir dir;
    // The path is `Translator.ini` joined to the directory, and nothing is written to it in this
    // test.
    const std::string path = lang::translatorFilePath(dir.path().string());
    EXPECT_EQ(path, dir.file("Translator.ini"));
    // With no file on disk, all three languages must come back entirely built-in, checked caption
    // by caption.
    for (const Language language : {Language::Russian, Language::English, Language::Ukrainian}) {
        const auto texts = lang::readCaptionTexts(language, path);
        for (int n = 0; n < lang::kCaptionCount; ++n)
            EXPECT_EQ(texts[static_cast<size_t>(n)], lang::builtinCaption(n, language)) << n;
    }
}

TEST(TranslationFileTest, RussianAndEnglishTakeTheirSectionsAndUkrainianNeither)
{
    testsupport::TempDir dir;
    const std::string path = lang::translatorFilePath(dir.path().string());
    std::ofstream file(path);
    // `Language1` is read as Russian and `Language2` as English, as the checks below show; no
    // section is written for Ukrainian.
    for (const char* section : {"Language1", "Language2"}) {
        file << "[" << section << "]\n";
        for (int n = 0; n < lang::kCaptionCount; ++n) {
            // Each value names its section and index, so caption 8 of `Language1` reads back as
            // "Language1 8".
            const QString text = QString("%1 %2").arg(section).arg(n);
            // An empty value keeps the built-in text.
            const bool empty = n == 9 && std::string(section) == "Language2";
            file << "Caption" << n << "=" << (empty ? "" : lang::encodeUnicodeHex(text)) << "\n";
        }
    }
    file.close();

    const auto russian = lang::readCaptionTexts(Language::Russian, path);
    const auto english = lang::readCaptionTexts(Language::English, path);
    const auto ukrainian = lang::readCaptionTexts(Language::Ukrainian, path);
    EXPECT_EQ(russian[8], "Language1 8");
    EXPECT_EQ(russian[221], "Language1 221");
    EXPECT_EQ(english[0], "Language2 0");
    // Caption 9 of `Language2` was written empty, so English keeps its built-in text for that
    // caption.
    EXPECT_EQ(english[9], "Close port");
    // Ukrainian has no section of its own and takes neither written section, so every caption
    // stays built-in.
    for (int n = 0; n < lang::kCaptionCount; ++n)
        EXPECT_EQ(ukrainian[static_cast<size_t>(n)], lang::builtinCaption(n, Language::Ukrainian)) << n;
}

TEST(TranslationFileTest, AFileOfLongTextsPastOtherSettingsFilesSizeStillReads)
{
    testsupport::TempDir dir;
    const std::string path = lang::translatorFilePath(dir.path().string());
    std::ofstream file(path);
    file << "[Language1]\nCaption8=" << lang::encodeUnicodeHex("Long file") << "\n";
    // Each padding value is 32767 * 4 = 131068 characters long.
    const std::string page(32767 * 4, 'A');
    // Pages are written until `written` passes `kSettingsFileLimit`, so the file ends up larger
    // than that limit while `Caption8` sits before all the padding.
    for (size_t written = 0; written <= platform::IniFile::kSettingsFileLimit; written += page.size())
        file << "Pad" << written << "=" << page << "\n";
    file.close();

    // The caption ahead of the padding must still be found, so the reader must not refuse or cut
    // short a file past that size.
    EXPECT_EQ(lang::readCaptionTexts(Language::Russian, path)[8], "Long file");
}

}  // namespace
