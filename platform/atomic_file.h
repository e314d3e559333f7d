#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes the whole file beside its target and renames it into place, so a crash or a full disk
// never leaves a half-written file. Refuses a file that exists without any write permission (the
// read-only attribute of the original platform), even for root. Keeps the old file's mode.
bool writeFileAtomically(const std::string& path, std::string_view contents);

}  // namespace platform
