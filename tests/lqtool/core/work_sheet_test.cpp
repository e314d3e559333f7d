/*
 * Checks reading and writing the WorkSheet section of a settings file. A missing section or file
 * yields the default sheet. A write stores the eleven keys, keeps the other sections and reads
 * back non-ASCII text unchanged. A failed write reports the strerror text and leaves the file as
 * it was.
 */
#include "src/lqtool/core/work_sheet.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

TEST(WorkSheet, AFileWithoutTheSectionGivesTheDefaults)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("p.bd2"), "[Other]\nCompany=Elsewhere\n");
    const lqtool::WorkSheet sheet = lqtool::ReadWorkSheet(dir.file("p.bd2"));
    EXPECT_EQ(sheet, lqtool::WorkSheet {});
    EXPECT_EQ(sheet.VehYear, 1900);
    // A missing file gives the defaults too, rather than an error.
    EXPECT_EQ(lqtool::ReadWorkSheet(dir.file("missing.bd2")), lqtool::WorkSheet {});
}

TEST(WorkSheet, WritesTheElevenKeysAndKeepsTheRestOfTheFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("p.bd2");
    testsupport::writeFile(path, "[Other]\nKey=kept\n[WorkSheet]\nVehYear=1999\n");
    const lqtool::WorkSheet sheet {"ООО Ромашка", "Иванов", "КамАЗ", "Тягач", "5490", "А123ВС", 2015, 400, 650, "77", "Петров"};
    ASSERT_TRUE(lqtool::WriteWorkSheet(path, sheet));
    EXPECT_EQ(lqtool::ReadWorkSheet(path), sheet);
    const std::string text = testsupport::readFile(path);
    EXPECT_NE(text.find("Key=kept"), std::string::npos);
    for (const char* key : {"Company=", "AgentFIO=", "VehBrand=", "VehType=", "VehModel=", "GosNum=", "VehYear=2015",
                            "TankVolume=400", "TankHeight=650", "PerfSealNum=", "PerFIO="})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    std::string reason;
    EXPECT_FALSE(lqtool::WriteWorkSheet(dir.file("missing/p.bd2"), sheet, &reason));
    // The failure reason is the system error text for the missing directory.
    EXPECT_EQ(reason, std::strerror(ENOENT));

    // On a full disk (here a file-size limit) the file keeps what it held, all keys or none.
    const std::string old = testsupport::readFile(path);
    {
        // A 64-byte file-size limit makes the write fail with EFBIG, and the earlier contents
        // survive whole.
        const testsupport::FileSizeLimit full(64);
        EXPECT_FALSE(lqtool::WriteWorkSheet(path, lqtool::WorkSheet {}, &reason));
    }
    EXPECT_EQ(reason, std::strerror(EFBIG));
    EXPECT_EQ(testsupport::readFile(path), old);
}
