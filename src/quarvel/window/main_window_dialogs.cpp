/*
 * Wraps the platform dialog helpers so that every box and file dialog has the main window as its
 * parent, and message boxes carry the fixed "Quarvel" title.
 */
#include "src/quarvel/window/main_window_dialogs.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/open_document.h"

#include <QDir>

namespace quarvel {

namespace {

const QString kTitle = QStringLiteral("Quarvel");
const QString kProtocolFilter = QStringLiteral("*.qvrn");
const QString kTextFilter = QStringLiteral("*.txt");

}  // namespace

void MainWindowDialogs::showMessageText(const QString& text)
{
    platform::showMessage(parent_, QMessageBox::Information, kTitle, text);
}

bool MainWindowDialogs::confirmYesNo(const QString& text)
{
    // Yes is the default button, and any answer other than Yes gives false.
    return platform::showMessage(parent_, QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
           == QMessageBox::Yes;
}

QString MainWindowDialogs::askProtocolToOpen()
{
    return platform::askOpenFileName(parent_, {}, QDir::homePath(), kProtocolFilter);
}

QString MainWindowDialogs::askProtocolToSave()
{
    return platform::askSaveFileName(parent_, {}, QDir::homePath(), kProtocolFilter);
}

QString MainWindowDialogs::askTextToSave()
{
    // The proposed file is "Protocol" in the home folder, and the *.txt filter applies.
    return platform::askSaveFileName(parent_, {}, QDir(QDir::homePath()).filePath(QStringLiteral("Protocol")),
                                     kTextFilter);
}

void MainWindowDialogs::openDocument(const QString& path, platform::OpenOutcome opened)
{
    // The outcome callback is moved on to the platform helper, which decides when it runs.
    platform::openDocument(path, parent_, std::move(opened));
}

}  // namespace quarvel
