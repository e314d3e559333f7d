/*
 * Returns the executable's folder when it is writable. Otherwise it returns a folder under the
 * generic configuration location, calling mkpath on each call, which does nothing when the folder
 * already exists.
 */
#include "platform/gui/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

QString programFolder()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeFolder).isWritable())
        return exeFolder;
    const QString config =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("Norvik"));
    QDir().mkpath(config);
    return config;
}

}  // namespace platform
