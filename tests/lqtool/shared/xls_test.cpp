#include "tests/lqtool/shared/tare_workbook.h"

#include "src/lqtool/shared/tare_grid.h"
#include "src/lqtool/shared/xls.h"

#include "tests/support/decimal_comma_locale.h"
#include "tests/support/sheet_failure.h"
#include "tests/support/stored_zip.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <clocale>

using lqtool::CellTable;

namespace {

constexpr size_t kManyRows = 1000;  // a limit none of the small sheets here reaches

// A grid of the editors' shape: titles, row numbers, litres and codes.
CellTable tareCells(const std::vector<std::pair<std::string, std::string>>& rows)
{
    CellTable cells {{"№", "Литры", "Код"}};
    for (const auto& [litres, code] : rows)
        cells.push_back({std::to_string(cells.size()), litres, code});
    return cells;
}

CellTable readBack(const std::string& path, size_t columns = 3)
{
    CellTable grid {std::vector<std::string>(columns, "title")};
    lqtool::SheetImport import;
    EXPECT_TRUE(lqtool::Xls_To_StringGrid(grid, path, kManyRows, &import)) << import.failure.value_or(platform::SheetFailure {});
    return grid;
}

}  // namespace

TEST(Xls, CellNamesAndFileNames)
{
    EXPECT_EQ(lqtool::XlsCellName(6, 3), "C6");
    EXPECT_EQ(lqtool::XlsCellName(1, 26), "Z1");
    EXPECT_EQ(lqtool::XlsCellName(25, 27), "AA25");

    const std::pair<const char*, const char*> asChosen[] = {
        {"/t/table.xls", "/t/table.xlsx"}, {"/t/table.XLS", "/t/table.XLSx"}, {"/t/table.xlsx", "/t/table.xlsx"},
        {"/t/table.XLSX", "/t/table.XLSX"}, {"/t/table", "/t/table"},        {"/t.d/table", "/t.d/table"},
        {"/t/table.ods", "/t/table.ods"},
    };
    for (const auto& [chosen, saved] : asChosen)
        EXPECT_EQ(lqtool::WorkbookFileName(chosen), saved) << chosen;
    EXPECT_EQ(lqtool::WorkbookFileName("/t.d/table", true), "/t.d/table.xlsx");
    EXPECT_EQ(lqtool::WorkbookFileName("/t/table.xls", true), "/t/table.xlsx");
}

TEST(Xls, ASavedGridReadsBackToTheSameTextsInEveryLocale)
{
    testsupport::TempDir dir;
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "decimal comma" : "C");
        if (comma && !testsupport::useDecimalCommaLocale(dir))
            GTEST_SKIP() << "no locale with a decimal comma";
        const std::string half = comma ? "12,5" : "12.5";
        const std::string foreign = comma ? "12.5" : "12,5";  // not a number here: stays text
        const CellTable grid = tareCells({{half, "1500"}, {"0", "-3"}, {"1e3", ""}, {foreign, "004321"},
                                          {"Литры", "65535"}, {"", ""}});
        EXPECT_EQ(lqtool::CellNumber(half), 12.5);
        EXPECT_FALSE(lqtool::CellNumber(foreign));
        EXPECT_FALSE(lqtool::CellNumber("004321"));
        EXPECT_FALSE(lqtool::CellNumber("0x10"));

        const std::string path = dir.file(comma ? "comma.xlsx" : "c.xlsx");
        std::string error;
        ASSERT_TRUE(lqtool::SaveAsExcelFile(grid, "Tare table", path, &error)) << error;
        CellTable read = readBack(path);
        ASSERT_EQ(read.size(), grid.size() - 1) << "the trailing empty row is no sheet row";
        for (size_t r = 1; r < read.size(); ++r) {
            EXPECT_EQ(read[r][0], "") << "row numbers are not saved";
            EXPECT_EQ(read[r][1], grid[r][1] == "1e3" ? "1000" : grid[r][1]) << r;
            EXPECT_EQ(read[r][2], grid[r][2]) << r;
        }
        EXPECT_EQ(read[0][0], "title");
        setlocale(LC_NUMERIC, "C");
    }
}

