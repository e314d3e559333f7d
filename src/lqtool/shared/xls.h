#pragma once

#include "src/lqtool/shared/cell_table.h"

#include "platform/spreadsheet/spreadsheet_reader.h"

#include <cstddef>
#include <optional>
#include <string>

// Unit Xls: table grids saved as workbooks and read back from them, and cell names. Numbers are
// told and written in the user's format (the C run time's locale, set by the windows at start).
namespace lqtool {

// The cell name: the column's letters (1 = A, 26 = Z, 27 = AA) followed by the row in decimal.
std::string XlsCellName(int row, int column);

// A cell text that is a number in the user's format, which a sheet takes as that number. A whole
// number written with leading zeros (a serial number such as "004321") is not: as a number it
// would lose them; nor is one that a sheet's number cannot hold as written (more than 15
// significant digits, but for whole numbers written plainly below 2^53).
std::optional<double> CellNumber(const std::string& text);
// A number read from a sheet as a grid shows it: the user's decimal separator, no trailing zeros
// ("12,5" under a comma locale, "1500" for a whole number), 15 significant digits but for whole
// numbers of up to 16 digits, which are written whole; so a saved grid reads back alike.
std::string CellText(double number);

// The name a workbook is saved under. Only .xlsx is written: a chosen name ending in ".xls" (any
// case) gets an "x"; a name without an extension gets ".xlsx" when addMissingExtension is set;
// any other name stays as chosen.
std::string WorkbookFileName(const std::string& chosen, bool addMissingExtension = false);

// Writes the grid's data (every row but row 0, every column but column 0) into the first worksheet
// of a new workbook named sheetName, grid row 1 and column 1 in sheet row 1 and column A; numbers
// as numbers, empty cells left out. The file is replaced whole, never half-written. False with the
// system's reason in error.
bool SaveAsExcelFile(const CellTable& grid, const std::string& sheetName, const std::string& fileName,
                     std::string* error = nullptr);

// What a sheet's import tells beside the grid.
struct SheetImport {
    std::optional<platform::SheetFailure> failure;  // why the reader refused the file
    int sheetRows = 0;         // the sheet's last row that holds a value
    int usedRows = 0;          // the last row of its used range (rows it holds anything in)
    bool formulasRead = true;  // false for .xls, whose formula cells read empty
};

// Reads the first worksheet of an .xlsx, .ods or .xls file into the grid: its data cells are
// emptied, it gets one data row per sheet row up to the last used one (at least one), and sheet
// row r, column c fills grid row r, column c; columns past the grid's last are left out, row 0
// keeps its titles. A file that cannot be read, or whose last used row is past maxRows (one cell
// far down would otherwise give a grid of a million rows), leaves the grid as it was: false, with
// the reader's refusal in import or, for too many rows, none and the sheet's rows.
bool Xls_To_StringGrid(CellTable& grid, const std::string& fileName, size_t maxRows, SheetImport* import = nullptr);
// The grid filled from a sheet already read, as Xls_To_StringGrid fills it; a cell outside rows
// and columns from 1 is left out whatever the sheet says of its last row.
bool SheetToStringGrid(CellTable& grid, const platform::SheetData& sheet, size_t maxRows, SheetImport* import = nullptr);

}  // namespace lqtool
