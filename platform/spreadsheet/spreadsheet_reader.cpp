#include "platform/spreadsheet/spreadsheet_reader.h"

#include "platform/spreadsheet/contained_read.h"
#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/regular_file.h"

namespace platform {

namespace {

// A workbook's file spends far fewer bytes than this on a cell (.xls about 20, .xlsx and .ods fewer
// once packed), so a larger file holds more cells than the reader takes.
constexpr size_t kMaxWorkbookBytes = sheet_import::kMaxCells * 64;

SheetReason reasonOf(FileRefusal refusal)
{
    switch (refusal) {
    case FileRefusal::Missing:
        return SheetReason::FileMissing;
    case FileRefusal::NotOpened:
        return SheetReason::FileNotOpened;
    case FileRefusal::NotRegular:
        return SheetReason::FileNotRegular;
    case FileRefusal::TooLarge:
        return SheetReason::FileTooLarge;
    case FileRefusal::ReadFailed:
        break;
    }
    return SheetReason::FileReadFailed;
}

}  // namespace

std::optional<SheetData> readFirstSheet(const std::string& path, SheetFailure* failure, const SheetTable& table)
{
    FileRefusal fileRefusal {};
    const std::optional<std::string> bytes = readRegularFile(path, kMaxWorkbookBytes, &fileRefusal);
    try {
        if (!bytes)
            sheet_import::refuse(reasonOf(fileRefusal));
        return sheet_import::readContained(*bytes, table);
    } catch (const sheet_import::SheetError& e) {
        if (failure)
            *failure = e.failure();
        return std::nullopt;
    }
}

}  // namespace platform
