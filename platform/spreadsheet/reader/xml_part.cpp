#include "platform/spreadsheet/reader/xml_part.h"

#include <algorithm>

namespace platform::sheet_import {

namespace {

bool isNameByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
           u == '.' || u == '-' || u >= 0x80;
}

// &#N; or &#xN; naming a character up to U+10FFFF, or &name; (which name is the parsers' to judge).
// A '&' that starts neither is refused: the parsers look for its ';' across quotes and tag ends.
void checkReference(std::string_view s, size_t at)
{
    if (at + 1 < s.size() && s[at + 1] != '#') {
        size_t i = at + 1;
        while (i < s.size() && isNameByte(s[i]))
            ++i;
        if (i == at + 1 || i >= s.size() || s[i] != ';')
            refuse(SheetReason::XmlNoCharacter);
        return;
    }
    size_t i = at + 2;
    const bool hex = i < s.size() && s[i] == 'x';
    i += hex;
    const size_t first = i;
    uint32_t value = 0;
    for (; i < s.size() && value <= 0x10FFFF; ++i) {
        const char c = s[i];
        const int digit = c >= '0' && c <= '9'            ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    if (i == first || value > 0x10FFFF || i >= s.size() || s[i] != ';')
        refuse(SheetReason::XmlNoCharacter);
}

// Past the end of the markup at "at" that runs from open to close ("<!--" to "-->"), or npos when
// it does not end.
size_t pastMarkup(std::string_view s, size_t at, std::string_view open, std::string_view close)
{
    const size_t end = s.find(close, at + open.size());
    return end == std::string_view::npos ? end : end + close.size();
}

// Where the markup starting at lt ends: a comment at its "-->", a CDATA section at its "]]>", any
// other (a tag, a declaration) at its first '>' outside quotes.
size_t endOfMarkup(std::string_view s, size_t lt)
{
    const std::string_view rest = s.substr(lt);
    for (const auto& [open, close] : {std::pair<std::string_view, std::string_view> {"<!--", "-->"}, {"<![CDATA[", "]]>"}}) {
        if (!rest.starts_with(open))
            continue;
        const size_t end = pastMarkup(s, lt, open, close);
        if (end == std::string_view::npos)
            refuse(SheetReason::XmlCutShort);
        return end;
    }
    char quote = 0;
    for (size_t i = lt + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '&')
            checkReference(s, i);
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    refuse(SheetReason::XmlCutShort);
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Past the '>' that ends the document type declaration at "at": outside its quoted ids and its
// internal subset, where literals, comments and processing instructions may hold '>' and ']'.
size_t pastDoctype(std::string_view s, size_t at)
{
    bool inSubset = false;
    for (size_t i = at + 2; i < s.size();) {
        const char c = s[i];
        const std::string_view rest = s.substr(i);
        if (c == '"' || c == '\'') {
            i = s.find(c, i + 1);
            if (i == std::string_view::npos)
                break;
            ++i;
        } else if (inSubset && rest.starts_with("<!--")) {
            i = pastMarkup(s, i, "<!--", "-->");
        } else if (inSubset && rest.starts_with("<?")) {
            i = pastMarkup(s, i, "<?", "?>");
        } else {
            if (c == '>' && !inSubset)
                return i + 1;
            if (c == '[' || c == ']')
                inSubset = c == '[';
            ++i;
        }
    }
    refuse(SheetReason::XmlCutShort);
}

}  // namespace

void blankDoctype(std::span<char> xml)
{
    const std::string_view s(xml.data(), xml.size());
    // The prolog: a byte order mark, then spaces, the declaration, processing instructions and
    // comments in any order before the declaration of the document type, if any.
    size_t at = s.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < s.size()) {
        const std::string_view rest = s.substr(at);
        if (isXmlSpace(s[at])) {
            ++at;
        } else if (rest.starts_with("<?")) {
            at = pastMarkup(s, at, "<?", "?>");
        } else if (rest.starts_with("<!--")) {
            at = pastMarkup(s, at, "<!--", "-->");
        } else {
            if (rest.starts_with("<!DOCTYPE")) {
                const size_t end = pastDoctype(s, at);
                std::fill(xml.begin() + static_cast<std::ptrdiff_t>(at), xml.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            }
            return;
        }
    }
}

void checkXmlText(std::string_view xml)
{
    const size_t last = xml.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos || xml[last] != '>')
        refuse(SheetReason::XmlCutShort);
    for (size_t at = 0; at < xml.size();) {
        if (xml[at] == '<') {
            at = endOfMarkup(xml, at);
            continue;
        }
        if (xml[at] == '&')
            checkReference(xml, at);
        ++at;
    }
}

// liborcus asserts that a comment or a CDATA section has more left to read than its closing "-->"
// or "]]>", which one that ends the part would not have ("<!---->" where a cut manifest ends inside
// its elements); after the blank it always has. The parsers read nothing past the root element's
// end, so a part whose root element ends reads as it did without the blank.
std::string_view checkedText(std::vector<unsigned char>& content)
{
    const std::span<char> text(reinterpret_cast<char*>(content.data()), content.size());
    blankDoctype(text);
    checkXmlText(std::string_view(text.data(), text.size()));
    content.push_back(' ');
    content.push_back('\0');
    return {reinterpret_cast<const char*>(content.data()), content.size() - 1};
}

}  // namespace platform::sheet_import
