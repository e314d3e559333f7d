#include "platform/gui/open_document.h"

#include <QFile>
#include <QPointer>
#include <QProcess>

#include <mutex>

namespace platform {

namespace {

std::mutex openerMutex;
DocumentOpener opener;

// xdg-open returns only once the desktop has handed the file to an application (or found none:
// status 4, "no method available"); in some desktops it lasts as long as that application does.
void runXdgOpen(const QString& path, QObject* context, OpenOutcome opened)
{
    // No parent: an opener still running when the program ends is left to finish, not killed.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, context, [opened](int code, QProcess::ExitStatus status) {
        opened(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, context, [opened](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            opened(false);
    });
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(QStringLiteral("xdg-open"), {path});
}

}  // namespace

void setDocumentOpener(DocumentOpener o)
{
    std::lock_guard lock(openerMutex);
    opener = std::move(o);
}

void openDocument(const QString& path, QObject* context, OpenOutcome opened)
{
    DocumentOpener o;
    {
        std::lock_guard lock(openerMutex);
        o = opener;
    }
    if (!o) {
        runXdgOpen(path, context, std::move(opened));
        return;
    }
    o(path, [guard = QPointer<QObject>(context), opened = std::move(opened)](bool done) {
        if (guard)
            opened(done);
    });
}

DocumentOpen documentOpener(QObject* context)
{
    return [context](const std::string& path, OpenOutcome opened) {
        openDocument(QFile::decodeName(path.c_str()), context, std::move(opened));
    };
}

}  // namespace platform
