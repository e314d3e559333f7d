#include "loader_dialog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LoaderDialog dialog(initialModuleFileName(QCoreApplication::arguments()));
    dialog.exec();
    return 0;
}
