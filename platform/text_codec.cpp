/*
 * Detects how a text file is encoded and converts between UTF-8 and Windows-1251 or UTF-16.
 * textFormOf picks the encoding from a byte-order mark or, when there is none, from a census of
 * valid and stray UTF-8 sequences. decodeTextFile and encodeText then dispatch on that choice.
 * Validation, repair and UTF-16 conversion share sequenceLength, which decides what counts as one
 * UTF-8 character, and skipAscii, which passes over ASCII runs. Windows-1251 goes through iconv in
 * convert.
 */
#include "platform/text_codec.h"

#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// A character the target cannot hold becomes '?'; lossy, when given, tells whether any did.
std::string convert(const char* to, const char* from, std::string_view input, bool* lossy = nullptr)
{
    // Only a UTF-8 source needs the continuation bytes of a refused character skipped as well; in
    // a single-byte encoding, one byte is one character.
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    iconv_t cd = iconv_open(to, from);
    // When iconv has no such conversion, the input comes back unchanged and lossy is not touched.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(input);
    std::string out;
    // Four bytes per input byte is more than either direction used here produces.
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        // iconv moves in and outPtr past what it converted even when it stops early, so the
        // converted part is appended first.
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), outPtr);
        // rc is -1 with input left when iconv stopped at a character it cannot convert or at an
        // incomplete one at the end. Either way it becomes one '?'.
        if (rc == static_cast<size_t>(-1) && inLeft > 0) {
            // A character the target cannot hold: skip it whole and mark it.
            out.push_back('?');
            if (lossy)
                *lossy = true;
            // Example: a three-byte UTF-8 character such as E4 B8 AD loses its lead byte and both
            // continuation bytes, leaving a single '?'.
            do {
                ++in;
                --inLeft;
            } while (fromUtf8 && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    return out;
}

// The length of the UTF-8 character at bytes[i] (whose first byte is not ASCII), 0 when no
// character starts there.
size_t sequenceLength(std::string_view bytes, size_t i)
{
    const auto c = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    unsigned min = 0;
    // The lead byte gives the number of continuation bytes and the smallest code point that length
    // may hold. This refuses overlong forms: C0 80 decodes to 0, which is below 0x80, so it
    // returns 0.
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        min = 0x10000;
    } else {
        return 0;
    }
    // A character cut off by the end of the view counts as a stray.
    if (i + extra >= bytes.size())
        return 0;
    // 0x3F >> extra keeps the lead byte's payload bits. Example: C3 A9 gives 0x03, then (0x03 <<
    // 6) | 0x29 = 0xE9, a length of 2.
    unsigned cp = c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(bytes[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Values past U+10FFFF and the surrogate halves are refused even when well formed.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

// Skips a run of ASCII a block at a time: the ini files are mostly ASCII (keys, hex-coded
// values), and this keeps reading a large one close to the time of reading its bytes. The OR over
// a block is a plain loop so the compiler turns it into vector instructions.
size_t skipAscii(std::string_view bytes, size_t i)
{
    constexpr size_t kBlock = 128;
    // Each stage only narrows down where the first high byte is. A block that holds one falls
    // through to 8-byte words, and a word that holds one falls through to single bytes. The result
    // is the index of the first byte of 0x80 or above, or the size.
    while (i + kBlock <= bytes.size()) {
        const auto* block = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        unsigned char any = 0;
        for (size_t k = 0; k < kBlock; ++k)
            any |= block[k];
        if (any & 0x80)
            break;
        i += kBlock;
    }
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    while (i + 8 <= bytes.size()) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & kHighBits)
            break;
        i += 8;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

struct Utf8Census {
    size_t characters = 0;  // valid multi-byte characters
    size_t strays = 0;      // bytes that start no character
};

Utf8Census census(std::string_view bytes)
{
    Utf8Census c;
    for (size_t i = skipAscii(bytes, 0); i < bytes.size(); i = skipAscii(bytes, i)) {
        if (const size_t n = sequenceLength(bytes, i)) {
            ++c.characters;
            i += n;
        } else {
            // A stray advances one byte only; for example, in C3 41 the C3 is a stray and the 41
            // is skipped as ASCII.
            ++c.strays;
            ++i;
        }
    }
    return c;
}

// Valid UTF-8 with every stray byte replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + 16);
    size_t i = 0;
    while (i < bytes.size()) {
        // Copies the ASCII run, then either one whole valid character or one U+FFFD for one stray
        // byte. Line feeds are ASCII and pass unchanged.
        const size_t ascii = skipAscii(bytes, i);
        out.append(bytes.substr(i, ascii - i));
        i = ascii;
        if (i == bytes.size())
            break;
        if (const size_t n = sequenceLength(bytes, i)) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            ++i;
        }
    }
    return out;
}

// UTF-16 by code units; a lone surrogate or an odd last byte reads as U+FFFD. The code unit of a
// line feed is always a line feed, so lines stay one to one.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    auto unitAt = [&](size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<uint32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const uint32_t unit = unitAt(i);
        // A high surrogate pairs only with a low one that follows it. Example: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A surrogate half without its partner becomes U+FFFD; any other unit is its own code
        // point.
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit);
    }
    if (i < bytes.size())
        out.append(kReplacement);
    return out;
}

