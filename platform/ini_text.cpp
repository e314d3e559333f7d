/*
 * Parses an ini file's bytes once into line spans and a case-insensitive section index, and builds
 * edited bytes that copy every untouched line as it was. The constructor detects the encoding,
 * decodes when needed, and records each line both as a raw byte span and as a span of the text.
 * Lookups read the text spans, while withValue, withEdits, withoutKey and withoutSection copy raw
 * spans and encode only new lines. A section's key index is filled on its first lookup, under
 * call_once. An edit that a Windows-1251 file cannot hold is rerun on the decoded text as a new
 * IniText.
 */
#include "platform/ini_text.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every line of a file passes here, most of them more than once: a plain loop, not a search for
// any of a set of characters.
std::string_view trim(std::string_view s)
{
    size_t first = 0;
    size_t last = s.size();
    while (first < last && blank(s[first]))
        ++first;
    while (last > first && blank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

// Only ASCII letters fold, so matching never alters bytes of multibyte characters.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The section name when the line is a section header.
std::optional<std::string_view> sectionOf(std::string_view line)
{
    const std::string_view t = trim(line);
    // Example: "  [ Main ] ; x" gives "Main"; whatever follows the first ']' is ignored.
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

struct Entry {
    std::string_view key, value;
};

std::optional<Entry> entryOf(std::string_view line)
{
    const std::string_view t = trim(line);
    // A line starting with '[' is never an entry, even when it is not a valid header.
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    // The first '=' splits, so a value may itself hold '=' and a key may be empty.
    const auto eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    // The line is trimmed: the key can only end in blanks and the value start with them.
    std::string_view key = t.substr(0, eq);
    while (!key.empty() && blank(key.back()))
        key.remove_suffix(1);
    std::string_view value = t.substr(eq + 1);
    while (!value.empty() && blank(value.front()))
        value.remove_prefix(1);
    return Entry {key, value};
}

// Where each line of the file ends, line ending included: after each line feed's code unit.
std::vector<size_t> rawLineEnds(std::string_view body, TextEncoding encoding)
{
    std::vector<size_t> ends;
    if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        // The line feed code unit in the file's byte order; only whole units at even offsets are
        // compared, so a 0x0A byte inside another character is not taken.
        const char lineFeed[2] = {encoding == TextEncoding::Utf16LE ? '\n' : '\0', encoding == TextEncoding::Utf16LE ? '\0' : '\n'};
        for (size_t i = 0; i + 1 < body.size(); i += 2)
            if (body[i] == lineFeed[0] && body[i + 1] == lineFeed[1])
                ends.push_back(i + 2);
    } else {
        for (size_t at = body.find('\n'); at != std::string_view::npos; at = body.find('\n', at + 1))
            ends.push_back(at + 1);
    }
    // Example: "a\nb" gives ends 2 and 3, "a\n" gives only 2, an empty body none.
    if (ends.empty() ? !body.empty() : ends.back() < body.size())
        ends.push_back(body.size());  // a last line without a line ending
    return ends;
}

}  // namespace

// Folds case as NoCaseEqual does, so names differing only in ASCII case hash alike and match.
size_t IniText::NoCaseHash::operator()(std::string_view s) const
{
    size_t h = 14695981039346656037ull;  // FNV-1a
    for (const char c : s)
        h = (h ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
    return h;
}

bool IniText::NoCaseEqual::operator()(std::string_view a, std::string_view b) const
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

IniText::IniText(std::string bytes) : bytes_(std::move(bytes)), form_(textFormOf(bytes_))
{
    if (form_.needsDecoding)
        decoded_ = decodeTextFile(bytes_, form_);
    const std::string_view text = this->text();
    // Raw ends are offsets after the mark; adding bomLength below turns them into offsets into
    // bytes_.
    const std::vector<size_t> rawEnds = rawLineEnds(std::string_view(bytes_).substr(form_.bomLength), form_.encoding);
    // Raw line i and decoded text line i are paired by position.
    const std::vector<size_t> decodedEnds = form_.needsDecoding ? rawLineEnds(text, TextEncoding::Utf8)
                                                                 : std::vector<size_t>();
    const std::vector<size_t>& textEnds = form_.needsDecoding ? decodedEnds : rawEnds;
    lines_.reserve(rawEnds.size());
    size_t rawBegin = 0;
    size_t textBegin = 0;
    for (size_t i = 0; i < rawEnds.size(); ++i) {
        size_t textEnd = textEnds[i];
        // The text span drops the LF or CR LF, while the raw span keeps it, so a copied line keeps
        // its own ending.
        if (textEnd > textBegin && text[textEnd - 1] == '\n')
            --textEnd;
        if (textEnd > textBegin && text[textEnd - 1] == '\r')
            --textEnd;
        lines_.push_back({form_.bomLength + rawBegin, form_.bomLength + rawEnds[i], textBegin, textEnd});
        rawBegin = rawEnds[i];
        textBegin = textEnds[i];
    }
    // The first line ending decides the newline for all written lines; otherwise newline_ keeps
    // its default.
    if (const size_t feed = text.find('\n'); feed != std::string_view::npos && feed > 0 && text[feed - 1] == '\r')
        newline_ = "\r\n";
    // An unterminated last line must get a line ending before anything is appended after it.
    lastLineOpen_ = !text.empty() && text.back() != '\n';

    // The keys of a section are indexed at its first lookup (keysOf): a reader that walks the
    // entries of a large section never pays for the index.
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = sectionOf(textOf(i))) {
            // A section runs up to the next header; the last one runs to the end of the file.
            if (!sections_.empty())
                sections_.back().end = i;
            sections_.emplace_back(std::string(*name), i, lines_.size());
            // try_emplace keeps the first of duplicate section names for lookups, while sections()
            // still lists them all.
            sectionIndex_.try_emplace(std::string(*name), sections_.size() - 1);
        }
    }
}