// A grid's texts that a sheet could take for something else: whole numbers past 15 digits,
// numbers a sheet cannot hold as written, and the sequences .xlsx uses as escapes.
TEST(Xls, ASavedGridReadsBackWholeNumbersAndEscapesAsTheyWere)
{
    const std::pair<std::string, std::string> cases[] = {
        {"1234567890123456", "1234567890123456"},     // a number, kept whole
        {"-9007199254740991", "-9007199254740991"},   // below 2^53 a sheet holds every whole number
        {"9007199254740993", "9007199254740993"},     // past it: kept as text
        {"1234567890123456.0", "1234567890123456.0"}, // 16 significant digits but whole: text
        {"12345678901234560", "12345678901234560"},   // 16 significant digits past 2^53: text
        {"0.1234567890123456", "0.1234567890123456"}, // 16 significant digits: text
        {"0.123456789012345", "0.123456789012345"},   // 15: a number
        {"1e3", "1000"},
        {"line\rbreak", "line\rbreak"},
        {"_x0041_", "_x0041_"},
        {"_x000D_", "_x000D_"},
    };
    lqtool::CellTable grid {{"", "", ""}};
    for (const auto& [text, read] : cases)
        grid.push_back({"", text, ""});
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(lqtool::SaveAsExcelFile(grid, "Tare table", dir.file("texts.xlsx"), &error)) << error;
    const CellTable read = readBack(dir.file("texts.xlsx"));
    ASSERT_EQ(read.size(), grid.size());
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read[i + 1][1], cases[i].second) << cases[i].first;
}

TEST(Xls, ImportsTheFirstSheetOfEveryFormatIntoTheGridsColumns)
{
    testsupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(lqtool::SaveAsExcelFile(CellTable {{"", "", "", ""}, {"", "10.5", "1000", "ignored"}, {"", "20", "2000"},
                                                   {"", "30", "3000"}},
                                        "Tare table", dir.file("tare.xlsx"), &error));
    for (const std::string& path : {dir.file("tare.xlsx"), std::string(FIXTURES "/tare.ods"), std::string(FIXTURES "/tare.xls")}) {
        SCOPED_TRACE(path);
        CellTable grid = tareCells({{"1.0", "1"}, {"2.0", "2"}, {"3.0", "3"}, {"4.0", "4"}, {"5.0", "5"}});
        ASSERT_TRUE(lqtool::Xls_To_StringGrid(grid, path, kManyRows));
        EXPECT_EQ(grid, (CellTable {{"№", "Литры", "Код"}, {"", "10.5", "1000"}, {"", "20", "2000"}, {"", "30", "3000"}}));
    }
}

TEST(Xls, ASheetEndingAtB1GivesOneRow)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(lqtool::SaveAsExcelFile(CellTable {{"", "", ""}, {"", "7", "70"}}, "Tare table", dir.file("b1.xlsx")));
    EXPECT_EQ(readBack(dir.file("b1.xlsx")), (CellTable {{"title", "title", "title"}, {"", "7", "70"}}));
    ASSERT_TRUE(lqtool::SaveAsExcelFile(CellTable {{"", "", ""}, {"", "", ""}}, "Tare table", dir.file("none.xlsx")));
    EXPECT_EQ(readBack(dir.file("none.xlsx")).size(), 2u) << "an empty sheet still gives one data row";
}

