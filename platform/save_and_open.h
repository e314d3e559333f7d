#pragma once

#include "platform/atomic_file.h"

#include <functional>
#include <string>

namespace platform {

// Whether a document was saved. Whether an application opened it is known only later.
struct SaveAndOpenResult {
    bool saved = false;
    std::string reason;  // why it was not saved, the system's words (in English); empty when saved
    std::string path;    // the file written (or meant to be)

    explicit operator bool() const { return saved; }
};

// Told once the desktop has tried to open a document: true when an application took it.
using OpenOutcome = std::function<void(bool opened)>;
// Hands a saved document to the desktop; the outcome follows later, as the opener learns it.
using DocumentOpen = std::function<void(const std::string& path, OpenOutcome outcome)>;
// Told, later, that no application opened the document saved at path.
using NotOpened = std::function<void(const std::string& path)>;

// The one way a program hands over a document it made (a workbook, a report): written beside the
// target and renamed into place (replaceFile), then opened with the desktop's default application through open; if none opens it, notOpened
// hears of it later. A file that could not be saved is never opened, and the target keeps what it
// held.
SaveAndOpenResult saveAndOpen(const std::string& target, const FileFiller& fill, const DocumentOpen& open,
                              const NotOpened& notOpened);

// saveAndOpen into a new file of its own in folder, named prefix, six random characters and
// suffix, so a document still open in another program is never overwritten. A file that could
// not be saved is removed again.
SaveAndOpenResult saveAndOpenNew(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                 const FileFiller& fill, const DocumentOpen& open, const NotOpened& notOpened);

}  // namespace platform
