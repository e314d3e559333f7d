/*
 * Converts the _xHHHH_ escapes of .xlsx text to UTF-8 and back. decodeText scans with
 * escapedUnitAt, joins a high surrogate escape and a following low one into one code point, and
 * copies an unpaired surrogate or any other byte as it stands. escapeText writes each control
 * character except tab and line feed as _x00HH_. It puts _x005F before the underscore of any
 * sequence that would otherwise decode.
 */
#include "platform/spreadsheet/reader/ooxml_escapes.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace platform::ooxml {

namespace {

constexpr size_t kEscapeLength = 7;  // _xHHHH_

// The code unit four hex digits name.
std::optional<uint16_t> hexUnit(std::string_view digits)
{
    uint16_t unit = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        // At most four digits reach here, so the value stays within 16 bits: "00e9" gives 0xE9.
        unit = static_cast<uint16_t>(unit * 16 + digit);
    }
    return unit;
}

std::optional<uint16_t> escapedUnitAt(std::string_view s, size_t at)
{
    // The size test comes first so that s.size() - kEscapeLength cannot wrap below zero for a text
    // shorter than an escape.
    if (s.size() < kEscapeLength || at > s.size() - kEscapeLength || s[at] != '_' || s[at + 1] != 'x' ||
        s[at + 6] != '_')
        return std::nullopt;
    return hexUnit(s.substr(at + 2, 4));
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The characters XML cannot hold, or that its readers would change (a carriage return).
bool escapedAsUnit(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n'; }

bool isHighSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

std::string decodeText(std::string_view text)
{
    // A text with no "_x" holds no escape and is returned as a copy.
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const std::optional<uint16_t> unit = escapedUnitAt(text, at);
        if (unit && isHighSurrogate(*unit)) {
            const std::optional<uint16_t> low = escapedUnitAt(text, at + kEscapeLength);
            if (low && isLowSurrogate(*low)) {
                // _xD83D__xDE00_: (0xD83D - 0xD800) << 10 = 0xF400, plus 0x10000 gives 0x1F400,
                // plus 0x200 gives U+1F600.
                appendUtf8(out, 0x10000 + ((uint32_t {*unit} - 0xD800) << 10) + (*low - 0xDC00u));
                at += 2 * kEscapeLength;
                continue;
            }
        } else if (unit && !isLowSurrogate(*unit)) {
            appendUtf8(out, *unit);
            at += kEscapeLength;
            continue;
        }
        // An unpaired surrogate or a malformed sequence moves on one byte, so a later escape
        // inside it is still found.
        out += text[at++];
    }
    return out;
}

std::string escapeText(std::string_view text)
{
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '_' || escapedAsUnit(c); }))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (escapedAsUnit(c)) {
            out += "_x00";
            out += kHexDigits[static_cast<unsigned char>(c) >> 4];
            // A carriage return, 0x0D, becomes _x000D_.
            out += kHexDigits[c & 0xF];
            out += '_';
            continue;
        }
        // The underscore after the four digits may be that of a control character's escape.
        if (c == '_' && at + 6 < text.size() && text[at + 1] == 'x' && hexUnit(text.substr(at + 2, 4)) &&
            (text[at + 6] == '_' || escapedAsUnit(text[at + 6])))
            out += "_x005F";
        // The underscore itself still follows, so "_x0041_" is written "_x005F_x0041_", which
        // decodes back to "_x0041_".
        out += c;
    }
    return out;
}

}  // namespace platform::ooxml