TEST(Xls, ASheetWithMoreRowsThanAllowedLeavesTheGridAsItWas)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(lqtool::SaveAsExcelFile(tareCells({{"10", "100"}, {"20", "200"}, {"30", "300"}}), "Tare table",
                                        dir.file("three.xlsx")));
    writeFarDownWorkbook(dir.file("far.xlsx"));
    const CellTable before = tareCells({{"1.0", "1"}});
    const struct {
        const char* file;
        size_t maxRows;
        bool read;
        int sheetRows;
    } cases[] = {
        {"three.xlsx", 3, true, 3},
        {"three.xlsx", 2, false, 3},
        {"far.xlsx", 961, false, 1048576},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " within " + std::to_string(c.maxRows));
        CellTable grid = before;
        lqtool::SheetImport import;
        const bool read = lqtool::Xls_To_StringGrid(grid, dir.file(c.file), c.maxRows, &import);
        EXPECT_EQ(read, c.read);
        EXPECT_FALSE(import.failure);
        EXPECT_EQ(import.sheetRows, c.sheetRows);
        if (read)
            EXPECT_EQ(grid.size(), 4u);
        else
            EXPECT_EQ(grid, before);
    }
}

TEST(Xls, AFileThatCannotBeReadOrWrittenLeavesEverythingAsItWas)
{
    testsupport::TempDir dir;
    const CellTable before = tareCells({{"1.0", "1"}});
    ASSERT_TRUE(lqtool::SaveAsExcelFile(tareCells({{"10.0", "100"}, {"20.0", "200"}}), "Tare table", dir.file("whole.xlsx")));
    const std::string bytes = testsupport::readFile(dir.file("whole.xlsx"));
    testsupport::writeFile(dir.file("cut.xlsx"), bytes.substr(0, bytes.size() / 2));
    for (const std::string& path : {dir.file("cut.xlsx"), dir.file("missing.xls")}) {
        CellTable grid = before;
        lqtool::SheetImport import;
        EXPECT_FALSE(lqtool::Xls_To_StringGrid(grid, path, kManyRows, &import));
        EXPECT_TRUE(import.failure);
        EXPECT_EQ(grid, before);
    }
    std::string error;
    EXPECT_FALSE(lqtool::SaveAsExcelFile(before, "Tare table", dir.file("missing/t.xlsx"), &error));
    EXPECT_FALSE(error.empty());
}

// Beside the grid an import tells the sheet's used range, which reaches rows of formulas alone
// (an .xls by its dimensions), whether formulas were read, and why a file was refused. Rows whose
// values all lie past the grid's columns, which the reader leaves out, still count as rows.
TEST(Xls, TellsTheUsedRowsWhetherFormulasWereReadAndWhyAFileWasRefused)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("formulas.xlsx"),
                           testsupport::xlsxWorkbook("<row r=\"1\"><c r=\"A1\"><v>10</v></c></row>"
                                                     "<row r=\"5\"><c r=\"B5\"><f>A1*2</f></c></row>"));
    testsupport::writeFile(dir.file("notes.xlsx"),
                           testsupport::xlsxWorkbook("<row r=\"1\"><c r=\"A1\"><v>10</v></c></row>"
                                                     "<row r=\"4\"><c r=\"E4\"><v>5</v></c></row>"));
    const struct {
        std::string path;
        int sheetRows, usedRows;
        bool formulasRead;
    } cases[] = {{FIXTURES "/formula_rows.xls", 3, 4, false},
                 {dir.file("formulas.xlsx"), 1, 5, true},
                 {dir.file("notes.xlsx"), 4, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CellTable grid {{"", "", ""}};
        lqtool::SheetImport import;
        ASSERT_TRUE(lqtool::Xls_To_StringGrid(grid, c.path, kManyRows, &import));
        EXPECT_FALSE(import.failure);
        EXPECT_EQ(import.sheetRows, c.sheetRows);
        EXPECT_EQ(import.usedRows, c.usedRows);
        EXPECT_EQ(import.formulasRead, c.formulasRead);
        EXPECT_EQ(grid.size(), static_cast<size_t>(c.sheetRows) + 1);
    }

    CellTable grid {{"", "", ""}};
    lqtool::SheetImport import;
    EXPECT_FALSE(lqtool::Xls_To_StringGrid(grid, dir.file("missing.xlsx"), kManyRows, &import));
    ASSERT_TRUE(import.failure);
    EXPECT_EQ(import.failure->reason, platform::SheetReason::FileMissing);
}

