#include "platform/spreadsheet/spreadsheet_reader.h"

#include "platform/spreadsheet/reader/sheet_import.h"
#include "platform/spreadsheet/spreadsheet_writer.h"
#include "tests/support/sheet_failure.h"
#include "tests/support/stored_zip.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using Kind = platform::SheetCell::Kind;
using platform::SheetReason;

constexpr double kMarch1st2024 = 45352;  // the spreadsheet's day count

// The first sheet every format of this test holds (the fixtures were made with the same cells):
// two texts, two numbers, a formula whose stored result is 21, a date in C4; a second sheet that
// must not be read.
platform::Workbook sameCellsAsTheFixtures()
{
    platform::Workbook book;
    platform::Worksheet& points = book.addSheet("Points");
    points.setText(1, 1, "Litres");
    points.setText(1, 2, "Код");
    points.setNumber(2, 1, 10.5);
    points.setNumber(2, 2, 1234);
    points.setFormula(3, 1, "=A2*2", 21);
    platform::CellFormat date;
    date.numberFormat = "yyyy-mm-dd";
    points.setNumber(4, 3, kMarch1st2024, date);
    book.addSheet("Other").setText(99, 26, "ignored");
    return book;
}

// The first sheet of a book given by its bytes, written to a file of the folder.
std::optional<platform::SheetData> readBook(const testsupport::TempDir& dir, const std::string& bytes,
                                            platform::SheetFailure* failure)
{
    testsupport::writeFile(dir.file("book"), bytes);
    return platform::readFirstSheet(dir.file("book"), failure);
}

// The book refused for `refused`, or read with the number 1 in B1; A1's text where it read.
std::optional<std::string> firstRowText(const testsupport::TempDir& dir, const std::string& bytes,
                                        std::optional<platform::SheetReason> refused)
{
    platform::SheetFailure failure;
    const auto sheet = readBook(dir, bytes, &failure);
    if (refused) {
        EXPECT_FALSE(sheet);
        EXPECT_EQ(failure.reason, *refused);
        return std::nullopt;
    }
    EXPECT_TRUE(sheet) << failure;
    if (!sheet || !sheet->at(1, 1) || !sheet->at(1, 2)) {
        ADD_FAILURE() << "no first row";
        return std::nullopt;
    }
    EXPECT_EQ(sheet->at(1, 2)->number, 1);
    return sheet->at(1, 1)->text;
}

platform::SheetFailure readFailure(const std::string& path)
{
    platform::SheetFailure failure;
    EXPECT_FALSE(platform::readFirstSheet(path, &failure).has_value()) << path;
    return failure;
}

// A figure of this process's /proc/self/status in bytes ("VmRSS", "VmHWM").
size_t memoryFigure(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":"))
            return std::stoull(line.substr(name.size() + 1)) * 1024;
    ADD_FAILURE() << "no " << name;
    return 0;
}

// A compound file's directory entry: its name in UTF-16LE, the name's length and its type.
std::string directoryEntry(std::u16string_view name, char type)
{
    std::string entry(128, '\0');
    for (size_t i = 0; i < name.size(); ++i) {
        entry[2 * i] = static_cast<char>(name[i] & 0xFF);
        entry[2 * i + 1] = static_cast<char>(name[i] >> 8);
    }
    entry[64] = static_cast<char>((name.size() + 1) * 2);
    entry[66] = type;
    return entry;
}

// An .xlsx saved with a password, as far as the reader looks: a compound file's header and its
// directory, whose streams hold the encryption's description and the encrypted package.
std::string encryptedPackage()
{
    std::string header(512, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    return header + directoryEntry(u"Root Entry", 5) + directoryEntry(u"EncryptionInfo", 2) +
           directoryEntry(u"EncryptedPackage", 2) + directoryEntry(u"", 0);
}

}  // namespace

