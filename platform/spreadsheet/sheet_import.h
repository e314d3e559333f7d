#pragma once

#include "platform/spreadsheet/spreadsheet_reader.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// The readers of the two libraries, behind readFirstSheet.
namespace platform::sheet_import {

// A sheet past this many cells, or this much text in them, is refused rather than read into
// memory (a workbook of these programs holds a few thousand short cells). A file can repeat a
// cell or a text many times over in a few bytes.
constexpr size_t kMaxCells = 2'000'000;
constexpr size_t kMaxTextBytes = 16u << 20;

inline constexpr const char* kDamagedWorkbook = "The workbook is damaged beyond reading.";
inline constexpr const char* kTooManyCells = "The worksheet holds more cells than this program reads.";
inline constexpr const char* kTooMuchText = "The worksheet holds more text than this program reads.";

// The spreadsheet's day count of a date and time.
double dayCount(std::chrono::sys_days date, double secondsIntoDay);

// .xlsx or .ods held in memory; throws std::exception with the reason.
SheetData readZipWorkbook(std::string_view bytes);
// The .ods part of readZipWorkbook, once the archive's sizes are checked.
SheetData readOds(std::string_view bytes);
// .xls; throws std::exception with the reason.
SheetData readXls(const std::string& path);

// Puts a cell into the sheet, keeping its last row and column; throws past kMaxCells or
// kMaxTextBytes.
void putCell(SheetData& sheet, int row, int column, SheetCell cell);

// Runs `read` in a child process and returns its sheet (formulas left out), or throws with the
// reason it threw, or with "damaged" when the child ended any other way: a reader whose library
// trusts what a file says cannot take the program down with it.
SheetData readContained(const std::function<SheetData()>& read);

}  // namespace platform::sheet_import
