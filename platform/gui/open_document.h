#pragma once

#include "platform/save_and_open.h"

#include <QString>

#include <functional>

namespace platform {

// Opens a file the program wrote (a workbook, a report) with the desktop's default application,
// in place of leaving it open in the office program. False when nothing could open it.
bool openDocument(const QString& path);

// Replaces the desktop with a test's opener; an empty opener restores it.
using DocumentOpener = std::function<bool(const QString& path)>;
void setDocumentOpener(DocumentOpener opener);

// saveAndOpen with the desktop (or the test's opener) opening the file.
SaveAndOpenResult saveAndOpen(const QString& target, const FileFiller& fill);

}  // namespace platform
