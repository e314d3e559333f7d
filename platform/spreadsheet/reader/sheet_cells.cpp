#include "platform/spreadsheet/reader/sheet_import.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace platform {

const SheetCell* SheetData::at(int row, int column) const
{
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

SheetRefusal SheetFailure::refusal() const
{
    switch (reason) {
    case SheetReason::FileMissing:
    case SheetReason::FileNotOpened:
    case SheetReason::FileNotRegular:
    case SheetReason::FileReadFailed:
    case SheetReason::PasswordProtected:
        return SheetRefusal::CannotRead;
    case SheetReason::ReaderNotStarted:
        return SheetRefusal::NoReader;
    case SheetReason::ReaderInterrupted:
        return SheetRefusal::Interrupted;
    case SheetReason::TakesTooLong:
        return SheetRefusal::TooSlow;
    case SheetReason::FileTooLarge:
    case SheetReason::TakesTooMuchMemory:
    case SheetReason::OutOfMemory:
    case SheetReason::EntryTooLarge:
    case SheetReason::XmlTooDeep:
    case SheetReason::CellTooLong:
    case SheetReason::TooManyCells:
    case SheetReason::TooMuchText:
    case SheetReason::RowsPastTable:
        return SheetRefusal::TooLarge;
    default:
        return SheetRefusal::NotAWorkbook;
    }
}

}  // namespace platform

namespace platform::sheet_import {

namespace {

// Digits from the front of s into n; false when there are none.
template <typename Number>
bool takeNumber(std::string_view& s, Number& n)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end == s.data())
        return false;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return true;
}

bool take(std::string_view& s, char c)
{
    if (s.empty() || s.front() != c)
        return false;
    s.remove_prefix(1);
    return true;
}

std::string_view trimmed(std::string_view s)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Whether a number from_chars finds out of range is too small for a double rather than too large:
// its first significant digit lies below the units by more than its exponent lifts it.
bool isUnderflow(std::string_view s)
{
    const size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view rest = s.substr(e + 1);
        const bool negative = !rest.empty() && rest.front() == '-';
        if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
            rest.remove_prefix(1);
        if (std::from_chars(rest.data(), rest.data() + rest.size(), exponent).ec == std::errc::result_out_of_range)
            exponent = negative ? LLONG_MIN / 2 : LLONG_MAX / 2;
        else if (negative)
            exponent = -exponent;
    }
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return true;
    const size_t units = std::min(mantissa.find('.'), mantissa.size());
    const long long place = first < units ? static_cast<long long>(units - first - 1)
                                          : -static_cast<long long>(first - units);
    return place + exponent < 0;
}

// text whole up to bytes, a longer one cut at a character's start and ended with "…" within them.
std::string cutText(std::string_view text, size_t bytes)
{
    if (text.size() <= bytes)
        return std::string(text);
    constexpr std::string_view kCut = "…";
    size_t end = bytes - kCut.size();
    // Back to the start of the character the end falls in: UTF-8 continues one by at most three
    // bytes of the form 10xxxxxx.
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
        --end;
    std::string kept(text.substr(0, end));
    kept += kCut;
    return kept;
}

}  // namespace

void refuse(SheetReason reason, std::string value, std::string systemText)
{
    throw SheetError({reason, std::move(value), std::move(systemText)});
}

