#pragma once

#include "platform/atomic_file.h"

#include <functional>
#include <string>

namespace platform {

// What became of a document handed to the desktop.
struct SaveAndOpenResult {
    enum class Failure { None, NotSaved, NotOpened };
    Failure failure = Failure::None;
    std::string reason;  // in English, for the program's own message; empty when done
    std::string path;    // the file written (or meant to be)

    explicit operator bool() const { return failure == Failure::None; }
};

using DocumentOpen = std::function<bool(const std::string& path)>;

// The one way a program hands over a document it made (a workbook, a report), in place of leaving
// it open in an office program: written beside the target and renamed into place (replaceFile),
// then opened with the desktop's default application through open. A file that could not be
// saved is never opened, and the target keeps what it held.
SaveAndOpenResult saveAndOpen(const std::string& target, const FileFiller& fill, const DocumentOpen& open);

// saveAndOpen into a new file of its own in folder, named prefix, six random characters and
// suffix, so a document still open in another program is never overwritten. A file that could
// not be saved is removed again.
SaveAndOpenResult saveAndOpenNew(const std::string& folder, const std::string& prefix, const std::string& suffix,
                                 const FileFiller& fill, const DocumentOpen& open);

}  // namespace platform