const IniText::NameIndex& IniText::keysOf(const Section& section) const
{
    // call_once lets several readers of a shared snapshot ask at once; keys and indexed change
    // through a const Section.
    std::call_once(section.indexed, [&] {
        for (size_t i = section.header + 1; i < section.end; ++i)
            if (const auto entry = entryOf(textOf(i)))
                section.keys.try_emplace(std::string(entry->key), i);
    });
    return section.keys;
}

std::string_view IniText::text() const
{
    // Undecoded text is the bytes after the mark, so raw and text spans index the same buffer.
    return form_.needsDecoding ? std::string_view(decoded_) : std::string_view(bytes_).substr(form_.bomLength);
}

std::string_view IniText::textOf(size_t line) const
{
    const Line& l = lines_[line];
    return text().substr(l.textBegin, l.textEnd - l.textBegin);
}

const IniText::Section* IniText::findSection(std::string_view name) const
{
    const auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

std::optional<size_t> IniText::findKey(const Section& section, std::string_view key) const
{
    const NameIndex& keys = keysOf(section);
    const auto it = keys.find(key);
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string_view> IniText::value(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto line = findKey(*s, key);
    if (!line)
        return std::nullopt;
    // The index holds only lines entryOf accepted, so this dereference holds.
    return entryOf(textOf(*line))->value;
}

std::vector<std::string> IniText::sections() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

// Walks the lines rather than the index, so a duplicated key is listed as often as it is written.
std::vector<std::string> IniText::keys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* s = findSection(section))
        for (size_t i = s->header + 1; i < s->end; ++i)
            if (const auto entry = entryOf(textOf(i)))
                keys.emplace_back(entry->key);
    return keys;
}

void IniText::forEachEntry(std::string_view section,
                           const std::function<void(std::string_view key, std::string_view value)>& visit) const
{
    if (const Section* s = findSection(section))
        for (size_t i = s->header + 1; i < s->end; ++i)
            if (const auto entry = entryOf(textOf(i)))
                visit(entry->key, entry->value);
}

// Only a Windows-1251 file is checked: the text must convert to it exactly.
bool IniText::holds(std::string_view text) const
{
    return form_.encoding != TextEncoding::Cp1251 || utf8ToCp1251Exact(text).has_value();
}

