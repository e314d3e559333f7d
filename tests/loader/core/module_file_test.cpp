/*
 * Tests the module-file helpers against real files in a temporary folder. Reading a module accepts
 * only sizes that are whole 1030-byte records, up to 48 of them. Backup names are built from
 * device texts, and the .q25 extension is added only where it is missing. Writing a backup either
 * produces the whole file or leaves the folder and any existing file as they were.
 */
#include "src/loader/core/boot_errors.h"
#include "src/loader/core/module_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

// Fills a new file of the given size with one repeated byte and returns its path, so the reading
// tests vary only the size.
std::string writeFile(const testsupport::TempDir& dir, const std::string& name, size_t size)
{
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary) << std::string(size, '\x5A');
    return path;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened yields an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ModuleFile, SizeRule)
{
    testsupport::TempDir dir;
    struct Case {
        size_t size;
        int result;
        size_t records;
    };
    // Zero, sizes off a record boundary and 49 records (50470) are refused; 1 to 48 records (1030
    // to 49440 bytes) are read.
    const Case cases[] = {
        {0, loader::kNotAModule, 0},        {1029, loader::kNotAModule, 0}, {1030, 0, 1},
        {1031, loader::kNotAModule, 0},     {6180, 0, 6},                    {49440, 0, 48},
        {49441, loader::kNotAModule, 0},    {50470, loader::kNotAModule, 0},
    };
    for (const Case& c : cases) {
        // Starts non-empty so each case also shows that a refused file leaves no records behind
        // and an accepted one holds exactly the file's bytes, e.g. 6180 = 6 × 1030 gives six
        // records.
        std::vector<uint8_t> records {1, 2, 3};
        EXPECT_EQ(loader::readModuleFile(writeFile(dir, std::to_string(c.size) + ".q25", c.size), records), c.result)
            << c.size;
        EXPECT_EQ(records.size(), c.records * 1030) << c.size;
    }
}

TEST(ModuleFile, MissingFileOrFolderCannotBeOpened)
{
    testsupport::TempDir dir;
    std::vector<uint8_t> records;
    EXPECT_EQ(loader::readModuleFile(dir.file("missing.q25"), records), loader::kFileOpenError);
    EXPECT_EQ(loader::readModuleFile(dir.path().string(), records), loader::kFileOpenError);
    EXPECT_EQ(loader::readModuleFile("", records), loader::kFileOpenError);
}

TEST(ModuleFile, BackupNames)
{
    using loader::BackupKind;
    EXPECT_EQ(loader::suggestedBackupName("LQ25", "123456", BackupKind::Calibration), "LQ25_123456_CLB.q25");
    EXPECT_EQ(loader::suggestedBackupName("LQ25", "not defined", BackupKind::Configuration),
              "LQ25_not defined_CFG.q25");
    // Device texts never lead the name into another folder.
    EXPECT_EQ(loader::suggestedBackupName("../x", "1", BackupKind::Calibration), ".._x_1_CLB.q25");

    // The extension is added unless the file's own name ends in lowercase .q25 after at least one
    // other character, so x.Q25, a bare .q25 and a folder named b.q25 all get it.
    const std::pair<const char*, const char*> extensions[] = {
        {"backup", "backup.q25"},   {"x.q25", "x.q25"},          {"x.Q25", "x.Q25.q25"},
        {".q25", ".q25.q25"},       {"/tmp/a/.q25", "/tmp/a/.q25.q25"}, {"/tmp/b.q25/c", "/tmp/b.q25/c.q25"},
        {"/tmp/a/LQ25_1_CLB.q25", "/tmp/a/LQ25_1_CLB.q25"},
    };
    for (const auto& [chosen, written] : extensions)
        EXPECT_EQ(loader::withModuleExtension(chosen), written);
}

TEST(ModuleFile, BackupIsWrittenWholeOrNotAtAll)
{
    testsupport::TempDir dir;
    std::vector<uint8_t> records(6180);
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = static_cast<uint8_t>(i);
    const std::string path = dir.file("b.q25");
    EXPECT_EQ(loader::writeBackupFile(path, records), 0);
    EXPECT_EQ(readFile(path), std::string(records.begin(), records.end()));

    EXPECT_EQ(loader::writeBackupFile(dir.file("no/such/folder/b.q25"), records), loader::kFileCreateError);
    EXPECT_EQ(loader::writeBackupFile(dir.path().string(), records), loader::kFileCreateError);

    // A read-only backup is kept as it was.
    const std::string kept = writeFile(dir, "kept.q25", 1030);
    chmod(kept.c_str(), 0444);
    EXPECT_EQ(loader::writeBackupFile(kept, records), loader::kFileCreateError);
    EXPECT_EQ(readFile(kept), std::string(1030, '\x5A'));
    // Only b.q25 and kept.q25 remain, so the failed writes left no temporary or partial files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no stray files";
}

}  // namespace
