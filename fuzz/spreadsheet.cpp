// The workbook reader's own parsers on any file, in this process: the programs run them in the
// workbook reader program, where a crash would go unseen. An .xlsx or .ods is read over liborcus'
// archive and XML parser; whatever the file holds, the reader gives the first sheet or refuses it
// with one of its reasons, within its bounds (libFuzzer's memory limit stands above them), and the
// cells it gives lie within the sheet and the last row and column it reports. An .xls goes to
// libfreexl, which trusts the file and only ever runs in the reader program: it is not fuzzed here.

#include "fuzz/fuzz_input.h"

#include "platform/spreadsheet/reader/sheet_import.h"

#include <string_view>

namespace si = platform::sheet_import;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::SheetData sheet;
    try {
        sheet = si::readZipWorkbook(bytes);
    } catch (const si::SheetError& e) {
        if (static_cast<int>(e.failure().reason) >= platform::kSheetReasonCount)
            fuzzinput::fail("a refused workbook comes with one of the reader's reasons");
        return 0;
    } catch (const std::exception&) {
        return 0;  // the archive's or the XML parser's own refusal
    }
    if (sheet.cells.size() > si::kMaxCells || sheet.textBytes > si::kMaxTextBytes || sheet.usedRows < sheet.lastRow)
        fuzzinput::fail("the sheet keeps within the reader's bounds");
    for (const auto& entry : sheet.cells) {
        const auto [row, column] = entry.first;
        if (row < 1 || column < 1 || row > sheet.lastRow || column > sheet.lastColumn || row > platform::kSheetRows ||
            column > platform::kSheetColumns)
            fuzzinput::fail("every cell lies within the sheet and its last row and column");
    }
    return 0;
}
