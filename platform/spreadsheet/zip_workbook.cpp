#include "platform/spreadsheet/sheet_import.h"

#include "platform/byte_order.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <set>
#include <unordered_set>

namespace platform::sheet_import {

namespace {

constexpr const char* kNotAWorkbook = "The file is not a workbook (.xlsx, .ods or .xls), or it is damaged.";

// liborcus allocates each entry by the sizes the archive's central directory declares, before it
// inflates anything, and this version takes them as they are: a kilobyte could ask for gigabytes.
// Every central directory an end record of the archive points to is checked first (the library
// takes one of them): a compressed size within the archive, no ZIP64 marker (the library has no
// ZIP64), a deflate ratio that deflate can reach, and no entry larger than a workbook of these
// programs could need.
void checkEntrySizes(std::string_view archive)
{
    constexpr std::string_view kEndRecord("PK\x05\x06", 4);
    constexpr std::string_view kEntry("PK\x01\x02", 4);
    constexpr size_t kEntryHeader = 46;
    constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
    constexpr uint16_t kDeflated = 8;
    constexpr uint32_t kMaxDeflateRatio = 1032;  // deflate's own limit
    constexpr uint32_t kMaxEntryBytes = 256u << 20;  // more than a sheet of kMaxCells cells takes
    const auto* bytes = reinterpret_cast<const uint8_t*>(archive.data());
    std::unordered_set<size_t> checked;  // entries already checked, so each is walked once
    for (size_t end = archive.find(kEndRecord); end != std::string_view::npos && end + 20 <= archive.size();
         end = archive.find(kEndRecord, end + 1)) {
        size_t at = platform::getU32(bytes + end + 16);
        while (at + kEntryHeader <= archive.size() && archive.substr(at, 4) == kEntry && checked.insert(at).second) {
            const uint32_t compressed = platform::getU32(bytes + at + 20);
            const uint32_t uncompressed = platform::getU32(bytes + at + 24);
            const bool deflated = platform::getU16(bytes + at + 10) == kDeflated;
            if (compressed == kZip64Marker || uncompressed == kZip64Marker || compressed > archive.size())
                refuseDamaged("The workbook's archive declares entries larger than the file.");
            if (uncompressed > kMaxEntryBytes || (deflated && uncompressed > uint64_t {compressed} * kMaxDeflateRatio))
                refuse(SheetRefusal::TooLarge, "The workbook's archive holds an entry larger than this program reads.");
            at += kEntryHeader + platform::getU16(bytes + at + 28) + platform::getU16(bytes + at + 30) +
                  platform::getU16(bytes + at + 32);
        }
    }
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
};

ZipParts::ZipParts(std::string_view bytes)
{
    checkEntrySizes(bytes);
    archive_ = std::make_unique<Archive>(bytes);
    try {
        archive_->archive.load();
    } catch (const std::exception& e) {
        refuseDamaged(std::string(kNotAWorkbook) + " " + e.what());
    }
    for (size_t i = 0, n = archive_->archive.get_file_entry_count(); i < n; ++i)
        archive_->names.emplace(archive_->archive.get_file_entry_name(i));
}

ZipParts::~ZipParts() = default;

bool ZipParts::has(std::string_view name) const { return archive_->names.find(name) != archive_->names.end(); }

std::vector<unsigned char> ZipParts::read(std::string_view name) const
{
    std::vector<unsigned char> bytes;
    if (!has(name) || !archive_->archive.read_file_entry(name, bytes))
        refuseDamaged("The workbook has no part " + std::string(name) + ".");
    // The library ends each entry it reads with a NUL of its own, which no part of a workbook has.
    if (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    return bytes;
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
    refuseDamaged(kNotAWorkbook);
}

}  // namespace platform::sheet_import
