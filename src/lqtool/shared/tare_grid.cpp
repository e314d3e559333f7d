/*
 * Keeps a tank table being edited as rows of text cells and checks every change against the order
 * of its points. AddMeasuredPoint and AddEmptyTankPoint turn the window's fields into a litres and
 * code pair for AddPoint. AddPoint finds the pair's row by litres as shown to a tenth and refuses
 * a code that would break the strict ascent. Fill and Import replace the data rows, Store turns
 * complete rows into TarePoint values, and rowsLeftOut counts the rows an import loses. InsertRow
 * and DeleteRow leave the row numbers to NumberRows.
 */
#include "src/lqtool/shared/tare_grid.h"

#include "src/lqtool/shared/text_format.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lqtool {

namespace {

constexpr size_t kColumns = 3;
constexpr long long kCodeMax = 65535;

std::vector<std::string> emptyRow() { return std::vector<std::string>(kColumns); }

// A point that is, or comes near, the one a table ends at: code 0 with 0 litres.
bool nearTableEnd(float litres, long long code) { return code == 0 && litres < 1; }

}  // namespace

// Row 0 holds the titles, plus one empty data row, so a new grid already has its one required data
// row, numbered "1".
TareGrid::TareGrid(CodeRule codeRule) : codeRule_(codeRule), cells_ {emptyRow(), emptyRow()} { NumberRows(); }

bool TareGrid::IsEmpty() const { return RowCount() == 2 && Litres(1).empty() && Code(1).empty(); }

void TareGrid::SetTitles(const std::array<std::string, 3>& titles)
{
    std::copy(titles.begin(), titles.end(), cells_[0].begin());
}

void TareGrid::DeleteRow(int row)
{
    if (row < 1 || row > LastRow())
        return;
    // Erasing the only data row would leave just the titles, so it is blanked instead; row 0 is
    // never deleted, and nothing here renumbers.
    if (RowCount() == 2)
        cells_[1] = emptyRow();
    else
        cells_.erase(cells_.begin() + row);
}

void TareGrid::InsertRow(int row)
{
    // row may equal RowCount, which appends; the new row has no number until NumberRows runs.
    if (row >= 1 && row <= RowCount())
        cells_.insert(cells_.begin() + row, emptyRow());
}

void TareGrid::NumberRows()
{
    for (int row = 1; row <= LastRow(); ++row)
        cells_[static_cast<size_t>(row)][0] = std::to_string(row);
}

void TareGrid::DeleteRows(std::vector<int> rows)
{
    // Deleting from the highest row down keeps the later indices in place: for {2, 5}, deleting 2
    // first would move the intended row 5 to 4. unique then drops a row listed twice, which would
    // otherwise delete its neighbour.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        DeleteRow(row);
    NumberRows();
}

std::optional<double> TareGrid::codeOf(int row) const
{
    // Under WholeOnly "1234.6" gives no code at all; under Rounded it reads as a float, and Store
    // rounds it with llround.
    if (codeRule_ == CodeRule::WholeOnly) {
        const std::optional<long long> whole = ParseWhole(Code(row));
        return whole ? std::optional<double>(static_cast<double>(*whole)) : std::nullopt;
    }
    const std::optional<float> number = ParseFloat(Code(row));
    return number ? std::optional<double>(*number) : std::nullopt;
}

std::optional<float> TareGrid::litresOf(int row) const { return ParseFloat(Litres(row)); }

bool TareGrid::codeBelow(int row, long long code) const
{
    // A neighbour whose code cell does not read is neither below nor above, so the check fails
    // against it.
    const std::optional<double> c = codeOf(row);
    return c && *c < static_cast<double>(code);
}

bool TareGrid::codeAbove(int row, long long code) const
{
    const std::optional<double> c = codeOf(row);
    return c && *c > static_cast<double>(code);
}

void TareGrid::writePoint(int row, float litres, long long code)
{
    std::vector<std::string>& cells = cells_[static_cast<size_t>(row)];
    cells[kLitresColumn] = FormatFloat("%.1f", litres);
    cells[kCodeColumn] = std::to_string(code);
}

