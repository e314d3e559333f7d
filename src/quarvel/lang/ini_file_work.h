#pragma once

#include "platform/ini_file.h"

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quarvel::lang {

// The ini layer's write error, raised where a file cannot be written.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text as the hexadecimal dump of its UTF-16LE bytes: two upper-case digits a byte, no byte-order
// mark ("abc" is "610062006300").
std::string encodeUnicodeHex(const QString& text);

// The reverse: an odd last digit and an odd last byte are ignored; at the first pair that is not two
// hexadecimal digits decoding stops and the remaining code units stay U+0000.
QString decodeUnicodeHex(std::string_view digits);

// TIniFileWork: the ini file with texts of any script stored as hexadecimal UTF-16 dumps, so the
// file itself stays plain ASCII.
class TIniFileWork : public platform::IniFile {
public:
    // The file as it is now, for a run of reads (platform::IniSnapshot): a table of texts checks
    // and parses the file once.
    class Snapshot {
    public:
        // As TIniFileWork::ReadUnicodeString.
        QString ReadUnicodeString(const QString& section, const QString& ident, const QString& def) const;

    private:
        friend class TIniFileWork;
        explicit Snapshot(platform::IniSnapshot values) : values_(std::move(values)) {}
        platform::IniSnapshot values_;
    };

    // Four digits a character make a file of long texts several times the size of other settings
    // files: one whose every caption holds a page of text runs to a few megabytes.
    static constexpr size_t kFileLimit = size_t {16} << 20;

    explicit TIniFileWork(std::string fileName);
    Snapshot takeSnapshot() const { return Snapshot(snapshot()); }

    // Throws EIniFileException("Unable to write to <file>") when the file cannot be written.
    void WriteUnicodeString(const QString& section, const QString& ident, const QString& value);
    // Default when the key is missing or decodes to an empty text. Values read back at most 2047
    // digits, so a text of more than 511 code units comes back cut to 511.
    QString ReadUnicodeString(const QString& section, const QString& ident, const QString& def) const;
};

}  // namespace quarvel::lang
