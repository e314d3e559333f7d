#include "src/loader/loader_dialog.h"

#include "platform/gui/qt_translations.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::loadQtTranslations();
    LoaderDialog dialog(initialModuleFileName(QCoreApplication::arguments()));
    dialog.exec();
    return 0;
}
