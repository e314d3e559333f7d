#include "xls.h"

#include "text_format.h"

#include "platform/spreadsheet/spreadsheet_reader.h"
#include "platform/spreadsheet/spreadsheet_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace lqtool {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from at; returns how many.
size_t digitsAt(const std::string& s, size_t& at)
{
    const size_t from = at;
    while (at < s.size() && isDigit(s[at]))
        ++at;
    return at - from;
}

}  // namespace

std::string XlsCellName(int row, int column)
{
    std::string letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

std::optional<double> CellNumber(const std::string& text)
{
    const std::string point = std::localeconv()->decimal_point;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    const std::string s = text.substr(first, text.find_last_not_of(' ') - first + 1);
    size_t at = s[0] == '-' || s[0] == '+' ? 1 : 0;
    const size_t whole = at;
    size_t digits = digitsAt(s, at);
    const bool fraction = s.compare(at, point.size(), point) == 0;
    if (fraction) {
        at += point.size();
        digits += digitsAt(s, at);
    }
    if (digits == 0)
        return std::nullopt;
    if (!fraction && at - whole > 1 && s[whole] == '0')
        return std::nullopt;  // leading zeros
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        ++at;
        if (at < s.size() && (s[at] == '-' || s[at] == '+'))
            ++at;
        if (digitsAt(s, at) == 0)
            return std::nullopt;
    }
    if (at != s.size())
        return std::nullopt;
    errno = 0;
    const double value = std::strtod(s.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string CellText(double number)
{
    if (number == 0)
        return "0";  // also -0
    return FormatFloat("%.15g", number);
}

std::string WorkbookFileName(const std::string& chosen, bool addMissingExtension)
{
    const size_t slash = chosen.rfind('/');
    const std::string base = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return addMissingExtension ? chosen + ".xlsx" : chosen;
    std::string extension = base.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xls" ? chosen + "x" : chosen;
}

bool SaveAsExcelFile(const CellTable& grid, const std::string& sheetName, const std::string& fileName,
                     std::string* error)
{
    platform::Workbook book;
    platform::Worksheet& sheet = book.addSheet(sheetName);
    for (size_t r = 1; r < grid.size(); ++r) {
        for (size_t c = 1; c < grid[r].size(); ++c) {
            const std::string& text = grid[r][c];
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            if (text.empty())
                continue;
            if (const std::optional<double> number = CellNumber(text))
                sheet.setNumber(row, column, *number);
            else
                sheet.setText(row, column, text);
        }
    }
    return book.save(fileName, error);
}

bool Xls_To_StringGrid(CellTable& grid, const std::string& fileName, std::string* error)
{
    const std::optional<platform::SheetData> sheet = platform::readFirstSheet(fileName, error);
    if (!sheet)
        return false;
    const size_t columns = grid.empty() ? 0 : grid[0].size();
    CellTable read(static_cast<size_t>(std::max(sheet->lastRow, 1)) + 1, std::vector<std::string>(columns));
    if (!grid.empty())
        read[0] = grid[0];
    for (const auto& [at, cell] : sheet->cells) {
        const auto column = static_cast<size_t>(at.second);
        if (column >= columns)
            continue;
        std::string& text = read[static_cast<size_t>(at.first)][column];
        switch (cell.kind) {
        case platform::SheetCell::Kind::Text:
            text = cell.text;
            break;
        case platform::SheetCell::Kind::Number:
            text = CellText(cell.number);
            break;
        case platform::SheetCell::Kind::Boolean:
            text = cell.number != 0 ? "TRUE" : "FALSE";
            break;
        }
    }
    grid = std::move(read);
    return true;
}

}  // namespace lqtool
