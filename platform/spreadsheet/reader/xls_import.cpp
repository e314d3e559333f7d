#include "platform/spreadsheet/reader/sheet_import.h"

#include <freexl.h>

#include <cstdio>
#include <string>

namespace platform::sheet_import {

namespace {

// Closes the workbook on every way out.
class XlsHandle {
public:
    explicit XlsHandle(const std::string& path)
    {
        if (const int status = freexl_open(path.c_str(), &handle_); status != FREEXL_OK)
            fail(status);
    }
    ~XlsHandle() { freexl_close(handle_); }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    const void* get() const { return handle_; }

    [[noreturn]] static void fail(int status)
    {
        switch (status) {
        case FREEXL_FILE_NOT_FOUND:
            refuse(SheetReason::FileReadFailed);
        case FREEXL_INSUFFICIENT_MEMORY:
            refuse(SheetReason::OutOfMemory);
        case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
            refuse(SheetReason::NoWorksheet);
        case FREEXL_CRAFTED_FILE:
            refuse(SheetReason::Damaged);
        default:
            refuse(SheetReason::XlsUnreadable, std::to_string(status));
        }
    }

private:
    const void* handle_ = nullptr;
};

// libfreexl gives a date cell as the date its serial number stands for in the spreadsheet's
// calendar, and the serial is what the spreadsheet shows as the cell's value: it is taken back.
// In the 1900 system serial 1 is 1 January 1900 and serial 60 the 29 February 1900 that calendar
// holds (from serial 61, 1 March 1900, days count as from 1899-12-30); in the 1904 system serial
// 0 is 1 January 1904. libfreexl gives the serials 0 and 1 alike, and a date without its time.
double serialOf(const char* text, unsigned char type, bool system1904)
{
    int y = 1900, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    const bool ok = type == FREEXL_CELL_DATE       ? std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3
                    : type == FREEXL_CELL_DATETIME ? std::sscanf(text, "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) == 6
                                                   : std::sscanf(text, "%d:%d:%d", &h, &mi, &s) == 3;
    const double time = (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    if (type == FREEXL_CELL_TIME)
        return time;
    using namespace std::chrono;
    const year_month_day date = year(y) / month(static_cast<unsigned>(mo)) / day(static_cast<unsigned>(d));
    const bool leapDay1900 = !system1904 && y == 1900 && mo == 2 && d == 29;
    if (!ok || !(date.ok() || leapDay1900))
        refuse(SheetReason::BadDate);
    if (leapDay1900)
        return 60 + time;
    constexpr sys_days kMarch1900 = year(1900) / 3 / 1;
    const sys_days dayZero = system1904              ? sys_days(year(1904) / 1 / 1)
                             : sys_days(date) < kMarch1900 ? sys_days(year(1899) / 12 / 31)
                                                           : sys_days(year(1899) / 12 / 30);
    return static_cast<double>((sys_days(date) - dayZero).count()) + time;
}

}  // namespace

// libfreexl takes the lengths and offsets of a file as they are: a crafted workbook makes it read
// past its buffers or crash, so this runs only in the workbook reader program.
SheetData readXls(const std::string& path)
{
    XlsHandle book(path);
    if (const int status = freexl_select_active_worksheet(book.get(), 0); status != FREEXL_OK)
        XlsHandle::fail(status);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int status = freexl_worksheet_dimensions(book.get(), &rows, &columns); status != FREEXL_OK)
        XlsHandle::fail(status);
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    if (const int status = freexl_get_info(book.get(), FREEXL_BIFF_DATEMODE, &dateMode); status != FREEXL_OK)
        XlsHandle::fail(status);
    const bool system1904 = dateMode == FREEXL_BIFF_DATEMODE_1904;

    SheetData sheet;
    sheet.formulasRead = false;
    if (rows > static_cast<unsigned>(kSheetRows) || columns > kSheetColumns)
        refuse(SheetReason::XlsPastSheet);
    useRow(sheet, static_cast<int>(rows));
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value {};
            if (const int status = freexl_get_cell_value(book.get(), r, c, &value); status != FREEXL_OK)
                XlsHandle::fail(status);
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
                cell = {SheetCell::Kind::Text, value.value.text_value ? value.value.text_value : "", 0, {}};
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell = {SheetCell::Kind::Number, {}, serialOf(value.value.text_value, value.type, system1904), {}};
                break;
            default:
                continue;
            }
            if (cell.text.size() > kMaxCellTextBytes)
                refuse(SheetReason::CellTooLong);
            putCell(sheet, static_cast<int>(r) + 1, c + 1, cell);
        }
    }
    return sheet;
}

}  // namespace platform::sheet_import
