/*
 * Checks how ShowTermoCoeff prints a signed value in ten-thousandths as six characters with three
 * decimals, clamped to ±3.000. Also checks how ReadTermoCoeff parses such text back or refuses it.
 */
#include "src/devices/core/coefficient_text.h"

#include <gtest/gtest.h>

using namespace quarvel;

namespace {

TEST(CoefficientText, ShowsThreeDecimalsRightAlignedAndClamped)
{
    // 45000 and -32768 clamp to ±3.000; -7 is -0.0007 and rounds to -0.001; 1234 is 0.1234 and
    // shows as 0.123.
    const std::pair<int, const char*> cases[] = {
        {-1400, "-0.140"}, {30000, " 3.000"}, {45000, " 3.000"}, {-32768, "-3.000"}, {0, " 0.000"},
        {1234, " 0.123"},  {-7, "-0.001"},    {25000, " 2.500"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ShowTermoCoeff(value), QString::fromLatin1(text)) << value;
}

TEST(CoefficientText, ReadsBlanksAsZerosAndTheFractionAsTenThousandths)
{
    // Blanks count as zero digits, so " 0.12 " reads as 1200, and values beyond ±3.000 such as
    // "05.000" and "-9.999" read as ±30000.
    const std::pair<const char*, int> cases[] = {
        {"-0.140", -1400}, {"02.500", 25000}, {"05.000", 30000}, {" 3.000", 30000}, {"  .   ", 0},
        {" 0.12 ", 1200},  {"-9.999", -30000}, {"- .5  ", -5000}, {"0.12345", 12340}, {"99999999999999999999.0", 30000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadTermoCoeff(QString::fromLatin1(text)), std::optional<int16_t>(value)) << text;
    // What a value shows reads back as the value sent, a multiple of 10.
    EXPECT_EQ(ReadTermoCoeff(ShowTermoCoeff(1234)), 1230);
}

TEST(CoefficientText, TextThatIsNoNumberIsRefusedNotReadAsZero)
{
    // An empty string, a lone sign, a doubled sign or point, a stray letter or a misplaced sign
    // each gives nullopt rather than zero.
    for (const char* text : {"", "abc", "1.2x4", "+-1.000", "-", "1..000", " .-12"})
        EXPECT_EQ(ReadTermoCoeff(QString::fromLatin1(text)), std::nullopt) << text;
}

}  // namespace
