/*
 * Runs external command-line tools and returns their standard output as UTF-8 text. A tool that
 * does not finish within ten seconds, or that exits nonzero, yields an empty string.
 */
#include "tests/support/document_text.h"

#include <QProcess>

namespace testsupport {

namespace {

QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString zipEntry(const QString& archive, const QString& entry)
{
    return outputOf(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
}

QString pdfText(const QString& path)
{
    // The trailing dash makes pdftotext write to standard output instead of a file.
    return outputOf(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

}  // namespace testsupport