std::string_view TareGrid::AddPoint(float litres, long long code)
{
    // The litres as the grid will show them, so that a point meets its row by what the fitter sees.
    const std::optional<float> shown = ParseFloat(FormatFloat("%.1f", litres));
    if (!shown || code < 0 || code > kCodeMax)
        return tare_msg::kWrongCodeValue;
    const float x = *shown;
    // E.g. 0.4 L with code 0 is refused, while 1.0 L with code 0 passes.
    if (nearTableEnd(x, code))
        return tare_msg::kWrongCodeValue;
    for (int row = 1; row <= LastRow(); ++row) {
        const std::optional<float> rowLitres = litresOf(row);
        // A row without readable litres, such as the single empty row of a new grid, takes the
        // point as it is, with no neighbour checks.
        if (!rowLitres) {
            writePoint(row, x, code);
            NumberRows();
            return {};
        }
        if (*rowLitres == x) {
            const bool pointAfter = row < LastRow() && litresOf(row + 1);
            // E.g. with rows (10 L, 100), (20 L, 200) and (30 L, 300), giving 20 L code 250 passes
            // since 100 < 250 < 300, but code 90 is refused.
            if ((row > 1 && !codeBelow(row - 1, code)) || (pointAfter && !codeAbove(row + 1, code)))
                return tare_msg::kWrongCodeValue;
            writePoint(row, x, code);
            return {};
        }
        if (*rowLitres > x) {
            // E.g. with rows (10 L, 100) and (30 L, 300), the point (20 L, 200) goes in as row 2
            // and (30 L, 300) moves to row 3.
            if ((row > 1 && !codeBelow(row - 1, code)) || !codeAbove(row, code))
                return tare_msg::kWrongCodeValue;
            InsertRow(row);
            writePoint(row, x, code);
            NumberRows();
            return {};
        }
    }
    // Every row holds fewer litres, so the point is appended and the last row's code must be
    // lower.
    if (!codeBelow(LastRow(), code))
        return tare_msg::kWrongCodeValue;
    cells_.push_back(emptyRow());
    writePoint(LastRow(), x, code);
    NumberRows();
    return {};
}

std::string_view TareGrid::AddMeasuredPoint(const std::string& level, const std::string& sensitivity,
                                            const std::string& portion)
{
    const std::optional<long long> code = ParseWhole(level);
    if (!code)
        return tare_msg::kWrongCodeValue;
    const std::optional<long long> s = ParseWhole(sensitivity);
    if (!s || *s <= 0)
        return tare_msg::kAccuracyValueWrong;
    const std::optional<float> p = ParseFloat(portion);
    if (!p)
        return tare_msg::kFuelPortionWrong;
    // trunc gives 0 for any portion between -1 and 1, so 0.9 and -0.5 are refused.
    if (std::trunc(*p) == 0)
        return tare_msg::kFuelPortionTooSmall;

    // Filling counts from the last row and draining from the first; an unreadable base cell counts
    // as 0 L or code 0.
    const int base = *p > 0 ? LastRow() : 1;
    const double baseLitres = litresOf(base).value_or(0);
    const double baseCode = codeOf(base).value_or(0);
    const auto c = static_cast<double>(*code);
    if (*p > 0) {
        // E.g. with a last code of 1000 and a sensitivity of 20, level 1019 is refused and 1020
        // accepted.
        if (c < baseCode + static_cast<double>(*s))
            return tare_msg::kCodeChangeLessThanAccuracy;
    } else {
        if (c > baseCode - static_cast<double>(*s))
            return tare_msg::kCodeChangeLessThanAccuracy;
        if (baseLitres + *p < 0)
            return tare_msg::kDrainPortionTooBig;
    }
    // E.g. a last row of 50 L filled with 10 gives 60 L; a first row of 50 L drained by 10 gives
    // 40 L, which AddPoint places before it.
    return AddPoint(static_cast<float>(baseLitres + *p), *code);
}