TEST(SpreadsheetReader, ReadsTheFirstSheetOfEachFormatAlike)
{
    testsupport::TempDir dir;
    const std::string xlsx = dir.file("sheet.xlsx");
    ASSERT_TRUE(sameCellsAsTheFixtures().save(xlsx));

    for (const std::string& path : {xlsx, std::string(FIXTURES "/sheet.ods"), std::string(FIXTURES "/sheet.xls")}) {
        SCOPED_TRACE(path);
        platform::SheetFailure failure;
        const auto sheet = platform::readFirstSheet(path, &failure);
        ASSERT_TRUE(sheet) << failure;
        // libfreexl does not read the stored result of a formula: in .xls such a cell is empty.
        const bool xls = path.ends_with(".xls");
        EXPECT_EQ(sheet->cells.size(), xls ? 5u : 6u);
        EXPECT_EQ(sheet->lastRow, 4);
        EXPECT_EQ(sheet->lastColumn, 3);
        struct Expected {
            int row, column;
            Kind kind;
            std::string text;
            double number;
        };
        for (const Expected& e : {Expected {1, 1, Kind::Text, "Litres", 0}, Expected {1, 2, Kind::Text, "Код", 0},
                                  Expected {2, 1, Kind::Number, "", 10.5}, Expected {2, 2, Kind::Number, "", 1234},
                                  Expected {3, 1, Kind::Number, "", 21}, Expected {4, 3, Kind::Number, "", kMarch1st2024}}) {
            const platform::SheetCell* cell = sheet->at(e.row, e.column);
            if (xls && e.row == 3) {
                EXPECT_EQ(cell, nullptr);
                continue;
            }
            ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
            EXPECT_EQ(cell->kind, e.kind);
            EXPECT_EQ(cell->text, e.text);
            EXPECT_EQ(cell->number, e.number);
        }
        EXPECT_TRUE(sheet->at(1, 1)->formula.empty());
        if (!xls) {
            EXPECT_NE(sheet->at(3, 1)->formula.find("A2"), std::string::npos) << sheet->at(3, 1)->formula;
        }
    }
}

// LibreOffice's cells typed as a date, a time, a per cent, a currency, a boolean and a number in
// scientific form, read by their values alike from each format it saves.
TEST(SpreadsheetReader, ReadsFormattedCellsByTheirValuesInEveryFormat)
{
    struct Expected {
        int row, column;
        Kind kind;
        std::string text;
        double number;
    };
    const Expected expected[] = {
        {1, 1, Kind::Text, "date", 0},          {1, 2, Kind::Number, "", 45322},
        {2, 1, Kind::Text, "date and time", 0}, {2, 2, Kind::Number, "", 45322.25},
        {3, 1, Kind::Text, "time", 0},          {3, 2, Kind::Number, "", 12.5 / 24},
        {4, 1, Kind::Text, "percentage", 0},    {4, 2, Kind::Number, "", 0.5},
        {5, 1, Kind::Text, "currency", 0},      {5, 2, Kind::Number, "", 12.5},
        {6, 1, Kind::Text, "boolean", 0},       {6, 2, Kind::Number, "", 1},
        {7, 1, Kind::Text, "scientific", 0},    {7, 2, Kind::Number, "", 1e10},
        {8, 1, Kind::Text, "repeated", 0},      {8, 2, Kind::Number, "", 7},
        {8, 3, Kind::Number, "", 7},            {9, 1, Kind::Text, "repeated", 0},
        {9, 2, Kind::Number, "", 7},            {9, 3, Kind::Number, "", 7},
        {10, 1, Kind::Text, "two  spaces", 0},  {10, 2, Kind::Text, "line one\nline two", 0},
    };
    for (const char* format : {"ods", "xlsx", "xls"}) {
        const std::string path = std::string(FIXTURES "/formatted_cells.") + format;
        SCOPED_TRACE(path);
        platform::SheetFailure failure;
        const auto sheet = platform::readFirstSheet(path, &failure);
        ASSERT_TRUE(sheet) << failure;
        EXPECT_EQ(sheet->cells.size(), std::size(expected));
        EXPECT_EQ(sheet->lastRow, 10);
        EXPECT_EQ(sheet->lastColumn, 3);
        for (const Expected& e : expected) {
            const platform::SheetCell* cell = sheet->at(e.row, e.column);
            ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
            EXPECT_EQ(cell->kind, e.kind) << e.row << "," << e.column;
            EXPECT_EQ(cell->text, e.text);
            // .xlsx keeps 15 digits of a time's fraction
            EXPECT_NEAR(cell->number, e.number, 1e-12) << e.row << "," << e.column;
        }
    }
}

