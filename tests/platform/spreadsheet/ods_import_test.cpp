#include "platform/spreadsheet/spreadsheet_reader.h"

#include "tests/support/sheet_failure.h"
#include "tests/support/stored_zip.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using platform::SheetReason;

struct Read {
    std::optional<platform::SheetData> sheet;
    platform::SheetFailure failure;
};

Read readRows(const std::string& tableRows)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("book.ods"), testsupport::odsWorkbook(tableRows));
    Read read;
    read.sheet = platform::readFirstSheet(dir.file("book.ods"), &read.failure);
    return read;
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

}  // namespace

// A formula's error reads as the text its cell shows, an empty text as no value; the used range
// reaches a formula without a result and the repeats of a row with content.
TEST(OdsImport, ReadsErrorsAndTheUsedRange)
{
    const Read read = readRows(
        "<table:table-row><table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
        "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p/></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell table:formula=\"of:=[.Z9]\"/>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"5\"><table:table-cell table:style-name=\"ce1\"/></table:table-row>");
    ASSERT_TRUE(read.sheet) << read.failure;
    ASSERT_NE(read.sheet->at(1, 1), nullptr);
    EXPECT_EQ(read.sheet->at(1, 1)->text, "#DIV/0!");
    EXPECT_EQ(read.sheet->at(1, 1)->formula, "of:=1/0");
    EXPECT_EQ(read.sheet->at(1, 2), nullptr);
    EXPECT_EQ(read.sheet->lastRow, 1);
    EXPECT_EQ(read.sheet->usedRows, 4);
}

// Each bound holds as the input grows: a cell's text by its spaces before the cell ends, a long
// formula repeated over a sheet by the text its copies would take, nesting as it deepens; and
// XML that ends inside its elements is refused.
TEST(OdsImport, RefusesWhatGrowsPastItsBoundsAsItGrows)
{
    const std::string formula(64 * 1024, '1');
    const struct {
        const char* what;
        std::string rows;
        SheetReason reason;
    } cases[] = {
        {"spaces past a cell's text",
         "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" +
             repeated("<text:s text:c=\"1024\"/>", 1100) + "</text:p></table:table-cell></table:table-row>",
         SheetReason::CellTooLong},
        {"a long formula repeated over the sheet",
         "<table:table-row table:number-rows-repeated=\"122\"><table:table-cell table:formula=\"of:=" + formula +
             "\" office:value-type=\"float\" office:value=\"1\" table:number-columns-repeated=\"16384\"/></table:table-row>",
         SheetReason::TooMuchText},
        {"nesting past the bound", repeated("<table:table-row-group>", 300), SheetReason::XmlTooDeep},
        {"a date that does not exist",
         "<table:table-row><table:table-cell office:value-type=\"date\" office:date-value=\"2023-02-29\"/></table:table-row>",
         SheetReason::BadDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = readRows(c.rows);
        ASSERT_FALSE(read.sheet);
        EXPECT_EQ(read.failure.reason, c.reason) << read.failure;
    }

    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("cut.ods"),
                           testsupport::storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                                   {"content.xml", "<?xml version=\"1.0\"?><document><body>"}}));
    platform::SheetFailure failure;
    EXPECT_FALSE(platform::readFirstSheet(dir.file("cut.ods"), &failure));
    EXPECT_EQ(failure.reason, SheetReason::XmlCutShort);
}
