// A reader program for the contained read's tests: each job's bytes name what the read does, so
// the tests can make a reader that answers, refuses, grows, hangs or ends. Started under a name
// ending in "_not_reading", it never reads a job.
#include "platform/spreadsheet/reader/reader_wire.h"
#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/byte_order.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using platform::SheetCell;
using platform::SheetData;
namespace si = platform::sheet_import;

SheetData oneNumber(double number)
{
    SheetData sheet;
    si::putCell(sheet, 1, 1, {SheetCell::Kind::Number, {}, number, {}});
    return sheet;
}

[[noreturn]] void hang()
{
    for (;;)
        ::pause();
}

SheetData scriptedRead(std::string_view job, const std::string& path)
{
    if (job.starts_with("fields:")) {  // every field of a cell and of the sheet, the text read from path
        std::ifstream file(path, std::ios::binary);
        const std::string text {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        SheetData sheet;
        si::putCell(sheet, 3, 2, {SheetCell::Kind::Number, {}, 1e-310, "=A1"});
        si::putCell(sheet, 1, 16384, {SheetCell::Kind::Text, text, 0, {}});
        si::useRow(sheet, 9);
        sheet.formulasRead = false;
        return sheet;
    }
    if (job.starts_with("open ")) {  // whether the descriptor is open here
        return oneNumber(::fcntl(std::stoi(std::string(job.substr(5))), F_GETFD) >= 0 ? 1 : 0);
    }
    if (job == "pid")
        return oneNumber(::getpid());
    if (job.starts_with("idle once ")) {  // ends as an idle reader, unless the marker file is there
        const std::string marker(job.substr(10));
        if (::access(marker.c_str(), F_OK) != 0) {
            ::close(::open(marker.c_str(), O_CREAT | O_WRONLY, 0600));
            ::_exit(si::kIdleExit);
        }
        return oneNumber(::getpid());
    }
    if (job == "refuse")
        si::refuse(platform::SheetReason::ColumnPastSheet, "XFE2", "the library's words");
    if (job == "refuse at length")  // past what a reader shows of the texts it names
        si::refuse(platform::SheetReason::MissingPart, std::string(1 << 20, 'p'), std::string(1 << 20, 'w'));
    if (job == "memory") {
        std::vector<char*> blocks;
        for (;;) {
            blocks.push_back(new char[1 << 20]);
            std::memset(blocks.back(), 1, 1 << 20);
        }
    }
    if (job == "overlong") {  // announces an answer longer than any sheet, then hangs
        uint8_t length[8];
        platform::putU64(length, uint64_t {1} << 40);
        [[maybe_unused]] const ssize_t sent = ::write(STDIN_FILENO, length, sizeof length);
        hang();
    }
    if (job == "hang")
        hang();
    if (job == "killed")
        ::raise(SIGKILL);
    std::abort();  // a crash
}

}  // namespace

int main(int, char** argv)
{
    if (std::string_view(argv[0]).ends_with("_not_reading"))
        hang();
    si::serveJobs(STDIN_FILENO, &scriptedRead);
}