std::string_view TareGrid::AddEmptyTankPoint(const std::string& level)
{
    if (!IsEmpty())
        return tare_msg::kZeroSetOnlyWithEmptyTable;
    const std::optional<long long> code = ParseWhole(level);
    if (!code)
        return tare_msg::kWrongCodeValue;
    // AddPoint would refuse code 0 at 0 L, so a level of 0 is answered as done with nothing added.
    return *code == 0 ? std::string_view {} : AddPoint(0, *code);
}

void TareGrid::Fill(std::span<const TarePoint> table)
{
    cells_.resize(1);
    // Only trailing empty points are dropped; an empty point between others gets a row of 0.0 and
    // 0.
    for (const TarePoint& point : table.first(shownPoints(table))) {
        cells_.push_back(emptyRow());
        writePoint(LastRow(), point.litres, point.code);
    }
    if (RowCount() < 2)
        cells_.push_back(emptyRow());
    NumberRows();
}

void TareGrid::Import(const CellTable& cells)
{
    cells_.resize(1);
    // Sheet row 0 and each row's column 0 are skipped, since the titles stay and NumberRows
    // rewrites the numbers; short rows leave their missing cells empty.
    for (size_t r = 1; r < cells.size(); ++r) {
        std::vector<std::string> row = emptyRow();
        for (size_t c = kLitresColumn; c < kColumns && c < cells[r].size(); ++c)
            row[c] = cells[r][c];
        cells_.push_back(std::move(row));
    }
    if (RowCount() < 2)
        cells_.push_back(emptyRow());
    NumberRows();
}

int TareGrid::rowsLeftOut(int usedRows) const
{
    int count = 0;
    for (int row = 1; row <= LastRow(); ++row) {
        // The code is read with ParseFloat here, so under WholeOnly "1234.6" holds a number while
        // codeOf gives none, and the row counts.
        const bool holdsNumber = ParseFloat(Litres(row)) || ParseFloat(Code(row));
        const bool givenNothing = Litres(row).empty() && Code(row).empty();
        count += (holdsNumber && !(litresOf(row) && codeOf(row))) || (givenNothing && row <= usedRows);
    }
    // Used-range rows beyond the grid count too: usedRows 12 with a last row of 10 adds 2.
    return count + std::max(0, usedRows - LastRow());
}

TareGrid::Stored TareGrid::Store(std::span<TarePoint> table) const
{
    std::vector<TarePoint> points;
    for (int row = 1; row <= LastRow(); ++row) {
        const std::optional<double> code = codeOf(row);
        const std::optional<float> litres = litresOf(row);
        if (!code || !litres)
            continue;
        // Checked before rounding: a code that rounds outside the 16 bits is never wrapped.
        if (!(*code > -0.5 && *code < static_cast<double>(kCodeMax) + 0.5))
            return {tare_msg::kWrongCodeValueRow, row, 0, std::nullopt};
        // E.g. 65535.4 rounds to 65535, while 65535.5 was refused above; -0.4 becomes 0.
        const auto stored = static_cast<uint16_t>(std::llround(*code));
        // The check uses the rounded code, so code 0.3 with 0.5 L is refused like code 0.
        if (nearTableEnd(*litres, stored))
            return {tare_msg::kZeroPointRow, row, 0, std::nullopt};
        points.push_back({stored, *litres});
    }
    // This is checked before the table is touched, so the refusal leaves the table as it was.
    if (points.size() > table.size())
        return {tare_msg::kTableTooBig, 0, 0, std::nullopt};
    // Everything past the stored points becomes empty points, which end the device's table.
    std::fill(table.begin(), table.end(), TarePoint {});
    std::copy(points.begin(), points.end(), table.begin());
    Stored stored;
    stored.count = points.size();
    if (!points.empty())
        stored.lastLitres = points.back().litres;
    return stored;
}

}  // namespace lqtool
