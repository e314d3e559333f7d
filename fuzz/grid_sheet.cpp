// Foreign sheets into a tank-table grid, as the editors import them: whatever sheet the reader
// gives, the grid takes the cells from row and column 1 on, is never sized past maxRows or by what
// the sheet says of itself, and is left as it was when the sheet has too many rows; the count of
// rows the import tells the fitter stays within the sheet's.
//
// Input: a byte for the table's rows (maxRows 1 to 256) and one for the source. An even source
// byte: the rest is an .xlsx or .ods file, read by the reader's own parsers in this process (an
// .xls is libfreexl's, which only ever runs in the reader program). An odd
// one: the rest is a sheet made up cell by cell, as no reader gives it: its last and used rows
// (32 bits each), then each cell's row and column (32 bits each, any sign), kind and a text of up
// to 255 bytes.

#include "fuzz/fuzz_input.h"

#include "platform/spreadsheet/reader/sheet_import.h"
#include "src/lqtool/shared/tare_grid.h"
#include "src/lqtool/shared/xls.h"

#include <cstring>

namespace {

int32_t int32(fuzzinput::ByteStream& input)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | input.byte();
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

platform::SheetData madeUpSheet(fuzzinput::ByteStream& input)
{
    platform::SheetData sheet;
    sheet.lastRow = int32(input);
    sheet.usedRows = int32(input);
    while (!input.empty()) {
        const int row = int32(input);
        const int column = int32(input);
        platform::SheetCell cell;
        cell.kind = input.byte() % 2 ? platform::SheetCell::Kind::Number : platform::SheetCell::Kind::Text;
        const auto text = input.take(input.byte());
        cell.text.assign(text.begin(), text.end());
        cell.number = static_cast<double>(row) / 3;
        sheet.cells[{row, column}] = std::move(cell);
    }
    return sheet;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::ByteStream input(data, size);
    const size_t maxRows = 1 + input.byte();
    platform::SheetData sheet;
    if (input.byte() % 2) {
        sheet = madeUpSheet(input);
    } else {
        const auto rest = input.take(size);
        try {
            sheet = platform::sheet_import::readZipWorkbook(
                std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
        } catch (const platform::sheet_import::SheetError&) {
            return 0;
        } catch (const std::exception&) {
            return 0;
        }
    }

    const lqtool::CellTable before {{"№", "Литры", "Код"}, {"1", "10", "100"}};
    lqtool::CellTable grid = before;
    lqtool::SheetImport import;
    if (!lqtool::SheetToStringGrid(grid, sheet, maxRows, &import)) {
        if (grid != before || import.sheetRows <= static_cast<int>(maxRows))
            fuzzinput::fail("a sheet of too many rows leaves the grid as it was");
        return 0;
    }
    if (grid.size() < 2 || grid.size() > maxRows + 1 || grid[0] != before[0])
        fuzzinput::fail("the grid holds its titles and a row for each sheet row up to maxRows");
    for (const auto& row : grid)
        if (row.size() != before[0].size())
            fuzzinput::fail("every row of the grid has its columns");
    for (const auto& [at, cell] : sheet.cells)
        if (at.first >= 1 && at.second >= 1 && at.second < 3 && cell.kind == platform::SheetCell::Kind::Text &&
            grid[static_cast<size_t>(at.first)][static_cast<size_t>(at.second)] != cell.text)
            fuzzinput::fail("every cell within the grid's columns lands in its place");

    lqtool::TareGrid tare;
    tare.Import(grid);
    const int leftOut = tare.rowsLeftOut(import.usedRows);
    if (leftOut < 0 || leftOut > std::max(import.usedRows, tare.LastRow()))
        fuzzinput::fail("the rows told as left out are rows of the sheet");
    return 0;
}
