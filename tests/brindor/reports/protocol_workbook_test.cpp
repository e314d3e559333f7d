/*
 * Tests the protocol workbook: ProtocolWorkbook builds a sheet from a protocol file, the test
 * saves it as xlsx and reads the first sheet back. Point rows fill columns 1 to 8: either only the
 * user points in consecutive rows, or every point in row index + 2. Header values go in column 12,
 * with captions in column 9. The fixture sets LanguageIndex to 1 for each test and restores it
 * afterwards, so captions read in that language unless a test switches.
 */
#include "tests/brindor/reports/report_fixture.h"

#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/reports/protocol_workbook.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/spreadsheet/spreadsheet_reader.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using brindor::ProtocolFile;
using brindor::WorkbookPoints;
using reportfixture::Point;
using testsupport::TempDir;

// A cell as read back: a number in its shortest form, a formula with its stored result, a text.
std::string cellText(const platform::SheetData& sheet, int row, int column)
{
    // A cell that was never written reads as an empty string.
    const platform::SheetCell* cell = sheet.at(row, column);
    if (!cell)
        return "";
    // Numbers use up to fifteen significant digits, so 10.5 reads "10.5" and 1234 reads "1234".
    // Texts get a leading apostrophe, so that "'2015" cannot be confused with the number 2015.
    std::string value = cell->kind == platform::SheetCell::Kind::Number
                            ? QString::number(cell->number, 'g', 15).toStdString()
                            : "'" + cell->text;  // a text
    // A formula reads as "=B2->1234": the formula, then its stored result.
    return cell->formula.empty() ? value : "=" + cell->formula + "->" + value;
}

// Columns 1 to 8 of a row, joined by "|".
std::string pointRow(const platform::SheetData& sheet, int row)
{
    std::string text;
    // An empty row reads as kEmpty, seven bars between eight empty cells.
    for (int c = 1; c <= 8; ++c)
        text += (c > 1 ? "|" : "") + cellText(sheet, row, c);
    return text;
}

class ProtocolWorkbookTest : public ::testing::Test {
protected:
    // The captions expected by default are the ones for language 1.
    void SetUp() override { brindor::LanguageIndex = 1; }
    // The value saved when the fixture was built is restored, so a test may change the language
    // freely.
    void TearDown() override { brindor::LanguageIndex = language; }

    // The workbook of a protocol of these lines, saved and read back.
    platform::SheetData workbook(const std::string& lines, WorkbookPoints which = WorkbookPoints::All,
                                 const brindor::SensorHeader& defaults = {})
    {
        // Each call overwrites p.bdx and p.xlsx in the fixture's directory.
        testsupport::writeFile(dir.file("p.bdx"), lines);
        const platform::Workbook book =
            brindor::ProtocolWorkbook(ProtocolFile(QString::fromStdString(dir.file("p.bdx"))), which, defaults).book;
        std::string error;
        // EXPECT is used rather than ASSERT because the helper returns a value. A failed save
        // still returns a sheet, an empty one, whose every cell reads "".
        EXPECT_TRUE(book.save(dir.file("p.xlsx"), &error)) << error;
        auto sheet = platform::readFirstSheet(dir.file("p.xlsx"));
        EXPECT_TRUE(sheet);
        return sheet ? *sheet : platform::SheetData {};
    }

    const int language = brindor::LanguageIndex;
    TempDir dir;
};

const std::string kEmpty = "|||||||";

}  // namespace

