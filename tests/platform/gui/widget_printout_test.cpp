#include "platform/gui/widget_printout.h"

#include "platform/report/report_files.h"
#include "tests/support/document_text.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPagedPaintDevice>
#include <QVBoxLayout>
#include <QWidget>

TEST(WidgetPrintout, AFormPrintsWithItsTextsAsText)
{
    // Wider than a page's printable area, so it must be scaled down to fit.
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QString::fromUtf8("Модель KT-22")));
    layout->addWidget(new QLabel(QStringLiteral("Serial 123456")));
    form.resize(3000, 400);

    testsupport::TempDir dir;
    const std::string path = dir.file("form.pdf");
    std::string error;
    ASSERT_TRUE(platform::replaceFile(
        path, platform::asPdf([&](QPagedPaintDevice& page) { platform::paintWidgetToPage(form, page); }), &error))
        << error;
    const QString text = testsupport::pdfText(QString::fromStdString(path));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Модель KT-22"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Serial 123456"));
}
