/*
 * Checks TareGrid, a calibration table held as text cells under a title row, with a number, a
 * litres and a code column per data row. Points enter through AddMeasuredPoint, AddEmptyTankPoint,
 * AddPoint, Fill from a device table or Import from sheet cells. Store writes complete rows into a
 * fixed-size TarePoint table or names the row it refuses, and rowsLeftOut counts sheet rows Store
 * would skip. Tests build grids with gridOf, read them back with rowsOf, and mostly set the C
 * locale so numbers read and print with a point, as the expected texts do.
 */
#include "src/lqtool/shared/tare_grid.h"

#include <gtest/gtest.h>

#include <clocale>

using lqtool::TareGrid;
using lqtool::TarePoint;
namespace msg = lqtool::tare_msg;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Puts the rows under a title row with an empty number column and imports them; rowsOf then
// expects Import to have numbered the rows from 1.
TareGrid gridOf(const Rows& rows, TareGrid::CodeRule rule = TareGrid::CodeRule::Rounded)
{
    lqtool::CellTable cells {{"№", "Литры", "Код"}};
    for (const auto& [litres, code] : rows)
        cells.push_back({"", litres, code});
    TareGrid grid(rule);
    grid.Import(cells);
    return grid;
}

// The data rows as (litres, code), checking their numbers on the way.
Rows rowsOf(const TareGrid& grid)
{
    Rows rows;
    // Row 0 holds the titles, so the data rows run from 1 to LastRow.
    for (int row = 1; row <= grid.LastRow(); ++row) {
        EXPECT_EQ(grid.Cells()[static_cast<size_t>(row)][0], std::to_string(row));
        rows.emplace_back(grid.Litres(row), grid.Code(row));
    }
    return rows;
}

// An emptied grid keeps one blank data row, so it reads back as a single pair of empty texts.
const Rows kEmpty {{"", ""}};

}  // namespace

