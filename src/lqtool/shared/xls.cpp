/*
 * Moves string grids to and from spreadsheet files. Row 0 and column 0 of a grid are headers; cell
 * (r, c) maps to sheet row r, column c. On writing, CellNumber decides which texts become numeric
 * cells. On reading, the first sheet is limited to the grid's size, and SheetToStringGrid rebuilds
 * the grid, using CellText to turn numbers into text.
 */
#include "src/lqtool/shared/xls.h"

#include "src/lqtool/shared/text_format.h"

#include "platform/spreadsheet/spreadsheet_writer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <climits>
#include <clocale>
#include <cstring>

namespace lqtool {

namespace {

// ASCII digits only, whatever the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from at; returns how many.
size_t digitsAt(std::string_view s, size_t& at)
{
    const size_t from = at;
    while (at < s.size() && isDigit(s[at]))
        ++at;
    return at - from;
}

// The digits of a number in the C form from its first to its last that is not 0.
size_t significantDigits(std::string_view number)
{
    // Digits before any exponent are counted; for "0.0120", first is 3 and last is 4, which gives
    // 2.
    size_t digits = 0, first = 0, last = 0;
    for (const char c : number.substr(0, number.find_first_of("eE"))) {
        if (!isDigit(c))
            continue;
        ++digits;
        if (c != '0') {
            first = first == 0 ? digits : first;
            last = digits;
        }
    }
    return first == 0 ? 0 : last - first + 1;
}

}  // namespace

std::string XlsCellName(int row, int column)
{
    std::string letters;
    // Column letters go 1 → A, 26 → Z, 27 → AA: 27 gives 'A', then (27-1)/26 = 1 gives another
    // 'A'. Column 0 yields only the row number.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

std::optional<double> CellNumber(const std::string& text)
{
    // Only the current locale's decimal point counts as a fraction mark, e.g. "," under a comma
    // locale.
    const std::string_view point = std::localeconv()->decimal_point;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    // Only spaces are trimmed, at both ends.
    const std::string_view s = std::string_view(text).substr(first, text.find_last_not_of(' ') - first + 1);
    size_t at = s[0] == '-' || s[0] == '+' ? 1 : 0;
    const size_t whole = at;
    size_t digits = digitsAt(s, at);
    const size_t fractionAt = at;
    const bool fraction = s.substr(at, point.size()) == point;
    if (fraction) {
        at += point.size();
        digits += digitsAt(s, at);
    }
    if (digits == 0)
        return std::nullopt;
    // "007" and "-012" stay text, while "0" and "0.5" are numbers.
    if (!fraction && at - whole > 1 && s[whole] == '0')
        return std::nullopt;  // leading zeros
    const bool exponent = at < s.size() && (s[at] == 'e' || s[at] == 'E');
    if (exponent) {
        ++at;
        if (at < s.size() && (s[at] == '-' || s[at] == '+'))
            ++at;
        // An exponent needs at least one digit: "1e" stays text.
        if (digitsAt(s, at) == 0)
            return std::nullopt;
    }
    // Any other trailing character keeps the cell as text.
    if (at != s.size())
        return std::nullopt;
    // The number in the C form, which from_chars reads whatever the locale; built by appends, as
    // g++ 12 warns falsely on replace() here in Release.
    const size_t from = s[0] == '+' ? 1 : 0;
    // Under a comma locale, "+1,5e3" becomes "1.5e3": the sign is dropped and the point is
    // swapped.
    std::string c(s.substr(from, fractionAt - from));
    if (fraction)
        c += '.';
    c += s.substr(fraction ? fractionAt + point.size() : fractionAt);
    double value = 0;
    const auto read = std::from_chars(c.data(), c.data() + c.size(), value);
    // Out-of-range input such as "1e999" fails here.
    if (read.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    // Past 15 significant digits a sheet's number keeps only whole numbers below 2^53 as written.
    constexpr double kExactWholeLimit = 9007199254740992.0;
    // "1234567890123456" (16 digits, below 2^53) is kept, while "12345678901234567" and
    // "0.1234567890123456" stay text.
    if (significantDigits(c) > 15 && (fraction || exponent || !(std::fabs(value) < kExactWholeLimit)))
        return std::nullopt;
    return value;
}

std::string CellText(double number)
{
    // -0 compares equal to 0.
    if (number == 0)
        return "0";  // also -0
    // What printf's "%.15g" writes, in the C run time's locale, without its slower way there;
    // a whole number of up to 16 digits is written whole, as the sheet holds it.
    if (std::trunc(number) == number && std::fabs(number) < 1e16)
        return std::to_string(static_cast<long long>(number));
    char buf[40];
    // Up to 15 significant digits: 0.1 gives "0.1" and 1e20 gives "1e+20".
    const auto written = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::general, 15);
    std::string text(buf, written.ptr);
    if (const size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, std::localeconv()->decimal_point);
    return text;
}

std::string WorkbookFileName(const std::string& chosen, bool addMissingExtension)
{
    // Only '/' counts as a path separator.
    const size_t slash = chosen.rfind('/');
    const std::string base = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    const size_t dot = base.rfind('.');
    // A leading dot, as in ".profile", counts as no extension; "report" becomes "report.xlsx" when
    // adding is asked.
    if (dot == std::string::npos || dot == 0)
        return addMissingExtension ? chosen + ".xlsx" : chosen;
    std::string extension = base.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension is compared in lower case: "a.XLS" becomes "a.XLSx", and other extensions are
    // kept.
    return extension == ".xls" ? chosen + "x" : chosen;
}

bool SaveAsExcelFile(const CellTable& grid, const std::string& sheetName, const std::string& fileName,
                     std::string* error)
{
    platform::Workbook book;
    platform::Worksheet& sheet = book.addSheet(sheetName);
    // Both loops start at 1, so the header row and column are not written.
    for (size_t r = 1; r < grid.size(); ++r) {
        for (size_t c = 1; c < grid[r].size(); ++c) {
            const std::string& text = grid[r][c];
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            // Empty texts produce no cell at all.
            if (text.empty())
                continue;
            // Texts that CellNumber rejects, like "007", are written as text.
            if (const std::optional<double> number = CellNumber(text))
                sheet.setNumber(row, column, *number);
            else
                sheet.setText(row, column, text);
        }
    }
    return book.save(fileName, error);
}

bool Xls_To_StringGrid(CellTable& grid, const std::string& fileName, size_t maxRows, SheetImport* import)
{
    // The reader keeps to the grid's rows and columns, so a sheet of millions of cells costs the
    // program no more than the grid it fills.
    const int columns = grid.empty() ? 0 : static_cast<int>(grid[0].size()) - 1;
    // maxRows is capped to fit the reader's int.
    const platform::SheetTable table {static_cast<int>(std::min<size_t>(maxRows, INT_MAX)), columns};
    platform::SheetFailure failure;
    const std::optional<platform::SheetData> sheet = platform::readFirstSheet(fileName, &failure, table);
    if (sheet)
        return SheetToStringGrid(grid, *sheet, maxRows, import);
    if (import) {
        int sheetRows = 0;
        const std::string& rows = failure.value;
        // For a sheet too long for the table, failure.value holds its row count as text. When that
        // parses, the failure is reported as a row count; otherwise the failure itself is passed
        // on.
        if (failure.reason == platform::SheetReason::RowsPastTable &&
            std::from_chars(rows.data(), rows.data() + rows.size(), sheetRows).ec == std::errc())
            *import = {std::nullopt, sheetRows, sheetRows};
        else
            *import = {failure};
    }
    return false;
}

bool SheetToStringGrid(CellTable& grid, const platform::SheetData& sheet, size_t maxRows, SheetImport* import)
{
    const auto inSheet = [](const std::pair<int, int>& at) { return at.first >= 1 && at.second >= 1; };
    // The sheet's last row counts cells left out of it, as past the grid's columns.
    int lastRow = std::max(sheet.lastRow, 0);
    for (const auto& entry : sheet.cells)
        if (inSheet(entry.first))
            lastRow = std::max(lastRow, entry.first.first);
    if (import)
        *import = {std::nullopt, lastRow, std::max(sheet.usedRows, lastRow), sheet.formulasRead};
    // A sheet with too many rows leaves the grid untouched.
    if (static_cast<size_t>(lastRow) > maxRows)
        return false;
    const size_t columns = grid.empty() ? 0 : grid[0].size();
    // At least two rows (header and one more), so an empty sheet still yields one blank row.
    CellTable read(static_cast<size_t>(std::max(lastRow, 1)) + 1, std::vector<std::string>(columns));
    if (!grid.empty())
        read[0] = grid[0];
    for (const auto& [at, cell] : sheet.cells) {
        const auto column = static_cast<size_t>(at.second);
        // Cells in column 0 or past the grid's columns are dropped.
        if (!inSheet(at) || column >= columns)
            continue;
        std::string& text = read[static_cast<size_t>(at.first)][column];
        switch (cell.kind) {
        case platform::SheetCell::Kind::Text:
            text = cell.text;
            break;
        case platform::SheetCell::Kind::Number:
            // Numbers come back in the same text form CellNumber reads.
            text = CellText(cell.number);
            break;
        }
    }
    // The whole grid is replaced; it now has lastRow + 1 rows.
    grid = std::move(read);
    return true;
}

}  // namespace lqtool
