// Brindor's workbook of a 500-point protocol, every point exported: from the protocol file to the
// saved .xlsx, against libxlsxwriter alone writing the same cells in the same run.
#include "bench/protocol_text.h"
#include "bench/timing.h"

#include "src/brindor/reports/protocol_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::median;
using bench::seconds;

constexpr int kPoints = 500;
constexpr int kRuns = 101;

// The cells of the workbook written with the library's own calls.
bool writeAlone(const platform::Worksheet& sheet, const std::string& path)
{
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* out = workbook_add_worksheet(book, nullptr);
    for (const auto& [column, width] : sheet.columnWidths())
        worksheet_set_column(out, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1), width, nullptr);
    for (const auto& [at, cell] : sheet.cells()) {
        const auto row = static_cast<lxw_row_t>(at.first - 1);
        const auto col = static_cast<lxw_col_t>(at.second - 1);
        switch (cell.kind) {
        case platform::Worksheet::Cell::Kind::Text:
            worksheet_write_string(out, row, col, cell.text.c_str(), nullptr);
            break;
        case platform::Worksheet::Cell::Kind::Number:
            worksheet_write_number(out, row, col, cell.number, nullptr);
            break;
        case platform::Worksheet::Cell::Kind::Formula:
            worksheet_write_formula_num(out, row, col, cell.text.c_str(), nullptr, cell.number);
            break;
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace

int main()
{
    // Both sides keep the heap's top and map no block of their own: otherwise glibc gives memory
    // back whenever a free leaves enough at the top, which hangs on where each side's last block
    // happens to lie (the zip entries' 192 kB compressor state) rather than on the work, and costs
    // a system call and fresh page faults each time.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // In memory where the system offers it: a save's flush to disk waits for whatever else the
    // machine has written, which is no part of the program's own work.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto folder = base / ("brindor_report." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string protocol = (folder / "truck.bdx").string();
    const std::string ours = (folder / "truck.xlsx").string();
    const std::string bare = (folder / "bare.xlsx").string();
    std::ofstream(protocol, std::ios::binary) << bench::protocolText(kPoints, 10, 7);

    const platform::Workbook reference =
        brindor::ProtocolWorkbook(brindor::ProtocolFile(QString::fromStdString(protocol)), brindor::WorkbookPoints::All, {})
            .book;
    std::vector<double> save, saveBare;
    bool ok = reference.sheets().front().cells().size() > static_cast<size_t>(7 * kPoints);
    const auto saveOurs = [&] {
        save.push_back(seconds([&] {
            const platform::Workbook book = brindor::ProtocolWorkbook(
                brindor::ProtocolFile(QString::fromStdString(protocol)), brindor::WorkbookPoints::All, {}).book;
            ok = book.save(ours) && ok;
        }));
    };
    const auto saveAlone = [&] { saveBare.push_back(seconds([&] { ok = writeAlone(reference.sheets().front(), bare) && ok; })); };
    // Each in turns, so that neither side always runs on what the other left in the caches.
    for (int run = 0; run < kRuns; ++run) {
        if (run % 2 == 0) {
            saveOurs();
            saveAlone();
        } else {
            saveAlone();
            saveOurs();
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "the workbook was not written whole\n");
        return 1;
    }
    const double s = median(save), sb = median(saveBare);
    std::printf("protocol of %d points, all exported, median of %d runs, files in %s\n", kPoints, kRuns, base.c_str());
    std::printf("workbook: %.2f ms (libxlsxwriter alone %.2f ms), ratio %.3f (target <= 1.25)\n", s * 1e3, sb * 1e3, s / sb);
    return 0;
}
