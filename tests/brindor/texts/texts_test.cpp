/*
 * Checks the two-language text table and the helpers built on it. The checks cover which entry
 * uiText picks for the current LanguageIndex, how a port message is cut before a device path, and
 * that each form binding points at a pair inside the table. They also cover the comma-only number
 * format, the clock text and the main window caption.
 */
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/program_identity.h"
#include "src/brindor/texts/text_bindings.h"
#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(UiTexts, HoldsTheRussianAndEnglishPairsWithTheirOwnBlanks)
{
    ASSERT_EQ(brindor::UiTexts.size(), 594u);
    std::set<size_t> empty;
    for (size_t i = 0; i < brindor::UiTexts.size(); ++i)
        if (*brindor::UiTexts[i] == '\0')
            empty.insert(i);
    // Exactly three entries are blank, at fixed positions.
    EXPECT_EQ(empty, (std::set<size_t> {249, 592, 593}));
    EXPECT_STREQ(brindor::UiTexts[2], "&Oпции");  // the table's letter O is Latin
    EXPECT_STREQ(brindor::UiTexts[6], "  Паспортные данные  ");
    EXPECT_STREQ(brindor::UiTexts[187], ",\"User L\" length parameter will be set");
    EXPECT_STREQ(brindor::UiTexts[453], "Data recording is completed successfully ");

    // With LanguageIndex 1, uiText returns the numbered entry itself; with 0 it returns the entry
    // after it, so 418 gives the Russian caption and 419 the English one.
    brindor::LanguageIndex = 1;
    EXPECT_EQ(brindor::uiText(418), QString::fromUtf8("О программе"));
    brindor::LanguageIndex = 0;
    EXPECT_EQ(brindor::uiText(418), QStringLiteral("About Brindor"));
    EXPECT_EQ(brindor::uiText(416), QStringLiteral("About..."));
    // Index 248 at language 0 reads entry 249, one of the three blanks, so the result is the empty
    // string.
    EXPECT_EQ(brindor::uiText(248), QString());
}

TEST(UiTexts, APortTextBeforeADevicePathDropsItsNumberSign)
{
    const QString path = QStringLiteral("/dev/ttyUSB0");
    const struct {
        int language;
        int text;
        const char* expected;
    } cases[] = {
        {1, 304, "Ошибка открытия порта /dev/ttyUSB0"},
        {0, 304, "Error port /dev/ttyUSB0"},
        {1, 300, "COM Порт /dev/ttyUSB0"},
        {0, 300, "COM port /dev/ttyUSB0"},
        {0, 306, "Port closed /dev/ttyUSB0"},  // no number sign: the text is kept whole
    };
    for (const auto& c : cases) {
        brindor::LanguageIndex = c.language;
        // In each language the text loses its number sign and is followed by the path; a text
        // without a number sign is kept whole.
        EXPECT_EQ(brindor::uiTextBeforePath(c.text, path), QString::fromUtf8(c.expected)) << c.text;
    }
    brindor::LanguageIndex = 0;
}

TEST(UiTexts, EveryBindingNamesAPairOfTheTable)
{
    for (const auto& b : brindor::textBindings()) {
        // A binding must name the even entry of a pair, and the odd entry after it must still lie
        // inside the 594 entries.
        EXPECT_EQ(b.text % 2, 0) << b.form << " " << b.control;
        EXPECT_LT(b.text + 1, 594) << b.form << " " << b.control;
    }
    // With the two captions of the information page's own and the calibration page's "Next".
    EXPECT_EQ(brindor::textBindings().size(), 206u);
}

TEST(NumberFormat, UsesACommaWhateverTheLocale)
{
    // A US English default locale would write 2.5 with a point, yet the results must still use a
    // comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(brindor::formatNumber(2.5, 1), QStringLiteral("2,5"));
    EXPECT_EQ(brindor::formatNumber(-1234.567, 2), QStringLiteral("-1234,57"));
    EXPECT_EQ(brindor::parseNumber(QStringLiteral(" 2,5 ")), std::optional<double>(2.5));
    EXPECT_EQ(brindor::parseNumber(QStringLiteral("-3")), std::optional<double>(-3.0));
    // A point, a second comma, letters, an empty string and a grouping space are each refused
    // rather than read in part.
    for (const char* bad : {"2.5", "1,2,3", "abc", "", "1 000"})
        EXPECT_FALSE(brindor::parseNumber(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(brindor::ReadRegionalProperty(), QLatin1Char(','));
    // Restores the C locale so that the default set above does not carry past this case.
    QLocale::setDefault(QLocale::c());
}

TEST(Clock, ShowsTheHourWithoutALeadingZero)
{
    EXPECT_EQ(brindor::clockText(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
    EXPECT_EQ(brindor::clockText(QTime(23, 59, 0)), QStringLiteral("23:59:00"));
}

TEST(Caption, NamesTheOpenProtocolOrTheVersion)
{
    // With no file the caption carries the version; with a file, it carries only the base name in
    // brackets after four spaces, whichever slash separates the folders.
    EXPECT_EQ(brindor::mainCaption({}), QStringLiteral("Brindor v.1.0.1.43"));
    EXPECT_EQ(brindor::mainCaption(QStringLiteral("/home/fitter/truck 12.bdx")), QStringLiteral("Brindor    [truck 12.bdx]"));
    EXPECT_EQ(brindor::mainCaption(QStringLiteral("C:\\p\\a.bdx")), QStringLiteral("Brindor    [a.bdx]"));
    EXPECT_EQ(brindor::mainCaption(QStringLiteral("a.b")), QStringLiteral("Brindor    []"));
}

}  // namespace
