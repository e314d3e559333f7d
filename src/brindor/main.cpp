/*
 * Starts the program: it creates the settings store, the main form with the FMS parameter file
 * from the current directory, and the terminal and about windows, then parses the command line.
 * The application quits on the main form's closed signal, not when the last window closes. With
 * --demo or --demo-information it shows the terminal, selects the first port named in
 * SERIAL_EXTRA_PORTS and opens it. With --demo it also moves on to the general parameters two
 * seconds later, if a sensor has been identified by then.
 */
#include "src/brindor/about_box.h"
#include "src/brindor/language_ref.h"
#include "src/brindor/main_form.h"
#include "src/brindor/settings/settings_store.h"
#include "src/brindor/terminal_form.h"

#include "platform/gui/guarded_application.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

#include <cstdlib>

int main(int argc, char** argv)
{
    platform::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindor"));
    QApplication::setQuitOnLastWindowClosed(false);

    brindor::SettingsStore store;
    brindor::TForm1 form1(store, QDir::current().filePath(QLatin1String(brindor::kFmsParameterFile)));
    brindor::TForm3 form3(&form1);
    brindor::TAboutBox about(&form1);
    // Both windows must exist before they are attached, so that the main form can trace to the
    // terminal and show the about box.
    form1.attachForms(&form3, &about);
    brindor::Language_Ref();

    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("protocol"), QStringLiteral("A protocol file (.bdx) to open."),
                                 QStringLiteral("[protocol]"));
    // A developer aid for ./run.sh: the simulator's port is the first of SERIAL_EXTRA_PORTS.
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Show the terminal window, open the first port of SERIAL_EXTRA_PORTS "
                                                 "and go on to the general parameters once a sensor answers."));
    parser.addOption(demo);
    const QCommandLineOption demoInformation(QStringLiteral("demo-information"),
                                             QStringLiteral("As --demo, but stay on the information page, whose summary "
                                                            "follows the level."));
    parser.addOption(demoInformation);
    parser.addHelpOption();
    parser.process(app);
    form1.setCommandLine(parser.positionalArguments());

    QObject::connect(&form1, &brindor::TForm1::closed, &app, &QCoreApplication::quit);
    form1.show();
    if (parser.isSet(demo) || parser.isSet(demoInformation)) {
        form1.N5Click();
        // The port is the text before the first colon, so "/dev/pts/3:/dev/pts/4" gives
        // "/dev/pts/3"; a name that is not in the list leaves no port selected.
        const QString port = QString::fromLocal8Bit(std::getenv("SERIAL_EXTRA_PORTS")).section(QLatin1Char(':'), 0, 0);
        form1.cbComNum->setCurrentIndex(form1.cbComNum->findText(port));
        // Opening the port is posted to the event loop, so it runs after the port choice above.
        QTimer::singleShot(0, &form1, &brindor::TForm1::COM1Click);
        QTimer::singleShot(2000, &form1, [&form1, onwards = parser.isSet(demo)] {
            if (onwards && !form1.machine->ParamKT.Model.isEmpty())
                form1.machine->walk.press(brindor::WalkButton::BitBtn5);
        });
    }
    return QApplication::exec();
}
