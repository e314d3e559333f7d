#pragma once

#include "platform/spreadsheet/reader/sheet_data.h"

#include <string>
#include <string_view>

// The workbook reader program and the program that asks it, on the socket between them. A job is
// the table the sheet is read into (its rows and columns, 32 bits each) and the file's bytes (their
// length as 64 bits, then the bytes); an answer is its length as 64 bits, then 'S' and the sheet or
// 'E' and the refusal.
namespace platform::sheet_import {

// A read the reader program runs on each job: path names a file in memory that holds the same
// bytes, for a library that opens a workbook only by its path.
using WorkbookRead = SheetData (*)(std::string_view bytes, const std::string& path);

// How long the reader waits for its next job before it ends, and the status it ends with then.
constexpr int kIdleMs = 5000;
constexpr int kIdleExit = 3;

// The job's table and length; the file's bytes follow them.
std::string jobHead(size_t bytes, const SheetTable& table);

// The longest answer a reader within its bounds gives for a sheet read into the table.
size_t answerBound(const SheetTable& table);

// The answer's sheet; throws SheetError for a refusal (its value and system text as shownText
// shows them), or Damaged for an answer cut short.
SheetData decodeAnswer(std::string_view answer);

// The reader program's life on the socket: it runs each job with read, fits the sheet to the job's
// table (fitTable) and answers, until it refuses a file (a damaged file may have left anything
// behind, so the next read starts afresh), the program closes its end or no job comes for kIdleMs
// (then with kIdleExit), so a reader does not outlive its use. It ends with _exit: it has nothing to flush, and the program waits for its
// end after a refusal, which a sanitized build's leak check at exit would only lengthen.
[[noreturn]] void serveJobs(int socket, WorkbookRead read);

}  // namespace platform::sheet_import
