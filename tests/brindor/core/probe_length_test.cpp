/*
 * Tests the probe length estimate from capacitance and the choice of probe variant by length. It
 * also tests the mapping between list items, variant codes and labels, and how probe constants are
 * loaded from a settings file. Factory ProbeConstants are the baseline, and single fields are
 * changed to reach each outcome.
 */
#include "src/brindor/core/probe_length.h"
#include "src/brindor/texts/ui_texts.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using brindor::LengthEstimate;
using Outcome = brindor::LengthEstimate::Outcome;

TEST(ProbeLength, EstimateFromTheCapacitanceAgainstPointB)
{
    const brindor::ProbeConstants factory;
    // The factory constants with C at point "В": 8.192 pF, about 417.5 mm.
    const LengthEstimate e = brindor::estimateLength(brindor::probeCapacitance(35000, 35000), factory);
    EXPECT_EQ(e.outcome, Outcome::Length);
    EXPECT_NEAR(e.millimetres, (8.192 - 1.725) / 0.01633 + 21.5, 1e-9);
    EXPECT_NEAR(e.millimetres, 417.5, 0.5);

    EXPECT_EQ(brindor::estimateLength(1.725, factory).outcome, Outcome::NoProbe);  // not above the fixing
    EXPECT_EQ(brindor::estimateLength(brindor::probeCapacitance(35000, 9000), factory).outcome, Outcome::NoProbe);
    brindor::ProbeConstants flat = factory;
    flat.CLR1 = 0;  // would give an endless length
    // A zero or negative CLR1 divisor yields NoLength rather than a huge or negative length.
    EXPECT_EQ(brindor::estimateLength(8.192, flat).outcome, Outcome::NoLength);
    flat.CLR1 = -0.01;
    EXPECT_EQ(brindor::estimateLength(8.192, flat).outcome, Outcome::NoLength);
}

TEST(ProbeLength, VariantByLengthClosedAtTheTop)
{
    struct Case {
        double length;
        std::optional<int> item;
        int text;
        bool question;
    };
    // Each band includes its upper bound: 185 still picks item 7 while 185.01 picks item 5, and
    // 725 picks item 0. Anything above 725, up to the largest double, picks item 6. A length of 0
    // picks nothing, and only the middle bands ask a question.
    const Case cases[] = {
        {0, std::nullopt, 0, false},   {0.5, 7, 186, false}, {185, 7, 186, false}, {185.01, 5, 190, true},
        {417.5, 3, 194, true},          {455, 3, 194, true},  {725, 0, 200, true},  {725.01, 6, 188, false},
        {std::numeric_limits<double>::max(), 6, 188, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const auto choice = brindor::variantForLength(c.length);
        ASSERT_EQ(choice.has_value(), c.item.has_value());
        if (!choice)
            continue;
        EXPECT_EQ(choice->item, *c.item);
        EXPECT_EQ(choice->text, c.text);
        EXPECT_EQ(choice->question, c.question);
    }
}

TEST(ProbeLength, VariantCodesAndLabels)
{
    // Item and code are each 7 minus the other, so item 3 is code 4. Code 8 would give item -1,
    // which has no item.
    EXPECT_EQ(brindor::ProbeVariantCode(3), 4);
    EXPECT_EQ(brindor::probeVariantItem(4), std::optional<int>(3));
    EXPECT_EQ(brindor::probeVariantItem(8), std::nullopt);
    EXPECT_EQ(brindor::probeVariantLabel(4), QStringLiteral("440"));
    EXPECT_EQ(brindor::probeVariantLabel(1), QStringLiteral("H"));
    // LanguageIndex is global, so the label for an unknown code follows it, and the test sets it
    // back to 0 for later tests.
    brindor::LanguageIndex = 1;
    EXPECT_EQ(brindor::probeVariantLabel(9), QString::fromUtf8("н.д."));
    brindor::LanguageIndex = 0;
    EXPECT_EQ(brindor::probeVariantLabel(9), QStringLiteral("n/a"));
}

TEST(ProbeLength, ConstantsDropTheOlderKeysAndDefaultToTheFactoryValues)
{
    testsupport::TempDir dir;
    brindor::SettingsStore store(QString::fromStdString(dir.file("Brindor.ini")));
    // Loading removes the CL key. CLR1 holds text that does not parse, so its factory value stays,
    // and CFR21, never written, also keeps its factory 1.0.
    store.setValue(brindor::settings::Property_bore, QStringLiteral("CL"), 0.5);
    store.setValue(brindor::settings::Property_bore, QStringLiteral("CFK11"), 2.5);
    store.setValue(brindor::settings::Property_bore, QStringLiteral("CLR1"), QStringLiteral("abc"));
    const brindor::ProbeConstants c = brindor::loadProbeConstants(store);
    EXPECT_DOUBLE_EQ(c.CFK11, 2.5);
    EXPECT_DOUBLE_EQ(c.CFR21, 1.0);
    EXPECT_DOUBLE_EQ(c.CLR1, 0.01633);
    EXPECT_FALSE(store.value(brindor::settings::Property_bore, QStringLiteral("CL"), QVariant()).isValid());
}

}  // namespace
