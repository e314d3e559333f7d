/*
 * Tests the spreadsheet writer by saving a workbook and then looking inside the resulting .xlsx
 * archive. Each test builds a Workbook, adds Worksheets and calls save, then checks the XML parts
 * through zipEntry. The saved file is also read back through readFirstSheet. Beyond the written
 * content, the tests cover a decimal-comma locale, failed saves that must leave the old file and
 * no stray files, a size-limited write that must report the system's error, and text escapes that
 * must read back unchanged.
 */
#include "platform/spreadsheet/spreadsheet_writer.h"

#include "platform/spreadsheet/spreadsheet_reader.h"

#include "tests/support/decimal_comma_locale.h"
#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sheet_failure.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using testsupport::zipEntry;

// Converts to QString because zipEntry takes the archive path as a QString.
QString q(const std::string& s) { return QString::fromStdString(s); }

TEST(SpreadsheetWriter, WritesSheetsCellsFormatsAndFormulasWithTheirValues)
{
    testsupport::TempDir dir;
    platform::Workbook book;
    platform::Worksheet& first = book.addSheet("Tank");
    platform::CellFormat heading;
    heading.bold = true;
    heading.border = true;
    heading.horizontal = platform::CellFormat::HAlign::Center;
    heading.vertical = platform::CellFormat::VAlign::Center;
    // Rows and columns are 1-based, so (1, 1) is A1 and the formula below lands in A4 with its
    // stored result 3.75.
    first.setText(1, 1, "Объём", heading);
    first.setNumber(2, 1, 1.5);
    first.setNumber(3, 1, 2.25);
    // The leading "=" is given here but must not appear inside the written <f> element checked
    // below.
    first.setFormula(4, 1, "=SUM(A2:A3)", 3.75);
    first.setColumnWidth(2, 30);
    book.addSheet();
    const std::string path = dir.file("book.xlsx");
    std::string error;
    ASSERT_TRUE(book.save(path, &error)) << error;

    const QString workbook = zipEntry(q(path), "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains("name=\"Tank\"") && workbook.contains("name=\"Sheet2\""));
    const QString sheet = zipEntry(q(path), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<f>SUM(A2:A3)</f><v>3.75</v>")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<v>2.25</v>"));
    // Width 30 was set on column 2, and the file stores it as the adjusted value 30.7109375 rather
    // than 30.
    EXPECT_TRUE(sheet.contains("<col min=\"2\" max=\"2\" width=\"30.7109375\""));
    EXPECT_TRUE(zipEntry(q(path), "xl/sharedStrings.xml").contains("<t>Объём</t>"));
    const QString styles = zipEntry(q(path), "xl/styles.xml");
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("<left style=\"thin\">"));
    EXPECT_TRUE(styles.contains("horizontal=\"center\"") && styles.contains("vertical=\"center\""));
}

TEST(SpreadsheetWriter, NumbersAreWrittenInTheCFormWhateverTheLocale)
{
    testsupport::TempDir dir;
    const bool comma = testsupport::useDecimalCommaLocale(dir);
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma";
    char printed[16];
    // Printing under the switched locale records what %f gives while the locale is in effect, for
    // the check after saving.
    snprintf(printed, sizeof printed, "%.1f", 10.5);
    platform::Workbook book;
    book.addSheet().setNumber(1, 1, 10.5);
    const bool saved = book.save(dir.file("b.xlsx"));
    // The locale is reset before any ASSERT so that an early return from the test cannot leave it
    // switched for later tests.
    setlocale(LC_NUMERIC, "C");
    ASSERT_STREQ(printed, "10,5") << "the program's own locale is in effect";
    ASSERT_TRUE(saved);
    EXPECT_TRUE(zipEntry(q(dir.file("b.xlsx")), "xl/worksheets/sheet1.xml").contains("<v>10.5</v>"));
}

TEST(SpreadsheetWriter, AFailedSaveLeavesWhatWasThere)
{
    testsupport::TempDir dir;
    platform::Workbook book;
    // The slash in the sheet name is what makes this save fail.
    book.addSheet("bad/name");
    const std::string path = dir.file("old.xlsx");
    std::ofstream(path) << "old";
    std::string error;
    EXPECT_FALSE(book.save(path, &error));
    EXPECT_FALSE(error.empty());
    // The old file held the 3 bytes "old", so an unchanged size shows it was not replaced.
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";

    // A path in a directory that does not exist must also fail with a message.
    EXPECT_FALSE(platform::Workbook {}.save(dir.file("missing/b.xlsx"), &error));
    EXPECT_FALSE(error.empty());
}

// The library names a failed write in its own terms ("Zip generic error ZIP_ERRNO"); the reason a
// fitter can act on is the system's.
TEST(SpreadsheetWriter, AWriteThatFailsOnAFullDiskGivesTheSystemsReason)
{
    testsupport::TempDir dir;
    platform::Workbook book;
    platform::Worksheet& sheet = book.addSheet();
    // 500 numbers make the sheet large enough to pass the 4096 limit set below.
    for (int row = 1; row <= 500; ++row)
        sheet.setNumber(row, 1, row * 1.5);
    const std::string path = dir.file("old.xlsx");
    const std::string old(20000, 'o');
    testsupport::writeFile(path, old);
    std::string error;
    {
        const testsupport::FileSizeLimit full(4096);
        EXPECT_FALSE(book.save(path, &error));
    }
    EXPECT_EQ(error, std::strerror(EFBIG));
    // The old 20000-byte file is over the limit, so finding it intact shows the save did not write
    // over it in place.
    EXPECT_TRUE(testsupport::readFile(path) == old) << "the old file was replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

// .xlsx writes what XML cannot hold as _xHHHH_: such a text reads back as it was written, and one
// that holds such a sequence itself is written so that an office program shows the sequence.
TEST(SpreadsheetWriter, TextsReadBackAsWrittenEscapesIncluded)
{
    const std::string texts[] = {
        "line\rbreak", "cr\r\nlf", "\x01\x1f control", "_x0041_", "_x000D_ and _x005f_", "_x0041_x0042_",
        "_xD83D__xDE00_", "__x0041__", "_x12_x0041_", "_x0041\r", "tab\there", "  padded  ", "Объём 𝄞",
    };
    testsupport::TempDir dir;
    platform::Workbook book;
    platform::Worksheet& sheet = book.addSheet();
    for (size_t i = 0; i < std::size(texts); ++i)
        sheet.setText(static_cast<int>(i) + 1, 1, texts[i]);
    const std::string path = dir.file("texts.xlsx");
    ASSERT_TRUE(book.save(path));
    const QString strings = zipEntry(q(path), "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("line_x000D_break")) << strings.toStdString();
    // A text that already reads "_x0041_" has its underscore escaped as _x005F_ so that it is
    // shown literally.
    EXPECT_TRUE(strings.contains(">_x005F_x0041_<")) << strings.toStdString();

    platform::SheetFailure failure;
    const auto read = platform::readFirstSheet(path, &failure);
    ASSERT_TRUE(read) << failure;
    for (size_t i = 0; i < std::size(texts); ++i) {
        // Each text sits in column 1 of row i + 1, as it was written.
        const platform::SheetCell* cell = read->at(static_cast<int>(i) + 1, 1);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->text, texts[i]) << i;
    }
}

}  // namespace
