/*
 * Tests the main form's document commands end to end: the protocol workbook, the report, the VIGIL
 * file and the printout. ScriptedDialogs answers each dialog in the order its answers were pushed.
 * OpenedDocuments stands in for the desktop's opener, records each path it is given and answers
 * only after the call returns. A test writes a protocol, points the session at it, pushes the
 * dialog answers a command needs, runs the command and then checks the written file, the opened
 * paths and the messages shown.
 */
#include "tests/brindor/forms_fixture.h"
#include "tests/brindor/reports/report_fixture.h"

#include "src/brindor/auto_save_form.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"

#include "platform/gui/open_document.h"
#include "platform/spreadsheet/spreadsheet_reader.h"
#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {

using brindortest::Forms;
using brindortest::kReplyWaitMs;
using testsupport::waitUntil;

// The desktop's opener replaced by a list of what it was given; it answers once the call is over,
// as xdg-open's end does.
struct OpenedDocuments {
    // The paths handed to the opener, in call order.
    QStringList paths;
    // The answer the opener gives, read when each call is made.
    bool opens = true;
    OpenedDocuments()
    {
        // The answer goes through a zero-delay timer, so it arrives from the event loop after the
        // command has returned; a test must spin the loop to see what follows from it.
        platform::setDocumentOpener([this](const QString& path, platform::OpenOutcome opened) {
            paths << path;
            QTimer::singleShot(0, [opened, yes = opens] { opened(yes); });
        });
    }
    // An empty function removes the replacement, so later tests do not record into a destroyed
    // object.
    ~OpenedDocuments() { platform::setDocumentOpener({}); }
};

// Counts the rows from row 2 on that have a cell in column 8, the status column, stopping at the
// first row without one. An unreadable file counts 0.
int pointRows(const std::string& workbook)
{
    const auto sheet = platform::readFirstSheet(workbook);
    int rows = 0;
    while (sheet && sheet->at(rows + 2, 8))
        ++rows;
    return rows;
}

}  // namespace

TEST(ReportForms, TheMainFormsCommandsWriteTheOpenProtocolsDocuments)
{
    testsupport::ScriptedDialogs dialogs;
    OpenedDocuments opened;
    Forms f;
    f.start();
    brindor::TForm1& m = *f.form1;
    testsupport::writeFile(f.dir.file("truck.bdx"), reportfixture::protocol(reportfixture::sixPoints()));
    m.session.ProtocolPath = QString::fromStdString(f.dir.file("truck.bdx"));
    const auto file = [&](const char* name) { return QString::fromStdString(f.dir.file(name)); };

    // The workbook with every point, auto-save being on.
    m.Form7->rgAvtoSaveItems[0]->setChecked(true);
    dialogs.pushButton(QMessageBox::Yes);
    dialogs.pushText(file("all"));
    m.N6Click();
    ASSERT_EQ(opened.paths, QStringList {file("all.xlsx")});
    EXPECT_EQ(pointRows(f.dir.file("all.xlsx")), 6);
    // The progress bar is hidden again once the export ends.
    EXPECT_FALSE(m.ProgressBar1->isVisible());
    // The monitor's closing question runs the same command.
    dialogs.pushButton(QMessageBox::No);
    dialogs.pushText(file("user.xlsx"));
    m.exportProtocol();
    EXPECT_EQ(pointRows(f.dir.file("user.xlsx")), 2);

    // The report is in no menu: its shortcut runs it.
    m.show();
    // The window must be active for the Ctrl+W key event to reach its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    dialogs.pushText(file("report.odt"));
    QTest::keyClick(&m, Qt::Key_W, Qt::ControlModifier);
    // The two workbooks and the report were all handed to the opener, so there are three paths.
    ASSERT_EQ(opened.paths.size(), 3);
    EXPECT_EQ(opened.paths.last(), file("report.odt"));
    // The report's content holds 2345, the measured code of a user point.
    EXPECT_TRUE(testsupport::zipEntry(file("report.odt"), QStringLiteral("content.xml")).contains(QStringLiteral("2345")));

    // VIGIL with the auto-save window's texts: written, not opened.
    dialogs.pushText(file("unit.wlp"));
    // Without the VIGIL box checked the file is JSON, with the points' string under the first
    // sensor's "d" key.
    m.txt1Click();
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(testsupport::readFile(f.dir.file("unit.wlp"))));
    EXPECT_EQ(json.object()[QStringLiteral("sensors")].toArray()[0].toObject()[QStringLiteral("d")].toString(),
              QStringLiteral("|1.234:10:2.345:20"));
    m.Form7->cbforVigil->setChecked(true);
    m.Form7->edPrefixRezString->setText(QStringLiteral("<"));
    m.Form7->edSufixRezString->setText(QStringLiteral(">"));
    dialogs.pushText(file("unit.wlp"));
    dialogs.pushButton(QMessageBox::Yes);  // replace it
    // With the box checked the same values are written as raw text between the prefix and the
    // suffix, and the existing file is replaced only after the "Yes" answer.
    m.txt1Click();
    EXPECT_EQ(testsupport::readFile(f.dir.file("unit.wlp")), "<1234:10:2345:20>");
    // The VIGIL file is written but never opened.
    EXPECT_EQ(opened.paths.size(), 3);
    // Only the replace question names the file; the first write, into a new file, asked nothing.
    EXPECT_EQ(dialogs.messages().filter(QStringLiteral("unit.wlp")).size(), 1);  // the replace question
}

