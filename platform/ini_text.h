#pragma once

#include "platform/text_codec.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// One change of a batch: the key gets this value, or goes when there is none.
struct IniEdit {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// The contents of an ini file, decoded and indexed once (a section's keys at the first lookup in
// it): lookups find a section and a key without a pass over the file, and an edit gives the new
// file, in the encoding the file was read in, with every line it does not touch kept byte for byte
// (line endings included). Names match without regard to (ASCII) case; the first of two equal
// sections or keys is the one that counts.
class IniText {
public:
    IniText() = default;
    explicit IniText(std::string bytes);

    // The key's trimmed value (UTF-8), quotes still on.
    std::optional<std::string_view> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const { return findSection(section) != nullptr; }
    // How the file was stored.
    TextEncoding encoding() const { return form_.encoding; }
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // The section's entries in the file's order, every key with its value (a key written twice
    // comes twice; value() gives the first).
    void forEachEntry(std::string_view section,
                      const std::function<void(std::string_view key, std::string_view value)>& visit) const;

    // The whole new file after an edit; nothing when the edit changes nothing. A Windows-1251 file
    // given a character it has no byte for is written whole in UTF-8, so that the edit reads back.
    std::string withValue(std::string_view section, std::string_view key, std::string_view value) const;
    std::optional<std::string> withoutKey(std::string_view section, std::string_view key) const;
    std::optional<std::string> withoutSection(std::string_view section) const;
    // The whole new file after a batch of edits: each key ends as the last edit of it leaves it; a
    // key that stays keeps its line, new keys follow their section's last line in the order they
    // first appear, new sections the file's end. A Windows-1251 file as above.
    std::string withEdits(std::span<const IniEdit> edits) const;

private:
    struct Line {
        size_t rawBegin = 0, rawEnd = 0;    // the line's bytes in the file, its line ending included
        size_t textBegin = 0, textEnd = 0;  // its text, without the line ending
    };
    // Names compared without regard to ASCII case, looked up by string_view without a copy.
    struct NoCaseHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const;
    };
    struct NoCaseEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string, size_t, NoCaseHash, NoCaseEqual>;

    struct Section {
        Section(std::string n, size_t h, size_t e) : name(std::move(n)), header(h), end(e) {}
        std::string name;
        size_t header = 0;  // the line of "[name]"
        size_t end = 0;     // the line after its last
        mutable std::once_flag indexed;
        mutable NameIndex keys;  // key -> its line, once indexed
    };

    std::string_view text() const;
    // Whether the text can be written in the file's encoding as it is.
    bool holds(std::string_view text) const;
    std::string_view textOf(size_t line) const;
    const Section* findSection(std::string_view name) const;
    // The section's key index, built at its first use (by whichever thread reads first).
    const NameIndex& keysOf(const Section& section) const;
    std::optional<size_t> findKey(const Section& section, std::string_view key) const;
    // Where a new key of the section goes: after its last non-blank line.
    size_t insertionLine(const Section& section) const;
    // The file with lines [first, last) replaced by the given texts.
    std::string spliced(size_t first, size_t last, const std::vector<std::string>& texts) const;
    // A UTF-16 file cut off inside its last code unit: a line added after it gets the unit
    // completed first, so that it stays aligned.
    bool cutInsideUnit() const;
    // The edited file as it goes to disk. The kept bytes can read otherwise once the edit is made
    // (a 1251 file whose only bytes that fit no UTF-8 character were in the lines replaced reads as
    // UTF-8 next time; a UTF-8 file that loses its multi-byte characters reads as 1251): such a file
    // is written whole in UTF-8, as it reads now.
    std::string settled(std::string edited) const;

    std::string bytes_;
    TextForm form_;
    std::string decoded_;  // the text, when it is not the bytes themselves
    std::string newline_ = "\n";  // what new lines end with: the file's own line ending
    bool lastLineOpen_ = false;   // the file's last line has no line ending
    std::vector<Line> lines_;
    std::deque<Section> sections_;  // a deque: a section's once_flag never moves
    NameIndex sectionIndex_;  // name -> the first such section
};

}  // namespace platform
