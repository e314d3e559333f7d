#pragma once

#include "platform/spreadsheet/reader/sheet_data.h"

#include <optional>
#include <string>

namespace platform {

// Reads the first worksheet of an .xlsx, .ods or .xls file, told apart by their contents, not by
// their names, in the workbook reader program (beside the running program) with a time and
// memory limit, into the table (refused when its values reach past the table's rows, the cells
// past its columns left out). Nothing on failure, with the reason in failure.
std::optional<SheetData> readFirstSheet(const std::string& path, SheetFailure* failure = nullptr,
                                        const SheetTable& table = {});

}  // namespace platform
