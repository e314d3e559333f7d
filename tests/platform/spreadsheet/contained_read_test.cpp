#include "platform/spreadsheet/contained_read.h"

#include "platform/spreadsheet/reader/reader_wire.h"
#include "platform/spreadsheet/reader/sheet_import.h"
#include "tests/support/poll_until.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::SheetFailure;
using platform::SheetReason;
using platform::SheetRefusal;
using platform::SheetTable;
using platform::sheet_import::ReaderLimits;
using platform::sheet_import::SheetError;

// The tests' own reader program (scripted_reader.cpp), which does what each job names.
ReaderLimits scripted(std::chrono::milliseconds time = std::chrono::seconds(60), size_t memoryBytes = size_t {1} << 30)
{
    return {time, memoryBytes, SCRIPTED_READER};
}

platform::SheetData read(const std::string& job, const ReaderLimits& limits = scripted(), const SheetTable& table = {})
{
    return platform::sheet_import::readContained(job, table, limits);
}

SheetFailure refusalOf(const std::string& job, const ReaderLimits& limits = scripted(), const SheetTable& table = {})
{
    try {
        read(job, limits, table);
    } catch (const SheetError& e) {
        return e.failure();
    }
    ADD_FAILURE() << "the read was not refused";
    return {};
}

// Whether the process is reaped: gone, or its number taken by a process that is not our child.
bool reaped(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    char state = 0;
    pid_t parent = 0;
    std::istringstream(line.substr(line.rfind(')') + 1)) >> state >> parent;
    return parent != ::getpid();
}

}  // namespace

// The job reaches the reader whole and its sheet comes back whole: every field of a cell, the used
// range and whether formulas were read. The path the read is given names the job's bytes (libfreexl
// opens a workbook only by a path), not a file of the fitter's that may have changed since. The
// reader holds none of the descriptors the program has open (a port, a file), for every read it
// serves.
TEST(ContainedRead, GivesTheReadersSheetAndHoldsNothingOfTheProgram)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string job("fields:x\0y", 10);
    const platform::SheetData sheet = read(job);
    ASSERT_EQ(sheet.cells.size(), 2u);
    EXPECT_EQ(sheet.at(1, 16384)->text, job);
    EXPECT_EQ(sheet.at(3, 2)->number, 1e-310);
    EXPECT_EQ(sheet.at(3, 2)->formula, "=A1");
    EXPECT_EQ(sheet.lastRow, 3);
    EXPECT_EQ(sheet.usedRows, 9);
    EXPECT_FALSE(sheet.formulasRead);

    for (const int fd : {fds[0], fds[1]})
        for (int again = 0; again < 2; ++again)
            EXPECT_EQ(read("open " + std::to_string(fd)).at(1, 1)->number, 0) << fd << " " << again;
    EXPECT_EQ(read("open 0").at(1, 1)->number, 1) << "its job comes on its standard input";
    ::close(fds[0]);
    ::close(fds[1]);
}

// The sheet comes back as the table it fills takes it: a sheet whose values reach past the table's
// rows is refused with its last row, and the cells past the table's columns are left out, its last
// row and column still counting them.
TEST(ContainedRead, ASheetComesBackAsItsTableTakesIt)
{
    const std::string job("fields:x", 8);
    const platform::SheetData sheet = read(job, scripted(), {3, 2});
    EXPECT_EQ(sheet.cells.size(), 1u);
    EXPECT_EQ(sheet.at(3, 2)->formula, "=A1");
    EXPECT_EQ(sheet.lastRow, 3);
    EXPECT_EQ(sheet.lastColumn, 16384);
    EXPECT_EQ(sheet.usedRows, 9);

    const SheetFailure refused = refusalOf(job, scripted(), {2, 16384});
    EXPECT_EQ(refused.reason, SheetReason::RowsPastTable);
    EXPECT_EQ(refused.value, "3");
}

// One reader serves the reads that follow each other; after a refusal, which comes back with its
// reason, value and system text, the next read gets a new one, as a damaged file may have left
// anything behind in it.
TEST(ContainedRead, KeepsItsReaderUntilItRefusesAFile)
{
    const double first = read("pid").at(1, 1)->number;
    EXPECT_EQ(read("pid").at(1, 1)->number, first);
    const SheetFailure refused = refusalOf("refuse");
    EXPECT_EQ(refused.reason, SheetReason::ColumnPastSheet);
    EXPECT_EQ(refused.value, "XFE2");
    EXPECT_EQ(refused.systemText, "the library's words");
    EXPECT_NE(read("pid").at(1, 1)->number, first);
}

