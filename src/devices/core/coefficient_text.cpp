#include "coefficient_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace quarvel {

namespace {

constexpr int kFractionDigits = 4;

}  // namespace

QString ShowTermoCoeff(int value)
{
    value = std::clamp<int>(value, -kCoefficientLimit, kCoefficientLimit);
    // The value passes through a 32-bit float, so a value between two thousandths is shown as that
    // float rounds.
    const float x = static_cast<float>(value) * 0.0001f;
    return QString::number(static_cast<double>(x), 'f', 3).rightJustified(kCoefficientTextLength, QLatin1Char(' '));
}

std::optional<int16_t> ReadTermoCoeff(const QString& text)
{
    QString digits = text;
    digits.replace(QLatin1Char(' '), QLatin1Char('0'));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1).left(kFractionDigits);
    const QString number = integer + fraction;
    static const QRegularExpression kNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kNumber.match(number).hasMatch())
        return std::nullopt;
    // Digits beyond what a 64-bit number holds clamp like any other large value.
    const bool negative = number.startsWith(QLatin1Char('-'));
    bool fits = false;
    const qlonglong read = number.toLongLong(&fits);
    const qlonglong value = fits && read > -kCoefficientLimit && read < kCoefficientLimit
                                ? read * 10
                                : (negative ? -kCoefficientLimit : kCoefficientLimit);
    return static_cast<int16_t>(std::clamp<qlonglong>(value, -kCoefficientLimit, kCoefficientLimit));
}

}  // namespace quarvel