TEST(ReportForms, AWorkbookOrReportNoApplicationOpensIsNamedAsSavedOnceTheDesktopSaysSo)
{
    testsupport::ScriptedDialogs dialogs;
    OpenedDocuments opened;
    // The opener answers that nothing can open the file.
    opened.opens = false;
    Forms f;
    f.start();
    brindor::TForm1& m = *f.form1;
    testsupport::writeFile(f.dir.file("truck.bdx"), reportfixture::protocol(reportfixture::sixPoints()));
    m.session.ProtocolPath = QString::fromStdString(f.dir.file("truck.bdx"));
    for (const char* name : {"truck.xlsx", "truck.odt"}) {
        SCOPED_TRACE(name);
        dialogs.clear();
        const QString file = QString::fromStdString(f.dir.file(name));
        dialogs.pushText(file);
        // The extension picks the command: the workbook export for ".xlsx", otherwise the report.
        QString::fromLatin1(name).endsWith(".xlsx") ? m.N6Click() : m.WORD1Click();
        // Nothing is shown while the opener's answer is still pending.
        EXPECT_TRUE(dialogs.messages().isEmpty());
        // The saved-file message comes only once the deferred "cannot open" answer is processed.
        ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().isEmpty(); }));
        EXPECT_EQ(dialogs.messages(),
                  QStringList {"The file was saved: " + file + "\nNo application is set to open files of this type."});
    }
}

TEST(ReportForms, ThePrintoutHoldsWhatTheFormShows)
{
    auto config = brindortest::sensorConfig(0x83, 1);
    // The sensor reports type byte 176 and serial 12345 to the form.
    config.typeByte = 176;  // KW2
    config.serial = 12345;
    brindortest::Sensor sensor(sim::PtyServer::Options {}, config);
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    brindor::TForm1& m = *f.form1;
    m.resize(900, 700);
    m.show();
    f.open(sensor.path());
    // The form has read the sensor once inclAddress is set.
    ASSERT_TRUE(waitUntil([&] { return m.machine->reads.inclAddress; }, kReplyWaitMs));
    m.TabSheet3->BitBtn5->click();
    // BitBtn5 on TabSheet3 switches the view to TabSheet1, the page that is printed.
    ASSERT_EQ(m.PageControl->currentWidget(), m.TabSheet1);

    // The first print is cancelled.
    dialogs.pushCancel();
    m.N20->trigger();
    const std::string pdf = f.dir.file("form.pdf");
    {
        // The writer is scoped so that it finishes the PDF before the file is read.
        QPdfWriter printer(QString::fromStdString(pdf));
        dialogs.push({QMessageBox::Ok, true, {}, &printer});
        m.N20->trigger();
    }
    const QString text = testsupport::pdfText(QString::fromStdString(pdf));
    EXPECT_TRUE(text.contains(m.TabSheet1->edType->text())) << text.toStdString();
    // The serial is printed zero-padded to six digits.
    EXPECT_TRUE(text.contains(QStringLiteral("012345"))) << text.toStdString();
    // Both prints asked through the dialogs, and the first request was a print dialog.
    ASSERT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[0].kind, platform::DialogRequest::Kind::Print);

    // Printed to a file over that one on a full disk: the old printout stays, and the fitter is told
    // which file and why.
    const std::string old = testsupport::readFile(pdf);
    platform::DialogAnswer toFile;
    toFile.printFile = QString::fromStdString(pdf);
    dialogs.push(toFile);
    {
        // The limit holds only inside this scope. The printout into the existing file fails, the
        // old file stays as it was, and the message names the file and the error text of EFBIG.
        const testsupport::FileSizeLimit full(1024);
        m.N20->trigger();
    }
    EXPECT_TRUE(testsupport::readFile(pdf) == old) << "the old printout was replaced";
    EXPECT_EQ(dialogs.messages(), QStringList {"The file could not be written: " + QString::fromStdString(pdf) + "\n" +
                                               std::strerror(EFBIG)});
    m.COM2Click();
}