// A workbook with merged cells, a filter, a named range, a conditional format and an array
// formula reads by its cells: the array formula by the result in each of its cells.
TEST(SpreadsheetReader, ReadsTheCellsBesideThePartsOfAWorkbookItDoesNotUse)
{
    for (const char* format : {"ods", "xlsx"}) {
        const std::string path = std::string(FIXTURES "/workbook_parts.") + format;
        SCOPED_TRACE(path);
        platform::SheetFailure failure;
        const auto sheet = platform::readFirstSheet(path, &failure);
        ASSERT_TRUE(sheet) << failure;
        EXPECT_EQ(sheet->cells.size(), 9u);
        EXPECT_EQ(sheet->at(1, 3)->text, "merged");
        EXPECT_EQ(sheet->at(3, 2)->number, 2000);
        ASSERT_NE(sheet->at(2, 3), nullptr);
        EXPECT_EQ(sheet->at(2, 3)->number, 20);
        EXPECT_NE(sheet->at(2, 3)->formula.find("A2"), std::string::npos) << sheet->at(2, 3)->formula;
        ASSERT_NE(sheet->at(3, 3), nullptr);
        EXPECT_EQ(sheet->at(3, 3)->number, 40);
    }
}

// .ods gives a run of equal rows or cells once with its count: each copy holds the value, within
// the sheet's 1,048,576 rows and 16,384 columns; a count that would make more cells than the
// reader takes is refused before a cell of it is made, and one that repeats a long text stops
// where the texts reach the reader's bound.
TEST(SpreadsheetReader, OdsRepeatsGiveTheirValueInEveryCopyWithinTheSheet)
{
    platform::SheetFailure failure;
    const auto sheet = platform::readFirstSheet(FIXTURES "/repeated_rows.ods", &failure);
    ASSERT_TRUE(sheet) << failure;
    EXPECT_EQ(sheet->cells.size(), 3 * 2 + 16383 + 572u);
    for (const int row : {1, 2, 3}) {
        EXPECT_EQ(sheet->at(row, 1)->number, 5) << row;
        EXPECT_EQ(sheet->at(row, 4)->text, "x") << row;
    }
    EXPECT_EQ(sheet->at(4, 1), nullptr);
    EXPECT_EQ(sheet->at(1048004, 1), nullptr) << "a covered cell without a value";
    EXPECT_EQ(sheet->at(1048004, 16384)->number, 9);
    EXPECT_EQ(sheet->at(1048576, 1)->number, 1);
    EXPECT_EQ(sheet->lastRow, 1048576);
    EXPECT_EQ(sheet->lastColumn, 16384);

    EXPECT_EQ(readFailure(FIXTURES "/too_many_cells.ods").reason, SheetReason::TooManyCells);
    EXPECT_EQ(readFailure(FIXTURES "/too_much_text.ods").reason, SheetReason::TooMuchText);
}

// A sheet read into a table costs the program no more than the table, whatever the few bytes of
// its file expand to: one whose values reach past the table's rows is refused by the reader with
// its last row, and a wide one comes without the cells past the table's columns. Either would take
// the program over 100 MB whole; its peak resident memory, reset first, shows what it took.
TEST(SpreadsheetReader, ASheetReadIntoATableCostsTheProgramOnlyTheTable)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("long.ods"),
                           testsupport::odsWorkbook("<table:table-row table:number-rows-repeated=\"500000\"><table:table-cell "
                                                    "office:value-type=\"float\" office:value=\"1\"/></table:table-row>"));
    testsupport::writeFile(dir.file("wide.ods"),
                           testsupport::odsWorkbook("<table:table-row table:number-rows-repeated=\"31\"><table:table-cell "
                                                    "office:value-type=\"float\" office:value=\"1\" "
                                                    "table:number-columns-repeated=\"16384\"/></table:table-row>"));
    const platform::SheetTable table {121, 2};
    std::ofstream("/proc/self/clear_refs") << "5";
    const size_t before = memoryFigure("VmRSS");
    ASSERT_LE(memoryFigure("VmHWM"), before + (1u << 20)) << "the peak is reset";

    platform::SheetFailure failure;
    EXPECT_FALSE(platform::readFirstSheet(dir.file("long.ods"), &failure, table));
    EXPECT_EQ(failure.reason, SheetReason::RowsPastTable);
    EXPECT_EQ(failure.value, "500000");
    const auto wide = platform::readFirstSheet(dir.file("wide.ods"), &failure, table);
    ASSERT_TRUE(wide) << failure;
    EXPECT_EQ(wide->cells.size(), 31 * 2u);
    EXPECT_EQ(wide->lastRow, 31);
    EXPECT_EQ(wide->lastColumn, 16384);
    EXPECT_LT(memoryFigure("VmHWM") - before, size_t {16} << 20);
}

