#include "platform/spreadsheet/spreadsheet_reader.h"

#include "platform/spreadsheet/sheet_import.h"

#include "platform/regular_file.h"

namespace platform {

const SheetCell* SheetData::at(int row, int column) const
{
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

namespace {

// A workbook's file spends far fewer bytes than this on a cell (.xls about 20, .xlsx and .ods fewer
// once packed), so a larger file holds more cells than the reader takes.
constexpr size_t kMaxWorkbookBytes = sheet_import::kMaxCells * 64;

}  // namespace

namespace sheet_import {

SheetData readWorkbook(std::string_view bytes, const std::string& path)
{
    // The compound-file signature of .xls; .xlsx and .ods are zip archives.
    static constexpr std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes.starts_with(kCompoundFile))
        return readXls(path);
    return readZipWorkbook(bytes);
}

}  // namespace sheet_import

std::optional<SheetData> readFirstSheet(const std::string& path, std::string* error, SheetRefusal* refusal)
{
    auto fail = [error, refusal](SheetRefusal kind, const std::string& text) -> std::optional<SheetData> {
        if (error)
            *error = text;
        if (refusal)
            *refusal = kind;
        return std::nullopt;
    };
    FileRefusal fileRefusal {};
    const std::optional<std::string> bytes = readRegularFile(path, kMaxWorkbookBytes, &fileRefusal);
    if (!bytes) {
        switch (fileRefusal) {
        case FileRefusal::TooLarge:
            return fail(SheetRefusal::TooLarge, "The file " + path + " is too large for a workbook.");
        case FileRefusal::Missing:
            return fail(SheetRefusal::CannotRead, "The file " + path + " does not exist.");
        case FileRefusal::NotOpened:
            return fail(SheetRefusal::CannotRead, "The file " + path + " cannot be opened.");
        case FileRefusal::NotRegular:
            return fail(SheetRefusal::CannotRead, path + " is no regular file.");
        case FileRefusal::ReadFailed:
            break;
        }
        return fail(SheetRefusal::CannotRead, "The file " + path + " cannot be read.");
    }
    try {
        return sheet_import::readContained(&sheet_import::readWorkbook, *bytes, path);
    } catch (const sheet_import::SheetError& e) {
        return fail(e.refusal(), e.what());
    }
}

}  // namespace platform
