/*
 * Reads the first worksheet of an .xls workbook into SheetData through libfreexl. XlsHandle owns
 * the open workbook and turns each libfreexl status into an English message thrown as
 * std::runtime_error. readXlsHere walks the sheet's whole rectangle cell by cell, keeps numbers,
 * text and dates (dates as numbers through dayCountOf), and hands each cell to putCell with
 * 1-based coordinates. From outside, the only way in is readXls, which runs the reading through
 * readContained.
 */
#include "platform/spreadsheet/sheet_import.h"

#include <freexl.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace platform::sheet_import {

namespace {

// Closes the workbook on every way out.
class XlsHandle {
public:
    explicit XlsHandle(const std::string& path)
    {
        // Throws when the open fails, so a constructed handle holds an open workbook.
        if (const int status = freexl_open(path.c_str(), &handle_); status != FREEXL_OK)
            throw std::runtime_error(describe(status));
    }
    ~XlsHandle() { freexl_close(handle_); }
    // Copying is deleted so the workbook is closed once, by the handle that opened it.
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    const void* get() const { return handle_; }

    // Used for every later libfreexl call as well. An unlisted status keeps its number in the
    // message.
    static std::string describe(int status)
    {
        switch (status) {
        case FREEXL_FILE_NOT_FOUND:
            return "The file cannot be read.";
        case FREEXL_INSUFFICIENT_MEMORY:
            return "There is not enough memory to read the workbook.";
        case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
            return "The workbook has no worksheet.";
        case FREEXL_CRAFTED_FILE:
            return kDamagedWorkbook;
        default:
            return "The workbook (.xls) is damaged or of an unknown version (error " + std::to_string(status) + ").";
        }
    }

private:
    const void* handle_ = nullptr;
};

double dayCountOf(const char* text, unsigned char type)
{
    // Each field the type's format leaves out keeps its default: a time alone stays on 1899-12-30,
    // and a date alone stays at midnight.
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    // The text form depends on the type: a date, a date with a time, or a time alone. Fewer fields
    // than the format asks for is a failure.
    const bool ok = type == FREEXL_CELL_DATE       ? std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3
                    : type == FREEXL_CELL_DATETIME ? std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6
                                                   : std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3;
    const auto date = std::chrono::year(y) / std::chrono::month(static_cast<unsigned>(mo)) / std::chrono::day(static_cast<unsigned>(d));
    // A text that does not parse and an impossible date, such as the 30th of February, are refused
    // the same way.
    if (!ok || !date.ok())
        throw std::runtime_error("A cell holds a date that does not exist.");
    return dayCount(date, h * 3600.0 + mi * 60.0 + s);
}

SheetData readXlsHere(const std::string& path)
{
    XlsHandle book(path);
    // Only sheet 0 is read; any other sheet is ignored.
    if (const int status = freexl_select_active_worksheet(book.get(), 0); status != FREEXL_OK)
        throw std::runtime_error(XlsHandle::describe(status));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int status = freexl_worksheet_dimensions(book.get(), &rows, &columns); status != FREEXL_OK)
        throw std::runtime_error(XlsHandle::describe(status));

    SheetData sheet;
    // libfreexl counts rows and columns from 0. Every position of the rectangle is asked for,
    // empty cells included.
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value {};
            if (const int status = freexl_get_cell_value(book.get(), r, c, &value); status != FREEXL_OK)
                throw std::runtime_error(XlsHandle::describe(status));
            SheetCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = {SheetCell::Kind::Number, {}, static_cast<double>(value.value.int_value), {}};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {SheetCell::Kind::Number, {}, value.value.double_value, {}};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // A null text pointer reads as empty text, so the cell is still kept.
                cell = {SheetCell::Kind::Text, value.value.text_value ? value.value.text_value : "", 0, {}};
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = {SheetCell::Kind::Number, {}, dayCountOf(value.value.text_value, value.type), {}};
                break;
            // Empty cells, and any other type, add nothing to the sheet.
            default:
                continue;
            }
            // Coordinates become 1-based here. For example, libfreexl's cell (0, 2) becomes row 1,
            // column 3.
            putCell(sheet, static_cast<int>(r) + 1, c + 1, std::move(cell));
        }
    }
    return sheet;
}

}  // namespace

// libfreexl takes the lengths and offsets of a file as they are: a crafted workbook makes it read
// past its buffers or crash. It reads in a child process, so such a file is only refused.
SheetData readXls(const std::string& path)
{
    return readContained([&path] { return readXlsHere(path); });
}

}  // namespace platform::sheet_import
