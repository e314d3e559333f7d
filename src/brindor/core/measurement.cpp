/*
 * Decodes DATA_READ and READ_VCC replies and turns a reading into the page's texts. The relative
 * position measures C against a reference and span chosen by the probe variant. Capacitance texts
 * convert C at 0.00025 pF per code.
 */
#include "src/brindor/core/measurement.h"

#include "src/brindor/texts/number_format.h"

#include <cmath>
#include <cstdlib>

namespace brindor {

namespace {

// The relative position's zero and span: the user variant H measures from a lower reference.
struct PositionScale {
    int reference;
    int span;
    // C below the reference: the label is normal above `lowNormal`, blinks below it; at or above
    // the reference it is normal below `highNormal` and blinks above it.
    int lowNormal;
    int highNormal;
};

// Variant H: reference 1600, span 58400; every other variant: 10000 and 50000.
PositionScale positionScale(int probeVariant)
{
    if (probeVariant == kUserVariantH)
        return {1600, 58400, 200, 5600};
    return {10000, 50000, 1000, 15000};
}

const char* const kScaleUserH = "-2.7%                             0%                                                                                        6.8%";
const char* const kScaleOther = "-20%                                                                                  0%                                     10%";

QString picofarads(double value) { return formatNumber(value, 3); }

}  // namespace

Reading readingFrom(const ReplyFields& reply, int previousN)
{
    Reading r;
    const int t = reply.at(4);
    // The byte is a signed 8-bit value: 0xFB gives −(128 − 0x7B) = −5.
    r.temperature = (t & 0x80) == 0 ? t : -(128 - (t & 0x7F));
    // Either level byte failing to decode keeps the previous N; C has no such fallback.
    r.N = reply.byte(5) && reply.byte(6) ? reply.u16(5) : previousN;
    r.C = reply.u16(7);
    return r;
}

GaugeLayout gaugeLayout(int probeVariant)
{
    if (probeVariant == kUserVariantH)
        return {107, 1600, 289, 4000, 1600, kScaleUserH, 26};
    return {264, 10000, 132, 5000, 10000, kScaleOther, 12};
}

ReadingDisplay readingDisplay(const Reading& reading, int probeVariant, const CapReference& reference)
{
    ReadingDisplay d;
    const int t = reading.temperature;
    if (t >= 0) {
        d.lbT = QStringLiteral("t=+%1*C").arg(t);
        d.temperature = QStringLiteral("+%1").arg(t);
    } else {
        // A negative temperature is shown without the "t=" prefix, so both texts are equal.
        d.lbT = QStringLiteral("-%1").arg(-t);
        d.temperature = d.lbT;
    }
    d.lbN = QStringLiteral("N = %1").arg(reading.N);

    const int C = reading.C;
    const PositionScale scale = positionScale(probeVariant);
    // Example, other variants: C 8000 gives distance 2000 and 2000/50000·100 = 4,00, shown as "C =
    // -2000" and "-4,00%".
    const int distance = std::abs(C - scale.reference);
    const QString percent = formatNumber(static_cast<double>(distance) / scale.span * 100.0, 2);
    if (C < scale.reference) {
        d.lbC = QStringLiteral("C = -%1").arg(distance);
        d.lbProc = QStringLiteral("-%1%").arg(percent);
        d.lbRuhProc = d.lbProc;
        d.edCProc = QStringLiteral("-") + percent;
        d.edC = QStringLiteral("-%1").arg(distance);
        // C exactly at the bound yields Keep, so the label stays as it was.
        d.blink = C > scale.lowNormal ? Blink::Normal : C < scale.lowNormal ? Blink::Blink : Blink::Keep;
    } else {
        d.lbC = QStringLiteral("C = %1").arg(distance);
        d.lbProc = percent + QLatin1Char('%');
        d.lbRuhProc = QStringLiteral("+%1%").arg(percent);
        d.edCProc = percent;
        d.edC = QString::number(distance);
        d.blink = C < scale.highNormal ? Blink::Normal : C > scale.highNormal ? Blink::Blink : Blink::Keep;
    }

    // C 32768 gives floor(500.0076 + 500) = 1000 Hz.
    d.frequency = static_cast<int>(std::floor(C / 65.535 + 500.0));
    // Zero at code 32768: C 36768 gives 1.000 pF.
    d.absolute = picofarads((C - 32768) * 0.00025);
    // The subtraction is clamped so the check point never shows below 0; edMetrNull below has no
    // clamp.
    d.refZH = picofarads(std::max(0.0, 8.192 - (reference.RefCZH - C) * 0.00025));
    d.refZL = picofarads(std::max(0.0, 8.198 - (reference.RefCZL - C) * 0.00025));
    // C is scaled by 0.000026 per degree away from the reference temperature, then floored before
    // the empty-probe value.
    const double compensated = std::floor(C - (t - reference.RefTemperature) * C * 0.000026);
    d.metrNull = picofarads(8.192 - (reference.RefCZL - compensated) * 0.00025);
    return d;
}

std::optional<QString> supplyVoltage(const ReplyFields& reply)
{
    const auto low = reply.byte(4);
    const auto high = reply.byte(5);
    // A byte that does not decode, or 0xFFFF, gives nothing and the voltage edit keeps its text.
    if (!low || !high || (*low == 0xFF && *high == 0xFF))
        return std::nullopt;
    // Low byte first: 0x00, 0x40 gives 16384·3.51/16384 = 3.510 V.
    return formatNumber((*low | (*high << 8)) * 3.51 / 16384.0, 3);
}

}  // namespace brindor
