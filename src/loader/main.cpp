/*
 * Sets up the guarded application and its Qt translations, then runs the loader dialog modally and
 * always returns 0.
 */
#include "src/loader/loader_dialog.h"

#include "platform/gui/guarded_application.h"
#include "platform/gui/qt_translations.h"

int main(int argc, char** argv)
{
    platform::GuardedApplication app(argc, argv);
    platform::loadQtTranslations();
    LoaderDialog dialog(initialModuleFileName(QCoreApplication::arguments()));
    dialog.exec();
    return 0;
}
