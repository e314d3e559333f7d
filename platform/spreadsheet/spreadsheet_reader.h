#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// One cell of a worksheet as read, by its value whatever its format shows: a date or time is
// the spreadsheet's day count (days since 1899-12-30, or since 1904-01-01 in a workbook of the
// 1904 system; the time as its fraction), a per cent its fraction, a currency its amount, a
// boolean 1 or 0, an error its text ("#N/A"). A formula comes as its stored (cached) result, so
// the sheet reads as the spreadsheet program last showed it; nothing is recalculated. In .xls a
// formula's cell reads as empty: libfreexl does not read the results of formulas.
struct SheetCell {
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    std::string text;     // Text: UTF-8
    double number = 0;    // Number
    // The formula as the file stores it, empty for a plain value; a cell of a shared formula
    // carries the text of the formula's first cell.
    std::string formula;
};

// The first worksheet of a workbook: its cells that hold a value, rows and columns from 1 as the
// spreadsheet shows them.
struct SheetData {
    std::map<std::pair<int, int>, SheetCell> cells;
    int lastRow = 0;     // the last row and column that hold a value; 0 on an empty sheet
    int lastColumn = 0;
    // The last row of the sheet's used range: of the cells the file holds something in, read or
    // not (a formula without a stored result, an empty text); for .xls the sheet's dimensions as
    // libfreexl reads them. At least lastRow.
    int usedRows = 0;
    bool formulasRead = true;  // false for .xls, whose formula cells read empty
    size_t textBytes = 0;  // the cells' texts and formulas together, which the reader bounds

    const SheetCell* at(int row, int column) const;
};

// Why a workbook was not read.
enum class SheetRefusal : uint8_t {
    CannotRead,    // missing, not a regular file, no rights, a failed read
    NotAWorkbook,  // neither .xlsx, .ods nor .xls, or damaged
    TooLarge,      // past what the reader takes: the file's size, cells, text, memory
};

// Reads the first worksheet of an .xlsx, .ods or .xls file, told apart by their contents, not by
// their names, in a child process with a time and memory limit. Nothing on failure, with the
// reason in error (in English) and its kind in refusal.
std::optional<SheetData> readFirstSheet(const std::string& path, std::string* error = nullptr,
                                        SheetRefusal* refusal = nullptr);

}  // namespace platform
