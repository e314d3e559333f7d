/*
 * Builds a workbook in memory and writes it as .xlsx through libxlsxwriter. A Worksheet keeps its
 * cells in a map keyed by (row, column), 1-based, and each cell holds an index into that sheet's
 * own list of distinct formats. asXlsx hands replaceFile a filler that calls writeTo with an open
 * descriptor. writeTo switches the thread to the "C" numeric form, turns each distinct CellFormat
 * into a single lxw_format across all sheets, and writes the sheets in order, stopping at the
 * first failure. It always closes the workbook before it reports anything.
 */
#include "platform/spreadsheet/spreadsheet_writer.h"

#include "platform/spreadsheet/reader/ooxml_escapes.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <stdexcept>

namespace platform {

namespace {

// libxlsxwriter prints numbers with the C library, so this thread reads and writes them in the
// "C" form while a workbook is written, whatever locale the program runs in.
class CNumericLocale {
public:
    // newlocale takes over base when it succeeds and leaves it when it fails, so base is freed
    // here only on failure; when either call fails, the thread keeps its current locale.
    CNumericLocale()
    {
        locale_t base = duplocale(LC_GLOBAL_LOCALE);
        locale_ = base ? newlocale(LC_NUMERIC_MASK, "C", base) : static_cast<locale_t>(nullptr);
        if (!locale_ && base)
            freelocale(base);
        if (locale_)
            previous_ = uselocale(locale_);
    }
    // The previous locale is put back before this one is freed, because freeing a locale that is
    // still in use by the thread is not allowed.
    ~CNumericLocale()
    {
        if (locale_) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    // A copy would free the same locale twice.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
};

// General returns LXW_ALIGN_NONE, which get takes as no alignment set.
uint8_t horizontalOf(CellFormat::HAlign a)
{
    switch (a) {
    case CellFormat::HAlign::Left: return LXW_ALIGN_LEFT;
    case CellFormat::HAlign::Center: return LXW_ALIGN_CENTER;
    case CellFormat::HAlign::Right: return LXW_ALIGN_RIGHT;
    case CellFormat::HAlign::General: break;
    }
    return LXW_ALIGN_NONE;
}

// Bottom, like an unknown value, sets nothing, so the format keeps the library's default vertical
// alignment.
uint8_t verticalOf(CellFormat::VAlign a)
{
    switch (a) {
    case CellFormat::VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case CellFormat::VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case CellFormat::VAlign::Bottom: break;
    }
    return LXW_ALIGN_NONE;
}

// One lxw_format per distinct CellFormat; the default format is written without one.
class FormatTable {
public:
    explicit FormatTable(lxw_workbook* workbook) : workbook_(workbook) {}