std::string IniText::withValue(std::string_view section, std::string_view key, std::string_view value) const
{
    // The new IniText is built from the decoded text, so the result no longer keeps the original
    // encoding's bytes.
    if (!holds(section) || !holds(key) || !holds(value))
        return IniText(std::string(text())).withValue(section, key, value);
    const std::string line = std::string(key) + "=" + std::string(value);
    const Section* s = findSection(section);
    if (!s) {
        std::vector<std::string> added;
        // A blank line goes before the new header unless the file is empty or already ends in one.
        if (!lines_.empty() && !trim(textOf(lines_.size() - 1)).empty())
            added.emplace_back();
        std::string header(1, '[');  // built by appends: g++ 12 warns falsely on "[" + string in Release
        header.append(section).push_back(']');
        added.push_back(std::move(header));
        added.push_back(line);
        return spliced(lines_.size(), lines_.size(), added);
    }
    // An existing key keeps its place; only its line is replaced.
    if (const auto at = findKey(*s, key))
        return spliced(*at, *at + 1, {line});
    const size_t insertAt = insertionLine(*s);
    return spliced(insertAt, insertAt, {line});
}

size_t IniText::insertionLine(const Section& section) const
{
    // After the section's last non-blank line, so blank lines stay between sections.
    size_t insertAt = section.header + 1;
    for (size_t i = section.header + 1; i < section.end; ++i)
        if (!trim(textOf(i)).empty())
            insertAt = i + 1;
    return insertAt;
}

std::string IniText::withEdits(std::span<const IniEdit> edits) const
{
    for (const IniEdit& edit : edits)
        if (!holds(edit.section) || !holds(edit.key) || !holds(edit.value.value_or(std::string())))
            return IniText(std::string(text())).withEdits(edits);
    // Keys that are not in the file yet, in the order they first appear; a removed one stays as
    // nothing so that its place is kept should a later edit bring it back. A new section stays once
    // a key was written into it, as one write after the other would leave its header.
    struct NewKeys {
        std::vector<std::pair<std::string, std::optional<std::string>>> keys;
        NameIndex index;
        bool written = false;
        void set(const std::string& key, const std::optional<std::string>& value)
        {
            // Stays true once any value is set, even if that key is later removed.
            written = written || value.has_value();
            // Repeated edits of one new key keep its first position and its last value.
            const auto [it, added] = index.try_emplace(key, keys.size());
            if (added)
                keys.emplace_back(key, value);
            else
                keys[it->second].second = value;
        }
    };
    // A later edit of the same line overwrites an earlier one; nullopt deletes it.
    std::map<size_t, std::optional<std::string>> changed;  // a line of the file: its new text or none
    std::map<size_t, NewKeys> inserted;                      // new keys of a section, by the line they go before
    std::vector<std::pair<std::string, NewKeys>> newSections;
    NameIndex newSectionIndex;

    for (const IniEdit& edit : edits) {
        const std::optional<std::string> line =
            edit.value ? std::optional<std::string>(edit.key + "=" + *edit.value) : std::nullopt;
        // Missing keys of an existing section are grouped by the line they go before, so they land
        // together in edit order.
        if (const Section* s = findSection(edit.section)) {
            if (const auto at = findKey(*s, edit.key))
                changed[*at] = line;
            else
                inserted[insertionLine(*s)].set(edit.key, edit.value);
            continue;
        }
        const auto [it, added] = newSectionIndex.try_emplace(edit.section, newSections.size());
        if (added)
            newSections.emplace_back(edit.section, NewKeys {});
        newSections[it->second].second.set(edit.key, edit.value);
    }

    std::string out;
    out.reserve(bytes_.size() + 64 * edits.size());
    const std::string_view bytes = bytes_;
    // The bytes before the first line, the mark, are copied unchanged; with no lines, all bytes
    // are.
    out.append(bytes.substr(0, lines_.empty() ? bytes_.size() : lines_[0].rawBegin));
    bool open = false;   // the last bytes written are a line without its line ending
    bool blank = true;   // the last line written is blank (or none is written yet)
    bool anyLine = false;
    const auto emit = [&](const std::string& text) {
        // An odd UTF-16 body ends inside a code unit; a zero byte completes that unit before a
        // line ending follows.
        if (open && cutInsideUnit())
            out.push_back('\0');
        if (open)
            out.append(encodeText(newline_, form_.encoding));
        out.append(encodeText(text + newline_, form_.encoding));
        open = false;
        blank = trim(text).empty();
        anyLine = true;
    };
    const auto emitKeys = [&](const NewKeys& added) {
        for (const auto& [key, value] : added.keys)
            if (value)
                emit(key + "=" + *value);
    };
    // The loop runs once past the last line, so keys inserted at lines_.size(), a section ending
    // the file, are still written.
    for (size_t i = 0; i <= lines_.size(); ++i) {
        if (const auto it = inserted.find(i); it != inserted.end())
            emitKeys(it->second);
        if (i == lines_.size())
            break;
        // A changed line is written anew; a deleted one is skipped and its bytes are dropped.
        if (const auto it = changed.find(i); it != changed.end()) {
            if (it->second)
                emit(*it->second);
            continue;
        }
        out.append(bytes.substr(lines_[i].rawBegin, lines_[i].rawEnd - lines_[i].rawBegin));
        // Only the file's last line can be copied without a line ending.
        open = i + 1 == lines_.size() && lastLineOpen_;
        blank = trim(textOf(i)).empty();
        anyLine = true;
    }
    // New sections go at the end in first-seen order; one whose keys were all removed gets no
    // header.
    for (const auto& [name, added] : newSections) {
        if (!added.written)
            continue;
        // A blank separator precedes each new section unless nothing is written yet or the output
        // already ends blank.
        if (anyLine && !blank)
            emit({});
        std::string header(1, '[');
        header.append(name).push_back(']');
        emit(header);
        emitKeys(added);
    }
    return settled(std::move(out));
}

