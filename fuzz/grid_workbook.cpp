// A tank-table grid saved as a workbook and read back, as the editors export and import it: the
// grid saves, reads back with one row per data row up to its last that holds a text, and every
// cell reads back as it was, a number as the same number in the form the grid shows numbers in and
// a text as the reader keeps it (a long one cut).
//
// Input: the column count (1 to 3, from the first byte), then the cells' texts row by row, each
// ended by a NUL byte. A grid's texts come from the window's widgets: UTF-8 without NUL bytes.

#include "fuzz/fuzz_input.h"

#include "platform/spreadsheet/reader/sheet_import.h"
#include "platform/text_codec.h"
#include "src/lqtool/shared/xls.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::ByteStream input(data, size);
    const size_t columns = 1 + input.byte() % 3;
    const auto rest = input.take(size);
    const std::string_view bytes(reinterpret_cast<const char*>(rest.data()), rest.size());
    if (!platform::isValidUtf8(bytes))
        return 0;

    lqtool::CellTable grid {std::vector<std::string>(columns + 1, "title")};
    size_t lastUsed = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = std::min(bytes.find('\0', at), bytes.size());
        if (grid.back().size() == columns + 1)
            grid.push_back({std::to_string(grid.size())});
        grid.back().emplace_back(bytes.substr(at, end - at));
        if (end > at)
            lastUsed = grid.size() - 1;
        at = end + 1;
    }
    if (grid.size() < 2)
        grid.push_back({"1"});
    grid.back().resize(columns + 1);

    static const std::string path = fuzzinput::writeInputFile(nullptr, 0, "grid.xlsx");
    std::string error;
    if (!lqtool::SaveAsExcelFile(grid, "Tare table", path, &error))
        fuzzinput::fail("a grid saves as a workbook");
    lqtool::CellTable read {grid[0]};
    if (!lqtool::Xls_To_StringGrid(read, path, grid.size()))
        fuzzinput::fail("a saved grid reads back");
    if (read.size() != std::max<size_t>(lastUsed, 1) + 1)
        fuzzinput::fail("the grid reads back with a row for each row up to its last used one");
    for (size_t r = 1; r < read.size(); ++r) {
        if (!read[r][0].empty())
            fuzzinput::fail("the row numbers are not saved");
        for (size_t c = 1; c <= columns; ++c) {
            const std::string& text = grid[r][c];
            const std::optional<double> number = lqtool::CellNumber(text);
            if (read[r][c] != (number ? lqtool::CellText(*number) : platform::sheet_import::keptText(text)))
                fuzzinput::fail("every cell reads back as it was saved, a text as the reader keeps it");
        }
    }
    return 0;
}
