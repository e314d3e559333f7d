#pragma once

#include "platform/spreadsheet/reader/sheet_data.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

// The workbook reader program, which reads every workbook for the programs: a library that
// trusts what a file says (libfreexl takes its lengths as they are) cannot take a program down
// with it, and the program's threads, locks and descriptors stay its own.
namespace platform::sheet_import {

// The reader program's name, beside the running program.
inline constexpr const char* kReaderProgram = "workbook_reader";

// What a contained read may take before the reader is ended, and the reader that runs it.
struct ReaderLimits {
    std::chrono::milliseconds time {std::chrono::seconds(60)};  // to send the job and answer it
    // Resident memory the reader may add to what it holds when its job comes; far more than a
    // sheet at the reader's bounds takes, under the sanitizers too.
    size_t memoryBytes = size_t {1} << 30;
    // The reader program's path; empty for kReaderProgram in the running program's folder.
    std::string program;
};

// Sends the file's bytes and the table its sheet fills to the reader (started at the first read
// and kept for the next ones while they come) and returns its sheet, or throws SheetError: with
// the reader's own refusal, or when the reader cannot be started, took too long (its job sent and
// answered), grew past its memory, answered past what the table takes or ended any other way.
SheetData readContained(std::string_view bytes, const SheetTable& table = {}, const ReaderLimits& limits = {});

}  // namespace platform::sheet_import
