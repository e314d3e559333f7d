// The workbook reader on any file: an .xlsx or .ods through liborcus, an .xls through libfreexl in
// a child process, told apart by content. Whatever the file holds, the reader gives the first sheet
// or a reason, and the cells it gives lie within the last row and column it reports.

#include "fuzz/fuzz_input.h"

#include "platform/spreadsheet/spreadsheet_reader.h"

#include <pthread.h>
#include <sanitizer/common_interface_defs.h>

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The .xls reader's child process dies where the library fails on a damaged file: that is the
    // reader refusing the file, not a finding, so the child must not report the input as a crash.
    pthread_atfork(nullptr, nullptr, [] { __sanitizer_set_death_callback(nullptr); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzinput::writeInputFile(data, size, "workbook");
    std::string error;
    const auto sheet = platform::readFirstSheet(path, &error);
    if (!sheet) {
        if (error.empty())
            fuzzinput::fail("a refused workbook comes with its reason");
        return 0;
    }
    for (const auto& entry : sheet->cells) {
        const auto [row, column] = entry.first;
        if (row < 1 || column < 1 || row > sheet->lastRow || column > sheet->lastColumn)
            fuzzinput::fail("every cell lies within the last row and column");
    }
    return 0;
}
