#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace platform {

// One cell of a worksheet as read, by its value whatever its format shows: a date or time is
// the spreadsheet's day count (days since 1899-12-30, the time as its fraction), a per cent its
// fraction, a currency its amount, a boolean 1 or 0. A formula comes as its stored (cached)
// result, so the sheet reads as the spreadsheet program last showed it; nothing is recalculated.
// In .xls a formula's cell reads as empty: libfreexl does not read the results of formulas.
struct SheetCell {
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    std::string text;     // Text: UTF-8
    double number = 0;    // Number
    std::string formula;  // the formula as the file stores it, empty for a plain value
};

// The first worksheet of a workbook: its cells that hold a value, rows and columns from 1 as the
// spreadsheet shows them.
struct SheetData {
    std::map<std::pair<int, int>, SheetCell> cells;
    int lastRow = 0;     // the last row and column that hold a value; 0 on an empty sheet
    int lastColumn = 0;
    size_t textBytes = 0;  // the cells' texts together, which the reader bounds

    const SheetCell* at(int row, int column) const;
};

// Reads the first worksheet of an .xlsx or .ods (liborcus) or .xls (libfreexl) file, told apart by
// their contents, not by their names. Nothing on failure, with the reason in error (in English).
std::optional<SheetData> readFirstSheet(const std::string& path, std::string* error = nullptr);

}  // namespace platform
