// Brindor's workbook of a 500-point protocol, every point exported: from the protocol file to the
// saved .xlsx, against libxlsxwriter alone writing the same cells in the same run.
#include "bench/timing.h"

#include "src/brindor/reports/protocol_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::median;
using bench::seconds;

constexpr int kPoints = 500;
constexpr int kRuns = 101;

// A protocol as a calibration leaves it: a coded header and 500 points, every tenth saved by the
// fitter.
std::string protocolText()
{
    std::string text = "[Protocol]\nMarking=OK\nVersion=100\n[User_Option]\n"
                       "CompanyName=#1051#1080#1072#1085#1072\nUpDown2=400\nUpDown3=600\nVersion_H=8\n"
                       "DownCodeCapacyty20=1200\nUpCodeCapacyty20=60000\n";
    text += "[Point]\nStop_Point=" + std::to_string(kPoints - 1) + "\n[Protocol_Date]\n";
    for (int i = 0; i < kPoints; ++i) {
        const std::string n = std::to_string(i);
        char litres[16];
        std::snprintf(litres, sizeof litres, "%04d,%02d", i / 2, (i % 2) * 50);
        text += "Time" + n + "=" + std::to_string(i * 7) + "\nFilterN" + n + "=" + std::to_string(100 + i * 8) +
                "\nFilterC" + n + "=" + std::to_string(30000 + i * 11) + "\nSistem_Time" + n + "=9:" +
                std::to_string(10 + i / 60) + ":" + std::to_string(10 + i % 50) + "\nliter" + n + "=" + litres +
                "\nTetmo" + n + "=+21\nStatus_Save" + n + "=" + (i % 10 == 0 ? "User Save" : "Auto Save") + "\n";
    }
    return text;
}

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
    // In memory where the system offers it: a save's flush to disk waits for whatever else the
    // machine has written, which is no part of the program's own work.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto folder = base / ("brindor_report." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string protocol = (folder / "truck.bdx").string();
    const std::string ours = (folder / "truck.xlsx").string();
    const std::string bare = (folder / "bare.xlsx").string();
    std::ofstream(protocol, std::ios::binary) << protocolText();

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
