/*
 * Stores texts in an ini file as hexadecimal dumps of their UTF-16 code units and reads them back.
 * Writes go straight to the file and throw EIniFileException on failure. Reads go through a
 * snapshot, so a caller reading many keys should take one snapshot and reuse it.
 */
#include "src/quarvel/lang/ini_file_work.h"

#include <optional>

namespace quarvel::lang {

namespace {

std::optional<uint8_t> hexDigit(char c)
{
    // Both cases are accepted, although encoding writes only upper case.
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::string encodeUnicodeHex(const QString& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(static_cast<size_t>(text.size()) * 4);
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // Low byte first: "Ж", U+0416, gives 16 then 04, so "1604". A character beyond U+FFFF is
        // written as its two surrogate units.
        for (const uint8_t byte : {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)}) {
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        }
    }
    return out;
}

QString decodeUnicodeHex(std::string_view digits)
{
    std::string bytes(digits.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto high = hexDigit(digits[2 * i]);
        const auto low = hexDigit(digits[2 * i + 1]);
        if (!high || !low)
            break;
        bytes[i] = static_cast<char>((*high << 4) | *low);
    }
    // Two bytes make one unit: seven digits give three bytes and one unit, and the third byte is
    // dropped.
    QString text(static_cast<qsizetype>(bytes.size() / 2), QChar(u'\0'));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto lo = static_cast<uint8_t>(bytes[static_cast<size_t>(2 * i)]);
        const auto hi = static_cast<uint8_t>(bytes[static_cast<size_t>(2 * i + 1)]);
        text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

TIniFileWork::TIniFileWork(std::string fileName) : platform::IniFile(std::move(fileName), kFileLimit) {}

void TIniFileWork::WriteUnicodeString(const QString& section, const QString& ident, const QString& value)
{
    if (!writeString(section.toStdString(), ident.toStdString(), encodeUnicodeHex(value)))
        throw EIniFileException("Unable to write to " + fileName());
}

QString TIniFileWork::Snapshot::ReadUnicodeString(const QString& section, const QString& ident, const QString& def) const
{
    // A missing key reads as an empty string, which decodes to an empty text and so yields def.
    const QString text = decodeUnicodeHex(values_.readString(section.toStdString(), ident.toStdString(), ""));
    return text.isEmpty() ? def : text;
}

QString TIniFileWork::ReadUnicodeString(const QString& section, const QString& ident, const QString& def) const
{
    // Takes a fresh snapshot on each call.
    return takeSnapshot().ReadUnicodeString(section, ident, def);
}

}  // namespace quarvel::lang
