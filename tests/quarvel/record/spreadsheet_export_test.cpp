/*
 * Tests exporting a calibration record to an .xlsx workbook that the desktop is then asked to
 * open. The fixture's opener records each path and holds its OpenOutcome callback until a test
 * calls it. exportSheet pulls the styles, shared strings and first worksheet out of the zip. Tests
 * then find single cells and number formats with regular expressions. The cases cover widths,
 * titles, per-point rows, rounding, the stretched table, a fresh name per export, the delayed "no
 * application" message and write failures.
 */
#include "tests/quarvel/record/protocol_fixture.h"

#include "src/quarvel/record/spreadsheet_export.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace quarvel;

namespace {

using testsupport::zipEntry;

class SpreadsheetExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        // The outcome is stored, not called, so any message about opening appears only once a test
        // invokes outcomes[i].
        dialogs.opener = [this](const QString& path, platform::OpenOutcome outcome) {
            opened << path;
            outcomes.push_back(std::move(outcome));
        };
    }

    // Exports and returns the first sheet's XML.
    QString exportSheet(const CalibrationProtocol& record)
    {
        exportProtocolToSpreadsheet(record, QString::fromStdString(dir.path().string()), dialogs);
        // When nothing was opened, an empty string comes back and styles and strings keep their
        // earlier values.
        if (opened.isEmpty())
            return {};
        // All three entries come from the most recently opened workbook.
        styles = zipEntry(opened.last(), "xl/styles.xml");
        strings = zipEntry(opened.last(), "xl/sharedStrings.xml");
        return zipEntry(opened.last(), "xl/worksheets/sheet1.xml");
    }

    // The cell's XML element, e.g. <c r="A2" s="1"><v>10.5</v></c>.
    static QString cell(const QString& sheet, const QString& ref)
    {
        // The quote required after the reference keeps "A2" from matching "A20". The lazy match
        // ends at a self-closing tag or the first "</c>". No match gives an empty string.
        const QRegularExpression re("<c r=\"" + ref + "\"[^>]*?(/>|>.*?</c>)");
        return re.match(sheet).captured(0);
    }
    // The number format code of a cell's style, or its built-in id as "#id".
    QString numberFormatOf(const QString& sheet, const QString& ref) const
    {
        // A cell without an s attribute falls back to style 0.
        const auto s = QRegularExpression(" s=\"(\\d+)\"").match(cell(sheet, ref));
        const int style = s.hasMatch() ? s.captured(1).toInt() : 0;
        const QString xfs = QRegularExpression("<cellXfs[^>]*>(.*?)</cellXfs>").match(styles).captured(1);
        // Splitting the cellXfs body on "<xf " places each xf element at the index its style
        // number refers to.
        const QStringList xf = xfs.split("<xf ", Qt::SkipEmptyParts);
        const int id = QRegularExpression("numFmtId=\"(\\d+)\"").match(xf.value(style)).captured(1).toInt();
        const auto custom = QRegularExpression("<numFmt numFmtId=\"" + QString::number(id) + "\" formatCode=\"([^\"]*)\"")
                                .match(styles);
        // A declared numFmt with that id gives its formatCode; otherwise "#" plus the built-in id
        // comes back, such as "#22" for the date cell C3.
        return custom.hasMatch() ? custom.captured(1) : "#" + QString::number(id);
    }

    testsupport::TempDir dir;
    testsupport::RecordingMainView dialogs;
    QStringList opened;
    std::vector<platform::OpenOutcome> outcomes;  // the desktop answers when the test says
    QString styles;
    QString strings;
};

TEST_F(SpreadsheetExport, WritesTitlesWidthsAndOneRowPerPoint)
{
    auto record = fixture::threePoints();
    // 0xFB read as a signed byte is -5, the value D2 must show.
    record->NormalTable[0].Temperature = 0xFB;
    const QString sheet = exportSheet(*record);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(opened.last().endsWith(".xlsx"));

    // Widths in characters; the file stores them with the spreadsheet's cell padding.
    for (const auto& [column, width] : {std::pair {1, "20.7109375"}, {2, "12.7109375"}, {3, "20.7109375"}, {4, "15.7109375"}})
        EXPECT_TRUE(sheet.contains(QString("<col min=\"%1\" max=\"%1\" width=\"%2\"").arg(column).arg(width))) << column;

    // Titles are shared strings (t="s"), so their text is looked for in sharedStrings.xml and not
    // in the sheet.
    EXPECT_TRUE(strings.contains("<t>User</t>") && strings.contains("<t>Measured</t>") && strings.contains("<t>Date</t>")
                && strings.contains("<t>Temperature</t>"));
    for (const char* ref : {"A1", "B1", "C1", "D1"})
        EXPECT_TRUE(cell(sheet, ref).contains("t=\"s\"")) << ref;

    EXPECT_TRUE(cell(sheet, "A2").contains("<v>10</v>"));
    EXPECT_TRUE(cell(sheet, "A3").contains("<v>20.5</v>"));
    EXPECT_EQ(numberFormatOf(sheet, "A2"), "0.0");
    EXPECT_TRUE(cell(sheet, "B2").contains("<v>100</v>"));
    EXPECT_TRUE(cell(sheet, "B4").contains("<v>300</v>"));
    EXPECT_TRUE(cell(sheet, "C3").contains("<v>45001.5</v>"));
    EXPECT_EQ(numberFormatOf(sheet, "C3"), "#22");
    EXPECT_TRUE(cell(sheet, "D2").contains("<v>-5</v>")) << "a signed temperature";
    EXPECT_TRUE(cell(sheet, "D3").contains("<v>21</v>"));
    // Three points fill rows 2 to 4 under the title row, so no A5 cell exists.
    EXPECT_TRUE(cell(sheet, "A5").isEmpty());
}