TEST_F(ProtocolWorkbookTest, UserPointsInConsecutiveRowsOrEveryPointAtItsIndex)
{
    const std::string lines = reportfixture::protocol(reportfixture::sixPoints());
    // Point 0 as a row: the litres, the code, the time, a formula repeating column B of the same
    // row, C, the clock time, 21 and the status.
    const std::string row0 = "10.5|1234|0|=B2->1234|30000|'9:05:00|21|'User Save";

    // User points fill consecutive rows from 2; row 4 is empty after the two user points.
    const platform::SheetData user = workbook(lines, WorkbookPoints::UserSaved);
    EXPECT_EQ(pointRow(user, 2), row0);
    EXPECT_EQ(pointRow(user, 3), "20|2345|30|=B3->2345|30003|'9:05:03|21|'User Save");
    EXPECT_EQ(pointRow(user, 4), kEmpty);

    // With every point, point i sits in row i + 2, so the auto-saved point 1 is in row 3 and point
    // 5 is in row 7.
    const platform::SheetData all = workbook(lines, WorkbookPoints::All);
    EXPECT_EQ(pointRow(all, 2), row0);
    EXPECT_EQ(pointRow(all, 3), "11|1500|10|=B3->1500|30001|'9:05:01|21|'Auto Save");
    EXPECT_EQ(pointRow(all, 5), "20|2345|30|=B5->2345|30003|'9:05:03|21|'User Save");
    EXPECT_EQ(pointRow(all, 7), "22|2500|50|=B7->2500|30005|'9:05:05|21|'Save Before Exit");
    EXPECT_EQ(pointRow(all, 8), kEmpty);
}

TEST_F(ProtocolWorkbookTest, APointThatDoesNotReadLeavesItsRowEmptyAndOneWithoutStatusIsAutoSaved)
{
    // Point 6 is missing, point 7 has no status, point 8 no C; points 9 and 11 do not read, point
    // 10 has its litres with a point.
    std::vector<Point> points = reportfixture::sixPoints();
    points.push_back({7, "", 2600, "0023,00"});
    points.push_back({8, "Save Before Exit", 2700, "0024,00", "FilterC"});
    points.push_back({9, "User Save", 2800, "0025,00", "FilterN"});
    points.push_back({10, "User Save", 2900, "0026.50"});
    points.push_back({11, "User Save", 3000, "26,5x"});
    const std::string lines = reportfixture::protocol(points);

    const platform::SheetData all = workbook(lines);
    // Row 8 is point 6's, which does not exist, so it stays empty.
    EXPECT_EQ(pointRow(all, 8), kEmpty);
    // A point without a status is written as Auto Save.
    EXPECT_EQ(pointRow(all, 9), "23|2600|70|=B9->2600|30007|'9:05:07|21|'Auto Save");
    // A point without FilterC keeps its row, with column 5 left empty.
    EXPECT_EQ(pointRow(all, 10), "24|2700|80|=B10->2700||'9:05:08|21|'Save Before Exit");
    // Point 9 lacks FilterN, so its whole row stays empty.
    EXPECT_EQ(pointRow(all, 11), kEmpty);
    // Litres written with a dot, "0026.50", read as 26.5.
    EXPECT_EQ(pointRow(all, 12), "26.5|2900|100|=B12->2900|30010|'9:05:010|21|'User Save");
    EXPECT_EQ(pointRow(all, 13), kEmpty);

    const platform::SheetData user = workbook(lines, WorkbookPoints::UserSaved);
    EXPECT_EQ(cellText(user, 3, 2), "2345");
    // Among the user points, the unreadable points 9 and 11 are skipped and point 10 follows point
    // 2 directly in row 4.
    EXPECT_EQ(pointRow(user, 4), "26.5|2900|100|=B4->2900|30010|'9:05:010|21|'User Save");
    EXPECT_EQ(pointRow(user, 5), kEmpty);
}

