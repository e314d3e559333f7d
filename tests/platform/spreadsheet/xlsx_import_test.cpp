#include "platform/spreadsheet/reader/sheet_import.h"
#include "platform/spreadsheet/spreadsheet_reader.h"

#include "tests/support/sheet_failure.h"
#include "tests/support/stored_zip.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Kind = platform::SheetCell::Kind;
using platform::SheetReason;
using platform::SheetRefusal;

struct Read {
    std::optional<platform::SheetData> sheet;
    platform::SheetFailure failure;
};

Read readArchive(const std::string& archive)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("book.xlsx"), archive);
    Read read;
    read.sheet = platform::readFirstSheet(dir.file("book.xlsx"), &read.failure);
    return read;
}

// Every kind of cell an .xlsx holds, as other producers than ours write them.
constexpr const char* kSharedStrings =
    "<si><t>first</t></si>"
    "<si><t></t></si>"                 // an empty entry: an empty text, not the entry before it
    "<si><r><t></t></r></si>"          // an empty formatted run, alike
    "<si><r><t xml:space=\"preserve\">rich </t></r><r><rPr><b/></rPr><t>text</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>guide</t></rPh></si>"
    "<si><t>_x0041__x000D_</t></si>";

constexpr const char* kCells =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c>"
    "<c r=\"D1\" t=\"s\"><v>3</v></c><c r=\"E1\" t=\"s\"><v>4</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>inline</t></is></c>"
    "<c r=\"B2\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>"
    "<c r=\"C2\" t=\"str\"><f>\"x\"&amp;\"y\"</f><v>xy</v></c></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"b\"><f>1=1</f><v>1</v></c><c r=\"B3\" t=\"b\"><v>0</v></c>"
    "<c r=\"C3\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"d\"><v>2024-03-01</v></c><c r=\"B4\" t=\"d\"><v>2024-03-01T06:00:00</v></c>"
    "<c r=\"C4\" t=\"d\"><v>1900-01-01</v></c></row>"
    "<row r=\"5\"><c r=\"A5\"><v>1e-310</v></c><c r=\"B5\"><v>2.5E-320</v></c><c r=\"C5\"><v>1e-400</v></c>"
    "<c r=\"D5\"><v> 12.5 </v></c></row>"
    "<row r=\"6\"><c r=\"A6\"><f t=\"shared\" ref=\"A6:A7\" si=\"0\">C6*2</f><v>4</v></c>"
    "<c r=\"B6\"><f t=\"array\" ref=\"B6:XFD40000\">C6:C7</f><v>2</v></c></row>"
    "<row r=\"7\"><c r=\"A7\"><f t=\"shared\" si=\"0\"/><v>6</v></c><c r=\"B7\"><v>3</v></c></row>"
    "<row r=\"8\" s=\"1\" customFormat=\"1\"><c r=\"A8\" s=\"1\"/></row>"
    "<row r=\"9\"><c r=\"A9\"><f>A1</f></c></row>"
    "<row><c><v>1</v></c><c><v>2</v></c><c r=\"&#67;10\" t=\"&#115;\"><v>0</v></c></row>";

}  // namespace

