#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace platform {

// One cell of a worksheet as read, by its value whatever its format shows: a date or time is
// the spreadsheet's day count (days since 1899-12-30, or since 1904-01-01 in a workbook of the
// 1904 system; the time as its fraction), a per cent its fraction, a currency its amount, a
// boolean 1 or 0, an error its text ("#N/A"). A formula comes as its stored (cached) result, so
// the sheet reads as the spreadsheet program last showed it; nothing is recalculated. In .xls a
// formula's cell reads as empty: libfreexl does not read the results of formulas. A text or
// formula longer than a grid cell can use comes cut: its start and "…" (sheet_import::keptText).
struct SheetCell {
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    std::string text;     // Text: UTF-8
    double number = 0;    // Number
    // The formula as the file stores it, empty for a plain value; a cell of a shared formula
    // carries the text of the formula's first cell.
    std::string formula;
};

// The first worksheet of a workbook: its cells that hold a value, rows and columns from 1 as the
// spreadsheet shows them.
struct SheetData {
    std::map<std::pair<int, int>, SheetCell> cells;
    int lastRow = 0;     // the last row and column that hold a value; 0 on an empty sheet
    int lastColumn = 0;
    // The last row of the sheet's used range: of the cells the file holds something in, read or
    // not (a formula without a stored result, an empty text); for .xls the sheet's dimensions as
    // libfreexl reads them. At least lastRow.
    int usedRows = 0;
    bool formulasRead = true;  // false for .xls, whose formula cells read empty
    size_t textBytes = 0;  // the cells' texts and formulas together, which the reader bounds

    const SheetCell* at(int row, int column) const;
};

// A worksheet's rows and columns.
inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;

// The table a sheet is read into, from A1: a sheet whose values reach past its rows is refused
// (RowsPastTable), and the cells past its columns are left out, the sheet's last row and column
// still counting them; so what comes back of a sheet is bounded by the table it fills. By default
// the whole sheet.
struct SheetTable {
    int rows = kSheetRows;
    int columns = kSheetColumns;
};

// What a refusal means to the fitter, each reason belonging to one.
enum class SheetRefusal : uint8_t {
    CannotRead,    // missing, not a regular file, no rights, a failed read
    NotAWorkbook,  // neither .xlsx, .ods nor .xls, or damaged
    TooLarge,      // past what the reader takes: the file's size, cells, text, memory
    TooSlow,       // the reader did not answer within its time: nothing is known of the file
    Interrupted,   // the reader was ended from outside before it answered
    NoReader,      // the reader program cannot be started
};

// Why a workbook was not read: a kind the programs word in their own language, with the value
// it names in SheetFailure::value where the comment says so.
enum class SheetReason : uint8_t {
    FileMissing,
    FileNotOpened,
    FileNotRegular,
    FileTooLarge,
    FileReadFailed,
    ReaderNotStarted,    // value: the reader program's path
    ReaderInterrupted,   // killed by a signal nobody in the program sent
    TakesTooLong,
    TakesTooMuchMemory,  // past the memory the program allows the read
    OutOfMemory,         // the system had no more
    Damaged,             // the reader ended without an answer, or a library refused the file
    NotAnArchive,        // neither a zip workbook nor an .xls
    EntryPastFile,       // the archive declares an entry larger than the file
    EntryTooLarge,
    MissingPart,         // value: the part's name
    PartDamaged,         // value: the part's name; it does not inflate or its checksum differs
    XmlCutShort,
    XmlNoCharacter,      // a '&' that starts no whole reference, or one past U+10FFFF
    XmlTooDeep,
    XmlMisnested,        // an element ended that was not begun, a row in a row, a cell in a cell
    NoWorksheet,
    NoSheetPart,         // the first sheet's relationship names no part
    RowUnreadable,       // value: the row's number as written
    RowOutsideSheet,     // value: the row's number as written
    ReferenceUnreadable,  // value: the cell's reference
    ColumnPastSheet,     // value: the cell's reference
    ReferenceOutsideRows,  // value: the cell's reference
    TooManyRows,
    TooManyColumns,
    MissingString,
    BadNumber,
    BadDate,
    BadTime,
    BadTruthValue,
    CellTooLong,
    TooManyCells,
    TooMuchText,
    XlsUnreadable,       // value: libfreexl's status
    XlsPastSheet,        // the .xls sheet's dimensions lie past a sheet's
    PasswordProtected,   // saved with a password, so its parts are encrypted
    RowsPastTable,       // value: the sheet's last row that holds a value, past the table's rows
};
constexpr int kSheetReasonCount = static_cast<int>(SheetReason::RowsPastTable) + 1;

// A refused workbook: the reason and its value, and where a system or library said why in its
// own words (errno's text, the XML parser's message), those words as they are.
struct SheetFailure {
    SheetReason reason = SheetReason::Damaged;
    std::string value;
    std::string systemText;

    SheetRefusal refusal() const;
};

}  // namespace platform
