/*
 * Reads module files into records and names and writes backup files. readModuleFile accepts only
 * whole records within the size limit. suggestedBackupName shortens device texts and makes them
 * fit for a file name. writeBackupFile refuses read-only or non-regular targets and folders it
 * cannot write before replacing the file atomically.
 */
#include "src/loader/core/module_file.h"

#include "src/loader/core/boot_errors.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"

#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace loader {

namespace {

// Most characters taken from each device text for the suggested name.
constexpr size_t kNameFieldLimit = 19;

// The first `limit` characters of a UTF-8 text.
std::string firstCharacters(const std::string& text, size_t limit)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Counts characters by skipping continuation bytes (10xxxxxx) and cuts before the lead
        // byte of character limit + 1, so no character is split: with a limit of 2, "aéb" gives
        // "aé".
        if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80 && count++ == limit)
            return text.substr(0, i);
    }
    return text;
}

// Device texts become part of a file name: nothing in them may name another folder.
std::string fileNameSafe(std::string text)
{
    for (char& c : text)
        if (c == '/' || static_cast<uint8_t>(c) < 0x20)
            c = '_';
    return text;
}

}  // namespace

std::vector<uint32_t> backupBlockAddresses(BackupKind kind)
{
    if (kind == BackupKind::Calibration)
        return {0x2000};
    return {0x2800, 0x2C00, 0x3000, 0x3400, 0x3800, 0x3C00};
}

int readModuleFile(const std::string& path, std::vector<uint8_t>& records)
{
    records.clear();
    platform::FileRefusal refusal {};
    // `refusal` is read only when no bytes came back.
    const std::optional<std::string> bytes = platform::readRegularFile(path, kMaxModuleFileSize, &refusal);
    if (!bytes) {
        switch (refusal) {
        case platform::FileRefusal::TooLarge:
            return kNotAModule;
        case platform::FileRefusal::ReadFailed:
            return kFileReadError;
        // Any other refusal counts as a file that cannot be opened.
        default:
            return kFileOpenError;
        }
    }
    // 2,060 bytes are two records and accepted; 2,061 bytes are refused.
    if (bytes->empty() || bytes->size() % kModuleRecordSize != 0)
        return kNotAModule;
    records.assign(bytes->begin(), bytes->end());
    return 0;
}

std::string suggestedBackupName(const std::string& deviceType, const std::string& serialNumber, BackupKind kind)
{
    return fileNameSafe(firstCharacters(deviceType, kNameFieldLimit)) + "_" +
           fileNameSafe(firstCharacters(serialNumber, kNameFieldLimit)) + "_" +
           (kind == BackupKind::Calibration ? "CLB.q25" : "CFG.q25");
}

std::string withModuleExtension(const std::string& path)
{
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    // "x.q25" is kept; ".q25" alone becomes ".q25.q25", and "x.Q25" also gets ".q25" because the
    // test is case-sensitive.
    if (name.size() <= 4 || !name.ends_with(".q25"))
        return path + ".q25";
    return path;
}

int writeBackupFile(const std::string& path, const std::vector<uint8_t>& records)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat st {};
    // A file the fitter made read-only (write permission off) is kept, not replaced: the rename
    // below would otherwise go past the permission.
    if (::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0))
        return kFileCreateError;
    // The folder must exist and be writable before the atomic write is tried.
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK) != 0)
        return kFileCreateError;
    const std::string_view contents(reinterpret_cast<const char*>(records.data()), records.size());
    // The records are written as they stand, byte for byte.
    return platform::writeFileAtomically(path, contents) ? 0 : kFileWriteError;
}

}  // namespace loader
