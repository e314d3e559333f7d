#pragma once

#include "atomic_file.h"

#include <functional>
#include <string>

namespace platform {

// What became of a document handed to the desktop.
struct SaveAndOpenResult {
    enum class Failure { None, NotSaved, NotOpened };
    Failure failure = Failure::None;
    std::string reason;  // in English, for the program's own message; empty when done

    explicit operator bool() const { return failure == Failure::None; }
};

// The one way a program hands over a document it made (a workbook, a report), in place of leaving
// it open in an office program: written beside the target and renamed into place (replaceFile),
// then opened with the desktop's default application through open. A file that could not be
// saved is never opened, and the target keeps what it held.
SaveAndOpenResult saveAndOpen(const std::string& target, const FileFiller& fill,
                              const std::function<bool(const std::string& path)>& open);

}  // namespace platform
