/*
 * Reads a stored point's Time, FilterN and liter as numbers, noting each key that is absent, blank
 * or not a number, and turns a list of such flaws into one message for the fitter. readPoint fills
 * the values only when all three read; a missing Status_Save only marks the point auto-saved.
 * pointFlaws runs readPoint over each point and keeps those with any flaw. pointFlawsText caps how
 * many entries it names, so the message stays short for a damaged file.
 */
#include "src/brindor/protocol/point_reading.h"

#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/texts/ui_texts.h"

#include <QStringList>

namespace brindor {

namespace {

// The message names this many points left out and this many taken as auto-saved, then counts the
// rest: a damaged file may hold thousands.
constexpr int kPointsNamed = 10;
// Auto-saved points are named only by their index, so more of them fit.
constexpr int kNumbersNamed = 20;

// An empty value counts as missing, not as unreadable.
bool missing(const std::optional<std::string>& stored) { return !stored || stored->empty(); }

template <typename Number>
std::optional<Number> readValue(const char* key, const std::optional<std::string>& stored,
                                std::optional<Number> (*read)(std::string_view), PointFlaws& flaws)
{
    // Each key lands in at most one of the two lists.
    if (missing(stored)) {
        flaws.missing.push_back(key);
        return std::nullopt;
    }
    const std::optional<Number> value = read(*stored);
    // The caller gets nothing whether the key is missing or unreadable; the flaws tell the two
    // apart.
    if (!value)
        flaws.unreadable.push_back(key);
    return value;
}

QString keys(const std::vector<const char*>& names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list.join(QStringLiteral(", "));
}

// "point 3: no liter; not a number: FilterN"
QString leftOutLine(const PointFlaws& f)
{
    QStringList what;
    if (!f.missing.empty())
        what << localText("нет %1", "no %1").arg(keys(f.missing));
    if (!f.unreadable.empty())
        what << localText("не число: %1", "not a number: %1").arg(keys(f.unreadable));
    return localText("точка %1: %2", "point %1: %2").arg(QString::number(f.index), what.join(QStringLiteral("; ")));
}

}  // namespace

PointReading readPoint(const StoredPoint& p)
{
    PointReading r;
    r.flaws.index = p.index;
    const auto time = readValue<int>("Time", p.Time, storedInteger, r.flaws);
    const auto N = readValue<int>("FilterN", p.FilterN, storedInteger, r.flaws);
    const auto litres = readValue<double>("liter", p.liter, storedNumber, r.flaws);
    // Status_Save is checked apart from the others because its absence never leaves the point out.
    r.flaws.noStatus = missing(p.Status_Save);
    // All three numbers are needed: a point whose liter is "abc" gets no values and lists "liter"
    // as unreadable.
    if (time && N && litres)
        r.values = PointValues {p.index, *time, *N, *litres,
                                r.flaws.noStatus ? kAutoSave : QString::fromStdString(*p.Status_Save)};
    return r;
}

std::vector<PointFlaws> pointFlaws(const std::vector<StoredPoint>& points)
{
    std::vector<PointFlaws> flaws;
    for (const StoredPoint& p : points)
        if (PointFlaws f = readPoint(p).flaws; f.any())
            flaws.push_back(std::move(f));
    return flaws;
}

QString pointFlawsText(const std::vector<PointFlaws>& flaws)
{
    QStringList leftOut, autoSaved;
    int leftOutCount = 0;
    int autoSavedCount = 0;
    for (const PointFlaws& f : flaws) {
        // A point left out is listed only among those, even if it also lacks Status_Save.
        if (f.leftOut()) {
            // The count goes on past the cap, so the surplus can be reported: 13 points left out
            // give 10 lines and "and 3 more points".
            if (++leftOutCount <= kPointsNamed)
                leftOut << leftOutLine(f);
        } else if (f.noStatus) {
            if (++autoSavedCount <= kNumbersNamed)
                autoSaved << QString::number(f.index);
        }
    }
    QStringList lines;
    if (leftOutCount > 0) {
        lines << localText("Точки протокола, у которых нет значения или значение не читается как число, не "
                           "показаны на диаграмме и не вошли в документы:",
                           "Points of the protocol that lack a value or whose value does not read as a number are "
                           "left out of the chart and of the documents:")
              << leftOut;
        if (leftOutCount > kPointsNamed)
            lines << localText("и ещё точек: %1", "and %1 more points").arg(leftOutCount - kPointsNamed);
    }
    if (autoSavedCount > 0) {
        QString numbers = autoSaved.join(QStringLiteral(", "));
        // With 25 auto-saved points, the first 20 indices are named, followed by "… (25 in all)".
        if (autoSavedCount > kNumbersNamed)
            numbers += localText(" … (всего %1)", " … (%1 in all)").arg(autoSavedCount);
        lines << localText("Точки без Status_Save считаются автосохранёнными (Auto Save): %1.",
                           "Points without Status_Save count as auto-saved (Auto Save): %1.")
                     .arg(numbers);
    }
    // With no flaws there are no lines, and the text is empty.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace brindor