// A long text in a cell costs the program only what a grid cell can show of it, in each format:
// the cell keeps the text's start, cut at a character's start and ended with "…". A book whose
// one megabyte-long shared string fills fifteen cells of A1:B8 would take the program fifteen
// megabytes twice over; its peak resident memory, reset first, shows what it took.
TEST(SpreadsheetReader, ALongTextCostsTheProgramOnlyWhatACellShows)
{
    std::string megabyte;
    while (megabyte.size() + 3 <= (1u << 20))
        megabyte += "€";  // three bytes, so the cut falls inside one
    std::string euros;
    for (int i = 0; i < 84; ++i)
        euros += "€";
    const std::string kept = euros + "…";
    std::string fifteenCells;
    for (int row = 1; row <= 8; ++row)
        fifteenCells += "<row r=\"" + std::to_string(row) + "\">" + (row > 1 ? "<c t=\"s\"><v>0</v></c>" : "<c/>") +
                        "<c t=\"s\"><v>0</v></c></row>";
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("shared.xlsx"), testsupport::xlsxWorkbook(fifteenCells, "<si><t>" + megabyte + "</t></si>"));
    testsupport::writeFile(dir.file("inline.xlsx"), testsupport::xlsxWorkbook("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                                                                              megabyte + "</t></is></c></row>"));
    testsupport::writeFile(dir.file("text.ods"),
                           testsupport::odsWorkbook("<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" +
                                                    megabyte + "</text:p></table:table-cell></table:table-row>"));
    for (const char* book : {"inline.xlsx", "text.ods"}) {
        SCOPED_TRACE(book);
        platform::SheetFailure failure;
        const auto sheet = platform::readFirstSheet(dir.file(book), &failure);
        ASSERT_TRUE(sheet) << failure;
        EXPECT_EQ(sheet->at(1, 1)->text, kept);
    }

    const platform::SheetTable table {121, 2};
    std::ofstream("/proc/self/clear_refs") << "5";
    const size_t before = memoryFigure("VmRSS");
    ASSERT_LE(memoryFigure("VmHWM"), before + (1u << 20)) << "the peak is reset";
    platform::SheetFailure failure;
    const auto sheet = platform::readFirstSheet(dir.file("shared.xlsx"), &failure, table);
    ASSERT_TRUE(sheet) << failure;
    EXPECT_LT(memoryFigure("VmHWM") - before, size_t {8} << 20);
    EXPECT_EQ(sheet->cells.size(), 15u);
    for (const auto& [at, cell] : sheet->cells)
        EXPECT_EQ(cell.text, kept) << at.first << "," << at.second;
}

// Before a long text is cut it loses the spaces and tabs at its ends, which a number may carry and
// the tank table's number parse skips, so "15" padded to a column's width is still "15" in either
// format. Line breaks stay, as a number carries none; a text that fits keeps its blanks, and one of
// blanks alone stays one.
TEST(SpreadsheetReader, ALongTextLosesTheBlanksAtItsEndsBeforeItIsCut)
{
    const std::string blanks(255, ' ');
    const struct {
        std::string text;
        std::string kept;
    } cases[] = {
        {"15" + blanks, "15"},
        {blanks + "15\t\t", "15"},
        {" 15 ", " 15 "},
        {"15" + std::string(300, '\n'), "15" + std::string(251, '\n') + "…"},
        {std::string(300, ' '), std::string(253, ' ') + "…"},
        {blanks + std::string(300, 'x') + blanks, std::string(253, 'x') + "…"},
    };
    std::string row = "<row r=\"1\">";
    for (const auto& c : cases)
        row += "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">" + c.text + "</t></is></c>";
    testsupport::TempDir dir;
    platform::SheetFailure failure;
    const auto sheet = readBook(dir, testsupport::xlsxWorkbook(row + "</row>"), &failure);
    ASSERT_TRUE(sheet) << failure;
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_NE(sheet->at(1, static_cast<int>(i) + 1), nullptr) << i;
        EXPECT_EQ(sheet->at(1, static_cast<int>(i) + 1)->text, cases[i].kept) << i;
    }

    const auto ods = readBook(dir,
                              testsupport::odsWorkbook("<table:table-row><table:table-cell office:value-type=\"string\">"
                                                       "<text:p>15<text:s text:c=\"255\"/><text:tab/></text:p>"
                                                       "</table:table-cell></table:table-row>"),
                              &failure);
    ASSERT_TRUE(ods) << failure;
    EXPECT_EQ(ods->at(1, 1)->text, "15");
}

