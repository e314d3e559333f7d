#pragma once

#include "platform/ini_file.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The text forms of the calibration protocol: the coded form of its header texts, the monitor's
// litre fields and the numbers the protocol stores.
namespace brindor {

// The coded form of a text: each UTF-16 code unit as "#" and its code in decimal, four digits or
// the five of a code from 10000 on ("Ab" is "#0065#0098"). An empty text stays empty.
std::string StrToUTF16(const QString& text);
// The longest coded form of a header text: what reading the protocol file gives back whole.
inline constexpr size_t kHeaderTextCoded = platform::IniFile::kMaxValueChars;
// How many characters of the coded form a character of a text (one code unit, or a pair) takes.
size_t codedSize(QStringView character);
// The text of a coded value; nothing when the value is not in the coded form.
std::optional<QString> UTF16ToStr(std::string_view coded);

// The version from which the header texts are coded.
inline constexpr int kCodedVersion = 100;

// The header texts of the files of the first releases (below version 100): 8-bit Cyrillic text
// (Windows-1251), every byte a letter.
QString AnsiStringToUTF16String(std::string_view bytes);
// A header text as the protocol stores it (for a file below version 100, the value's bytes as they
// are in the file): coded from version 100 on, where a value not in the coded form (edited by
// hand) reads as it is stored; 8-bit Cyrillic text below it. A code that is half a character (a
// surrogate without its other half) reads as U+FFFD, so that no field or document holds half a
// character. A coded value that reading cut (`next`: the first character it left out) reads as the
// characters of the codes it read whole.
QString headerText(const std::string& stored, int version, std::optional<char> next = std::nullopt);

// A litre field of the monitor: the litres with two decimals, padded on the left with "0" to
// seven characters ("0125,50"); nothing when they need more (10000 litres and above) or are
// negative.
std::optional<QString> litreFieldText(double litres);
// The number in a field of the monitor, from its integer digits and its two decimals ("0125,50"
// with four integer digits gives 125.5); nothing when one of those characters is no digit.
std::optional<double> fieldValue(const QString& text, int integerDigits);
// The message of a field that holds no number.
QString conversionMessage(const QString& text);

// A decimal integer as the protocol stores it (an optional sign and digits), within 32 bits.
std::optional<int> storedInteger(std::string_view text);
// A number as the protocol stores it, with "," before the fraction, or with "." as another tool or
// a hand may have written it: the protocol's one reader of numbers with a fraction.
std::optional<double> storedNumber(std::string_view text);
// A number in the general form the protocol stores corrected litres in: up to 15 significant
// digits, "," before the fraction, no trailing zeros ("10,5", "42").
QString plainNumber(double value);

}  // namespace brindor