TEST_F(SpreadsheetExport, LitresAreRoundedToOneDecimal)
{
    auto record = fixture::points(1);
    // 12.34 must be stored as 12.3, rounded in the value itself and not only through the "0.0"
    // format.
    record->NormalTable[0].Litres = 12.34f;
    const QString sheet = exportSheet(*record);
    EXPECT_TRUE(cell(sheet, "A2").contains("<v>12.3</v>")) << cell(sheet, "A2").toStdString();
}

TEST_F(SpreadsheetExport, ASinglePointIsExported)
{
    const QString sheet = exportSheet(*fixture::points(1));
    EXPECT_TRUE(cell(sheet, "B2").contains("<v>100</v>"));
}

TEST_F(SpreadsheetExport, AStretchedRecordTakesEveryValueFromTheStretchedTable)
{
    auto record = fixture::points(2);
    // ModeB 0x02 marks the record stretched, so row 3 takes its litres, code and temperature from
    // StretchedTable[1].
    record->Device.ModeB = 0x02;
    record->StretchedTable[1].Litres = 77.0f;
    record->StretchedTable[1].Temperature = 5;
    const QString sheet = exportSheet(*record);
    EXPECT_TRUE(cell(sheet, "A3").contains("<v>77</v>"));
    EXPECT_TRUE(cell(sheet, "B3").contains("<v>2000</v>"));
    EXPECT_TRUE(cell(sheet, "D3").contains("<v>5</v>"));
}

TEST_F(SpreadsheetExport, EveryExportIsANewFile)
{
    auto record = fixture::points(2);
    exportSheet(*record);
    exportSheet(*record);
    // Two exports of the same record get two distinct paths and leave two files, so the second
    // never overwrites the first.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files).size(), 2);
}

// The desktop tells only later whether an application took the workbook (xdg-open's exit): the
// fitter hears then where it was saved.
TEST_F(SpreadsheetExport, AWorkbookNoApplicationOpensIsNamedAsSavedOnceTheDesktopSaysSo)
{
    exportSheet(*fixture::points(1));
    exportSheet(*fixture::points(1));
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // A true outcome adds nothing. A false one names the saved path, and that file must still
    // exist.
    outcomes[0](true);
    outcomes[1](false);
    EXPECT_TRUE(QFile::exists(opened[1]));
    EXPECT_EQ(dialogs.messages(), QStringList {"The file was saved: " + opened[1] +
                                               "\nNo application is set to open files of this type."});
}

// A full disk (here a file-size limit) or a missing folder: no file is left, nothing is opened, and
// the fitter learns which file and why.
TEST_F(SpreadsheetExport, AWorkbookThatCannotBeWrittenIsNamedWithTheReason)
{
    exportProtocolToSpreadsheet(*fixture::points(1), QString::fromStdString(dir.file("missing")), dialogs);
    // With the folder missing, the message names the "Protocol-XXXXXX.xlsx" template path and
    // gives ENOENT's text.
    const QString meant = QString::fromStdString(dir.file("missing/Protocol-XXXXXX.xlsx"));
    EXPECT_EQ(dialogs.messages(), QStringList {"The file " + meant + " could not be written.\n" + std::strerror(ENOENT)});

    dialogs.clear();
    {
        // The limit lasts only for this block. With 300 points, the workbook passes 1024 bytes and
        // the write fails with EFBIG.
        const testsupport::FileSizeLimit full(1024);
        exportProtocolToSpreadsheet(*fixture::points(300), QString::fromStdString(dir.path().string()), dialogs);
    }
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("The file " + QString::fromStdString(dir.file("Protocol-"))));
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QString(" could not be written.\n") + std::strerror(EFBIG)))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // After the failure the directory is empty and nothing was passed to the opener.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

}  // namespace
