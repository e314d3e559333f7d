/*
 * Converts between the sensor's probe-variant codes and list items and labels, and keeps the
 * probe-length constants in Property_bore. It also turns a measured capacitance into an effective
 * length, and that length into a suggested variant.
 */
#include "src/brindor/core/probe_length.h"

#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cmath>

namespace brindor {

namespace {

const char* const kLabels[kProbeVariants] = {"710", "620", "530", "440", "350", "260", "H", "L"};

// The rows of the variant choice: lengths above the previous row's bound up to this one.
struct LengthRow {
    double upTo;
    VariantChoice choice;
};
const LengthRow kLengthRows[] = {
    {185, {kUserVariantL, 186, false}}, {275, {5, 190, true}}, {365, {4, 192, true}}, {455, {3, 194, true}},
    {545, {2, 196, true}},              {635, {1, 198, true}}, {725, {0, 200, true}},
};
constexpr VariantChoice kAboveAll {6, 188, false};

const char* const kOldKeys[] = {"CL", "CF1", "CF2", "CFR1", "CFK1", "CFR2", "CLR"};

double storedNumber(SettingsStore& store, const char* key, double factory)
{
    bool ok = false;
    const double v = store.value(settings::Property_bore, QLatin1String(key), factory).toDouble(&ok);
    // A stored value that is not a number, or is infinite or NaN, falls back to the factory
    // constant.
    return ok && std::isfinite(v) ? v : factory;
}

}  // namespace

std::optional<int> probeVariantItem(int code)
{
    if (code < 0 || code >= kProbeVariants)
        return std::nullopt;
    // Item and code mirror each other: code 0 gives item 7 (label "L"), and code 7 gives item 0
    // ("710").
    return 7 - code;
}

QString probeVariantLabel(int code)
{
    if (const auto item = probeVariantItem(code))
        return QLatin1String(kLabels[*item]);
    return uiText(texts::NoData);
}

std::optional<int> readProbeVariantCode(const ReplyFields& reply)
{
    if (const auto code = reply.byte(4))
        return *code;
    return std::nullopt;
}

ProbeConstants loadProbeConstants(SettingsStore& store)
{
    // The older keys are removed on every load, before the current ones are read.
    for (const char* key : kOldKeys)
        store.remove(settings::Property_bore, QLatin1String(key));
    const ProbeConstants factory;
    return {storedNumber(store, "CFK11", factory.CFK11), storedNumber(store, "CFR21", factory.CFR21),
            storedNumber(store, "CLR1", factory.CLR1)};
}

void storeProbeConstants(SettingsStore& store, const ProbeConstants& c)
{
    store.setValue(settings::Property_bore, QStringLiteral("CFK11"), c.CFK11);
    store.setValue(settings::Property_bore, QStringLiteral("CFR21"), c.CFR21);
    store.setValue(settings::Property_bore, QStringLiteral("CLR1"), c.CLR1);
}

// Equal refCZL and C give 8.192 pF, and each count that C lies below refCZL subtracts 0.00025 pF.
double probeCapacitance(int refCZL, int C) { return 8.192 - (refCZL - C) * 0.00025; }

LengthEstimate estimateLength(double h, const ProbeConstants& c)
{
    if (c.CFK11 >= h)
        return {LengthEstimate::Outcome::NoProbe};
    // With the factory constants and h = 8.192: (8.192 - 1.725) / 0.01633 ≈ 396.0, and adding 21.5
    // gives about 417.5 mm.
    const double length = (h - c.CFK11) / c.CLR1 + 11.5 + 10;
    // A CLR1 of zero gives an infinite length, and a NaN h gives a NaN one; both end here as
    // NoLength.
    if (!std::isfinite(length) || length <= 0)
        return {LengthEstimate::Outcome::NoLength};
    return {LengthEstimate::Outcome::Length, length};
}

std::optional<VariantChoice> variantForLength(double millimetres)
{
    if (millimetres <= 0)
        return std::nullopt;
    // Rows rise in bound, so the first bound not exceeded wins. 417.5 mm gives item 3 with a
    // question, exactly 185 mm gives the user variant L, and anything above 725 mm gives
    // kAboveAll.
    for (const LengthRow& row : kLengthRows)
        if (millimetres <= row.upTo)
            return row.choice;
    return kAboveAll;
}

}  // namespace brindor
