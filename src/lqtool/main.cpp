/*
 * Entry point: builds the guarded application, shows the main window for the LQ_PROGRAM chosen at
 * build time with the program's folder, and runs Qt's event loop.
 */
#include "src/lqtool/main_window.h"

#include "platform/gui/guarded_application.h"
#include "platform/gui/program_folder.h"

#include <QApplication>

#ifndef LQ_PROGRAM
#error "LQ_PROGRAM names the program built: kLq20Program or kLq25Program"
#endif

int main(int argc, char** argv)
{
    platform::GuardedApplication app(argc, argv);
    lqtool::Unit_Main::TForm1 form(lqtool::LQ_PROGRAM, platform::programFolder());
    form.show();
    return QApplication::exec();
}
