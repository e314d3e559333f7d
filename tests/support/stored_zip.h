#pragma once

#include <string>
#include <utility>
#include <vector>

// Zip archives made in a test from a few lines of text, each entry stored uncompressed, so that a
// test (or a fuzz seed) shows the workbook's XML as it stands.
namespace testsupport {

// Entries of an archive: each name and its bytes.
using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// An archive of the entries in their order.
std::string storedZip(const ZipEntries& entries);

// The parts of an .xlsx whose first worksheet's <sheetData> holds sheetData (rows and cells as
// XML), with the shared strings' <si> entries in sharedStrings (no part when empty), workbookPr as
// the workbook's properties element (a date system, say) and, when secondSheet is given, a second
// worksheet of that whole XML. The first sheet is "xl/worksheets/sheet1.xml".
ZipEntries xlsxParts(const std::string& sheetData, const std::string& sharedStrings = {},
                     const std::string& workbookPr = {}, const std::string& secondSheet = {});
// The same as one archive.
std::string xlsxWorkbook(const std::string& sheetData, const std::string& sharedStrings = {},
                         const std::string& workbookPr = {});

// The parts of an .ods whose first table holds tableRows (table:table-row elements), with
// manifestEntries (manifest:file-entry elements) in a META-INF/manifest.xml when given.
ZipEntries odsParts(const std::string& tableRows, const std::string& manifestEntries = {});
// The same as one archive.
std::string odsWorkbook(const std::string& tableRows, const std::string& manifestEntries = {});

}  // namespace testsupport
