/*
 * Checks that a widget painted onto PDF pages through platform::paintWidgetToPage keeps its labels
 * as extractable text, and that platform::askPrint replaces the chosen file only when the write
 * succeeds. The first test writes through platform::replaceFile with the painter wrapped by
 * platform::asPdf. The second scripts the print dialog's answer with ScriptedDialogs and runs each
 * case in a fresh temporary folder, once without a limit and once under a file size limit.
 */
#include "platform/gui/widget_printout.h"

#include "platform/gui/dialogs.h"
#include "platform/report/report_files.h"
#include "tests/support/document_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPagedPaintDevice>
#include <QVBoxLayout>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

TEST(WidgetPrintout, AFormPrintsWithItsTextsAsText)
{
    // Wider than a page's printable area, so it must be scaled down to fit.
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    // Cyrillic text checks that non-ASCII labels also come out as text in the PDF.
    layout->addWidget(new QLabel(QString::fromUtf8("Модель KT-22")));
    layout->addWidget(new QLabel(QStringLiteral("Serial 123456")));
    form.resize(3000, 400);

    testsupport::TempDir dir;
    const std::string path = dir.file("form.pdf");
    std::string error;
    // replaceFile fills error on failure, and the failure message prints it.
    ASSERT_TRUE(platform::replaceFile(
        path, platform::asPdf([&](QPagedPaintDevice& page) { platform::paintWidgetToPage(form, page); }), &error))
        << error;
    // pdfText reads back the PDF's text, so these checks fail unless the labels were written as
    // text.
    const QString text = testsupport::pdfText(QString::fromStdString(path));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Модель KT-22"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Serial 123456"));
}

// A printout the dialog sends to a file replaces that file only once it is complete: on a full disk
// the old file stays byte for byte and the reason comes back for the program's sentence.
TEST(WidgetPrintout, APrintoutToAFileReplacesItOnlyWhenComplete)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("Serial 123456")));
    form.resize(600, 400);
    // Captures form by reference; form outlives every call in the loop.
    const auto paint = [&](QPagedPaintDevice& page) { platform::paintWidgetToPage(form, page); };

    struct Case {
        const char* name;
        std::optional<rlim_t> fileLimit;  // a full disk past this many bytes
        platform::PrintOutcome::Kind outcome;
    };
    const Case cases[] = {
        {"written", std::nullopt, platform::PrintOutcome::Kind::Printed},
        {"full disk", 1024, platform::PrintOutcome::Kind::NotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.file("form.pdf");
        // 3000 bytes of 'o', which no PDF equals, so the byte comparison shows whether the old
        // file survived.
        const std::string old(3000, 'o');
        testsupport::writeFile(path, old);
        testsupport::ScriptedDialogs dialogs;
        // The answer carries a print file, so askPrint's output goes to path.
        platform::DialogAnswer toFile;
        toFile.printFile = QString::fromStdString(path);
        dialogs.push(toFile);
        platform::PrintOutcome printed;
        {
            // The limit lives only inside this block, so it is lifted before the checks read the
            // file and before the next case.
            std::optional<testsupport::FileSizeLimit> full;
            if (c.fileLimit)
                full.emplace(*c.fileLimit);
            printed = platform::askPrint(nullptr, QStringLiteral("Print"), paint);
        }
        EXPECT_EQ(printed.kind, c.outcome);
        EXPECT_EQ(printed.file, QString::fromStdString(path));
        if (c.fileLimit) {
            // EFBIG is the errno a write past the file size limit gets, and reason holds its
            // strerror text.
            EXPECT_EQ(printed.reason, std::strerror(EFBIG));
            EXPECT_TRUE(testsupport::readFile(path) == old) << "the old file was replaced";
        } else {
            EXPECT_TRUE(printed.reason.empty());
            EXPECT_TRUE(testsupport::pdfText(QString::fromStdString(path)).contains("Serial 123456"));
        }
        // Exactly one entry, the target, remains in the case's own folder, whether the print was
        // written or not.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
    }
}
