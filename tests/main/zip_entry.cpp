/*
 * Runs unzip -p to print one archive entry; a 10 s timeout or nonzero exit returns empty.
 */
#include "zip_entry.h"

#include <QProcess>

QString zipEntry(const QString& archive, const QString& entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}