// A refusal names what the file says by its start, as the reader shows any text it names: a part
// whose name is a megabyte long, a parser's words quoting a long attribute's name. A book of a few
// kilobytes whose relationship names a part of 1,000,000 characters costs the program no more than
// a plain one; its peak resident memory, reset first, shows what it took.
TEST(SpreadsheetReader, ARefusalNamesWhatTheFileSaysByItsStart)
{
    std::ofstream("/proc/self/clear_refs") << "5";
    const size_t before = memoryFigure("VmRSS");
    ASSERT_LE(memoryFigure("VmHWM"), before + (1u << 20)) << "the peak is reset";
    const platform::SheetFailure missing = readFailure(FIXTURES "/long_part_name.xlsx");
    EXPECT_LT(memoryFigure("VmHWM"), before + (size_t {3} << 20)) << "a read of a plain book takes about a megabyte";
    EXPECT_EQ(missing.reason, SheetReason::MissingPart);
    EXPECT_EQ(missing.value, platform::sheet_import::shownText("xl/worksheets/" + std::string(1000000, 'a') + ".xml"));

    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("attribute.xlsx"),
                           testsupport::xlsxWorkbook("<row r=\"1\"><c r=\"A1\" " + std::string(100000, 'b') + "><v>1</v></c></row>"));
    const platform::SheetFailure quoted = readFailure(dir.file("attribute.xlsx"));
    EXPECT_EQ(quoted.reason, SheetReason::Damaged);
    EXPECT_LE(quoted.systemText.size(), platform::sheet_import::kMaxShownBytes);
    EXPECT_TRUE(quoted.systemText.ends_with("bbb…")) << quoted.systemText;
}

// A workbook saved with a password says so where the file shows it: an .xlsx is then a compound
// file, as an .xls is, holding an "EncryptionInfo" stream; an .ods gives its parts encryption data
// in its manifest. An .xls holding such a stream beside its "Workbook" (an embedded protected
// document) and an .ods whose manifest gives no part encryption data are read.
TEST(SpreadsheetReader, APasswordProtectedWorkbookIsToldAsSuch)
{
    std::string xlsWithEncryptionInfo = testsupport::readFile(FIXTURES "/sheet.xls");
    constexpr size_t kUnusedEntryAt = 0x1500;  // in the fixture's directory
    xlsWithEncryptionInfo.replace(kUnusedEntryAt, 128, directoryEntry(u"EncryptionInfo", 2));
    const std::string rows = "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
    const std::string part = "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">";
    const std::string encryptionData =
        "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
        "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" manifest:initialisation-vector=\"AAAA\"/>"
        "</manifest:encryption-data>";
    const struct {
        const char* what;
        std::string bytes;
        bool isProtected;
    } cases[] = {
        {"an encrypted .xlsx", encryptedPackage(), true},
        {"an .ods with encrypted parts", testsupport::odsWorkbook(rows, part + encryptionData + "</manifest:file-entry>"), true},
        {"an .xls with an EncryptionInfo stream", xlsWithEncryptionInfo, false},
        {"an .ods with a manifest", testsupport::odsWorkbook(rows, part + "</manifest:file-entry>"), false},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SheetFailure failure;
        const auto sheet = readBook(dir, c.bytes, &failure);
        if (c.isProtected) {
            ASSERT_FALSE(sheet);
            EXPECT_EQ(failure.reason, SheetReason::PasswordProtected);
            EXPECT_EQ(failure.refusal(), platform::SheetRefusal::CannotRead);
        } else {
            ASSERT_TRUE(sheet) << failure;
            EXPECT_NE(sheet->at(1, 1), nullptr);
        }
    }
}

