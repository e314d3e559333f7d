/*
 * Builds and parses the ".hbd" byte image: the four magic letters, a 32-bit file version, the
 * settings block at offset 8, the data buffer right after it, and a 32-bit active flag at the end.
 * Reading goes through platform::readRegularFile with a 64 KiB cap and then ParseHbdFile, which
 * maps each refusal to one of the texts' messages.
 */
#include "src/hrm2/core/hub_file.h"

#include "platform/byte_order.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace hrm2 {

namespace {

constexpr char kMagic[4] = {'H', 'R', 'M', '2'};
constexpr size_t kSettingsAt = 8;
constexpr size_t kDataAt = kSettingsAt + HubSettings::kSize;
// Offsets: 8 + 112 = 120 for the data buffer, 120 + 4,032 = 4,152 for the flag, and 4,152 + 4 =
// 4,156 bytes in all.
constexpr size_t kActiveAt = kDataAt + HubData::kSize;
static_assert(kActiveAt + 4 == kHbdFileSize);

// Bytes past the image are let be, as they always were; a file this much larger is no hub file.
constexpr size_t kHbdFileLimit = 64 * 1024;

}  // namespace

std::string HbdFileBytes(const HubBlocks& blocks)
{
    // The copies below fill every byte of this image, so its size stays exactly kHbdFileSize.
    std::string out(kHbdFileSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    std::copy(std::begin(kMagic), std::end(kMagic), p);
    platform::putU32(p + 4, kHbdFileVersion);
    std::copy(blocks.settings.bytes.begin(), blocks.settings.bytes.end(), p + kSettingsAt);
    std::copy(blocks.data.bytes.begin(), blocks.data.bytes.end(), p + kDataAt);
    platform::putU32(p + kActiveAt, blocks.active);
    return out;
}

std::variant<HubBlocks, std::string> ParseHbdFile(const std::string& bytes, const Hrm2Texts& texts)
{
    // Longer input is accepted, and only its first kHbdFileSize bytes are read.
    if (bytes.size() < kHbdFileSize)
        return texts.msg_file_read_error;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    if (!std::equal(std::begin(kMagic), std::end(kMagic), p))
        return texts.msg_file_format_wrong;
    if (platform::getU32(p + 4) != kHbdFileVersion)
        return texts.msg_file_version_wrong;
    HubBlocks blocks;
    std::copy_n(p + kSettingsAt, HubSettings::kSize, blocks.settings.bytes.begin());
    std::copy_n(p + kDataAt, HubData::kSize, blocks.data.bytes.begin());
    blocks.active = platform::getU32(p + kActiveAt);
    // Only the length is checked here; the check word and the slot entries are checked later by
    // DecodeHubData.
    if (blocks.data.Length() > HubData::kMaxLength)
        return texts.msg_hub_data_len_wrong;
    return blocks;
}

std::variant<HubBlocks, std::string> ReadHbdFile(const std::string& path, const Hrm2Texts& texts)
{
    platform::FileRefusal refusal {};
    const std::optional<std::string> bytes = platform::readRegularFile(path, kHbdFileLimit, &refusal);
    if (!bytes) {
        // An oversized file counts as a wrong format, a failed read as a read error, and any other
        // refusal as a file that cannot be opened.
        switch (refusal) {
        case platform::FileRefusal::TooLarge:
            return texts.msg_file_format_wrong;
        case platform::FileRefusal::ReadFailed:
            return texts.msg_file_read_error;
        default:
            return texts.msg_file_open_error;
        }
    }
    return ParseHbdFile(*bytes, texts);
}

std::string HbdFileName(const std::string& chosen)
{
    // "tank" becomes "tank.hbd", while "tank.bin" is kept as chosen.
    return std::filesystem::path(chosen).has_extension() ? chosen : chosen + ".hbd";
}

}  // namespace hrm2