    // Looks formats up by a linear search, so each distinct format costs one library format
    // however many cells use it. A builtin number format index takes precedence over a custom
    // format string.
    lxw_format* get(const CellFormat& f)
    {
        if (f == CellFormat {})
            return nullptr;
        for (const auto& [known, handle] : formats_)
            if (known == f)
                return handle;
        lxw_format* handle = workbook_add_format(workbook_);
        if (f.builtinNumberFormat >= 0)
            format_set_num_format_index(handle, static_cast<uint8_t>(f.builtinNumberFormat));
        else if (!f.numberFormat.empty())
            format_set_num_format(handle, f.numberFormat.c_str());
        if (f.bold)
            format_set_bold(handle);
        if (f.border)
            format_set_border(handle, LXW_BORDER_THIN);
        // The library keeps horizontal and vertical alignment apart, so the two format_set_align
        // calls do not overwrite each other.
        if (const uint8_t h = horizontalOf(f.horizontal); h != LXW_ALIGN_NONE)
            format_set_align(handle, h);
        if (const uint8_t v = verticalOf(f.vertical); v != LXW_ALIGN_NONE)
            format_set_align(handle, v);
        formats_.emplace_back(f, handle);
        return handle;
    }

private:
    lxw_workbook* workbook_;
    std::vector<std::pair<CellFormat, lxw_format*>> formats_;
};

// Worksheet positions count from 1 and the library's count from 0: the cell at (1, 1) goes to row
// 0, column 0. The first error ends the sheet and is returned as is.
lxw_error writeSheet(lxw_worksheet* sheet, const Worksheet& source, FormatTable& formats)
{
    for (const auto& [column, width] : source.columnWidths()) {
        const auto c = static_cast<lxw_col_t>(column - 1);
        if (const lxw_error e = worksheet_set_column(sheet, c, c, width, nullptr); e != LXW_NO_ERROR)
            return e;
    }
    for (const auto& [at, cell] : source.cells()) {
        const auto row = static_cast<lxw_row_t>(at.first - 1);
        const auto col = static_cast<lxw_col_t>(at.second - 1);
        lxw_format* format = formats.get(source.formats()[cell.format]);
        lxw_error e = LXW_NO_ERROR;
        switch (cell.kind) {
        case Worksheet::Cell::Kind::Text:
            e = worksheet_write_string(sheet, row, col, ooxml::escapeText(cell.text).c_str(), format);
            break;
        case Worksheet::Cell::Kind::Number:
            e = worksheet_write_number(sheet, row, col, cell.number, format);
            break;
        case Worksheet::Cell::Kind::Formula:
            // The formula is written with cell.number as its stored result.
            e = worksheet_write_formula_num(sheet, row, col, cell.text.c_str(), format, cell.number);
            break;
        }
        if (e != LXW_NO_ERROR)
            return e;
    }
    return LXW_NO_ERROR;
}

// The library names a failed file operation in its own terms ("Zip generic error ZIP_ERRNO ...");
// the system's reason (a full disk, a file too large) is in errno, which the fitter can act on.
std::string reasonOf(lxw_error error, int systemError)
{
    // Only errors from file and zip operations are told by errno, and only when errno is set;
    // every other error keeps the library's own text.
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (systemError != 0)
            return std::strerror(systemError);
        break;
    default:
        break;
    }
    return lxw_strerror(error);
}

// Always returns false, so a caller can write return fail(...) on any failed path.
bool fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

void checkPosition(int row, int column)
{
    if (row < 1 || column < 1)
        throw std::out_of_range("spreadsheet rows and columns count from 1");
}

}  // namespace

void Worksheet::put(int row, int column, Cell::Kind kind, std::string text, double number, const CellFormat& format)
{
    checkPosition(row, column);
    auto known = std::find(formats_.begin(), formats_.end(), format);
    if (known == formats_.end()) {
        // The index must fit in uint16_t. With 65,535 formats a new one still gets index 65535;
        // with 65,536 formats one more is refused.
        if (formats_.size() > UINT16_MAX)
            throw std::length_error("a worksheet holds too many distinct cell formats");
        known = formats_.insert(formats_.end(), format);
    }
    const auto index = static_cast<uint16_t>(known - formats_.begin());
    // Sheets are mostly filled row by row, so the end is where a cell goes.
    cells_.insert_or_assign(cells_.end(), {row, column}, Cell {kind, index, number, std::move(text)});
}

void Worksheet::setText(int row, int column, std::string text, const CellFormat& format)
{
    put(row, column, Cell::Kind::Text, std::move(text), 0, format);
}

void Worksheet::setNumber(int row, int column, double value, const CellFormat& format)
{
    put(row, column, Cell::Kind::Number, {}, value, format);
}

void Worksheet::setFormula(int row, int column, std::string formula, double value, const CellFormat& format)
{
    put(row, column, Cell::Kind::Formula, std::move(formula), value, format);
}

Worksheet& Workbook::addSheet(std::string name) { return sheets_.emplace_back(std::move(name)); }

bool Workbook::save(const std::string& path, std::string* error) const { return replaceFile(path, asXlsx(*this), error); }

bool Workbook::writeTo(int fd, std::string& error) const
{
    // The library opens its output by name; the descriptor's own name makes it write into the
    // file replaceFile created, whatever may since have appeared under the temporary name.
    const std::string output = "/proc/self/fd/" + std::to_string(fd);
    // Set up before workbook_new, so every number the library prints up to workbook_close is in
    // the "C" form.
    const CNumericLocale cLocale;
    lxw_workbook* workbook = workbook_new(output.c_str());
    if (!workbook)
        return fail(&error, "The workbook could not be created.");
    FormatTable formats(workbook);
    lxw_error result = LXW_NO_ERROR;
    std::string problem;
    for (const Worksheet& source : sheets_) {
        // An empty name passes nullptr, which leaves the sheet's name to the library; a name the
        // library rejects returns no sheet.
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, source.name().empty() ? nullptr : source.name().c_str());
        if (!sheet) {
            problem = "The worksheet name \"" + source.name() + "\" is not allowed.";
            break;
        }
        result = writeSheet(sheet, source, formats);
        if (result != LXW_NO_ERROR)
            break;
    }
    // A workbook with no sheets still gets one blank worksheet.
    if (sheets_.empty())
        workbook_add_worksheet(workbook, nullptr);
    // The workbook is closed (and freed) on every path; only then is the file complete.
    errno = 0;
    // errno is cleared first, so a nonzero value afterwards was set during the close.
    const lxw_error closed = workbook_close(workbook);
    const int systemError = errno;
    // An earlier failure wins over the result of the close; the close itself still had to run to
    // free the workbook.
    if (problem.empty() && result == LXW_NO_ERROR)
        result = closed;
    if (!problem.empty() || result != LXW_NO_ERROR)
        return fail(&error, problem.empty() ? reasonOf(result, systemError) : problem);
    return true;
}

FileFiller asXlsx(const Workbook& book)
{
    // The filler holds book by reference, so book must outlive every call to it.
    return [&book](int fd, std::string& error) { return book.writeTo(fd, error); };
}

}  // namespace platform
