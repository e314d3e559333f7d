/*
 * Converts between numbers and the fixed-width text of masked edits described by a
 * MaskedNumberFormat: an optional sign, right-aligned integer positions, a point and a fixed count
 * of fraction digits, with spaces for empty positions. writtenMaskedNumber normalises typed text
 * and maskedLayout lays it out. maskedDigits reads such text back as one integer of scaled digits,
 * which the parse functions divide back down. showMaskedNumber formats a value clamped to the
 * format's range.
 */
#include "src/quarvel/devices/core/masked_number.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarvel {

namespace {

// The coefficient's parse keeps at most four digits of the fraction, whatever the edit shows.
constexpr int kCoefficientFractionDigits = 4;

// Spaces count as zeros, so padded text reads fully: with two decimals, " 12.5 " becomes 1250 and
// then 12.5.
std::optional<float> parseMasked(const MaskedNumberFormat& format, const QString& text)
{
    const std::optional<long long> digits = maskedDigits(text, format.decimals);
    if (!digits)
        return std::nullopt;
    return static_cast<float>(static_cast<double>(*digits) / std::pow(10.0, format.decimals));
}

// One position goes to the point: length 7 with 2 decimals leaves 4.
int integerPositions(const MaskedNumberFormat& format) { return format.length - format.decimals - 1; }

bool fitsMaskedNumber(const MaskedNumberFormat& format, const QString& written)
{
    const int digits = integerPositions(format);
    // A sign, where allowed, takes one of the integer positions, and every part may be empty.
    const QString integer = format.signedValue
                                ? QStringLiteral("(?:[+-][0-9]{0,%1}|[0-9]{0,%2})").arg(digits - 1).arg(digits)
                                : QStringLiteral("[0-9]{0,%1}").arg(digits);
    const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(integer + QStringLiteral("(?:\\.[0-9]{0,%1})?").arg(format.decimals)));
    return pattern.match(written).hasMatch();
}

}  // namespace

std::optional<QString> writtenMaskedNumber(const MaskedNumberFormat& format, const QString& typed)
{
    QString written = typed.trimmed();
    written.replace(QLatin1Char(','), QLatin1Char('.'));
    if (fitsMaskedNumber(format, written))
        return written;
    const int point = integerPositions(format);
    // Text that already has a point, or is no longer than the integer positions, gets no second
    // try.
    if (written.contains(QLatin1Char('.')) || written.size() <= point)
        return std::nullopt;
    // The point is put after the integer positions: with 4 of them, 123456 becomes 1234.56.
    written.insert(point, QLatin1Char('.'));
    if (fitsMaskedNumber(format, written))
        return written;
    return std::nullopt;
}

QString maskedLayout(const MaskedNumberFormat& format, const QString& written)
{
    if (!fitsMaskedNumber(format, written))
        return written;
    const qsizetype point = written.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? written : written.left(point);
    const QString fraction = point < 0 ? QString() : written.mid(point + 1);
    QString sign;
    // A leading non-digit is the sign and goes in front of the padding, so -3 with 4 positions and
    // 2 decimals lays out as "-  3.  ".
    if (!integer.isEmpty() && !integer.front().isDigit()) {
        sign = integer.left(1);
        integer.remove(0, 1);
    }
    return sign + integer.rightJustified(integerPositions(format) - sign.size(), QLatin1Char(' ')) + QLatin1Char('.')
           + fraction.leftJustified(format.decimals, QLatin1Char(' '));
}

QString showMaskedNumber(const MaskedNumberFormat& format, double value)
{
    // A value from the sensor may be no number at all; it shows as the lowest value.
    if (std::isnan(value))
        value = 0;
    // Unsigned formats floor at 0, signed ones at minus the maximum.
    value = std::clamp(value, format.signedValue ? -format.maximum : 0.0, format.maximum);
    // rightJustified does not truncate, so a wider number keeps every character.
    return QString::number(value, 'f', format.decimals).rightJustified(format.length, QLatin1Char(' '));
}

std::optional<long long> maskedDigits(const QString& text, int fractionDigits)
{
    QString digits = text;
    digits.replace(QLatin1Char(' '), QLatin1Char('0'));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? digits : digits.left(point);
    // Fraction digits beyond fractionDigits are dropped, not rounded.
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1).left(fractionDigits);
    const QString number = integer + fraction;
    static const QRegularExpression kNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kNumber.match(number).hasMatch())
        return std::nullopt;
    bool fits = false;
    const long long value = number.toLongLong(&fits);
    if (fits)
        return value;
    // Digits beyond what a 64-bit number holds stand for a value past any edit's range.
    return number.startsWith(QLatin1Char('-')) ? std::numeric_limits<long long>::min()
                                                : std::numeric_limits<long long>::max();
}

QString ShowTermoCoeff(int value)
{
    value = std::clamp<int>(value, -kCoefficientLimit, kCoefficientLimit);
    // The value passes through a 32-bit float, so a value between two thousandths is shown as that
    // float rounds.
    const float x = static_cast<float>(value) * 0.0001f;
    return showMaskedNumber(kCoefficientFormat, static_cast<double>(x));
}

std::optional<int16_t> ReadTermoCoeff(const QString& text)
{
    const std::optional<long long> read = maskedDigits(text, kCoefficientFractionDigits);
    if (!read)
        return std::nullopt;
    const long long limit = kCoefficientLimit;
    // Clamped before the factor of 10, so that no value can overflow.
    return static_cast<int16_t>(std::clamp(std::clamp(*read, -limit, limit) * 10, -limit, limit));
}

QString ShowZeroCapacitance(double value) { return showMaskedNumber(kZeroCapacitanceFormat, value); }
std::optional<float> ParseZeroCapacitance(const QString& text) { return parseMasked(kZeroCapacitanceFormat, text); }
QString ShowPermittivity(double value) { return showMaskedNumber(kPermittivityFormat, value); }
std::optional<float> ParsePermittivity(const QString& text) { return parseMasked(kPermittivityFormat, text); }
QString ShowAzimuth(double value) { return showMaskedNumber(kAzimuthFormat, value); }
std::optional<float> ParseAzimuth(const QString& text) { return parseMasked(kAzimuthFormat, text); }

QString stepMaskedNumber(const MaskedNumberFormat& format, const QString& text, double step)
{
    const std::optional<float> value = parseMasked(format, text);
    if (!value)
        return text;
    // Unparsable text comes back unchanged; otherwise showMaskedNumber clamps the stepped value,
    // so stepping past the maximum stays at it.
    return showMaskedNumber(format, static_cast<double>(*value) + step);
}

}  // namespace quarvel
