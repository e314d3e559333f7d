#include "platform/report/report_files.h"

#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QPagedPaintDevice>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

// On a full disk Qt's writers go on past the failed write and say they are done: the old file must
// survive byte for byte, and the reason come back.
TEST(ReportFiles, AWriteThatFailsLeavesTheOldFileAndSaysWhy)
{
    QTextDocument document;
    buildReport(document);
    struct Case {
        const char* name;
        platform::FileFiller fill;
    };
    const Case cases[] = {
        {"odt", platform::asOdt(document)},
        {"pdf", platform::asPdf([&](QPagedPaintDevice& page) { document.print(&page); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.file("report");
        const std::string old(3000, 'o');
        testsupport::writeFile(path, old);
        std::string error;
        {
            const testsupport::FileSizeLimit full(1024);
            EXPECT_FALSE(platform::replaceFile(path, c.fill, &error));
        }
        EXPECT_EQ(error, std::strerror(EFBIG));
        EXPECT_TRUE(testsupport::readFile(path) == old) << "the old file was replaced";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
    }
}

// Qt's .odt writer stops its XML at half a character (a surrogate without its pair) and says it is
// done: such a document is refused with its reason, and the old file stays.
TEST(ReportFiles, ADocumentHoldingHalfACharacterIsNotWritten)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("report.odt");
    testsupport::writeFile(path, "old");
    QTextDocument document;
    buildReport(document);
    QTextCursor(&document).insertText(QStringLiteral("Norvik ") + QChar(0xD83D) + QStringLiteral(" Ltd"));
    std::string error;
    EXPECT_FALSE(platform::replaceFile(path, platform::asOdt(document), &error));
    EXPECT_NE(error.find("half a character"), std::string::npos) << error;
    EXPECT_EQ(testsupport::readFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}
