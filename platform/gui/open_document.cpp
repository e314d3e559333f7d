#include "platform/gui/open_document.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>

#include <mutex>

namespace platform {

namespace {

std::mutex openerMutex;
DocumentOpener opener;

}  // namespace

void setDocumentOpener(DocumentOpener o)
{
    std::lock_guard lock(openerMutex);
    opener = std::move(o);
}

bool openDocument(const QString& path)
{
    DocumentOpener o;
    {
        std::lock_guard lock(openerMutex);
        o = opener;
    }
    if (o)
        return o(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

SaveAndOpenResult saveAndOpen(const QString& target, const FileFiller& fill)
{
    return saveAndOpen(QFile::encodeName(target).toStdString(), fill,
                       [](const std::string& path) { return openDocument(QFile::decodeName(path.c_str())); });
}

}  // namespace platform