TEST(XlsxImport, ReadsEveryCellKindAsLibreOfficeShowsIt)
{
    const Read read = readArchive(testsupport::xlsxWorkbook(kCells, kSharedStrings));
    ASSERT_TRUE(read.sheet) << read.failure;
    const platform::SheetData& sheet = *read.sheet;
    struct Expected {
        int row, column;
        Kind kind;
        std::string text;
        double number;
        std::string formula;
    };
    const Expected expected[] = {
        {1, 1, Kind::Text, "first", 0, ""},
        {1, 4, Kind::Text, "rich text", 0, ""},
        {1, 5, Kind::Text, "A\r", 0, ""},
        {2, 1, Kind::Text, "inline", 0, ""},
        {2, 2, Kind::Text, "inline", 0, ""},
        {2, 3, Kind::Text, "xy", 0, "\"x\"&\"y\""},
        {3, 1, Kind::Number, "", 1, "1=1"},
        {3, 2, Kind::Number, "", 0, ""},
        {3, 3, Kind::Text, "#DIV/0!", 0, "1/0"},
        {4, 1, Kind::Number, "", 45352, ""},
        {4, 2, Kind::Number, "", 45352.25, ""},
        {4, 3, Kind::Number, "", 2, ""},
        {5, 1, Kind::Number, "", 1e-310, ""},
        {5, 2, Kind::Number, "", 2.5e-320, ""},
        {5, 3, Kind::Number, "", 0, ""},
        {5, 4, Kind::Number, "", 12.5, ""},
        {6, 1, Kind::Number, "", 4, "C6*2"},
        {6, 2, Kind::Number, "", 2, "C6:C7"},
        {7, 1, Kind::Number, "", 6, "C6*2"},
        {7, 2, Kind::Number, "", 3, ""},
        {10, 1, Kind::Number, "", 1, ""},
        {10, 2, Kind::Number, "", 2, ""},
        {10, 3, Kind::Text, "first", 0, ""},  // attributes written with character references
    };
    EXPECT_EQ(sheet.cells.size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.column));
        const platform::SheetCell* cell = sheet.at(e.row, e.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, e.kind);
        EXPECT_EQ(cell->text, e.text);
        EXPECT_EQ(cell->number, e.number);
        EXPECT_EQ(cell->formula, e.formula);
    }
    EXPECT_EQ(sheet.at(1, 2), nullptr) << "an empty shared string is an empty cell";
    EXPECT_EQ(sheet.at(1, 3), nullptr);
    EXPECT_EQ(sheet.lastRow, 10);
    EXPECT_EQ(sheet.lastColumn, 5);
    EXPECT_EQ(sheet.usedRows, 10);
    EXPECT_TRUE(sheet.formulasRead);
}

// The used range reaches a formula without a stored result, not a cell with a format alone; in
// the 1904 date system a date counts its days from 1 January 1904.
TEST(XlsxImport, UsedRowsAndTheDateSystem)
{
    const Read used = readArchive(testsupport::xlsxWorkbook(
        "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"3\"><c r=\"B3\"><f>A1/0</f></c></row>"
        "<row r=\"7\"><c r=\"A7\" s=\"2\"/></row>"));
    ASSERT_TRUE(used.sheet) << used.failure;
    EXPECT_EQ(used.sheet->lastRow, 1);
    EXPECT_EQ(used.sheet->usedRows, 3);

    const Read system1904 = readArchive(testsupport::xlsxWorkbook(
        "<row r=\"1\"><c r=\"A1\" t=\"d\"><v>1904-01-02T12:00:00Z</v></c><c r=\"B1\"><v>1</v></c></row>", {},
        "<workbookPr date1904=\"1\"/>"));
    ASSERT_TRUE(system1904.sheet) << system1904.failure;
    EXPECT_EQ(system1904.sheet->at(1, 1)->number, 1.5);
    EXPECT_EQ(system1904.sheet->at(1, 2)->number, 1) << "a number stays as stored";
}

// Only the first sheet is parsed: a second one that no reader could take does not matter.
TEST(XlsxImport, ReadsTheFirstSheetAlone)
{
    const Read read = readArchive(testsupport::storedZip(
        testsupport::xlsxParts("<row r=\"1\"><c r=\"A1\"><v>5</v></c></row>", {}, {}, "<worksheet><sheetData><row r=\"-1\">")));
    ASSERT_TRUE(read.sheet) << read.failure;
    EXPECT_EQ(read.sheet->at(1, 1)->number, 5);
}

