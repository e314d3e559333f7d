#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Why a file was not read.
enum class FileRefusal : uint8_t {
    Missing,     // nothing at that path
    NotOpened,   // there, but it cannot be opened (no rights)
    NotRegular,  // a folder, a FIFO, a device, or a link to one
    TooLarge,    // more bytes than the reader takes
    ReadFailed,  // opened, but a read failed
};

// The reason a file was refused, in the system's words (in English).
const char* refusalReason(FileRefusal refusal);

// The whole of a regular file of at most maxBytes bytes, or nothing with the reason. What is not a
// regular file is refused before it is opened and again by its descriptor, which is opened without
// waiting (a FIFO would block the open for ever); a file larger than the limit is refused by its
// size before anything is allocated, so a huge sparse file or a link to /dev/zero costs nothing.
std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes,
                                           FileRefusal* refusal = nullptr);

}  // namespace platform