// A part may declare its document type after its XML declaration, as OpenOffice.org 2 wrote its
// manifest: with a public id, bare, or with an internal subset whose literals, comments and
// processing instructions hold '>' and ']'. The declaration is passed over in every part and
// nothing it declares is expanded; a manifest that cannot be parsed leaves the book to its
// content, and one that gives encryption data still tells the book as protected.
TEST(SpreadsheetReader, ADocumentTypeDeclarationIsPassedOver)
{
    const std::string publicId =
        "<!DOCTYPE manifest:manifest PUBLIC \"-//OpenOffice.org//DTD Manifest 1.0//EN\" \"Manifest.dtd\">";
    const std::string subset = "<!DOCTYPE root [<!ENTITY fifteen \"15\"> <!-- ']>' --> <!ATTLIST x y CDATA \"]>\"> <?pi ]>?>\n]>";
    const std::string rows = "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>&fifteen;</text:p>"
                             "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
    const std::string cells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&fifteen;</t></is></c><c r=\"B1\"><v>1</v></c></row>";
    const std::string entry = "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>";
    const std::string encrypted = "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
                                  "<manifest:encryption-data manifest:checksum=\"AAAA\"/></manifest:file-entry>";
    // The part's text with the declaration after its XML declaration.
    const auto declared = [](testsupport::ZipEntries entries, const std::string& part, const std::string& doctype) {
        for (auto& [name, bytes] : entries)
            if (name == part)
                bytes.insert(bytes.find("?>") + 2, doctype);
        return testsupport::storedZip(entries);
    };
    testsupport::ZipEntries unparsed = testsupport::odsParts(rows, entry);
    unparsed.back().second = "<?xml version=\"1.0\"?><manifest:manifest><manifest:file-entry manifest:full-path=content.xml/>";
    const struct {
        const char* what;
        std::string bytes;
        std::optional<SheetReason> refused;
    } cases[] = {
        {"a manifest with a public id", declared(testsupport::odsParts(rows, entry), "META-INF/manifest.xml", publicId), {}},
        {"a bare one", declared(testsupport::odsParts(rows, entry), "META-INF/manifest.xml", "<!DOCTYPE manifest:manifest>"), {}},
        {"one with an internal subset", declared(testsupport::odsParts(rows, entry), "META-INF/manifest.xml", subset), {}},
        {"a manifest that cannot be parsed", testsupport::storedZip(unparsed), {}},
        {"content.xml with an internal subset", declared(testsupport::odsParts(rows), "content.xml", subset), {}},
        {"an .xlsx sheet part with one", declared(testsupport::xlsxParts(cells), "xl/worksheets/sheet1.xml", subset), {}},
        {"an .xlsx workbook part with a bare one",
         declared(testsupport::xlsxParts(cells), "xl/workbook.xml", "<!DOCTYPE workbook>"), {}},
        {"encrypted parts under a public id", declared(testsupport::odsParts(rows, encrypted), "META-INF/manifest.xml", publicId),
         SheetReason::PasswordProtected},
        {"an internal subset that does not end",
         declared(testsupport::odsParts(rows), "content.xml", "<!DOCTYPE root [<!ENTITY a \"]>\">"), SheetReason::XmlCutShort},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (const auto text = firstRowText(dir, c.bytes, c.refused)) {
            EXPECT_EQ(text->find("15"), std::string::npos) << *text;
        }
    }
}

// A part that ends in an empty comment or CDATA section inside its elements ("<!---->", the way a
// cut manifest may end) is cut short like any other, and never brings down the reader: a manifest
// cut so leaves the book to its content, still telling the encryption it gave before the cut, and a
// sheet's part cut so is refused as cut short. After the root element such a comment is not read.
TEST(SpreadsheetReader, APartEndingInAnEmptyCommentIsCutShortLikeAnyOther)
{
    const std::string rows = "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Litres</text:p>"
                             "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"1\"/></table:table-row>";
    const std::string cells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Litres</t></is></c><c r=\"B1\"><v>1</v></c></row>";
    const std::string entry = "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>";
    const std::string encrypted = "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\">"
                                  "<manifest:encryption-data manifest:checksum=\"AAAA\"/></manifest:file-entry>";
    // The part's text up to where from starts, then ending.
    const auto ending = [](testsupport::ZipEntries entries, const std::string& part, const std::string& from,
                           const std::string& end) {
        for (auto& [name, bytes] : entries)
            if (name == part)
                bytes = bytes.substr(0, bytes.rfind(from)) + end;
        return testsupport::storedZip(entries);
    };
    const std::string manifest = "META-INF/manifest.xml";
    const std::string sheetPart = "xl/worksheets/sheet1.xml";
    const struct {
        const char* what;
        std::string bytes;
        std::optional<SheetReason> refused;
    } cases[] = {
        {"a manifest cut after an empty comment", ending(testsupport::odsParts(rows, entry), manifest, "</manifest:manifest>", "<!---->"), {}},
        {"one cut after an empty CDATA section",
         ending(testsupport::odsParts(rows, entry), manifest, "</manifest:manifest>", "<x><![CDATA[]]>"), {}},
        {"one of its prolog and an empty comment", ending(testsupport::odsParts(rows, entry), manifest, "<manifest:manifest", "<!---->"), {}},
        {"encrypted parts before such a cut",
         ending(testsupport::odsParts(rows, encrypted), manifest, "</manifest:manifest>", "<!---->"), SheetReason::PasswordProtected},
        {"content.xml cut after one", ending(testsupport::odsParts(rows, entry), "content.xml", "</table:table>", "<!---->"),
         SheetReason::XmlCutShort},
        {"an .xlsx sheet part cut after one", ending(testsupport::xlsxParts(cells), sheetPart, "</sheetData>", "<!---->"),
         SheetReason::XmlCutShort},
        {"an .xlsx sheet part with one after its root",
         ending(testsupport::xlsxParts(cells), sheetPart, "</worksheet>", "</worksheet><!---->"), {}},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (const auto text = firstRowText(dir, c.bytes, c.refused)) {
            EXPECT_EQ(*text, "Litres");
        }
    }
}