// Each file differs from a good one in its sheet's XML only; each is refused with its reason and
// the value it names, a long one by its start, and none makes the reader allocate what the file
// only claims.
TEST(XlsxImport, RefusesWhatNoSheetHoldsWithAReason)
{
    const std::string hugeText(1100 * 1024, 'x');
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<x>";
    const struct {
        const char* what;
        std::string cells;
        SheetReason reason;
        std::string value;
    } cases[] = {
        {"a row below 1", "<row r=\"-1\"><c r=\"A1\"><v>1</v></c></row>", SheetReason::RowOutsideSheet, "-1"},
        {"row 0", "<row r=\"0\"/>", SheetReason::RowOutsideSheet, "0"},
        {"a row past the sheet", "<row r=\"1048577\"/>", SheetReason::RowOutsideSheet, "1048577"},
        {"a row past 32 bits", "<row r=\"99999999999999999999\"/>", SheetReason::RowOutsideSheet, "99999999999999999999"},
        {"a row without a number", "<row r=\"one\"/>", SheetReason::RowUnreadable, "one"},
        {"a column past XFD", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", SheetReason::ColumnPastSheet, "XFE1"},
        {"a cell in row 0", "<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>", SheetReason::ReferenceOutsideRows, "A0"},
        {"a cell past the last row", "<row r=\"1\"><c r=\"B1048577\"><v>1</v></c></row>", SheetReason::ReferenceOutsideRows,
         "B1048577"},
        {"a reference of no cell", "<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>", SheetReason::ReferenceUnreadable, "1A"},
        {"a long reference", "<row r=\"1\"><c r=\"A" + std::string(1000, '9') + "\"><v>1</v></c></row>",
         SheetReason::ReferenceOutsideRows, "A" + std::string(1000, '9')},
        {"a long row number", "<row r=\"" + std::string(1000, 'x') + "\"/>", SheetReason::RowUnreadable, std::string(1000, 'x')},
        {"a string the workbook lacks", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>", SheetReason::MissingString, ""},
        {"no number", "<row r=\"1\"><c r=\"A1\"><v>12,5</v></c></row>", SheetReason::BadNumber, ""},
        {"an infinite number", "<row r=\"1\"><c r=\"A1\"><v>1e400</v></c></row>", SheetReason::BadNumber, ""},
        {"not a number", "<row r=\"1\"><c r=\"A1\"><v>nan</v></c></row>", SheetReason::BadNumber, ""},
        {"a date that does not exist", "<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2023-02-29</v></c></row>", SheetReason::BadDate, ""},
        {"no truth value", "<row r=\"1\"><c r=\"A1\" t=\"b\"><v>2</v></c></row>", SheetReason::BadTruthValue, ""},
        {"a cell's text past the bound", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + hugeText + "</t></is></c></row>",
         SheetReason::CellTooLong, ""},
        {"XML nested past the bound", deep, SheetReason::XmlTooDeep, ""},
        {"mismatched elements", "<row r=\"1\"><c r=\"A1\"><v>1</c></v></row>", SheetReason::XmlMisnested, ""},
        {"a row in a row", "<row r=\"1\"><row r=\"2\"/></row>", SheetReason::XmlMisnested, ""},
        {"a character past U+10FFFF", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&#x110000;</t></is></c></row>",
         SheetReason::XmlNoCharacter, ""},
        {"a character reference without its end", "<row r=\"1\"><c r=\"A1\"><v>&#49</v></c></row>", SheetReason::XmlNoCharacter, ""},
        {"a bare ampersand closing an attribute", "<row r=\"1\"><c r=\"A1\" t=\"&\";><v>1</v></c></row>",
         SheetReason::XmlNoCharacter, ""},
        {"a bare ampersand in a text", "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A & B</t></is></c></row>",
         SheetReason::XmlNoCharacter, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = readArchive(testsupport::xlsxWorkbook(c.cells, "<si><t>only</t></si>"));
        ASSERT_FALSE(read.sheet);
        EXPECT_EQ(read.failure.reason, c.reason) << read.failure;
        EXPECT_EQ(read.failure.value, platform::sheet_import::shownText(c.value));
    }
}

// XML that ends inside open elements, or inside markup (which liborcus' parser would read past),
// reads as no success; nor does a package without the parts its relationships name.
TEST(XlsxImport, RefusesAPackageCutShortOrWithoutItsParts)
{
    const testsupport::ZipEntries whole = testsupport::xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    const auto cutAt = [&whole](const std::string& before) {
        testsupport::ZipEntries cut = whole;
        for (auto& [name, bytes] : cut)
            if (name == "xl/worksheets/sheet1.xml")
                bytes = bytes.substr(0, bytes.find(before));
        return cut;
    };
    testsupport::ZipEntries noSheet = whole;
    std::erase_if(noSheet, [](const auto& entry) { return entry.first == "xl/worksheets/sheet1.xml"; });
    const testsupport::ZipEntries cut = cutAt("</c>");
    const std::pair<const char*, testsupport::ZipEntries> cases[] = {
        {"cut between elements", cut}, {"cut in a value", cutAt("1\"><v>")}, {"cut in a text", cutAt("</v>")},
        {"no sheet part", noSheet}};
    for (const auto& [what, entries] : cases) {
        SCOPED_TRACE(what);
        const Read read = readArchive(testsupport::storedZip(entries));
        ASSERT_FALSE(read.sheet);
        EXPECT_EQ(read.failure.refusal(), SheetRefusal::NotAWorkbook);
    }
    EXPECT_EQ(readArchive(testsupport::storedZip(cut)).failure.reason, SheetReason::XmlCutShort);
    EXPECT_EQ(readArchive(testsupport::storedZip(noSheet)).failure.value, "xl/worksheets/sheet1.xml");
}

// A long shared string or shared formula that many cells name costs only what the sheet keeps:
// cells at a place already taken keep the first, cells without a stored result copy no formula,
// each cell keeps only the start of the text, and each copy counts against the sheet's text before
// it is made. Each file is a megabyte or two that would keep the reader far past its time limit if
// every cell copied the megabyte it names.
TEST(XlsxImport, ATextManyCellsNameCostsOnlyWhatTheSheetKeeps)
{
    const std::string megabyte(1u << 20, 'x');
    const std::string kept = std::string(253, 'x') + "…";
    const std::string sharedString = "<si><t>" + megabyte + "</t></si>";
    std::string samePlace = "<row r=\"1\">";
    for (int i = 0; i < 40000; ++i)
        samePlace += "<c r=\"A1\" t=\"s\"><v>0</v></c>";
    samePlace += "</row>";
    const Read one = readArchive(testsupport::xlsxWorkbook(samePlace, sharedString));
    ASSERT_TRUE(one.sheet) << one.failure;
    EXPECT_EQ(one.sheet->cells.size(), 1u);
    EXPECT_EQ(one.sheet->at(1, 1)->text, kept);

    std::string noResults = "<row><c><f t=\"shared\" ref=\"A1:A40001\" si=\"0\">" + megabyte + "</f><v>1</v></c></row>";
    for (int i = 0; i < 40000; ++i)
        noResults += "<row><c><f t=\"shared\" si=\"0\"/></c></row>";
    const Read formulas = readArchive(testsupport::xlsxWorkbook(noResults));
    ASSERT_TRUE(formulas.sheet) << formulas.failure;
    EXPECT_EQ(formulas.sheet->cells.size(), 1u);
    EXPECT_EQ(formulas.sheet->at(1, 1)->formula, kept);
    EXPECT_EQ(formulas.sheet->usedRows, 40001);

    // 16 MB of text at 256 bytes a cell
    std::string manyPlaces;
    for (int row = 1; row <= 65537; ++row)
        manyPlaces += "<row><c t=\"s\"><v>0</v></c></row>";
    EXPECT_EQ(readArchive(testsupport::xlsxWorkbook(manyPlaces, sharedString)).failure.reason, SheetReason::TooMuchText);
}

// The archive library reads an entry whatever its checksum: a part whose bytes differ from what
// the archive declares is refused as damaged, by its name, rather than read as it now stands.
TEST(XlsxImport, RefusesAPartWhoseChecksumDiffers)
{
    std::string archive = testsupport::xlsxWorkbook("<row r=\"1\"><c r=\"A1\"><v>5</v></c></row>");
    archive[archive.find("<v>5</v>") + 3] = '6';
    const Read read = readArchive(archive);
    ASSERT_FALSE(read.sheet) << read.sheet->at(1, 1)->number;
    EXPECT_EQ(read.failure.reason, SheetReason::PartDamaged);
    EXPECT_EQ(read.failure.value, "xl/worksheets/sheet1.xml");
}