TEST(TareGrid, MeasuredAndEmptyTankPoints)
{
    std::setlocale(LC_ALL, "C");
    struct Case {
        const char* name;
        Rows start;
        const char* level;
        const char* sensitivity;
        const char* portion;  // nullptr: the empty-tank point
        std::string_view refusal;
        Rows after;
    };
    const Rows draining {{"100.0", "5000"}, {"110.0", "5100"}};
    // Worked through: rising from 2000 to 2050 meets a sensitivity of 50 and adds 20.0 + 10 = 30.0
    // litres at code 2050, while 2030 falls short. Draining from the lowest code 5000 to 4980
    // meets a sensitivity of 20 and puts 100.0 - 10 = 90.0 litres first, while 5.0 - 10 would go
    // below empty. A first measured point takes the portion as its litres; a portion under 1 in
    // size, or a sensitivity that is not a whole number above 0, is refused.
    const Case cases[] = {
        {"empty tank", kEmpty, "1500", "", nullptr, {}, {{"0.0", "1500"}}},
        {"empty tank twice", {{"0.0", "1500"}}, "1500", "", nullptr, msg::kZeroSetOnlyWithEmptyTable, {{"0.0", "1500"}}},
        {"empty tank at level 0", kEmpty, "0", "", nullptr, {}, kEmpty},
        {"empty tank, no level", kEmpty, "", "", nullptr, msg::kWrongCodeValue, kEmpty},
        {"filling starts from 0 litres", kEmpty, "1500", "1", "10", {}, {{"10.0", "1500"}}},
        {"risen less than the sensitivity", {{"20.0", "2000"}}, "2030", "50", "10", msg::kCodeChangeLessThanAccuracy, {{"20.0", "2000"}}},
        {"risen by the sensitivity", {{"20.0", "2000"}}, "2050", "50", "10", {}, {{"20.0", "2000"}, {"30.0", "2050"}}},
        {"fallen less than the sensitivity", draining, "4990", "20", "-10", msg::kCodeChangeLessThanAccuracy, draining},
        {"drained", draining, "4980", "20", "-10", {}, {{"90.0", "4980"}, {"100.0", "5000"}, {"110.0", "5100"}}},
        {"drained past empty", {{"5.0", "5000"}}, "4980", "20", "-10", msg::kDrainPortionTooBig, {{"5.0", "5000"}}},
        {"draining an empty grid", kEmpty, "0", "1", "-10", msg::kCodeChangeLessThanAccuracy, kEmpty},
        {"portion 0.9", kEmpty, "1500", "1", "0.9", msg::kFuelPortionTooSmall, kEmpty},
        {"portion -0.9", kEmpty, "1500", "1", "-0.9", msg::kFuelPortionTooSmall, kEmpty},
        {"portion not a number", kEmpty, "1500", "1", "ten", msg::kFuelPortionWrong, kEmpty},
        {"sensitivity 0", kEmpty, "1500", "0", "10", msg::kAccuracyValueWrong, kEmpty},
        {"sensitivity with a fraction", kEmpty, "1500", "1.5", "10", msg::kAccuracyValueWrong, kEmpty},
        {"no level", kEmpty, "", "1", "10", msg::kWrongCodeValue, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TareGrid grid = gridOf(c.start);
        const std::string_view refusal =
            c.portion ? grid.AddMeasuredPoint(c.level, c.sensitivity, c.portion) : grid.AddEmptyTankPoint(c.level);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(rowsOf(grid), c.after);
    }
}

TEST(TareGrid, AddPointKeepsLitresAndCodesAscending)
{
    std::setlocale(LC_ALL, "C");
    const Rows three {{"10.0", "1000"}, {"20.0", "2000"}, {"30.0", "3000"}};
    struct Case {
        Rows start;
        float litres;
        long long code;
        std::string_view refusal;
        Rows after;
    };
    // Known litres take a new code only strictly between their neighbours' codes, so 20 l may
    // become 2100 but not 1000 or 3000. New litres are inserted in order under the same rule, and
    // on an empty grid the codes 0, -1 and 65536 are refused.
    const Case cases[] = {
        {three, 20, 2100, {}, {{"10.0", "1000"}, {"20.0", "2100"}, {"30.0", "3000"}}},
        {three, 20, 3000, msg::kWrongCodeValue, three},
        {three, 20, 1000, msg::kWrongCodeValue, three},
        {three, 15, 1500, {}, {{"10.0", "1000"}, {"15.0", "1500"}, {"20.0", "2000"}, {"30.0", "3000"}}},
        {three, 15, 2000, msg::kWrongCodeValue, three},
        {three, 5, 1000, msg::kWrongCodeValue, three},
        {three, 5, 999, {}, {{"5.0", "999"}, {"10.0", "1000"}, {"20.0", "2000"}, {"30.0", "3000"}}},
        {three, 40, 3000, msg::kWrongCodeValue, three},
        {three, 40, 4000, {}, {{"10.0", "1000"}, {"20.0", "2000"}, {"30.0", "3000"}, {"40.0", "4000"}}},
        // Litres meet their row as the grid shows them.
        {three, 20.04f, 2100, {}, {{"10.0", "1000"}, {"20.0", "2100"}, {"30.0", "3000"}}},
        {kEmpty, 0.5f, 0, msg::kWrongCodeValue, kEmpty},
        {kEmpty, 0.5f, 10, {}, {{"0.5", "10"}}},
        {kEmpty, 5, 65536, msg::kWrongCodeValue, kEmpty},
        {kEmpty, 5, -1, msg::kWrongCodeValue, kEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.litres << " / " << c.code);
        TareGrid grid = gridOf(c.start);
        EXPECT_EQ(grid.AddPoint(c.litres, c.code), c.refusal);
        EXPECT_EQ(rowsOf(grid), c.after);
    }
}

TEST(TareGrid, RowOperationsKeepOneDataRow)
{
    // Deleting the only data row leaves one blank row, which IsEmpty counts as empty.
    TareGrid grid = gridOf({{"10.0", "1000"}});
    grid.DeleteRow(1);
    grid.NumberRows();
    EXPECT_EQ(rowsOf(grid), kEmpty);
    EXPECT_TRUE(grid.IsEmpty());

    grid = gridOf({{"1.0", "1"}, {"2.0", "2"}, {"3.0", "3"}, {"4.0", "4"}});
    // The repeated 3 and the row 9 past the end take nothing more away: only rows 1 and 3 go.
    grid.DeleteRows({1, 3, 3, 9});
    EXPECT_EQ(rowsOf(grid), (Rows {{"2.0", "2"}, {"4.0", "4"}}));
    // The blank row goes in at row 2 and the old row 2 moves down; the grid is renumbered before
    // rowsOf checks the numbers.
    grid.InsertRow(2);
    grid.NumberRows();
    EXPECT_EQ(rowsOf(grid), (Rows {{"2.0", "2"}, {"", ""}, {"4.0", "4"}}));
    EXPECT_FALSE(grid.IsEmpty());
}

TEST(TareGrid, FillAndImportReplaceTheRows)
{
    std::setlocale(LC_ALL, "C");
    // Every point up to the last that is not empty has its row, so that a row number names the
    // point a device holds at that place; the empty rest of the table has none.
    const struct {
        std::vector<TarePoint> table;
        Rows rows;
    } fills[] = {
        {{{100, 10.5f}, {0, 0}, {0, 7.0f}, {300, 30}, {0, 0}, {0, 0}},
         {{"10.5", "100"}, {"0.0", "0"}, {"7.0", "0"}, {"30.0", "300"}}},
        {{{0, 0}, {1000, 50000}, {2000, 150000}}, {{"0.0", "0"}, {"50000.0", "1000"}, {"150000.0", "2000"}}},
        {{{0, 0}, {0, 0}}, kEmpty},
        {{}, kEmpty},
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(f.table.size());
        TareGrid grid = gridOf({{"1.0", "1"}, {"2.0", "2"}, {"3.0", "3"}});
        grid.Fill(f.table);
        EXPECT_EQ(rowsOf(grid), f.rows);
    }

    // An import starts from an empty grid: a shorter, narrower sheet keeps nothing of the old rows.
    TareGrid grid = gridOf({{"1.0", "1"}, {"2.0", "2"}, {"3.0", "3"}});
    grid.Import({{"", "", ""}, {"", "12.5"}});
    EXPECT_EQ(rowsOf(grid), (Rows {{"12.5", ""}}));
    EXPECT_EQ(grid.Cells()[0][1], "");  // the titles come with the cells
}

TEST(TareGrid, StoreWritesCompleteRowsAndRefusesWhatWouldNotFit)
{
    std::setlocale(LC_ALL, "C");
    const TarePoint before {7, 7};
    struct Case {
        const char* name;
        Rows rows;
        TareGrid::CodeRule rule;
        size_t capacity;
        std::string_view refusal;
        int row;
        std::vector<TarePoint> stored;  // the table's first points afterwards
    };
    using R = TareGrid::CodeRule;
    // Worked through: 1234.6 rounds to 1235 under Rounded, while WholeOnly skips that row. A blank
    // row and one with x for litres are skipped, and the points after the stored ones are set to
    // zero. 65535.5 rounds past 65535 and is refused at row 2. Three complete rows do not fit a
    // table of two, but a row with no litres is not counted, so the next case fits.
    const Case cases[] = {
        {"rounded", {{"10.0", "1234.6"}, {"", ""}, {"x", "5"}, {"20.0", "2000"}}, R::Rounded, 4, {}, 0,
         {{1235, 10}, {2000, 20}, {0, 0}, {0, 0}}},
        {"whole only drops a fraction", {{"10.0", "1234.6"}, {"20.0", "2000"}}, R::WholeOnly, 2, {}, 0, {{2000, 20}, {0, 0}}},
        {"rounds past 65535", {{"10.0", "1000"}, {"20.0", "65535.5"}}, R::Rounded, 4, msg::kWrongCodeValueRow, 2, {before}},
        {"negative", {{"10.0", "-1"}}, R::Rounded, 4, msg::kWrongCodeValueRow, 1, {before}},
        {"too large a whole code", {{"10.0", "70000"}}, R::WholeOnly, 4, msg::kWrongCodeValueRow, 1, {before}},
        {"largest code", {{"10.0", "65535.4"}}, R::Rounded, 1, {}, 0, {{65535, 10}}},
        {"more rows than the table holds", {{"1.0", "1"}, {"2.0", "2"}, {"3.0", "3"}}, R::Rounded, 2,
         msg::kTableTooBig, 0, {before, before}},
        {"as many rows as it holds", {{"1.0", "1"}, {"2.0", "2"}, {"", "3"}}, R::Rounded, 2, {}, 0, {{1, 1}, {2, 2}}},
        // A table ends at code 0 with 0 litres: such a row anywhere would hide the points from it on.
        {"0 l, code 0 first", {{"0", "0"}, {"10.25", "1000"}, {"20", "2000"}}, R::Rounded, 4, msg::kZeroPointRow, 1,
         {before}},
        {"0 l, code 0 in the middle", {{"10.25", "1000"}, {"", ""}, {"0", "0"}, {"30", "3000"}}, R::Rounded, 4,
         msg::kZeroPointRow, 3, {before}},
        {"code rounding to 0 below 1 l", {{"0.5", "0.4"}}, R::Rounded, 4, msg::kZeroPointRow, 1, {before}},
        {"0 l with a code, 1 l with code 0", {{"0", "1"}, {"1", "0"}}, R::Rounded, 4, {}, 0, {{1, 0}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled with {7, 7} so a refusal can be seen to leave the table as it was.
        std::vector<TarePoint> table(c.capacity, before);
        const TareGrid::Stored stored = gridOf(c.rows, c.rule).Store(table);
        EXPECT_EQ(stored.refusal, c.refusal);
        EXPECT_EQ(stored.row, c.row);
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_EQ(table[i].code, c.stored[i].code) << i;
            EXPECT_EQ(table[i].litres, c.stored[i].litres) << i;
        }
        if (c.refusal.empty()) {
            const size_t count = std::count_if(c.stored.begin(), c.stored.end(), [](const TarePoint& p) { return p.code || p.litres; });
            EXPECT_EQ(stored.count, count);
            EXPECT_EQ(stored.lastLitres, table[count - 1].litres);
        }
    }
    std::vector<TarePoint> table(2);
    // With nothing to store there is no last litres value.
    EXPECT_FALSE(gridOf(kEmpty).Store(table).lastLitres.has_value());
}

// What an import is told: the rows of the sheet's used range that OK would not store, but for
// rows of text alone (a title).
TEST(TareGrid, CountsTheRowsOfAnImportedSheetThatOkWouldLeaveOut)
{
    std::setlocale(LC_ALL, "C");
    using R = TareGrid::CodeRule;
    const struct {
        const char* name;
        Rows rows;
        R rule;
        int usedRows;
        int leftOut;
    } cases[] = {
        {"complete rows and a title", {{"Litres", "Code"}, {"10.0", "100"}, {"20.0", "200"}}, R::Rounded, 3, 0},
        {"codes that read empty (formulas in .xls)", {{"10.0", ""}, {"20.0", ""}, {"30.0", "300"}}, R::Rounded, 3, 2},
        {"litres missing or no number, an empty row", {{"", "100"}, {"ten", "200"}, {"", ""}, {"note", ""}}, R::Rounded, 4, 3},
        {"a fractional code", {{"10.0", "1234.6"}}, R::Rounded, 1, 0},
        {"a fractional code where codes are whole", {{"10.0", "1234.6"}, {"20.0", "2000"}}, R::WholeOnly, 2, 1},
        {"rows of formulas alone past the last value (.xls)", {{"10.0", "100"}}, R::Rounded, 3, 2},
        {"an empty sheet", {{"", ""}}, R::Rounded, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gridOf(c.rows, c.rule).rowsLeftOut(c.usedRows), c.leftOut);
    }
}