TEST(SpreadsheetReader, AnEmptySheetHasNoLastCell)
{
    testsupport::TempDir dir;
    platform::Workbook book;
    book.addSheet();
    ASSERT_TRUE(book.save(dir.file("empty.xlsx")));
    const auto sheet = platform::readFirstSheet(dir.file("empty.xlsx"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->cells.empty());
    EXPECT_EQ(sheet->lastRow, 0);
    EXPECT_EQ(sheet->lastColumn, 0);
}

TEST(SpreadsheetReader, ABrokenOrForeignFileGivesAReason)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(sameCellsAsTheFixtures().save(dir.file("whole.xlsx")));
    const std::string sources[] = {dir.file("whole.xlsx"), FIXTURES "/sheet.ods", FIXTURES "/sheet.xls"};
    for (const std::string& source : sources) {
        const std::string bytes = testsupport::readFile(source);
        const std::string cut = dir.file("cut-" + source.substr(source.rfind('/') + 1));
        testsupport::writeFile(cut, bytes.substr(0, bytes.size() / 2));
        EXPECT_EQ(readFailure(cut).refusal(), platform::SheetRefusal::NotAWorkbook) << cut;
    }
    testsupport::writeFile(dir.file("notes.xlsx"), "Litres;Code\n10,5;1234\n");
    EXPECT_EQ(readFailure(dir.file("notes.xlsx")).reason, SheetReason::NotAnArchive);
    EXPECT_EQ(readFailure(dir.file("missing.xlsx")).reason, SheetReason::FileMissing);
    EXPECT_EQ(readFailure(dir.path().string()).reason, SheetReason::FileNotRegular) << "a folder is no workbook";
}

// Fixtures altered where the libraries trust the file: each is refused with a reason, and none
// crashes the reader or makes it allocate what the file only claims.
TEST(SpreadsheetReader, ACraftedWorkbookIsRefusedWithoutHarm)
{
    struct Patch {
        const char* fixture;
        size_t offset;
        std::string bytes;
        const char* what;
    };
    const Patch patches[] = {
        {"sheet.xls", 0x14C1, "\xFF", "the Workbook entry's name length 0xFF12, past its 64-byte field"},
        {"sheet.xls", 0x6EC, "\x47", "an 8-byte record that claims 0x47 bytes"},
        {"sheet.ods", 0x39D, std::string("\x00\x00\xC0\x00", 4), "content.xml claiming 12 MB from 414 bytes"},
    };
    testsupport::TempDir dir;
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.what);
        std::string bytes = testsupport::readFile(std::string(FIXTURES "/") + p.fixture);
        ASSERT_LE(p.offset + p.bytes.size(), bytes.size());
        bytes.replace(p.offset, p.bytes.size(), p.bytes);
        const std::string path = dir.file(std::string("crafted-") + p.fixture);
        testsupport::writeFile(path, bytes);
        readFailure(path);
    }
    // content.xml ending inside its declaration, where the XML parser looks one byte further
    EXPECT_EQ(readFailure(FIXTURES "/cut_declaration.ods").reason, SheetReason::XmlCutShort);
}
