#pragma once

#include "src/lqtool/shared/cell_table.h"
#include "src/lqtool/shared/tare_table.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lqtool {

// The language-file keys of the messages a tank-table grid refuses an action with.
namespace tare_msg {
inline constexpr std::string_view kWrongCodeValue = "msg_wrong_code_value";
inline constexpr std::string_view kAccuracyValueWrong = "msg_accuracy_value_wrong";
inline constexpr std::string_view kFuelPortionWrong = "msg_fuel_portion_wrong";
inline constexpr std::string_view kFuelPortionTooSmall = "msg_fuel_portion_too_small";
inline constexpr std::string_view kCodeChangeLessThanAccuracy = "msg_code_change_less_than_accuracy";
inline constexpr std::string_view kDrainPortionTooBig = "msg_drain_portion_too_big";
inline constexpr std::string_view kZeroSetOnlyWithEmptyTable = "msg_zero_set_only_with_empty_table";
inline constexpr std::string_view kTableTooBig = "msg_tare_table_too_big";  // %d: the capacity
// OK's refusals of one row (%d): a code out of range, and a point that would end the device's table.
inline constexpr std::string_view kWrongCodeValueRow = "msg_wrong_code_value_row";
inline constexpr std::string_view kZeroPointRow = "msg_zero_point_row";
}  // namespace tare_msg

// One tank-table grid being edited, as its window shows it: three columns (row number, litres
// written "%.1f", code), row 0 the titles, data from row 1; never fewer than one data row, which
// is empty when its litres cell is. Points are kept with litres ascending and codes strictly
// ascending with them. Every action that may refuse returns the key of its message, empty when
// it was done. Numbers are read and written in the user's format.
class TareGrid {
public:
    // How a code cell reads: the LQ tool takes a number and rounds it to the nearest whole code;
    // the HRM2 tool takes whole numbers only, so an imported code such as 1234.6 is no code.
    enum class CodeRule { Rounded, WholeOnly };
    static constexpr int kLitresColumn = 1;
    static constexpr int kCodeColumn = 2;

    explicit TareGrid(CodeRule codeRule = CodeRule::Rounded);

    const CellTable& Cells() const { return cells_; }
    int RowCount() const { return static_cast<int>(cells_.size()); }  // titles included
    int LastRow() const { return RowCount() - 1; }
    const std::string& Litres(int row) const { return cells_.at(static_cast<size_t>(row))[kLitresColumn]; }
    const std::string& Code(int row) const { return cells_.at(static_cast<size_t>(row))[kCodeColumn]; }
    // One data row whose litres and code cells are both empty.
    bool IsEmpty() const;

    void SetTitles(const std::array<std::string, 3>& titles);

    // The only data row is cleared; otherwise the rows below move up one.
    void DeleteRow(int row);
    // A row is added at the end, the rows from this one move down one, and this one is cleared.
    void InsertRow(int row);
    void NumberRows();
    // Deletes the rows from the last to the first, then renumbers.
    void DeleteRows(std::vector<int> rows);

    // The point in its place: an empty row takes it, equal litres replace their row (codes must
    // stay strictly ascending with the rows around it), otherwise it goes in before the first row
    // of larger litres or after the last. Litres below 1 with code 0, and a code outside 0..65535,
    // are refused.
    std::string_view AddPoint(float litres, long long code);
    // A poured (portion above 0) or drained (below 0) portion at the current level: filling adds
    // the last row's litres plus the portion once the level has risen by the sensitivity from the
    // last row's code; draining puts the first row's litres less the portion before the first row
    // once the level has fallen by it. Texts as the window's fields hold them.
    std::string_view AddMeasuredPoint(const std::string& level, const std::string& sensitivity,
                                      const std::string& portion);
    // The empty tank at the current level: only into an empty grid; a level of 0 adds nothing.
    std::string_view AddEmptyTankPoint(const std::string& level);

    // The grid cleared to one data row, then a row for every point the table shows: an empty point
    // before others too, so that the rows agree with the count the device gives and a row number
    // names the point; the empty rest of the table is left out.
    void Fill(std::span<const TarePoint> table);
    // The data rows and columns 1 and 2 of cells (as Xls_To_StringGrid filled them) replace the
    // grid's; the titles stay.
    void Import(const CellTable& cells);

    // The rows of an imported sheet that OK leaves out, its rows up to usedRows (the last of its
    // used range) among them: each row with a number in its litres or code cell that OK still
    // does not store (the other cell empty or no number, or, for the HRM2 tool, a code that is no
    // whole number), and each row of the used range that gave the grid nothing.
    int rowsLeftOut(int usedRows) const;

    // What OK stores: every row whose litres and code cells both read as numbers, in grid order.
    struct Stored {
        std::string_view refusal;       // the message key when nothing was stored
        int row = 0;                    // the row a code refusal names
        size_t count = 0;               // the points stored
        std::optional<float> lastLitres;  // the litres of the last point stored
    };
    // Clears the table and stores the complete rows from its first point on. A code outside
    // 0..65535 refuses with its row (kWrongCodeValueRow), and so does code 0 with litres below 1
    // (kZeroPointRow), as AddPoint refuses it: a table ends at a point of code 0 and 0 litres, so
    // the device would hold none of the points from it on. More complete rows than the table holds
    // refuse with kTableTooBig. A refusal leaves the table as it was.
    Stored Store(std::span<TarePoint> table) const;

private:
    std::optional<double> codeOf(int row) const;
    std::optional<float> litresOf(int row) const;
    bool codeBelow(int row, long long code) const;
    bool codeAbove(int row, long long code) const;
    void writePoint(int row, float litres, long long code);

    CodeRule codeRule_;
    CellTable cells_;
};

}  // namespace lqtool
