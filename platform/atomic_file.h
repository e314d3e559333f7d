#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes the contents of a new file through its descriptor; false with the reason in error.
using FileFiller = std::function<bool(int fd, std::string& error)>;

// Replaces the file at path whole: a new file is created beside it under an unpredictable name
// (exclusively, so never through a link planted there), filled, synced and renamed into place, so
// a crash, a full disk or a failed fill never leaves a half-written file, and every failure removes
// it again. Temporary files of the same target that a killed program left behind go with the next
// successful save. Refuses a file that exists without any write permission (the read-only
// attribute of the Windows file systems), even for root, and keeps an existing file's mode.
// False with the system's reason in error (in English, without the path: the caller's message
// names the file in the fitter's language and gives this reason after it).
bool replaceFile(const std::string& path, const FileFiller& fill, std::string* error = nullptr);

// Writes all of contents at the descriptor's position; false with the system's reason in error.
bool writeAll(int fd, std::string_view contents, std::string& error);

bool writeFileAtomically(const std::string& path, std::string_view contents, std::string* error = nullptr);

}  // namespace platform
