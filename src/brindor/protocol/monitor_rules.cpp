/*
 * Computes the calibration monitor's rules that need no window: whether a level code leaves the
 * auto-save band, the chart's time and level axis ranges, the litre text after a recorded point,
 * and the swap of a field's integer part. Each function works only from its arguments and the
 * shared text helpers.
 */
#include "src/brindor/protocol/monitor_rules.h"

#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cstdlib>

namespace brindor {

bool leavesAutoSaveBand(int N, int reference, int k) { return N < reference - k || N > reference + k; }

AxisRange recordingAxis(int64_t counter)
{
    if (counter <= 85)
        return {0, 100};
    // After 85 seconds the window is 98 seconds wide and runs 14 past the newest reading: counter
    // 100 gives 16 .. 114, counter 86 gives 2 .. 100.
    return {static_cast<double>(counter - 84), static_cast<double>(counter + 14)};
}

AxisRange navigationWindow(int64_t position)
{
    return {static_cast<double>(position - 10), static_cast<double>(position + 10)};
}

AxisRange wholeCalibration(int64_t counter) { return {-50, static_cast<double>(counter + 50)}; }

std::optional<int> levelAxisMax(int widthItem)
{
    static constexpr int kMax[] = {1024, 4095, 16383, 65535};
    if (widthItem < 0 || widthItem > 3)
        return std::nullopt;
    return kMax[widthItem];
}

NextLitres nextLitres(double litres, double step, bool draining)
{
    const double next = draining ? litres - step : litres + step;
    // A negative result is shown as zero and flags the lower limit.
    if (next < 0)
        return {litreFieldText(0), true};
    return {litreFieldText(next), false};
}

QString withIntegerPart(const QString& field, int position, int digits)
{
    // abs drops any sign. For example, field "0012,50" with position 7 and 4 digits gives
    // "0007,50".
    return QString::number(std::abs(position)).rightJustified(digits, QLatin1Char('0')) + field.mid(digits);
}

std::optional<int> integerPart(const QString& field, int digits)
{
    return storedInteger(field.left(digits).toStdString());
}

QString userPointMark(int N, double litres)
{
    return QStringLiteral("N=") + QString::number(N) + QLatin1Char('\n') + plainNumber(litres) + uiText(texts::Litres);
}

}  // namespace brindor
