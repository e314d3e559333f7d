/*
 * Checks the caption table and the built-in texts it is filled from. The table is empty until
 * filled, and an index past the last entry throws. Every built-in text is present in each of the
 * three languages, and its spaces and look-alike letters are kept exactly. The last test fills the
 * table on one thread while another thread reads, to show a reader never gets a text mixed from
 * two fills.
 */
#include "src/quarvel/lang/caption_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace quarvel;

namespace {

using lang::Language;

constexpr Language kLanguages[] = {Language::Russian, Language::English, Language::Ukrainian};

// 0x0400 to 0x04FF is the Unicode Cyrillic block, and one such character is enough.
bool hasCyrillic(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF)
            return true;
    return false;
}

TEST(CaptionTableTest, IsEmptyBeforeTheFirstFillAndTakesEveryEntryOfAFill)
{
    lang::CaptionTable table;
    // Every index below the count gives an empty text before any fill, not an exception.
    for (int n = 0; n < lang::kCaptionCount; ++n)
        EXPECT_TRUE(table.Caption(n).isEmpty()) << n;
    lang::CaptionTable::Texts texts;
    for (int n = 0; n < lang::kCaptionCount; ++n)
        texts[static_cast<size_t>(n)] = lang::builtinCaption(n, Language::English);
    table.fill(texts, Language::English);
    EXPECT_EQ(table.Caption(0), "Language");
    EXPECT_EQ(table.Caption(221), "Export to TXT");
    // 221 is the last entry; 222 is past the end and throws std::out_of_range rather than
    // returning an empty text.
    EXPECT_THROW(table.Caption(222), std::out_of_range);
}

TEST(CaptionTableTest, EveryBuiltInTextIsPresentAndShort)
{
    for (const Language language : kLanguages)
        for (int n = 0; n < lang::kCaptionCount; ++n) {
            const QString text = lang::builtinCaption(n, language);
            EXPECT_FALSE(text.isEmpty()) << n;
            // The limit of 100 characters applies to each entry in every language.
            EXPECT_LT(text.size(), 100) << n;
        }
}

TEST(CaptionTableTest, LanguageNamesAreTheSameInEveryLanguage)
{
    for (const Language language : kLanguages) {
        // Entries 1 to 3 name the languages, each in its own script, so they do not change with
        // the selected language.
        EXPECT_EQ(lang::builtinCaption(1, language), QString::fromUtf8("Русский"));
        EXPECT_EQ(lang::builtinCaption(2, language), "English");
        EXPECT_EQ(lang::builtinCaption(3, language), QString::fromUtf8("Український"));
    }
}

TEST(CaptionTableTest, BlanksBelongToTheTexts)
{
    struct Case {
        int entry;
        Language language;
        const char* text;
    };
    // Leading, trailing and doubled spaces are part of the stored texts and must not be trimmed.
    const Case cases[] = {
        {27, Language::English, "  Basic settings  "},
        {27, Language::Russian, "  Основные настройки  "},
        {27, Language::Ukrainian, "  Основні налаштування  "},
        {104, Language::English, " s."},
        {74, Language::English, " Lower value of measurement range  "},
        {153, Language::English, "Export  protocol to Excel?"},
        {177, Language::Russian, "Для доступа к настройкам вкладки необходимо выключить растяжку шкалы и выдачу в литрах  "},
        {81, Language::English, "Capacitance probe zero length,  pF"},
        {81, Language::Russian, "Емкость зонда нулевой длины,  pF"},
        {81, Language::Ukrainian, "Ємність зонда нульової довжини,  pF"},
        {139, Language::English, "Read / write error !!! Check the connection to the sensor and try again."},
        {138, Language::English, "Parameters saved succesfully"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lang::builtinCaption(c.entry, c.language), QString::fromUtf8(c.text)) << c.entry;
}

TEST(CaptionTableTest, LookAlikeLettersStayAsWritten)
{
    // English entry 44 starts with the Cyrillic С, so it differs from the all-Latin word.
    const QString calibration = lang::builtinCaption(44, Language::English);
    EXPECT_EQ(calibration.front(), QChar(0x0421));
    EXPECT_NE(calibration, "Calibration");

    for (const Language language : {Language::Russian, Language::Ukrainian}) {
        EXPECT_TRUE(lang::builtinCaption(11, language).contains(QString::fromUtf8("\u0421\u041E\u041C"))) << int(language);
        EXPECT_TRUE(lang::builtinCaption(12, language).contains("COM"));
        EXPECT_TRUE(lang::builtinCaption(39, language).contains("COM"));
        EXPECT_EQ(lang::builtinCaption(104, language), " c.");  // a Latin c
        EXPECT_EQ(lang::builtinCaption(64, language).back(), QChar(0x0421));
    }
    // In English, entry 64 ends with a Latin C, while the two Cyrillic languages end it with the
    // Cyrillic letter.
    EXPECT_EQ(lang::builtinCaption(64, Language::English).back(), QChar('C'));
    for (const Language language : kLanguages)
        EXPECT_EQ(lang::builtinCaption(59, language).back(), QChar('C'));

    // Ukrainian і is the Latin i in the status texts, but for the word "полі" of entry 210.
    EXPECT_TRUE(lang::builtinCaption(111, Language::Ukrainian).contains("необхiдно"));
    const QString entry210 = lang::builtinCaption(210, Language::Ukrainian);
    EXPECT_TRUE(entry210.contains(QString::fromUtf8("полі")));
    EXPECT_TRUE(entry210.contains("лiтрах"));
    EXPECT_TRUE(lang::builtinCaption(6, Language::Ukrainian).startsWith(QChar(0x0406)));
    EXPECT_TRUE(lang::builtinCaption(189, Language::English).contains(QString::fromUtf8("мм")));
}

TEST(CaptionTableTest, EnglishTextsHoldCyrillicOnlyWhereWritten)
{
    for (int n = 0; n < lang::kCaptionCount; ++n) {
        // In English, Cyrillic is expected only in the language names 1 and 3, in entry 44, and in
        // entries 189 to 209.
        const bool expected = n == 1 || n == 3 || n == 44 || (n >= 189 && n <= 209);
        EXPECT_EQ(hasCyrillic(lang::builtinCaption(n, Language::English)), expected) << n;
    }
}

TEST(CaptionTableTest, AReaderOnAnotherThreadSeesWholeTextsWhileTheLanguageSwitches)
{
    lang::CaptionTable table;
    std::array<lang::CaptionTable::Texts, 2> languages;
    for (int n = 0; n < lang::kCaptionCount; ++n) {
        languages[0][static_cast<size_t>(n)] = lang::builtinCaption(n, Language::Russian);
        languages[1][static_cast<size_t>(n)] = lang::builtinCaption(n, Language::English);
    }
    table.fill(languages[0], Language::Russian);
    std::atomic<bool> done {false};
    std::atomic<int> mixed {0};
    std::thread reader([&] {
        while (!done) {
            // Entry 139 is a long text, read in a tight loop while the writer swaps languages.
            const QString text = table.Caption(139);
            // A text equal to neither full version would be a mix of two fills.
            if (text != languages[0][139] && text != languages[1][139])
                ++mixed;
        }
    });
    // 2000 fills alternate Russian and English, starting on Russian and ending on English.
    for (int i = 0; i < 2000; ++i)
        table.fill(languages[static_cast<size_t>(i % 2)], i % 2 == 0 ? Language::Russian : Language::English);
    done = true;
    reader.join();
    EXPECT_EQ(mixed, 0);
}

}  // namespace