// The program takes no more of a refusal's texts than a reader shows of them, whatever the reader
// sends.
TEST(ContainedRead, ARefusalsTextsComeAsAReaderShowsThem)
{
    const SheetFailure refused = refusalOf("refuse at length");
    EXPECT_EQ(refused.reason, SheetReason::MissingPart);
    EXPECT_EQ(refused.value, platform::sheet_import::shownText(std::string(1 << 20, 'p')));
    EXPECT_EQ(refused.systemText, platform::sheet_import::shownText(std::string(1 << 20, 'w')));
}

// A reader that stopped waiting just as a job came has ended idle: the job goes to a new one.
TEST(ContainedRead, AJobThatMeetsAReaderEndingIdleGoesToANewOne)
{
    testsupport::TempDir dir;
    const double first = read("pid").at(1, 1)->number;
    EXPECT_NE(read("idle once " + dir.file("marker")).at(1, 1)->number, first);
}

// A reader that ends while no read runs, having waited for a job in vain, is reaped then, not at
// the next read; a child of the program's own keeps its status for the program.
TEST(ContainedRead, AReaderEndedIdleIsReapedWithoutAnotherRead)
{
    const pid_t other = ::fork();
    if (other == 0)
        ::_exit(7);
    const auto reader = static_cast<pid_t>(read("pid").at(1, 1)->number);
    EXPECT_TRUE(testsupport::pollUntil([&] { return reaped(reader); },
                                       std::chrono::milliseconds(platform::sheet_import::kIdleMs) + std::chrono::seconds(10)));
    int status = 0;
    EXPECT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

// A reader that stops reading its job holds the program no longer than one that never answers:
// the job, far larger than the socket holds, is sent under the same time limit.
TEST(ContainedRead, AJobTheReaderDoesNotReadEndsAtTheTimeLimit)
{
    testsupport::TempDir dir;
    const std::string program = dir.file("reader_not_reading");
    ASSERT_EQ(::symlink(SCRIPTED_READER, program.c_str()), 0);
    ReaderLimits limits = scripted(std::chrono::milliseconds(300));
    limits.program = program;
    const SheetFailure failure = refusalOf(std::string(size_t {16} << 20, 'x'), limits);
    EXPECT_EQ(failure.reason, SheetReason::TakesTooLong);
}

// A reader that grows past its memory, outlasts its time, is killed or crashes only ends, which
// the program hears of as a refusal of its own kind; so does one that announces an answer longer
// than a sheet of the table could be, which the program refuses before taking any of it. The memory is watched by the reader's
// resident size, which the sanitizers' reserved address space does not count.
TEST(ContainedRead, AReaderPastItsLimitsOrEndedIsARefusal)
{
    const struct {
        const char* job;
        ReaderLimits limits;
        SheetReason reason;
        SheetRefusal refusal;
    } cases[] = {
        {"memory", scripted(std::chrono::seconds(60), 64u << 20), SheetReason::TakesTooMuchMemory, SheetRefusal::TooLarge},
        {"hang", scripted(std::chrono::milliseconds(300)), SheetReason::TakesTooLong, SheetRefusal::TooSlow},
        {"killed", scripted(), SheetReason::ReaderInterrupted, SheetRefusal::Interrupted},
        {"crash", scripted(), SheetReason::Damaged, SheetRefusal::NotAWorkbook},
        {"overlong", scripted(), SheetReason::Damaged, SheetRefusal::NotAWorkbook},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        const SheetFailure failure = refusalOf(c.job, c.limits);
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_EQ(failure.refusal(), c.refusal);
    }
}

// An .xls is read from the bytes sent, with no file to open again.
TEST(ContainedRead, AnXlsIsReadFromTheBytesSent)
{
    const platform::SheetData sheet = platform::sheet_import::readContained(testsupport::readFile(FIXTURES "/sheet.xls"));
    ASSERT_NE(sheet.at(1, 1), nullptr);
    EXPECT_EQ(sheet.at(1, 1)->text, "Litres");
    EXPECT_FALSE(sheet.formulasRead);
}

// A reader that cannot be started says so with the path it was looked for at and the system's
// reason; by default it is looked for beside the running program.
TEST(ContainedRead, AReaderThatCannotStartIsToldWithItsPath)
{
    ReaderLimits missing;
    missing.program = "/nonexistent/workbook_reader";
    const SheetFailure failure = refusalOf("pid", missing);
    EXPECT_EQ(failure.reason, SheetReason::ReaderNotStarted);
    EXPECT_EQ(failure.refusal(), SheetRefusal::NoReader);
    EXPECT_EQ(failure.value, "/nonexistent/workbook_reader");
    EXPECT_EQ(failure.systemText, std::strerror(ENOENT));
}
