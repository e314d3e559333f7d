#pragma once

#include "src/hrm2/core/hub_blocks.h"
#include "src/hrm2/core/hub_texts.h"

#include <string>
#include <variant>

// HbdFile: the hub's two blocks and its hub-active flag as one byte image (".hbd").
namespace hrm2 {

inline constexpr size_t kHbdFileSize = 4156;
inline constexpr uint32_t kHbdFileVersion = 256;

// magic "HRM2", version 256, the settings block, the whole 4,032-byte table buffer, HubActive.
std::string HbdFileBytes(const HubBlocks& blocks);

// The blocks a file holds, or the message that refuses it: too short (read error), another
// magic, another version, a table length past 4,000, checked in this order.
std::variant<HubBlocks, std::string> ParseHbdFile(const std::string& bytes, const Hrm2Texts& texts);

// The blocks of the file at path: ParseHbdFile on its first kHbdFileSize bytes, or the message that
// refuses it: what is not a regular file cannot be opened; one far past the file's size is no hub
// file.
std::variant<HubBlocks, std::string> ReadHbdFile(const std::string& path, const Hrm2Texts& texts);

// The name a chosen file is saved under: ".hbd" appended when it has no extension.
std::string HbdFileName(const std::string& chosen);

}  // namespace hrm2
