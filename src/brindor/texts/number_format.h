#pragma once

#include <QString>
#include <QTime>

#include <optional>

// Brindor writes and reads every number with "," before the fraction, whatever the user's locale,
// so that its files and fields stay as they always were; it never touches the system's settings.
namespace brindor {

inline constexpr QChar kDecimalSeparator = QLatin1Char(',');

// At least `width` characters, blanks in front, as the printf-style widths of the texts give.
QString formatNumber(double value, int decimals, int width = 0);
// Digits with an optional sign and at most one "," (surrounding blanks ignored); nothing otherwise.
std::optional<double> parseNumber(const QString& text);
// The text of a masked edit, whose blanks stand for "0" (the masks allow blanks), as a number.
std::optional<double> parseMaskedNumber(QString text);

// The decimal separator the program works with (the start check compares it with ",").
QChar ReadRegionalProperty();

// The status-bar clock: hour without a leading zero, minutes and seconds with two digits.
QString clockText(const QTime& time);

}  // namespace brindor
