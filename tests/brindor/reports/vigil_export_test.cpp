/*
 * Checks the .wlp builders. vigilPairs turns the fitter-saved points into N:litres pairs,
 * vigilFile wraps those pairs in a prefix and a suffix encoded in a code page (or refuses them),
 * and vigilFileName adds the extension. Test points come from point(), which fills only the index,
 * Time, status, FilterN and liter.
 */
#include "src/brindor/reports/vigil_export.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using brindor::StoredPoint;

// A point as the monitor stores it; a null status leaves the key out.
StoredPoint point(int index, const char* status, const char* N, const char* litres)
{
    StoredPoint p;
    p.index = index;
    // Time is ten seconds per index, matching the protocol fixture.
    p.Time = std::to_string(10 * index);
    if (status)
        p.Status_Save = status;
    p.FilterN = N;
    p.liter = litres;
    return p;
}

const std::vector<StoredPoint> kThreePoints = {point(0, "User Save", "1234", "0010,00"),
                                              point(1, "Auto Save", "1500", "0015,00"),
                                              point(2, "User Save", "2345", "0020,50")};

}  // namespace

TEST(VigilExport, PairsOfTheUserSavedPoints)
{
    struct Case {
        const char* name;
        std::vector<StoredPoint> points;
        bool integerMode;
        std::string pairs;
    };
    // Outside integer mode N is divided by 1000, so 1234 becomes 1.234. Integer mode keeps 1234.
    // Litres come out whole: 10,50 gives 10 and 12,5 gives 12, and a decimal point reads like a
    // comma.
    const Case cases[] = {
        {"three points", kThreePoints, false, "1.234:10:2.345:20"},
        {"integer mode", kThreePoints, true, "1234:10:2345:20"},
        {"none saved by the fitter", {point(0, "Auto Save", "10", "0001,00")}, false, ""},
        {"corrected litres", {point(0, "User Save", "56", "12,5")}, false, "0.056:12"},
        {"litres with a point", {point(0, "User Save", "56", "0037.05")}, false, "0.056:37"},
        // Points that do not read are left out, never exported as 0; one without a status is
        // auto-saved.
        {"no numbers",
         {point(0, "User Save", "x", "a,b"), point(1, "User Save", "1234", "0010,00"), point(2, "User Save", "", "")},
         false,
         "1.234:10"},
        {"no status", {point(0, nullptr, "1234", "0010,00")}, false, ""},
        {"missing keys", {StoredPoint {}}, false, ""},
    };
    // Each case's name is printed with a failure, since the loop has no SCOPED_TRACE.
    for (const Case& c : cases)
        EXPECT_EQ(brindor::vigilPairs(c.points, c.integerMode), c.pairs) << c.name;
}

TEST(VigilExport, TheDefaultTextsMakeOneJsonDocument)
{
    const auto bytes = brindor::vigilFile(kThreePoints, {});
    ASSERT_TRUE(bytes);
    // The document must be a single line with no newline anywhere.
    EXPECT_EQ(bytes->find('\n'), std::string::npos);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(*bytes), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject sensor = json.object().value(QStringLiteral("sensors")).toArray().at(0).toObject();
    // The sensor's "d" value is a "|" followed by the same pairs vigilPairs gives for these
    // points.
    EXPECT_EQ(sensor.value(QStringLiteral("d")).toString(), QStringLiteral("|1.234:10:2.345:20"));
    EXPECT_EQ(json.object().value(QStringLiteral("type")).toString(), QStringLiteral("avl_unit"));

    // Without points the prefix runs into the suffix.
    const auto empty = brindor::vigilFile({}, {});
    ASSERT_TRUE(empty);
    // With no points, the output is exactly the default prefix followed by the default suffix.
    EXPECT_EQ(*empty, (brindor::kDefaultVigilPrefix + brindor::kDefaultVigilSuffix).toStdString());
}

TEST(VigilExport, PrefixAndSuffixInTheCodePageOrRefused)
{
    const auto cyrillic = brindor::vigilFile({kThreePoints[0]}, {QString::fromUtf8("Бак:"), QStringLiteral(";"), true});
    ASSERT_TRUE(cyrillic);
    // A prefix the code page holds is written in that page's bytes, followed by the one point's
    // integer pair and the suffix.
    EXPECT_EQ(*cyrillic, "\xC1\xE0\xEA:1234:10;");
    EXPECT_FALSE(brindor::vigilFile(kThreePoints, {QString::fromUtf8("油"), {}, false}));
    // Half a character has no form either, and is not written as "?".
    EXPECT_FALSE(brindor::vigilFile(kThreePoints, {{}, QStringLiteral("x") + QChar(0xD83D), false}));
    // Any character outside the code page refuses the whole file, in the suffix just as in the
    // prefix.
    EXPECT_FALSE(brindor::vigilFile(kThreePoints, {{}, QString::fromUtf8("→"), false}));
}

TEST(VigilExport, TheExtensionIsAppendedOnlyWhenMissing)
{
    EXPECT_EQ(brindor::vigilFileName(QStringLiteral("/tmp/unit")), QStringLiteral("/tmp/unit.wlp"));
    EXPECT_EQ(brindor::vigilFileName(QStringLiteral("/tmp/unit.wlp")), QStringLiteral("/tmp/unit.wlp"));
    // The extension check ignores case, so .WLP counts as present and is kept as typed.
    EXPECT_EQ(brindor::vigilFileName(QStringLiteral("/tmp/unit.WLP")), QStringLiteral("/tmp/unit.WLP"));
}
