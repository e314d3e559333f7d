#include "ini_file.h"

#include "atomic_file.h"
#include "text_codec.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace platform {

namespace {

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The section name when the line is a section header.
std::optional<std::string> sectionOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

std::optional<std::pair<std::string, std::string>> entryOf(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[')
        return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return std::make_pair(trim(t.substr(0, eq)), trim(t.substr(eq + 1)));
}

// The range [begin, end) of the section's lines after its header; begin == npos when absent.
std::pair<size_t, size_t> findSection(const std::vector<std::string>& lines, const std::string& section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionOf(lines[i]);
        if (!name || !sameName(*name, section))
            continue;
        size_t end = i + 1;
        while (end < lines.size() && !sectionOf(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {std::string::npos, std::string::npos};
}

// Cuts a UTF-8 text to at most n characters.
std::string limitChars(const std::string& s, size_t n)
{
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n)
            return s.substr(0, i);
    }
    return s;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::vector<std::string> IniFile::load() const
{
    Stamp stamp;
    struct stat st {};
    if (stat(path_.c_str(), &st) == 0)
        stamp = {true, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 static_cast<uint64_t>(st.st_size), static_cast<uint64_t>(st.st_ino)};
    if (cachedStamp_ == stamp)
        return cachedLines_;
    cachedStamp_ = stamp;
    cachedLines_.clear();
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string>& lines = cachedLines_;
    if (!in)
        return lines;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::istringstream text(decodeTextFile(buffer.str()));
    std::string line;
    while (std::getline(text, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IniFile::save(const std::vector<std::string>& lines) const
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return writeFileAtomically(path_, text);
}

std::optional<std::string> IniFile::rawValue(const std::string& section, const std::string& key) const
{
    const auto lines = load();
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos)
        return std::nullopt;
    for (size_t i = begin; i < end; ++i) {
        const auto entry = entryOf(lines[i]);
        if (entry && sameName(entry->first, key))
            return entry->second;
    }
    return std::nullopt;
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& def) const
{
    std::string value = rawValue(section, key).value_or(def);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return limitChars(value, kMaxValueChars);
}

int IniFile::readInteger(const std::string& section, const std::string& key, int def) const
{
    const std::string s = trim(readString(section, key, ""));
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

bool IniFile::readBool(const std::string& section, const std::string& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    auto lines = load();
    const std::string line = key + "=" + value;
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos) {
        if (!lines.empty() && !trim(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(line);
        return save(lines);
    }
    size_t insertAt = begin;
    for (size_t i = begin; i < end; ++i) {
        const auto entry = entryOf(lines[i]);
        if (entry && sameName(entry->first, key)) {
            lines[i] = line;
            return save(lines);
        }
        if (!trim(lines[i]).empty())
            insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
    return save(lines);
}

bool IniFile::writeInteger(const std::string& section, const std::string& key, int value)
{
    return writeString(section, key, std::to_string(value));
}

bool IniFile::writeBool(const std::string& section, const std::string& key, bool value)
{
    return writeString(section, key, value ? "1" : "0");
}

bool IniFile::sectionExists(const std::string& section) const
{
    return findSection(load(), section).first != std::string::npos;
}

bool IniFile::valueExists(const std::string& section, const std::string& key) const
{
    return rawValue(section, key).has_value();
}

std::vector<std::string> IniFile::readSections() const
{
    std::vector<std::string> names;
    for (const auto& line : load())
        if (const auto name = sectionOf(line))
            names.push_back(*name);
    return names;
}

std::vector<std::string> IniFile::readSection(const std::string& section) const
{
    const auto lines = load();
    const auto [begin, end] = findSection(lines, section);
    std::vector<std::string> keys;
    if (begin == std::string::npos)
        return keys;
    for (size_t i = begin; i < end; ++i)
        if (const auto entry = entryOf(lines[i]))
            keys.push_back(entry->first);
    return keys;
}

bool IniFile::eraseSection(const std::string& section)
{
    auto lines = load();
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos)
        return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(begin - 1), lines.begin() + static_cast<std::ptrdiff_t>(end));
    return save(lines);
}

bool IniFile::deleteKey(const std::string& section, const std::string& key)
{
    auto lines = load();
    const auto [begin, end] = findSection(lines, section);
    if (begin == std::string::npos)
        return true;
    for (size_t i = begin; i < end; ++i) {
        const auto entry = entryOf(lines[i]);
        if (entry && sameName(entry->first, key)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return save(lines);
        }
    }
    return true;
}

}  // namespace platform
