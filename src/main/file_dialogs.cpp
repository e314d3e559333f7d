/*
 * Opens the platform file dialogs in the home folder with fixed filters, *.qvrn for protocols and
 * *.txt for text; the text save proposes a file named Protocol there.
 */
#include "file_dialogs.h"

#include "platform/gui/dialogs.h"

#include <QDir>

namespace {

const QString kProtocolFilter = QStringLiteral("*.qvrn");
const QString kTextFilter = QStringLiteral("*.txt");

}  // namespace

QString AskProtocolToOpen(QWidget* parent)
{
    return platform::askOpenFileName(parent, {}, QDir::homePath(), kProtocolFilter);
}

QString AskProtocolToSave(QWidget* parent)
{
    return platform::askSaveFileName(parent, {}, QDir::homePath(), kProtocolFilter);
}

QString AskTextToSave(QWidget* parent)
{
    return platform::askSaveFileName(parent, {}, QDir(QDir::homePath()).filePath(QStringLiteral("Protocol")),
                                     kTextFilter);
}
