#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/byte_order.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <zlib.h>

#include <map>
#include <set>
#include <unordered_set>

namespace platform::sheet_import {

namespace {

// What the archive's central directory says of an entry's contents.
struct DeclaredEntry {
    uint32_t crc;
    uint32_t size;
};
using DeclaredEntries = std::multimap<std::string, DeclaredEntry, std::less<>>;

// liborcus allocates each entry by the sizes the archive's central directory declares, before it
// inflates anything, and this version takes them as they are: a kilobyte could ask for gigabytes.
// Every central directory an end record of the archive points to is checked first (the library
// takes one of them): a compressed size within the archive, no ZIP64 marker (the library has no
// ZIP64), a deflate ratio that deflate can reach, and no entry larger than a workbook of these
// programs could need. What each declares of its entries is kept, as the library checks no
// entry's checksum.
DeclaredEntries checkEntrySizes(std::string_view archive)
{
    constexpr std::string_view kEndRecord("PK\x05\x06", 4);
    constexpr std::string_view kEntry("PK\x01\x02", 4);
    constexpr size_t kEntryHeader = 46;
    constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
    constexpr uint16_t kDeflated = 8;
    constexpr uint32_t kMaxDeflateRatio = 1032;  // deflate's own limit
    constexpr uint32_t kMaxEntryBytes = 256u << 20;  // more than a sheet of kMaxCells cells takes
    const auto* bytes = reinterpret_cast<const uint8_t*>(archive.data());
    DeclaredEntries declared;
    std::unordered_set<size_t> checked;  // entries already checked, so each is walked once
    for (size_t end = archive.find(kEndRecord); end != std::string_view::npos && end + 20 <= archive.size();
         end = archive.find(kEndRecord, end + 1)) {
        size_t at = platform::getU32(bytes + end + 16);
        while (at + kEntryHeader <= archive.size() && archive.substr(at, 4) == kEntry && checked.insert(at).second) {
            const uint32_t compressed = platform::getU32(bytes + at + 20);
            const uint32_t uncompressed = platform::getU32(bytes + at + 24);
            const bool deflated = platform::getU16(bytes + at + 10) == kDeflated;
            if (compressed == kZip64Marker || uncompressed == kZip64Marker || compressed > archive.size())
                refuse(SheetReason::EntryPastFile);
            if (uncompressed > kMaxEntryBytes || (deflated && uncompressed > uint64_t {compressed} * kMaxDeflateRatio))
                refuse(SheetReason::EntryTooLarge);
            const size_t nameLength = platform::getU16(bytes + at + 28);
            declared.emplace(archive.substr(at + kEntryHeader, nameLength),
                             DeclaredEntry {platform::getU32(bytes + at + 16), uncompressed});
            at += kEntryHeader + nameLength + platform::getU16(bytes + at + 30) + platform::getU16(bytes + at + 32);
        }
    }
    return declared;
}

// Whether the entry read holds what one of the archive's directories declares of it: its size and
// checksum. The library ends each entry it reads with a NUL of its own, past that size.
bool asDeclared(const std::vector<unsigned char>& bytes, const DeclaredEntry& entry)
{
    const bool withNul = bytes.size() == size_t {entry.size} + 1 && bytes.back() == '\0';
    return (withNul || bytes.size() == entry.size) && crc32_z(0, bytes.data(), entry.size) == entry.crc;
}

}  // namespace

struct ZipParts::Archive {
    explicit Archive(std::string_view bytes)
        : stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), archive(&stream)
    {
    }
    orcus::zip_archive_stream_blob stream;
    orcus::zip_archive archive;
    std::set<std::string, std::less<>> names;
    DeclaredEntries declared;
};

ZipParts::ZipParts(std::string_view bytes)
{
    DeclaredEntries declared = checkEntrySizes(bytes);
    archive_ = std::make_unique<Archive>(bytes);
    archive_->declared = std::move(declared);
    try {
        archive_->archive.load();
    } catch (const std::exception& e) {
        refuse(SheetReason::NotAnArchive, {}, shownText(e.what()));
    }
    for (size_t i = 0, n = archive_->archive.get_file_entry_count(); i < n; ++i)
        archive_->names.emplace(archive_->archive.get_file_entry_name(i));
}

ZipParts::~ZipParts() = default;

bool ZipParts::has(std::string_view name) const { return archive_->names.find(name) != archive_->names.end(); }

std::vector<unsigned char> ZipParts::read(std::string_view name) const
{
    if (!has(name))
        refuse(SheetReason::MissingPart, shownText(name));
    std::vector<unsigned char> bytes;
    try {
        if (!archive_->archive.read_file_entry(name, bytes))
            refuse(SheetReason::PartDamaged, shownText(name));
    } catch (const std::exception& e) {
        refuse(SheetReason::PartDamaged, shownText(name), shownText(e.what()));
    }
    const auto [first, last] = archive_->declared.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (asDeclared(bytes, it->second)) {
            bytes.resize(it->second.size);
            return bytes;
        }
    }
    refuse(SheetReason::PartDamaged, shownText(name));
}

SheetData readZipWorkbook(std::string_view bytes)
{
    const ZipParts parts(bytes);
    constexpr std::string_view kOdsType = "application/vnd.oasis.opendocument.spreadsheet";
    if (parts.has("mimetype")) {
        const std::vector<unsigned char> type = parts.read("mimetype");
        if (std::string_view(reinterpret_cast<const char*>(type.data()), type.size()) == kOdsType)
            return readOds(parts);
    }
    if (parts.has("_rels/.rels") || parts.has("xl/workbook.xml"))
        return readXlsx(parts);
    refuse(SheetReason::NotAnArchive);
}

}  // namespace platform::sheet_import
