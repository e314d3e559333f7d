/*
 * Builds the program-wide objects, then inside runGuarded creates the main window and its four
 * dialogs, hands each dialog to the main window, shows it and runs the Qt event loop.
 */
#include "src/quarvel/devices/litres_dialog.h"
#include "src/quarvel/devices/point_editor.h"
#include "src/quarvel/devices/profile_delete_dialog.h"
#include "src/quarvel/editor/translation_editor.h"
#include "src/quarvel/record/program_objects.h"
#include "src/quarvel/window/main_window.h"

#include "platform/gui/guarded_application.h"

int main(int argc, char** argv)
{
    // Declared first so the objects outlive the application object and every window made inside
    // the lambda.
    quarvel::QuarvelObjects objects;
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvel"));
    QApplication::setOrganizationName(QStringLiteral("Norvik"));
    // Stays 1 when the guarded body ends before the event loop returns.
    int status = 1;
    platform::runGuarded([&] {
        quarvel::TForm1 form1(objects);
        quarvel::TForm8 form8(form1);
        form1.setProfileDialog(&form8);
        quarvel::TForm9 form9(form1);
        form1.setTranslationEditor(&form9);
        quarvel::TForm11 form11(form1);
        form1.setPointEditor(&form11);
        quarvel::TDialSelLitToDit dialSelLitToDit(form1);
        form1.setLitresDialog(&dialSelLitToDit);
        form1.show();
        status = QApplication::exec();
        return true;
    });
    return status;
}
