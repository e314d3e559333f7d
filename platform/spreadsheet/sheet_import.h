#pragma once

#include "spreadsheet_reader.h"

#include <chrono>
#include <string>
#include <string_view>

// The readers of the two libraries, behind readFirstSheet.
namespace platform::sheet_import {

// A sheet past this many cells is refused rather than read into memory (a workbook of these
// programs holds a few thousand).
constexpr size_t kMaxCells = 2'000'000;

// The spreadsheet's day count of a date and time.
double dayCount(std::chrono::sys_days date, double secondsIntoDay);

// .xlsx or .ods held in memory; throws std::exception with the reason.
SheetData readZipWorkbook(std::string_view bytes);
// .xls; throws std::exception with the reason.
SheetData readXls(const std::string& path);

// Puts a cell into the sheet, keeping its last row and column; throws past kMaxCells.
void putCell(SheetData& sheet, int row, int column, SheetCell cell);

}  // namespace platform::sheet_import
