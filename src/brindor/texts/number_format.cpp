/*
 * Converts numbers to and from text with a comma before the fraction, whatever the user's locale.
 * Formatting and parsing go through the C locale and swap '.' with ','; masked-edit text and the
 * status-bar clock use the same helpers.
 */
#include "src/brindor/texts/number_format.h"

#include <QLocale>
#include <QRegularExpression>

namespace brindor {

QString formatNumber(double value, int decimals, int width)
{
    QString text = QLocale::c().toString(value, 'f', decimals);
    text.replace(QLatin1Char('.'), kDecimalSeparator);
    // Example: 3.14159 with 2 decimals and width 7 gives "3.14", then "3,14", then "   3,14".
    return text.rightJustified(width, QLatin1Char(' '));
}

std::optional<double> parseNumber(const QString& text)
{
    // Accepts "12", "-3,5", ",5" and "7,"; a '.' or a second ',' fails here, before any
    // conversion.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return std::nullopt;
    QString c = t;
    c.replace(kDecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> parseMaskedNumber(QString text)
{
    return parseNumber(text.replace(QLatin1Char(' '), QLatin1Char('0')));
}

QChar ReadRegionalProperty() { return kDecimalSeparator; }

QString clockText(const QTime& time) { return time.toString(QStringLiteral("H:mm:ss")); }

}  // namespace brindor