// A text longer than a grid cell shows comes cut, ended with "…": what is kept of a text that is
// no number ("15" or "2000", many spaces, a letter) never reads as one, so the tank table stores
// only the rows of numbers under either code rule, and the fitter hears of the other two. A number
// that only the blanks around it make long ("40" and 255 spaces, as a fixed-width column pads it;
// tabs) comes without them and is the number it was.
TEST(Xls, ACutTextIsNoNumberInTheTankTable)
{
    std::setlocale(LC_ALL, "C");
    const std::string spaces(300, ' ');
    const auto text = [](const std::string& at, const std::string& t) {
        return "<c r=\"" + at + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + t + "</t></is></c>";
    };
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("cut.xlsx"),
                           testsupport::xlsxWorkbook("<row r=\"1\">" + text("A1", "15" + spaces + "x") + "<c r=\"B1\"><v>1000</v></c></row>"
                                                     "<row r=\"2\"><c r=\"A2\"><v>20</v></c>" + text("B2", "2000" + spaces + "x") + "</row>"
                                                     "<row r=\"3\"><c r=\"A3\"><v>30</v></c><c r=\"B3\"><v>3000</v></c></row>"
                                                     "<row r=\"4\">" + text("A4", "40" + std::string(255, ' ')) +
                                                     text("B4", spaces + "\t4000\t" + spaces) + "</row>"));
    const CellTable cells = readBack(dir.file("cut.xlsx"));
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_TRUE(cells[1][1].starts_with("15 ") && cells[1][1].ends_with(" …")) << cells[1][1];
    EXPECT_TRUE(cells[2][2].starts_with("2000 ") && cells[2][2].ends_with(" …")) << cells[2][2];
    EXPECT_EQ(cells[4][1], "40");
    EXPECT_EQ(cells[4][2], "4000");
    for (const auto rule : {lqtool::TareGrid::CodeRule::Rounded, lqtool::TareGrid::CodeRule::WholeOnly}) {
        lqtool::TareGrid grid(rule);
        grid.Import(cells);
        std::array<lqtool::TarePoint, 4> table {};
        const lqtool::TareGrid::Stored stored = grid.Store(table);
        EXPECT_EQ(stored.count, 2u);
        EXPECT_EQ(table[0], (lqtool::TarePoint {3000, 30}));
        EXPECT_EQ(table[1], (lqtool::TarePoint {4000, 40}));
        EXPECT_EQ(grid.rowsLeftOut(4), 2);
    }
}

// Whatever a sheet holds, the grid takes its cells from row and column 1 on and is never sized
// by more than they or the sheet's last row reach within the limit: a cell at a row below 1 or
// past the limit cannot index it.
TEST(Xls, AGridTakesOnlyTheCellsWithinTheSheetWhateverItsLastRowSays)
{
    platform::SheetData sheet;
    const platform::SheetCell x {platform::SheetCell::Kind::Text, "x", 0, {}};
    for (const auto& at : std::vector<std::pair<int, int>> {{-1, 1}, {0, 2}, {2, -3}, {2, 1}, {INT_MIN, INT_MIN}})
        sheet.cells[at] = x;
    sheet.lastRow = -5;
    CellTable grid {{"t", "t", "t"}};
    ASSERT_TRUE(lqtool::SheetToStringGrid(grid, sheet, 3));
    EXPECT_EQ(grid, (CellTable {{"t", "t", "t"}, {"", "", ""}, {"", "x", ""}}));

    sheet.cells[{INT_MAX, 1}] = x;
    sheet.lastRow = 1;
    lqtool::SheetImport import;
    EXPECT_FALSE(lqtool::SheetToStringGrid(grid, sheet, 3, &import));
    EXPECT_EQ(import.sheetRows, INT_MAX);
    EXPECT_EQ(grid.size(), 3u);
}
