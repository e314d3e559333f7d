/*
 * Starts the application, shows the main window built on the program's folder, and runs its event
 * loop.
 */
#include "src/hrm2/main_window.h"

#include "platform/gui/guarded_application.h"
#include "platform/gui/program_folder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::GuardedApplication app(argc, argv);
    hrm2::Form_Main::TForm1 form(platform::programFolder());
    form.show();
    return QApplication::exec();
}
