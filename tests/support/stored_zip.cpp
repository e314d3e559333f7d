/*
 * Builds zip archives in memory with every entry stored uncompressed, and wraps given XML
 * fragments into the parts of an .xlsx or .ods workbook, so tests can feed readers hand-made
 * files. storedZip writes each entry's local header and data into one string while it builds that
 * entry's central-directory record in a second string. It then appends that directory and an end
 * record that points to it. xlsxParts and odsParts only put together the entry list, which
 * xlsxWorkbook and odsWorkbook pass straight to storedZip.
 */
#include "tests/support/stored_zip.h"

#include <array>
#include <cstdint>

namespace testsupport {

namespace {

// Table-driven CRC-32 with the reflected polynomial, which zip uses for each entry's checksum. The
// register starts at all ones and is inverted at the end. The table is built once, on the first
// call.
uint32_t crc32(const std::string& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes the low `bytes` bytes little-endian, as zip fields are laid out: put(out, 0x1234, 2)
// appends 0x34 and then 0x12, and any higher bits are dropped.
void put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fields a local header and a central-directory entry share, from the version needed on.
void putCommon(std::string& out, const std::string& name, const std::string& data)
{
    put(out, 20, 2);  // version needed
    put(out, 0, 2);   // flags
    put(out, 0, 2);   // stored
    put(out, 0, 4);   // time and date
    put(out, crc32(data), 4);
    // The compressed and uncompressed sizes are equal, because the data is stored as it is.
    put(out, static_cast<uint32_t>(data.size()), 4);
    put(out, static_cast<uint32_t>(data.size()), 4);
    put(out, static_cast<uint32_t>(name.size()), 2);
    put(out, 0, 2);  // extra field
}

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

}  // namespace

std::string storedZip(const ZipEntries& entries)
{
    std::string out, directory;
    for (const auto& [name, data] : entries) {
        // The local header's position, which the central-directory record must point back to.
        const auto offset = static_cast<uint32_t>(out.size());
        put(out, 0x04034b50, 4);
        putCommon(out, name, data);
        // The name and the data follow the header directly, since the extra-field length is 0.
        out += name + data;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2);  // made by
        putCommon(directory, name, data);
        put(directory, 0, 2);  // comment
        put(directory, 0, 2);  // disk
        put(directory, 0, 2);  // internal attributes
        put(directory, 0, 4);  // external attributes
        put(directory, offset, 4);
        directory += name;
    }
    // The directory begins right after the last entry's data; the end record stores this offset.
    const auto directoryAt = static_cast<uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 4);  // disks
    // The count of entries on this disk and the count in all are the same for an archive on a
    // single disk.
    put(out, static_cast<uint32_t>(entries.size()), 2);
    put(out, static_cast<uint32_t>(entries.size()), 2);
    put(out, static_cast<uint32_t>(directory.size()), 4);
    put(out, directoryAt, 4);
    put(out, 0, 2);  // comment
    return out;
}

// Always makes the content types, the package and workbook relationships, the workbook and sheet1.
// The sharedStrings and sheet2 parts, and the relationships that point to them, are added only
// when their texts are non-empty. secondSheet becomes the whole sheet2 file, with no XML head or
// wrapper added.
ZipEntries xlsxParts(const std::string& sheetData, const std::string& sharedStrings, const std::string& workbookPr,
                     const std::string& secondSheet)
{
    const std::string relationship = std::string("<Relationship Id=\"");
    const std::string sheet = "\" Type=\"" + std::string(kRelNs) + "/worksheet\" Target=\"worksheets/sheet";
    ZipEntries entries = {
        {"[Content_Types].xml",
         std::string(kXmlHead) +
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
             "</Types>"},
        {"_rels/.rels", std::string(kXmlHead) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" + relationship +
                            "rId1\" Type=\"" + kRelNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", std::string(kXmlHead) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">" +
                                workbookPr + "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>" +
                                (secondSheet.empty() ? "" : "<sheet name=\"Sheet2\" sheetId=\"2\" r:id=\"rId3\"/>") +
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         std::string(kXmlHead) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" + relationship + "rId1" + sheet + "1.xml\"/>" +
             (sharedStrings.empty() ? "" : relationship + "rId2\" Type=\"" + kRelNs + "/sharedStrings\" Target=\"sharedStrings.xml\"/>") +
             (secondSheet.empty() ? "" : relationship + "rId3" + sheet + "2.xml\"/>") + "</Relationships>"},
        {"xl/worksheets/sheet1.xml",
         std::string(kXmlHead) + "<worksheet xmlns=\"" + kMainNs + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
    };
    // Appended after the fixed parts, so the entries keep this order in the archive.
    if (!sharedStrings.empty())
        entries.push_back({"xl/sharedStrings.xml", std::string(kXmlHead) + "<sst xmlns=\"" + kMainNs + "\">" + sharedStrings + "</sst>"});
    if (!secondSheet.empty())
        entries.push_back({"xl/worksheets/sheet2.xml", secondSheet});
    return entries;
}

std::string xlsxWorkbook(const std::string& sheetData, const std::string& sharedStrings, const std::string& workbookPr)
{
    return storedZip(xlsxParts(sheetData, sharedStrings, workbookPr));
}

ZipEntries odsParts(const std::string& tableRows, const std::string& manifestEntries)
{
    // mimetype is listed first, so storedZip writes it as the archive's first entry, where
    // OpenDocument expects it, stored uncompressed.
    ZipEntries entries {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         std::string(kXmlHead) +
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" office:version=\"1.3\">"
             "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">" +
             tableRows + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    };
    // The manifest part exists only when manifest entries are given.
    if (!manifestEntries.empty())
        entries.push_back({"META-INF/manifest.xml",
                           std::string(kXmlHead) +
                               "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                               "manifest:version=\"1.3\">" +
                               manifestEntries + "</manifest:manifest>"});
    return entries;
}

std::string odsWorkbook(const std::string& tableRows, const std::string& manifestEntries)
{
    return storedZip(odsParts(tableRows, manifestEntries));
}

}  // namespace testsupport
