#include "open_document.h"

#include <QDesktopServices>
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

}  // namespace platform
