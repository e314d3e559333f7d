#include "src/brindor/reports/vigil_export.h"

#include "src/brindor/protocol/point_reading.h"

#include "platform/text_codec.h"

#include <QStringView>

#include <cmath>

namespace brindor {

const QString kDefaultVigilPrefix = QStringLiteral(R"({"sensors":[{"c":"{\"appear_in_popup\":true}","d":"|)");
const QString kDefaultVigilSuffix = QStringLiteral(
    R"(","f":0,"id":1,"m":"litres","n":"DutOrsana","p":"adc9","t":"fuel level","tbl":[],"vs":0,"vt":1}],"type":"avl_unit","version":"b4"})");

namespace {

std::string levelText(int N, bool integerMode)
{
    if (integerMode)
        return std::to_string(N);
    // asprintf formats in the C form, so the fraction is always after a ".".
    return QString::asprintf("%4.3f", N / 1000.0).toStdString();
}

std::string litresText(double litres)
{
    // Far beyond any tank; keeps the conversion defined for a damaged value.
    if (!std::isfinite(litres) || std::fabs(litres) >= 1e15)
        return "0";
    return std::to_string(static_cast<long long>(std::trunc(litres)));
}

}  // namespace

std::string vigilPairs(const std::vector<StoredPoint>& points, bool integerMode)
{
    std::string pairs;
    for (const StoredPoint& point : points) {
        const std::optional<PointValues> values = readPoint(point).values;
        if (!values || !values->userSaved())
            continue;
        if (!pairs.empty())
            pairs += ':';
        pairs += levelText(values->N, integerMode) + ':' + litresText(values->litres);
    }
    return pairs;
}

std::optional<std::string> vigilFile(const std::vector<StoredPoint>& points, const VigilOptions& options)
{
    const auto inCodePage = [](const QString& text) -> std::optional<std::string> {
        // Half a character (a surrogate without its pair) has no form either; UTF-8 would make it "?".
        if (!QStringView(text).isValidUtf16())
            return std::nullopt;
        return platform::utf8ToCp1251Exact(text.toStdString());
    };
    const auto prefix = inCodePage(options.prefix);
    const auto suffix = inCodePage(options.suffix);
    if (!prefix || !suffix)
        return std::nullopt;
    return *prefix + vigilPairs(points, options.integerMode) + *suffix;
}

QString vigilFileName(const QString& chosen)
{
    if (chosen.endsWith(QLatin1String(kVigilExtension), Qt::CaseInsensitive))
        return chosen;
    return chosen + QLatin1String(kVigilExtension);
}

}  // namespace brindor
