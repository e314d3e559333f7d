/*
 * Tests the calibration report that CalibrationReport builds as a QTextDocument from a protocol
 * file. The report holds a title, a table of the user points and the job's captions, and it ends
 * with two signature lines. The checks read the table straight from the document, the printed text
 * from a PDF written through asPdf, and the styles from an ODT's content.xml. Only user-saved
 * points whose values read make it into the table.
 */
#include "tests/brindor/reports/report_fixture.h"

#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/reports/calibration_report.h"

#include "platform/report/report_files.h"
#include "tests/support/document_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextTable>

namespace {

using testsupport::TempDir;

// The table's cells, a row per line, cells joined by "|".
QStringList tableRows(QTextDocument& document)
{
    // Collects the cells of every table directly under the root frame; a table nested inside
    // another frame is not seen.
    QStringList rows;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    // A cell's text runs from its first to its last cursor position; selectedText
                    // gives it as one string.
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextCursor cursor = cell.firstCursorPosition();
                    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                    cells << cursor.selectedText();
                }
                rows << cells.join(QLatin1Char('|'));
            }
    return rows;
}

std::unique_ptr<QTextDocument> report(const TempDir& dir, const std::string& lines)
{
    // Each call overwrites p.bdx, so a test builds one report per directory at a time.
    testsupport::writeFile(dir.file("p.bdx"), lines);
    return brindor::CalibrationReport(brindor::ProtocolFile(QString::fromStdString(dir.file("p.bdx"))));
}

}  // namespace

TEST(CalibrationReport, TheUserPointsTheJobsDataAndTheSignatures)
{
    TempDir dir;
    // The header's texts are coded with StrToUTF16, the form a version-100 protocol stores.
    const std::string header = "CompanyName=" + brindor::StrToUTF16(QString::fromUtf8("ООО Лиана")) +
                               "\nProizvMashine=" + brindor::StrToUTF16(QStringLiteral("MAN")) +
                               "\nUpDown2=400\nNameUser=" + brindor::StrToUTF16(QString::fromUtf8("Иванов")) + "\n";
    const auto document = report(dir, reportfixture::protocol(reportfixture::sixPoints(), header));

    // Beneath the header row there is one row per user point, numbered from 1: 10.5 litres show as
    // "10,5" and 20 as "20".
    EXPECT_EQ(tableRows(*document), QStringList({QString::fromUtf8("№|Пользовательские, л.|Измеренные, код"),
                                                 QStringLiteral("1|10,5|1234"), QStringLiteral("2|20|2345")}));
    const QTextBlock title = document->begin();
    EXPECT_EQ(title.text(), QString::fromUtf8("Результаты тарирования."));
    // The title is centred and set in 15-point type.
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(title.begin().fragment().charFormat().fontPointSize(), 15);

    // The closing lines and the signatures, as the printed page reads.
    const std::string pdf = dir.file("report.pdf");
    // The document is printed to a PDF, so that the captions are checked as the page reads.
    ASSERT_TRUE(platform::replaceFile(pdf, platform::asPdf([&](QPagedPaintDevice& page) { document->print(&page); })));
    const QString text = testsupport::pdfText(QString::fromStdString(pdf));
    for (const char* line : {"Результаты тарирования.", "Название компании: ООО Лиана", "Производитель ТС: MAN",
                             "Гос. номер ТС:", "Объем бака: 400", "Тарировку выполнил: Иванов",
                             "Представитель заказчика:", "Подпись исполнителя", "Подпись заказчика", "10,5", "2345"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    // 1500 is the code of an auto-saved point, which the report leaves out.
    EXPECT_FALSE(text.contains(QStringLiteral("1500")));  // an auto-saved point
    // Each signature line ends in fourteen underscores, and the two captions are separated by
    // fifteen spaces.
    const QString underscores(14, QLatin1Char('_'));
    EXPECT_TRUE(document->toPlainText().endsWith(QString::fromUtf8("Представитель заказчика: \n\n\nПодпись исполнителя ") +
                                                 underscores + QString(15, QLatin1Char(' ')) +
                                                 QString::fromUtf8("Подпись заказчика ") + underscores));
}

TEST(CalibrationReport, TheTableTakesLitresWithAPointAndLeavesOutAPointThatDoesNotRead)
{
    TempDir dir;
    // Point 1's litres use a dot and still read as 37,05. Point 2 lacks FilterN, point 3 has empty
    // litres and point 4 has no status, so all three are left out.
    const auto document = report(dir, reportfixture::protocol({{0, "User Save", 1234, "0010,50"},
                                                               {1, "User Save", 1300, "0037.05"},
                                                               {2, "User Save", 1400, "0040,00", "FilterN"},
                                                               {3, "User Save", 1500, ""},
                                                               {4, "", 1600, "0050,00"}}));
    EXPECT_EQ(tableRows(*document), QStringList({QString::fromUtf8("№|Пользовательские, л.|Измеренные, код"),
                                                 QStringLiteral("1|10,5|1234"), QStringLiteral("2|37,05|1300")}));
}

TEST(CalibrationReport, WithoutAProtocolOnlyTheTablesHeaderAndTheCaptions)
{
    // An empty path gives a report with only the header row of the table, and the tank volume
    // shows 0.
    const auto document = brindor::CalibrationReport(brindor::ProtocolFile(QString()));
    EXPECT_EQ(tableRows(*document).size(), 1);
    EXPECT_TRUE(document->toPlainText().contains(QString::fromUtf8("Объем бака: 0")));
}

TEST(CalibrationReport, WrittenAsAnOdtWithItsTable)
{
    TempDir dir;
    const auto document = report(dir, reportfixture::protocol(reportfixture::sixPoints()));
    const std::string odt = dir.file("report.odt");
    // The ODT is built from the same document, so its table must carry the same cells.
    ASSERT_TRUE(platform::replaceFile(odt, platform::asOdt(*document)));
    const QString content = testsupport::zipEntry(QString::fromStdString(odt), QStringLiteral("content.xml"));
    // The word processor's table of thin borders only, with the columns' widths in points.
    EXPECT_TRUE(content.contains(QStringLiteral("style:column-width=\"120pt\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("fo:border=\"0.375pt solid #000000\"")));
    EXPECT_FALSE(content.contains(QStringLiteral("fo:background-color")));
    EXPECT_TRUE(content.contains(QString::fromUtf8("Пользовательские, л.")));
    EXPECT_TRUE(content.contains(QStringLiteral("10,5")));
}
