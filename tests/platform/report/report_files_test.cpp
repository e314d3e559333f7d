#include "platform/report/report_files.h"

#include "tests/support/document_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPagedPaintDevice>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

using testsupport::pdfText;
using testsupport::zipEntry;

QString q(const std::string& s) { return QString::fromStdString(s); }

// A title and a table of points, as a calibration report holds them.
void buildReport(QTextDocument& document)
{
    QTextCursor cursor(&document);
    cursor.insertText(QString::fromUtf8("Протокол калибровки"));
    cursor.insertBlock();
    QTextTable* table = cursor.insertTable(2, 2);
    const char* cells[] = {"Литры", "Код", "10,5", "1234"};
    for (int i = 0; i < 4; ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString::fromUtf8(cells[i]));
}

}  // namespace

TEST(ReportFiles, ADocumentBecomesAnOdtWithItsParagraphsAndTable)
{
    testsupport::TempDir dir;
    QTextDocument document;
    buildReport(document);
    const std::string path = dir.file("report.odt");
    std::string error;
    ASSERT_TRUE(platform::replaceFile(path, platform::asOdt(document), &error)) << error;

    EXPECT_EQ(zipEntry(q(path), "mimetype"), "application/vnd.oasis.opendocument.text");
    const QString content = zipEntry(q(path), "content.xml");
    EXPECT_TRUE(content.contains(QString::fromUtf8("Протокол калибровки")));
    EXPECT_TRUE(content.contains("<table:table ")) << content.toStdString();
    EXPECT_EQ(content.count("<table:table-cell "), 4);
    EXPECT_TRUE(content.contains("10,5") && content.contains(QString::fromUtf8("Литры")));
}

TEST(ReportFiles, APrintedDocumentKeepsItsTextInThePdf)
{
    testsupport::TempDir dir;
    QTextDocument document;
    buildReport(document);
    const std::string path = dir.file("report.pdf");
    std::string error;
    ASSERT_TRUE(platform::replaceFile(path, platform::asPdf([&](QPagedPaintDevice& page) { document.print(&page); }), &error))
        << error;
    const QString text = pdfText(q(path));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Протокол калибровки"))) << text.toStdString();
    EXPECT_TRUE(text.contains("1234"));
}
