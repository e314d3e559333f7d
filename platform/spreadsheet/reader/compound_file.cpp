#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/byte_order.h"

#include <cstdint>
#include <string_view>

namespace platform::sheet_import {

namespace {

// A compound file's directory entries are 128 bytes: the name in UTF-16LE in the first 64, that
// name's length in bytes with its terminating NUL at 64 and the entry's type at 66.
constexpr size_t kEntryBytes = 128;
constexpr size_t kNameLengthAt = 64;
constexpr size_t kTypeAt = 66;
constexpr uint8_t kStream = 2;
constexpr size_t kHeaderBytes = 512;

// Whether the file holds a stream of that name. The header is 512 or 4096 bytes and every sector,
// the directory's among them, is 512 or 4096 bytes after it, so each entry starts at a multiple of
// 128 bytes in the file: every such place is looked at, rather than following the file's sector
// chains, whose numbers a damaged file may make up. Only a file made to do so holds such an entry
// in a stream's data, and at worst it is then told as protected, or as a damaged .xls.
bool holdsStream(std::string_view file, std::u16string_view name)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const size_t nameBytes = (name.size() + 1) * 2;
    for (size_t at = kHeaderBytes; at + kEntryBytes <= file.size(); at += kEntryBytes) {
        const uint8_t* entry = bytes + at;
        if (getU16(entry + kNameLengthAt) != nameBytes || entry[kTypeAt] != kStream)
            continue;
        size_t i = 0;
        while (i < name.size() && getU16(entry + 2 * i) == name[i])
            ++i;
        if (i == name.size())
            return true;
    }
    return false;
}

}  // namespace

// An .xlsx saved with a password is a compound file whose "EncryptionInfo" stream says how its
// package is encrypted. An .xls keeps its sheets in a "Workbook" (or, before Excel 97, "Book")
// stream, which such a package has none of: an .xls that embeds a protected document is still read.
bool isEncryptedPackage(std::string_view bytes)
{
    return holdsStream(bytes, u"EncryptionInfo") && !holdsStream(bytes, u"Workbook") && !holdsStream(bytes, u"Book");
}

}  // namespace platform::sheet_import