std::optional<std::string> IniText::withoutKey(std::string_view section, std::string_view key) const
{
    const Section* s = findSection(section);
    const auto at = s ? findKey(*s, key) : std::nullopt;
    // Without the key the file stays as it is; nullopt lets the caller skip the write.
    if (!at)
        return std::nullopt;
    return spliced(*at, *at + 1, {});
}

std::optional<std::string> IniText::withoutSection(std::string_view section) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    // Drops the header and every line up to the next header, blank lines and comments included.
    return spliced(s->header, s->end, {});
}

// Lines first to last-1 are replaced by texts: first == last inserts, and empty texts deletes.
std::string IniText::spliced(size_t first, size_t last, const std::vector<std::string>& texts) const
{
    std::string out;
    out.reserve(bytes_.size() + 64 * texts.size());
    const std::string_view bytes = bytes_;
    out.append(bytes.substr(0, first < lines_.size() ? lines_[first].rawBegin : bytes_.size()));
    // Only text appended at the end needs this: anywhere else, the line before already ends with
    // its line ending.
    if (first == lines_.size() && !texts.empty()) {
        if (cutInsideUnit())
            out.push_back('\0');
        // A last line without a line ending gets one before lines follow it.
        if (lastLineOpen_)
            out.append(encodeText(newline_, form_.encoding));
    }
    for (const std::string& text : texts)
        out.append(encodeText(text + newline_, form_.encoding));
    // Everything from line last onward is copied with its endings unchanged.
    if (last < lines_.size())
        out.append(bytes.substr(lines_[last].rawBegin));
    return settled(std::move(out));
}

bool IniText::cutInsideUnit() const
{
    const bool utf16 = form_.encoding == TextEncoding::Utf16LE || form_.encoding == TextEncoding::Utf16BE;
    return utf16 && (bytes_.size() - form_.bomLength) % 2 != 0;
}

std::string IniText::settled(std::string edited) const
{
    // When the edited bytes no longer detect as the file's encoding, they go through
    // decodeTextFile with the file's own form.
    if (textFormOf(edited).encoding == form_.encoding)
        return edited;
    return decodeTextFile(edited, TextForm {form_.encoding, form_.bomLength, true});
}

}  // namespace platform
