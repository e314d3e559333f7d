/*
 * Tests the fixed-width texts behind the masked number edits. It covers the thermal coefficient's
 * show and read, the show and parse pairs for zero capacitance, permittivity and azimuth, the
 * turning of typed text into a written number and its mask layout, and the spin-button steps.
 * Values clamp to each format's range, blanks in a layout read as zeros, and text that is no
 * number gives nullopt instead of zero.
 */
#include "src/quarvel/devices/core/masked_number.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quarvel;

namespace {

TEST(MaskedNumber, CoefficientShowsThreeDecimalsRightAlignedAndClamped)
{
    // Values are ten-thousandths shown at three decimals in width 6, with a space where a plus
    // sign would go. So 1234 shows as 0.123, -7 rounds to -0.001, and anything beyond ±30000 shows
    // as ±3.000.
    const std::pair<int, const char*> cases[] = {
        {-1400, "-0.140"}, {30000, " 3.000"}, {45000, " 3.000"}, {-32768, "-3.000"}, {0, " 0.000"},
        {1234, " 0.123"},  {-7, "-0.001"},    {25000, " 2.500"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ShowTermoCoeff(value), QString::fromLatin1(text)) << value;
}

TEST(MaskedNumber, CoefficientReadsBlanksAsZerosAndTheFractionAsTenThousandths)
{
    // Blanks read as zeros and results clamp to ±30000. "05.000" and "-9.999" land on the ends,
    // and so does an overlong integer part.
    const std::pair<const char*, int> cases[] = {
        {"-0.140", -1400}, {"02.500", 25000}, {"05.000", 30000}, {" 3.000", 30000}, {"  .   ", 0},
        {" 0.12 ", 1200},  {"-9.999", -30000}, {"- .5  ", -5000}, {"0.12345", 12340}, {"99999999999999999999.0", 30000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadTermoCoeff(QString::fromLatin1(text)), std::optional<int16_t>(value)) << text;
    // What a value shows reads back as the value sent, a multiple of 10.
    EXPECT_EQ(ReadTermoCoeff(ShowTermoCoeff(1234)), 1230);
}

TEST(MaskedNumber, CoefficientTextThatIsNoNumberIsRefusedNotReadAsZero)
{
    // Empty text, letters, two signs, a sign alone, two points, and a sign after the point are all
    // refused.
    for (const char* text : {"", "abc", "1.2x4", "+-1.000", "-", "1..000", " .-12"})
        EXPECT_EQ(ReadTermoCoeff(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(MaskedNumber, KwEditsShowRightAlignedInTheirRangeAndParseBlanksAsZeros)
{
    struct Show {
        QString (*show)(double);
        double value;
        const char* text;
    };
    // Zero capacitance shows four decimals between 0 and 99.9999, with NaN shown as 0.
    // Permittivity shows two decimals up to 99.99, and 99.999 is clamped rather than rounded to
    // 100. Azimuth shows one decimal between 0 and 360.
    const Show shows[] = {
        {ShowZeroCapacitance, 3.0, " 3.0000"},  {ShowZeroCapacitance, 123.4, "99.9999"},
        {ShowZeroCapacitance, -1.0, " 0.0000"}, {ShowZeroCapacitance, std::nan(""), " 0.0000"},
        {ShowPermittivity, 2.1, " 2.10"},       {ShowPermittivity, 99.999, "99.99"},
        {ShowAzimuth, 5.5, "  5.5"},            {ShowAzimuth, 400, "360.0"},
        {ShowAzimuth, -0.04, "  0.0"},
    };
    for (const Show& s : shows)
        EXPECT_EQ(s.show(s.value), QString::fromLatin1(s.text)) << s.value;

    struct Parse {
        std::optional<float> (*parse)(const QString&);
        const char* text;
        float value;
    };
    // "  .   5" reads as 0.0005 because the blanks before and between the digits count as zeros.
    const Parse parses[] = {
        {ParseZeroCapacitance, " 3.0000", 3.0f}, {ParseZeroCapacitance, "  .   5", 0.0005f},
        {ParseZeroCapacitance, "99.9999", 99.9999f}, {ParsePermittivity, " 2.1 ", 2.1f},
        {ParseAzimuth, "359.5", 359.5f},         {ParseAzimuth, "   . ", 0.0f},
    };
    for (const Parse& p : parses)
        EXPECT_EQ(p.parse(QString::fromLatin1(p.text)), std::optional<float>(p.value)) << p.text;
    EXPECT_EQ(ParsePermittivity(QStringLiteral("x.yz")), std::nullopt);
}

TEST(MaskedNumber, AWrittenNumberIsKeptAsWrittenAndLaidOutForTheParse)
{
    struct Case {
        const MaskedNumberFormat& format;
        const char* typed;
        const char* written;  // null: refused
        const char* layout;
    };
    // A comma is taken as the point, and a digit typed where the point belongs moves past it. Too
    // many integer or fraction digits, a minus where the format has none, a second point, or an
    // inner blank are refused. The layout right-aligns the integer part and pads the fraction with
    // blanks.
    const Case cases[] = {
        {kPermittivityFormat, " 2.10", "2.10", " 2.10"},
        {kPermittivityFormat, "2.1", "2.1", " 2.1 "},
        {kPermittivityFormat, "2,1", "2.1", " 2.1 "},
        {kPermittivityFormat, "2", "2", " 2.  "},
        {kPermittivityFormat, "", "", "  .  "},
        {kPermittivityFormat, "210", "21.0", "21.0 "},  // the point skipped over, as a mask does
        {kPermittivityFormat, "123.4", nullptr, nullptr},
        {kPermittivityFormat, "2.105", nullptr, nullptr},
        {kPermittivityFormat, "-2", nullptr, nullptr},
        {kPermittivityFormat, "2..1", nullptr, nullptr},
        {kPermittivityFormat, "2 .10", nullptr, nullptr},
        {kAzimuthFormat, "0.0", "0.0", "  0.0"},
        {kAzimuthFormat, "3595", "359.5", "359.5"},
        {kAzimuthFormat, ".5", ".5", "   .5"},
        {kCoefficientFormat, "-0.14", "-0.14", "-0.14 "},
        {kCoefficientFormat, "-0140", "-0.140", "-0.140"},
        {kCoefficientFormat, "-", "-", "- .   "},
        {kCoefficientFormat, "3", "3", " 3.   "},
        {kCoefficientFormat, "-12", "-1.2", "-1.2  "},
        {kCoefficientFormat, "1-", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> written = writtenMaskedNumber(c.format, QString::fromLatin1(c.typed));
        if (c.written == nullptr) {
            EXPECT_EQ(written, std::nullopt);
            continue;
        }
        ASSERT_TRUE(written);
        EXPECT_EQ(*written, QString::fromLatin1(c.written));
        EXPECT_EQ(maskedLayout(c.format, *written), QString::fromLatin1(c.layout));
    }
    // The layout reads back as the number written.
    EXPECT_EQ(ParsePermittivity(maskedLayout(kPermittivityFormat, QStringLiteral("2.1"))), 2.1f);
    EXPECT_EQ(ReadTermoCoeff(maskedLayout(kCoefficientFormat, QStringLiteral("-0.14"))), -1400);
    // Text that is no number comes back unchanged.
    EXPECT_EQ(maskedLayout(kAzimuthFormat, QStringLiteral("x")), QStringLiteral("x")) << "no layout for no number";
}

TEST(MaskedNumber, SpinButtonsStopAtTheEndsOfTheRange)
{
    const auto step = [](const MaskedNumberFormat& f, const char* text, double by) {
        return stepMaskedNumber(f, QString::fromLatin1(text), by);
    };
    // Steps clamp at the ends of the range: 99.9999 plus 0.01 stays put, and 359.5 plus 1 stops at
    // 360.0.
    EXPECT_EQ(step(kZeroCapacitanceFormat, "99.9999", 0.01), "99.9999");
    EXPECT_EQ(step(kZeroCapacitanceFormat, " 0.0000", -0.01), " 0.0000");
    EXPECT_EQ(step(kZeroCapacitanceFormat, " 3.0000", 0.01), " 3.0100");
    EXPECT_EQ(step(kPermittivityFormat, " 3.00", -0.1), " 2.90");
    EXPECT_EQ(step(kAzimuthFormat, "359.5", 1), "360.0");
    EXPECT_EQ(step(kAzimuthFormat, "360.0", 1), "360.0");
}

}  // namespace
