#pragma once

#include "platform/save_and_open.h"

#include <QString>

#include <functional>

class QObject;

namespace platform {

// Opens a file the program wrote (a workbook, a report) with the desktop's default application:
// `xdg-open PATH` runs as a process of its own, which the window never waits for, since it may
// last as long as the application it starts. Whether an application took the file (xdg-open
// started and ended with status 0) is told later through opened, on the GUI thread, unless context
// has been destroyed by then.
void openDocument(const QString& path, QObject* context, OpenOutcome opened);

// The same as a DocumentOpen for saveAndOpen.
DocumentOpen documentOpener(QObject* context);

// Replaces the desktop with a test's opener, which reports through opened when it likes; an empty
// opener restores the desktop.
using DocumentOpener = std::function<void(const QString& path, OpenOutcome opened)>;
void setDocumentOpener(DocumentOpener opener);

}  // namespace platform
