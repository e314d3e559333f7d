#include "platform/spreadsheet/sheet_import.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::SheetRefusal;
using platform::sheet_import::ChildLimits;
using platform::sheet_import::SheetError;
using platform::sheet_import::readContained;

struct Refused {
    SheetRefusal refusal;
    std::string reason;
};

Refused refusalOf(platform::sheet_import::ContainedRead read, const ChildLimits& limits = {})
{
    try {
        readContained(read, {}, {}, limits);
    } catch (const SheetError& e) {
        return {e.refusal(), e.what()};
    }
    ADD_FAILURE() << "the read was not refused";
    return {};
}

platform::SheetData everyField(std::string_view bytes, const std::string& path)
{
    platform::SheetData sheet;
    platform::sheet_import::putCell(sheet, 3, 2, {platform::SheetCell::Kind::Number, {}, 1e-310, "=A1"});
    platform::sheet_import::putCell(sheet, 1, 16384, {platform::SheetCell::Kind::Text, path + ":" + std::string(bytes), 0, {}});
    platform::sheet_import::useRow(sheet, 9);
    sheet.formulasRead = false;
    return sheet;
}

// Whether the pipe named by the bytes is open in the child.
platform::SheetData pipeOpen(std::string_view bytes, const std::string&)
{
    platform::SheetData sheet;
    struct stat status {};
    const bool open = ::fstat(std::stoi(std::string(bytes)), &status) == 0 && S_ISFIFO(status.st_mode);
    platform::sheet_import::putCell(sheet, 1, 1, {platform::SheetCell::Kind::Number, {}, open ? 1.0 : 0.0, {}});
    return sheet;
}

}  // namespace

// The job reaches the child whole and its sheet comes back whole: every field of a cell, the used
// range and whether formulas were read. The child holds none of the descriptors the program had
// open when it was forked (a port, a file), for every read it serves.
TEST(ContainedRead, GivesTheChildsSheetAndHoldsNothingOfTheProgram)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const platform::SheetData sheet = readContained(&everyField, std::string("x\0y", 3), "book.xlsx");
    ASSERT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(sheet.at(1, 16384)->text, std::string("book.xlsx:x\0y", 13));
    EXPECT_EQ(sheet.at(3, 2)->number, 1e-310);
    EXPECT_EQ(sheet.at(3, 2)->formula, "=A1");
    EXPECT_EQ(sheet.lastRow, 3);
    EXPECT_EQ(sheet.usedRows, 9);
    EXPECT_FALSE(sheet.formulasRead);

    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(readContained(&pipeOpen, std::to_string(fds[1]), {}).at(1, 1)->number, 0) << read;
    ::close(fds[0]);
    ::close(fds[1]);
}

// A read that grows past its memory, outlasts its time or dies only ends the child, which the
// program hears of as a refusal; its own refusal comes back with its kind. The memory is watched
// by the child's resident size, which the sanitizers' reserved address space does not count.
TEST(ContainedRead, AChildPastItsLimitsOrDeadIsARefusal)
{
    const Refused memory = refusalOf(
        [](std::string_view, const std::string&) {
            std::vector<char*> blocks;
            for (;;) {
                blocks.push_back(new char[1 << 20]);
                std::memset(blocks.back(), 1, 1 << 20);
            }
            return platform::SheetData {};
        },
        ChildLimits {std::chrono::seconds(60), 64u << 20});
    EXPECT_EQ(memory.refusal, SheetRefusal::TooLarge);
    EXPECT_EQ(memory.reason, "The workbook takes more memory to read than this program allows.");

    const Refused time = refusalOf(
        [](std::string_view, const std::string&) {
            for (;;)
                ::pause();
            return platform::SheetData {};
        },
        ChildLimits {std::chrono::milliseconds(300)});
    EXPECT_EQ(time.refusal, SheetRefusal::NotAWorkbook);
    EXPECT_EQ(time.reason, "The workbook takes too long to read; it may be damaged.");

    const Refused killed = refusalOf([](std::string_view, const std::string&) -> platform::SheetData {
        ::raise(SIGKILL);
        return {};
    });
    EXPECT_EQ(killed.refusal, SheetRefusal::NotAWorkbook);
    EXPECT_EQ(killed.reason, "The workbook is damaged beyond reading.");

    const Refused refused = refusalOf([](std::string_view, const std::string&) -> platform::SheetData {
        platform::sheet_import::refuse(SheetRefusal::TooLarge, "too many");
    });
    EXPECT_EQ(refused.refusal, SheetRefusal::TooLarge);
    EXPECT_EQ(refused.reason, "too many");
}
