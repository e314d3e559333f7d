#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

// What reading takes off a value's ends.
constexpr std::string_view kBlanks = " \t\r\n";

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// Cuts a UTF-8 text to at most n characters.
std::string_view limitChars(std::string_view s, size_t n)
{
    if (s.size() <= n)  // no more characters than bytes
        return s;
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n)
            return s.substr(0, i);
    }
    return s;
}

bool enclosedInQuotes(std::string_view value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// A value as the profile functions return it: one pair of enclosing quotes removed, cut to the
// read limit. Nothing inside the quotes is an escape: a Windows path such as "C:\new" reads as it
// is written, whoever wrote it.
std::string_view readValue(std::string_view value, size_t maxChars = IniFile::kMaxValueChars)
{
    if (enclosedInQuotes(value))
        value = value.substr(1, value.size() - 2);
    return limitChars(value, maxChars);
}

// A value as it is written so that it reads back as it is: one that reading would change (blanks
// at its ends, which are trimmed; a pair of enclosing quotes, which is taken off) goes in double
// quotes, which reading takes off again. A line break cannot be stored, since reading knows no
// escapes: each becomes a blank. The file never holds more of a value than reading returns.
std::string storedValue(std::string_view value)
{
    std::string line = IniFile::oneLine(limitChars(value, IniFile::kMaxValueChars));
    if (enclosedInQuotes(line) || trim(line).size() != line.size())
        return '"' + line + '"';
    return line;
}

}  // namespace

std::string IniSnapshot::readString(const std::string& section, const std::string& key, const std::string& def) const
{
    return readString(section, key, def, IniFile::kMaxValueChars);
}

std::string IniSnapshot::readString(const std::string& section, const std::string& key, const std::string& def,
                                    size_t maxChars) const
{
    return std::string(readValue(text_->value(section, key).value_or(def), maxChars));
}

bool IniSnapshot::valueExists(const std::string& section, const std::string& key) const
{
    return text_->value(section, key).has_value();
}

TextEncoding IniSnapshot::encoding() const { return text_->encoding(); }

void IniSnapshot::forEachEntry(const std::string& section,
                               const std::function<void(std::string_view key, std::string_view value)>& visit) const
{
    text_->forEachEntry(section, [&](std::string_view key, std::string_view value) { visit(key, readValue(value)); });
}

int IniSnapshot::readInteger(const std::string& section, const std::string& key, int def) const
{
    const std::string read = readString(section, key, "");
    const std::string s(trim(read));
    if (s.empty())
        return def;
    int base = 10;
    size_t start = 0;
    if (s.rfind("0x", 0) == 0 || s.rfind("0X", 0) == 0) {
        base = 16;
        start = 2;
    } else if (s.front() == '$') {
        base = 16;
        start = 1;
    }
    const std::string digits = s.substr(start);
    if (digits.empty())
        return def;
    char* endPtr = nullptr;
    errno = 0;
    const long long v = std::strtoll(digits.c_str(), &endPtr, base);
    if (*endPtr != '\0' || errno != 0 || v < INT32_MIN || v > (base == 16 ? UINT32_MAX : INT32_MAX))
        return def;
    return static_cast<int>(static_cast<uint32_t>(v));
}

bool IniSnapshot::readBool(const std::string& section, const std::string& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

std::string IniFile::oneLine(std::string_view value)
{
    std::string line;
    line.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const bool lineBreak = value[i] == '\r' || value[i] == '\n';
        line.push_back(lineBreak ? ' ' : value[i]);
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
    }
    return line;
}

IniFile::IniFile(std::string path, size_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {}

std::shared_ptr<const IniText> IniFile::load() const
{
    Stamp stamp;
    struct stat st {};
    if (stat(path_.c_str(), &st) == 0)
        stamp = {true, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_ino)};
    if (cachedStamp_ != stamp) {
        cachedStamp_ = stamp;
        FileRefusal refusal = FileRefusal::Missing;
        std::optional<std::string> bytes;
        if (stamp.exists)
            bytes = readRegularFile(path_, maxBytes_, &refusal);
        refusal_ = bytes ? FileRefusal::Missing : refusal;
        cached_ = std::make_shared<const IniText>(std::move(bytes).value_or(std::string()));
    }
    return cached_;
}

bool IniFile::save(const std::string& bytes, std::string* error) const
{
    // Written over, a refused file would lose all it holds for the one value the write brings.
    if (refusal_ != FileRefusal::Missing) {
        if (error)
            *error = refusalReason(refusal_);
        return false;
    }
    return writeFileAtomically(path_, bytes, error);
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& def) const
{
    return snapshot().readString(section, key, def);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int def) const
{
    return snapshot().readInteger(section, key, def);
}

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const
{
    return snapshot().readBool(section, key, def);
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    return save(load()->withValue(section, key, storedValue(value)));
}

bool IniFile::writeInteger(const std::string& section, const std::string& key, int value)
{
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value)
{
    return writeString(section, key, value ? "1" : "0");
}

TextEncoding IniFile::encoding() const { return load()->encoding(); }

bool IniFile::sectionExists(const std::string& section) const { return load()->hasSection(section); }

bool IniFile::valueExists(const std::string& section, const std::string& key) const
{
    return snapshot().valueExists(section, key);
}

std::vector<std::string> IniFile::readSections() const { return load()->sections(); }

std::vector<std::string> IniFile::readSection(const std::string& section) const { return load()->keys(section); }

bool IniFile::eraseSection(const std::string& section)
{
    const auto bytes = load()->withoutSection(section);
    return !bytes || save(*bytes);
}

bool IniFile::deleteKey(const std::string& section, const std::string& key)
{
    const auto bytes = load()->withoutKey(section, key);
    return !bytes || save(*bytes);
}

bool IniFile::writeBatch(std::span<const IniEdit> edits, std::string* error)
{
    std::vector<IniEdit> stored(edits.begin(), edits.end());
    for (IniEdit& edit : stored)
        if (edit.value)
            edit.value = storedValue(*edit.value);
    return save(load()->withEdits(stored), error);
}

}  // namespace platform
