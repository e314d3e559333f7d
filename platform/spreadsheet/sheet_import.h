#pragma once

#include "spreadsheet_reader.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// The readers of the two libraries, behind readFirstSheet.
namespace platform::sheet_import {

// A sheet past this many cells is refused rather than read into memory (a workbook of these
// programs holds a few thousand).
constexpr size_t kMaxCells = 2'000'000;

inline constexpr const char* kDamagedWorkbook = "The workbook is damaged beyond reading.";

// The spreadsheet's day count of a date and time.
double dayCount(std::chrono::sys_days date, double secondsIntoDay);

// .xlsx or .ods held in memory; throws std::exception with the reason.
SheetData readZipWorkbook(std::string_view bytes);
// .xls; throws std::exception with the reason.
SheetData readXls(const std::string& path);

// Puts a cell into the sheet, keeping its last row and column; throws past kMaxCells.
void putCell(SheetData& sheet, int row, int column, SheetCell cell);

// Runs `read` in a child process and returns its sheet (formulas left out), or throws with the
// reason it threw, or with "damaged" when the child ended any other way: a reader whose library
// trusts what a file says cannot take the program down with it.
SheetData readContained(const std::function<SheetData()>& read);

}  // namespace platform::sheet_import
