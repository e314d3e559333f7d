#include "platform/spreadsheet/spreadsheet_reader.h"

#include "platform/spreadsheet/sheet_import.h"

#include "platform/regular_file.h"

#include <stdexcept>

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

double dayCount(std::chrono::sys_days date, double secondsIntoDay)
{
    constexpr std::chrono::sys_days kDayZero = std::chrono::year(1899) / 12 / 30;
    return static_cast<double>((date - kDayZero).count()) + secondsIntoDay / 86400.0;
}

void putCell(SheetData& sheet, int row, int column, SheetCell cell)
{
    // Cells mostly arrive row by row, so the end is where they go.
    const size_t before = sheet.cells.size();
    const size_t textBytes = cell.text.size();
    sheet.cells.try_emplace(sheet.cells.end(), {row, column}, std::move(cell));
    if (sheet.cells.size() == before)
        return;  // a cell arrives once; a later copy (a repeated range) does not replace it
    if (sheet.cells.size() > kMaxCells)
        throw std::runtime_error(kTooManyCells);
    sheet.textBytes += textBytes;
    if (sheet.textBytes > kMaxTextBytes)
        throw std::runtime_error(kTooMuchText);
    sheet.lastRow = std::max(sheet.lastRow, row);
    sheet.lastColumn = std::max(sheet.lastColumn, column);
}

}  // namespace sheet_import

std::optional<SheetData> readFirstSheet(const std::string& path, std::string* error)
{
    auto fail = [error](const std::string& text) -> std::optional<SheetData> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    FileRefusal refusal {};
    const std::optional<std::string> read = readRegularFile(path, kMaxWorkbookBytes, &refusal);
    if (!read)
        return fail(refusal == FileRefusal::TooLarge ? "The file " + path + " is too large for a workbook."
                                                     : "The file " + path + " cannot be read.");
    const std::string& bytes = *read;
    // The compound-file signature of .xls; .xlsx and .ods are zip archives.
    static constexpr char kCompoundFile[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    try {
        if (bytes.starts_with(std::string_view(kCompoundFile, 8)))
            return sheet_import::readXls(path);
        return sheet_import::readZipWorkbook(bytes);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace platform
