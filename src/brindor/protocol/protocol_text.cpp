#include "src/brindor/protocol/protocol_text.h"

#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

namespace brindor {

namespace {

// The text with every surrogate that has no other half as U+FFFD.
QString wholeCharacters(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// The codes of a coded value that reading cut before `next`: without the last one unless the cut
// fell between two codes.
std::string_view wholeCodes(std::string_view coded, char next)
{
    const size_t last = coded.rfind('#');
    return next == '#' || last == std::string_view::npos ? coded : coded.substr(0, last);
}

}  // namespace

std::string StrToUTF16(const QString& text)
{
    std::string coded;
    coded.reserve(static_cast<size_t>(text.size()) * 5);
    for (const QChar unit : text) {
        char digits[8];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, unit.unicode());
        coded.push_back('#');
        coded.append(static_cast<size_t>(std::max<std::ptrdiff_t>(0, 4 - (end - digits))), '0');
        coded.append(digits, end);
    }
    return coded;
}

std::optional<QString> UTF16ToStr(std::string_view coded)
{
    QString text;
    size_t at = 0;
    while (at < coded.size()) {
        if (coded[at] != '#')
            return std::nullopt;
        size_t end = at + 1;
        while (end < coded.size() && coded[end] != '#')
            ++end;
        const std::string_view digits = coded.substr(at + 1, end - at - 1);
        unsigned code = 0;
        const auto [last, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
        if (digits.size() < 4 || digits.size() > 5 || ec != std::errc() || last != digits.data() + digits.size() ||
            code > 0xFFFF)
            return std::nullopt;
        text.append(QChar(static_cast<char16_t>(code)));
        at = end;
    }
    return text;
}

size_t codedSize(QStringView character)
{
    size_t size = 0;
    for (const QChar unit : character)
        size += unit.unicode() < 10000 ? 5 : 6;  // "#" and four digits, or five
    return size;
}

QString AnsiStringToUTF16String(std::string_view bytes) { return QString::fromStdString(platform::cp1251ToUtf8(bytes)); }

QString headerText(const std::string& stored, int version, std::optional<char> next)
{
    if (version < kCodedVersion)
        return AnsiStringToUTF16String(stored);
    if (auto text = UTF16ToStr(next ? wholeCodes(stored, *next) : stored)) {
        // A pair the cut split ends the text read; it is no character of it.
        if (next && !text->isEmpty() && text->back().isHighSurrogate())
            text->chop(1);
        return wholeCharacters(*text);
    }
    return QString::fromStdString(stored);
}

std::optional<QString> litreFieldText(double litres)
{
    if (!(litres >= 0))
        return std::nullopt;
    const QString text = formatNumber(litres + 0.0, 2);  // + 0.0: no "-0,00"
    if (text.size() > 7)
        return std::nullopt;
    return text.rightJustified(7, QLatin1Char('0'));
}

std::optional<double> fieldValue(const QString& text, int integerDigits)
{
    // The integer digits, the separator's place, then two decimals.
    if (text.size() < integerDigits + 3)
        return std::nullopt;
    const QString digits = text.left(integerDigits) + text.mid(integerDigits + 1, 2);
    int hundredths = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        hundredths = hundredths * 10 + (c.unicode() - '0');
    }
    return hundredths / 100.0;
}

QString conversionMessage(const QString& text)
{
    return localText("\"%1\" не является числом.", "\"%1\" is not a valid number.").arg(text);
}

std::optional<int> storedInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> storedNumber(std::string_view text)
{
    // The form parseNumber takes, a "." standing for the ",", checked on the bytes: the reports
    // read every point's values.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        QString number = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return parseNumber(number.replace(QLatin1Char('.'), kDecimalSeparator));
    }
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string number(text);
    size_t i = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
    size_t digits = 0;
    size_t decimals = 0;
    uint64_t mantissa = 0;
    bool separator = false;
    for (; i < number.size(); ++i) {
        if (number[i] >= '0' && number[i] <= '9') {
            ++digits;
            decimals += separator ? 1 : 0;
            mantissa = mantissa * 10 + static_cast<uint64_t>(number[i] - '0');
        } else if ((number[i] == ',' || number[i] == '.') && !separator) {
            separator = true;
            number[i] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // Up to 15 digits the digits and the power of ten are both exact doubles, and their quotient
    // is the nearest double to the number, as from_chars gives it.
    if (digits <= 15) {
        constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = static_cast<double>(mantissa) / kPowers[decimals];
        return number[0] == '-' ? -value : value;
    }
    // from_chars takes no "+" and no fraction without its digits ("12.").
    if (number.back() == '.')
        number.pop_back();
    double value = 0;
    const char* begin = number.data() + (number[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

QString plainNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    // The general form writes very small and very large numbers with an exponent, which the
    // protocol's numbers never have: those are written with the same digits in fixed form.
    if (text.contains(QLatin1Char('e')) && std::isfinite(value)) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        text = QString::number(value, 'f', std::max(0, 14 - magnitude));
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), kDecimalSeparator);
    return text;
}

}  // namespace brindor