double isoDateValue(std::string_view s, std::chrono::sys_days dayZero)
{
    int y = 0, h = 0, mi = 0;
    unsigned mo = 0, d = 0;
    double sec = 0;
    bool ok = takeNumber(s, y) && take(s, '-') && takeNumber(s, mo) && take(s, '-') && takeNumber(s, d);
    if (ok && take(s, 'T')) {
        ok = takeNumber(s, h) && take(s, ':') && takeNumber(s, mi);
        if (ok && take(s, ':'))
            ok = takeNumber(s, sec) && std::isfinite(sec);
    }
    take(s, 'Z');
    const auto date = std::chrono::year(y) / std::chrono::month(mo) / std::chrono::day(d);
    if (!ok || !s.empty() || !date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec >= 61)
        refuse(SheetReason::BadDate);
    return static_cast<double>((std::chrono::sys_days(date) - dayZero).count()) + (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
}

double durationValue(std::string_view s)
{
    const bool negative = take(s, '-');
    bool ok = take(s, 'P');
    double days = 0;
    // Each part is a number and its unit, in this order, each one optional.
    const auto part = [&s, &days](char unit, double perDay) {
        std::string_view rest = s;
        double n = 0;
        if (takeNumber(rest, n) && take(rest, unit)) {
            days += n / perDay;
            s = rest;
        }
    };
    part('D', 1);
    if (ok && take(s, 'T')) {
        part('H', 24);
        part('M', 1440);
        part('S', 86400);
    }
    if (!ok || !s.empty())
        refuse(SheetReason::BadTime);
    return negative ? -days : days;
}

double numberValue(std::string_view text)
{
    const std::string_view s = trimmed(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range && end == s.data() + s.size() && isUnderflow(s))
        return s.front() == '-' ? -0.0 : 0.0;
    if (ec != std::errc() || s.empty() || end != s.data() + s.size() || !std::isfinite(value))
        refuse(SheetReason::BadNumber);
    return value;
}

void appendCellText(std::string& text, std::string_view more)
{
    if (more.size() > kMaxCellTextBytes - text.size())
        refuse(SheetReason::CellTooLong);
    text += more;
}

std::string keptText(std::string_view text)
{
    if (text.size() <= kMaxKeptTextBytes)
        return std::string(text);
    // The blanks the tank table's number parse skips at a number's ends, and no line breaks: "15"
    // before a line break is no number there, and must not become one. A text of blanks alone is
    // no number either way, and stays a text.
    constexpr std::string_view kBlanks = " \t";
    if (const size_t first = text.find_first_not_of(kBlanks); first != std::string_view::npos)
        text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    return cutText(text, kMaxKeptTextBytes);
}

std::string shownText(std::string_view text) { return cutText(text, kMaxShownBytes); }

void putCell(SheetData& sheet, int row, int column, SheetCell::Kind kind, std::string_view text, double number,
             std::string_view formula)
{
    const std::pair<int, int> at {row, column};
    // Cells mostly arrive row by row, so the end is where they go.
    auto place = sheet.cells.end();
    if (!sheet.cells.empty() && !(sheet.cells.rbegin()->first < at)) {
        place = sheet.cells.lower_bound(at);
        if (place != sheet.cells.end() && place->first == at)
            return;
    }
    if (sheet.cells.size() >= kMaxCells)
        refuse(SheetReason::TooManyCells);
    SheetCell cell {kind, keptText(text), number, keptText(formula)};
    const size_t bytes = cell.text.size() + cell.formula.size();
    if (bytes > kMaxTextBytes - sheet.textBytes)
        refuse(SheetReason::TooMuchText);
    sheet.cells.emplace_hint(place, at, std::move(cell));
    sheet.textBytes += bytes;
    sheet.lastRow = std::max(sheet.lastRow, row);
    sheet.lastColumn = std::max(sheet.lastColumn, column);
    useRow(sheet, row);
}

void putCell(SheetData& sheet, int row, int column, const SheetCell& cell)
{
    putCell(sheet, row, column, cell.kind, cell.text, cell.number, cell.formula);
}

void useRow(SheetData& sheet, int row) { sheet.usedRows = std::max(sheet.usedRows, row); }

void fitTable(SheetData& sheet, const SheetTable& table)
{
    if (sheet.lastRow > table.rows)
        refuse(SheetReason::RowsPastTable, std::to_string(sheet.lastRow));
    for (auto it = sheet.cells.begin(); it != sheet.cells.end();) {
        if (it->first.second <= table.columns) {
            ++it;
            continue;
        }
        sheet.textBytes -= it->second.text.size() + it->second.formula.size();
        it = sheet.cells.erase(it);
    }
}

}  // namespace platform::sheet_import
