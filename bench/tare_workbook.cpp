// A tank table of 960 points (the largest table of the LQ and HRM2 tools) saved as a workbook and
// read back through the tools' spreadsheet layer (the read in the reader program included), each
// against the bare libraries doing the same work in the same run: libxlsxwriter writing the same
// cells, liborcus loading the same file into cells (an import factory that keeps each value and
// nothing else).
#include "bench/timing.h"

#include "src/lqtool/shared/xls.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::median;
using bench::seconds;

namespace ss = orcus::spreadsheet;

constexpr int kPoints = 960;
constexpr int kRuns = 101;

// The least a program receiving the cells must do: keep every value by its place.
class BareSheet : public ss::iface::import_sheet {
public:
    struct Cell {
        ss::row_t row;
        ss::col_t col;
        double value;
        size_t string;
    };
    std::vector<Cell> cells;

    void set_auto(ss::row_t, ss::col_t, std::string_view) override {}
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override { cells.push_back({row, col, 0, id}); }
    void set_value(ss::row_t row, ss::col_t col, double value) override { cells.push_back({row, col, value, 0}); }
    void set_bool(ss::row_t, ss::col_t, bool) override {}
    void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override {}
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
};

class BareStrings : public ss::iface::import_shared_strings {
public:
    std::vector<std::string> strings;
    size_t append(std::string_view s) override
    {
        strings.emplace_back(s);
        return strings.size() - 1;
    }
    size_t add(std::string_view s) override { return append(s); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view) override {}
    size_t commit_segments() override { return append({}); }
};

// Cell addresses such as "B7" (the file's sheet dimension), which .xlsx needs resolved.
class BareAddresses : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view a) override
    {
        ss::src_address_t at {0, 0, 0};
        size_t i = 0;
        for (; i < a.size() && a[i] >= 'A' && a[i] <= 'Z'; ++i)
            at.column = at.column * 26 + (a[i] - 'A' + 1);
        for (; i < a.size() && a[i] >= '0' && a[i] <= '9'; ++i)
            at.row = at.row * 10 + (a[i] - '0');
        --at.row;
        --at.column;
        return at;
    }
    ss::src_range_t resolve_range(std::string_view r) override
    {
        const size_t colon = r.find(':');
        if (colon == std::string_view::npos)
            return {resolve_address(r), resolve_address(r)};
        return {resolve_address(r.substr(0, colon)), resolve_address(r.substr(colon + 1))};
    }
};

class BareFactory : public ss::iface::import_factory {
public:
    BareSheet sheet;
    BareStrings strings;
    BareAddresses addresses;
    ss::iface::import_shared_strings* get_shared_strings() override { return &strings; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &addresses; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view) override { return &sheet; }
    ss::iface::import_sheet* get_sheet(std::string_view) override { return &sheet; }
    ss::iface::import_sheet* get_sheet(ss::sheet_t) override { return &sheet; }
    void finalize() override {}
};

}  // namespace

int main()
{
    // In memory where the system offers it: a save's flush to disk waits for whatever else the
    // machine has written, which is no part of the layer's own work.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto folder = base / ("tare_workbook." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string ours = (folder / "grid.xlsx").string();
    const std::string bare = (folder / "bare.xlsx").string();

    // The editor's grid: titles, row numbers, litres "%.1f" and codes.
    lqtool::CellTable grid {{"№", "Литры", "Код"}};
    std::vector<std::pair<double, double>> points;
    for (int i = 1; i <= kPoints; ++i) {
        char litres[32];
        std::snprintf(litres, sizeof litres, "%.1f", i * 0.7);
        grid.push_back({std::to_string(i), litres, std::to_string(i * 61)});
        points.emplace_back(std::strtod(litres, nullptr), i * 61);
    }

    std::vector<double> save, saveBare, load, loadBare;
    bool ok = true;
    const auto saveOurs = [&] { save.push_back(seconds([&] { ok = lqtool::SaveAsExcelFile(grid, "Tare table", ours) && ok; })); };
    const auto saveAlone = [&] {
        saveBare.push_back(seconds([&] {
            lxw_workbook* book = workbook_new(bare.c_str());
            lxw_worksheet* sheet = workbook_add_worksheet(book, "Tare table");
            for (int r = 0; r < kPoints; ++r) {
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), 0, points[static_cast<size_t>(r)].first, nullptr);
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), 1, points[static_cast<size_t>(r)].second, nullptr);
            }
            ok = workbook_close(book) == LXW_NO_ERROR && ok;
        }));
    };
    const auto loadOurs = [&] {
        lqtool::CellTable read {{"№", "Литры", "Код"}};
        load.push_back(seconds([&] { ok = lqtool::Xls_To_StringGrid(read, ours, kPoints) && ok; }));
        ok = ok && read.size() == grid.size() && read.back()[2] == grid.back()[2];
    };
    const auto loadAlone = [&] {
        BareFactory factory;
        loadBare.push_back(seconds([&] { orcus::orcus_xlsx(&factory).read_file(ours); }));
        ok = ok && factory.sheet.cells.size() == 2 * kPoints;
    };
    saveOurs();  // the file both loads read
    save.clear();
    loadOurs();  // the first read, which starts the reader program
    const double firstLoad = load.front();
    load.clear();
    // Each pair in turns, so that neither side always runs on what the other left in the caches.
    for (int run = 0; run < kRuns; ++run) {
        if (run % 2 == 0) {
            saveOurs();
            saveAlone();
            loadOurs();
            loadAlone();
        } else {
            saveAlone();
            saveOurs();
            loadAlone();
            loadOurs();
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "the workbook did not come back whole\n");
        return 1;
    }
    const double s = median(save), sb = median(saveBare), l = median(load), lb = median(loadBare);
    std::printf("tank table of %d points, median of %d runs, files in %s\n", kPoints, kRuns, base.c_str());
    std::printf("export: %.2f ms (libxlsxwriter alone %.2f ms), ratio %.3f (target <= 1.25)\n", s * 1e3, sb * 1e3, s / sb);
    std::printf("import: %.2f ms (liborcus alone %.2f ms), ratio %.3f (target <= 1.25)\n", l * 1e3, lb * 1e3, l / lb);
    std::printf("first import, which starts the reader program: %.2f ms\n", firstLoad * 1e3);
    return 0;
}
