#pragma once

#include "platform/ini_text.h"
#include "platform/regular_file.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One read of an ini file: its values as they stood then, read the IniFile way without going back
// to the disk, so a run of lookups (a table of texts) checks and parses the file once. What is
// written meanwhile, by this program or another, is seen by a later snapshot or IniFile call.
class IniSnapshot {
public:
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal, or hexadecimal with "0x" or "$"; anything else gives the default.
    int readInteger(const std::string& section, const std::string& key, int def) const;
    bool readBool(const std::string& section, const std::string& key, bool def) const;
    bool valueExists(const std::string& section, const std::string& key) const;
    // The value read to another limit than kMaxValueChars characters: one more tells whether, and
    // where, reading cut it.
    std::string readString(const std::string& section, const std::string& key, const std::string& def,
                           size_t maxChars) const;
    TextEncoding encoding() const;
    // The section's entries in the file's order, each value as readString gives it (a key written
    // twice comes twice); the views are the snapshot's and live as long as it does.
    void forEachEntry(const std::string& section,
                      const std::function<void(std::string_view key, std::string_view value)>& visit) const;

private:
    friend class IniFile;
    explicit IniSnapshot(std::shared_ptr<const IniText> text) : text_(std::move(text)) {}

    std::shared_ptr<const IniText> text_;  // shared with the file's cache, never changed
};

// An ini file read and written the way the Windows profile-string functions do it: every call
// reads the file afresh; sections and keys match without regard to case; values are trimmed and
// lose one pair of enclosing quotes, and nothing else of them is changed; a value reads back at
// most kMaxValueChars characters. A value is written so that it reads back as it was given, cut to
// that limit: one that reading would trim or unquote goes in double quotes; a line break, which
// reading could not give back, is written as a blank (oneLine). A write updates the key's line in
// place and keeps the rest of the file byte for byte, in the encoding it was read in (UTF-8,
// Windows-1251 or UTF-16 with its mark; a new file is UTF-8), replaced whole so a failed write
// leaves the old file. The file is decoded and indexed once per change on disk, so a lookup costs
// the same in a large file as in a small one. What is not a regular file of at most the object's
// size limit reads as a missing file, and is never written over. One object serves one thread.
class IniFile {
public:
    static constexpr size_t kMaxValueChars = 2047;
    // The size limits of the kinds of ini file: settings, language, parameter and translation files
    // hold a few kilobytes; a calibration protocol grows by a point at a time, for hours.
    static constexpr size_t kSettingsFileLimit = size_t {4} << 20;
    static constexpr size_t kProtocolFileLimit = size_t {64} << 20;

    // A value as a line of the file holds it: each line break (CR LF, CR or LF) a blank. A one-line
    // field shows its text so, and the writer stores every value so.
    static std::string oneLine(std::string_view value);

    explicit IniFile(std::string path, size_t maxBytes = kSettingsFileLimit);
    const std::string& fileName() const { return path_; }

    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    // Decimal, or hexadecimal with "0x" or "$"; anything else gives the default.
    int readInteger(const std::string& section, const std::string& key, int def) const;
    bool readBool(const std::string& section, const std::string& key, bool def) const;
    // The file as it is now, for a run of lookups.
    IniSnapshot snapshot() const { return IniSnapshot(load()); }

    // False when the file cannot be written (missing folder, no rights, a read-only file).
    bool writeString(const std::string& section, const std::string& key, const std::string& value);
    bool writeInteger(const std::string& section, const std::string& key, int value);
    bool writeBool(const std::string& section, const std::string& key, bool value);

    // The encoding the file was read in (UTF-8 for a new one).
    TextEncoding encoding() const;
    bool sectionExists(const std::string& section) const;
    bool valueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> readSections() const;
    std::vector<std::string> readSection(const std::string& section) const;  // its keys, in order
    bool eraseSection(const std::string& section);
    bool deleteKey(const std::string& section, const std::string& key);
    // A batch of edits (IniText::withEdits) in one replace of the file: all of them reach the disk
    // or none does; false with the system's reason in error.
    bool writeBatch(std::span<const IniEdit> edits, std::string* error = nullptr);

private:
    std::shared_ptr<const IniText> load() const;
    bool save(const std::string& bytes, std::string* error = nullptr) const;

    std::string path_;
    size_t maxBytes_;
    struct Stamp {
        bool exists = false;
        int64_t modified = 0;
        uint64_t size = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    mutable std::optional<Stamp> cachedStamp_;
    mutable std::shared_ptr<const IniText> cached_;
    mutable FileRefusal refusal_ = FileRefusal::Missing;  // why the file on disk was refused when
                                                          // last read; Missing when it was not
};

}  // namespace platform