TEST_F(ProtocolWorkbookTest, HeaderValuesByTheProtocolsVersion)
{
    // The same header, coded (version 100) and in the 8-bit form of the first releases.
    const std::string numbers = "UpDown2=120\nUpDown3=450\nLengthProbe=700\nCAPDAC=0012\nCAPOFF=33000\nSN=004711\n";
    const std::string coded = "CompanyName=" + brindor::StrToUTF16(QString::fromUtf8("Лиана")) +
                              "\nYear=" + brindor::StrToUTF16(QStringLiteral("2015")) + "\n" + numbers;
    // The legacy form stores the company name as plain 8-bit bytes and the year uncoded, with
    // version 0, and must read to the same cells as the coded one.
    const std::string legacy = "CompanyName=\xCB\xE8\xE0\xED\xE0\nYear=2015\n" + numbers;
    const std::vector<Point> points = {{0, "User Save", 1234, "0010,50"}};
    // The same header is tried at version 100 and at version 0.
    for (const auto& [header, version] : {std::pair {coded, 100}, std::pair {legacy, 0}}) {
        SCOPED_TRACE(version);
        const platform::SheetData sheet = workbook(reportfixture::protocol(points, header, version));
        EXPECT_EQ(cellText(sheet, 3, 12), "'Лиана");
        EXPECT_EQ(cellText(sheet, 8, 12), "'2015");  // a header text stays text
        EXPECT_EQ(cellText(sheet, 10, 12), "120");
        EXPECT_EQ(cellText(sheet, 11, 12), "450");
        EXPECT_EQ(cellText(sheet, 12, 12), "700");
        // CAPDAC "0012" is written as the number 12, and SN "004711" as 4711.
        EXPECT_EQ(cellText(sheet, 15, 12), "12");
        EXPECT_EQ(cellText(sheet, 17, 9), "'SN:");
        EXPECT_EQ(cellText(sheet, 17, 12), "4711");
        EXPECT_EQ(cellText(sheet, 4, 12), "");  // Firma is missing
        // C only from the coded version on.
        EXPECT_EQ(cellText(sheet, 2, 5), version >= 100 ? "30000" : "");
    }
}

TEST_F(ProtocolWorkbookTest, ScaleRowsByTheSensorGenerationTheProtocolRecorded)
{
    // Defaults supply the scale values that a protocol's header lacks.
    const brindor::SensorHeader defaults {100, 60000, 7, 8, QStringLiteral("710"), QStringLiteral("10,0000"),
                                           QStringLiteral("02,10"), 0, 0};
    const std::string fsm = "Version_H=8\nDownCodeCapacyty20=1200\nTypeProbe=" +
                            brindor::StrToUTF16(QStringLiteral("440")) + "\nOrsanaFuel=02,05\n";
    struct Case {
        std::string header;
        std::vector<std::string> values;  // column 12 of rows 20 to 24
    };
    // With Version_H 8 the header gives rows 20, 22 and 24. Row 22's "440" stays text, and "02,05"
    // reads as 2.05; the other two rows come from the defaults. Version_H 5 fills only rows 20 and
    // 21, and Version_H 2 or no header fills none.
    const Case cases[] = {
        {fsm, {"1200", "8", "'440", "10", "2.05"}},  // a missing value is the scale page's
        {"Version_H=5\nDownCodeCapacyty=900\n", {"900", "60000", "", "", ""}},
        {"Version_H=2\nDownCodeCapacyty=900\n", {"", "", "", "", ""}},
        {"", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const platform::SheetData sheet = workbook(reportfixture::protocol({}, c.header), WorkbookPoints::All, defaults);
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(cellText(sheet, 20 + r, 12), c.values[r]) << "row " << 20 + r;
        // The caption in column 9 of row 22 is there exactly when its value is.
        EXPECT_EQ(cellText(sheet, 22, 9).empty(), c.values[2].empty());
    }
}

TEST_F(ProtocolWorkbookTest, CaptionsInTheCurrentLanguage)
{
    const std::string lines = reportfixture::protocol({}, "Version_H=8\n");
    struct Case {
        int language;
        std::string litres, company, scaleStart;
    };
    const Case cases[] = {
        {1, "'Пользовательские", "'Название компании", "'Начало шкалы. В коде емкости,  C"},
        {0, "'Volume, l", "'Company name", "'Start of scale. The code capacitance, C"},
    };
    for (const Case& c : cases) {
        // The language is switched for each case; TearDown restores it after the test.
        brindor::LanguageIndex = c.language;
        const platform::SheetData sheet = workbook(lines);
        EXPECT_EQ(cellText(sheet, 1, 1), c.litres);
        // The diagram caption reads the same in both languages, and column 8 of the caption row
        // stays empty.
        EXPECT_EQ(cellText(sheet, 1, 4), "'DATA FOR DIAGRAM");
        EXPECT_EQ(cellText(sheet, 1, 8), "");
        EXPECT_EQ(cellText(sheet, 3, 9), c.company);
        EXPECT_EQ(cellText(sheet, 20, 9), c.scaleStart);
    }
}
