#pragma once

#include "src/lqtool/shared/lng_file.h"

#include "platform/spreadsheet/reader/sheet_data.h"

#include <array>
#include <string>
#include <vector>

namespace lqtool {

// What an import says of a workbook the reader refused, each text with its built-in default: a
// sentence for each kind of refusal, which names the file (%s), and one for each of the reader's
// reasons, which takes the value the reason names (%s), if any. A system's or library's own words
// follow as they are.
struct SheetTexts {
    std::string msg_import_file_unreadable = "Не удаётся прочитать файл %s.";
    std::string msg_import_not_workbook = "Файл %s не является книгой .xlsx, .ods или .xls либо повреждён.";
    std::string msg_import_too_large = "Книга %s больше, чем может прочитать программа.";
    std::string msg_import_too_slow = "Книга %s читается слишком долго.";
    std::string msg_import_interrupted = "Чтение книги %s прервано.";
    std::string msg_import_no_reader = "Книга %s не прочитана: не удаётся запустить программу чтения книг.";
    std::array<std::string, platform::kSheetReasonCount> reasons;  // by the reason's number

    SheetTexts();
    std::vector<LngText> fields();
    // The message for the refused file: the kind's sentence, the reason on the next line and the
    // system's words, if any, on the line after it.
    std::string Refusal(const std::string& file, const platform::SheetFailure& failure) const;
};

}  // namespace lqtool