std::string utf8ToUtf16(std::string_view text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&](uint32_t unit) {
        const char hi = static_cast<char>(unit >> 8);
        const char lo = static_cast<char>(unit & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    // Once the text is repaired, every non-ASCII lead byte below has a nonzero sequenceLength.
    const std::string valid = isValidUtf8(text) ? std::string(text) : repairUtf8(text);
    for (size_t i = 0; i < valid.size();) {
        const auto c = static_cast<unsigned char>(valid[i]);
        const size_t n = c < 0x80 ? 1 : sequenceLength(valid, i);
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
        i += n;
        // Code points above U+FFFF are split into a pair, as U+1F600 into D83D and DE00.
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

}  // namespace

void appendUtf8(std::string& out, uint32_t cp)
{
    // The value is not range-checked: anything from 0x10000 up takes the four-byte form.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isValidUtf8(std::string_view bytes)
{
    for (size_t i = skipAscii(bytes, 0); i < bytes.size(); i = skipAscii(bytes, i)) {
        const size_t n = sequenceLength(bytes, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string cp1251ToUtf8(std::string_view bytes) { return convert("UTF-8", "WINDOWS-1251", bytes); }

std::string utf8ToCp1251(std::string_view text) { return convert("WINDOWS-1251", "UTF-8", text); }

std::optional<std::string> utf8ToCp1251Exact(std::string_view text)
{
    // A substitution by convert makes the result nothing, while a '?' already in the text still
    // converts.
    bool lossy = false;
    std::string bytes = convert("WINDOWS-1251", "UTF-8", text, &lossy);
    if (lossy)
        return std::nullopt;
    return bytes;
}

TextForm textFormOf(std::string_view bytes)
{
    // A UTF-16 mark decides on its own; the body is not examined.
    if (bytes.starts_with(kUtf16LEBom))
        return {TextEncoding::Utf16LE, kUtf16LEBom.size(), true};
    if (bytes.starts_with(kUtf16BEBom))
        return {TextEncoding::Utf16BE, kUtf16BEBom.size(), true};
    const size_t bom = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    // The census starts after a UTF-8 mark, so the mark's bytes are not counted as a character.
    const Utf8Census c = census(bytes.substr(bom));
    if (c.strays == 0)
        return {TextEncoding::Utf8, bom, false};
    // A mark, or more valid multi-byte characters than strays, keeps UTF-8 and repairs the strays.
    // For example, 40 characters and 2 strays stay UTF-8, while a Windows-1251 text whose letters
    // seldom line up as valid sequences falls through to Cp1251.
    if (bom > 0 || c.characters > c.strays)
        return {TextEncoding::Utf8, bom, true};
    return {TextEncoding::Cp1251, 0, true};
}

std::string decodeTextFile(std::string_view bytes, const TextForm& form)
{
    const std::string_view body = bytes.substr(form.bomLength);
    switch (form.encoding) {
    case TextEncoding::Utf16LE:
        return utf16ToUtf8(body, false);
    case TextEncoding::Utf16BE:
        return utf16ToUtf8(body, true);
    case TextEncoding::Cp1251:
        return cp1251ToUtf8(body);
    case TextEncoding::Utf8:
        break;
    }
    // Strays in a UTF-8 body become U+FFFD; a clean body is copied as it is.
    return form.needsDecoding ? repairUtf8(body) : std::string(body);
}

std::string encodeText(std::string_view text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Cp1251:
        return utf8ToCp1251(text);
    case TextEncoding::Utf16LE:
        return utf8ToUtf16(text, false);
    case TextEncoding::Utf16BE:
        return utf8ToUtf16(text, true);
    case TextEncoding::Utf8:
        break;
    }
    // UTF-8 is written as given and without a mark; restoring bomLength is left to the caller.
    return std::string(text);
}

}  // namespace platform
