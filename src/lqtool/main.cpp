#include "main_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef LQ_PROGRAM
#error "LQ_PROGRAM names the program built: kLq20Program or kLq25Program"
#endif

namespace {

// The settings and language files live beside the executable when that folder is writable,
// else in the user's configuration folder.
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    lqtool::Unit_Main::TForm1 form(lqtool::LQ_PROGRAM, programFolder());
    form.show();
    return QApplication::exec();
}
