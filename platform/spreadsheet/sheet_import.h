#pragma once

#include "platform/spreadsheet/spreadsheet_reader.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The readers of each format behind readFirstSheet. Every cost is bounded as the input grows, so
// a few bytes of a file that ask for millions of cells or gigabytes of text are refused before
// anything of that size is made.
namespace platform::sheet_import {

// A workbook of these programs holds a few thousand short cells.
constexpr size_t kMaxCells = 2'000'000;             // cells with a value, each repeat counted
constexpr size_t kMaxTextBytes = 16u << 20;         // their texts and formulas together
constexpr size_t kMaxCellTextBytes = 1u << 20;      // one cell's text or formula, far past the
                                                    // 32,767 characters a spreadsheet keeps
constexpr int kMaxXmlDepth = 256;                   // elements open at once in one XML part
constexpr int kSheetRows = 1048576;
constexpr int kSheetColumns = 16384;

inline constexpr const char* kDamagedWorkbook = "The workbook is damaged beyond reading.";
inline constexpr const char* kTooManyCells = "The worksheet holds more cells than this program reads.";
inline constexpr const char* kTooMuchText = "The worksheet holds more text than this program reads.";
inline constexpr const char* kTooLongCellText = "A cell holds more text than this program reads.";

// A refusal with its kind, thrown by the readers and carried out of the contained child.
class SheetError : public std::runtime_error {
public:
    SheetError(SheetRefusal refusal, const std::string& reason) : std::runtime_error(reason), refusal_(refusal) {}
    SheetRefusal refusal() const { return refusal_; }

private:
    SheetRefusal refusal_;
};

[[noreturn]] void refuse(SheetRefusal refusal, const std::string& reason);
[[noreturn]] inline void refuseDamaged(const std::string& reason) { refuse(SheetRefusal::NotAWorkbook, reason); }

// An ISO 8601 date, or date and time ("2024-01-31", "2024-01-31T06:00:00.5", an optional "Z"),
// as days since dayZero; throws for anything else.
double isoDateValue(std::string_view text, std::chrono::sys_days dayZero);
// An ISO 8601 duration as .ods writes a time ("PT12H30M00S", "-P1DT2H0M0S"), as a fraction of
// days; throws for anything else.
double durationValue(std::string_view text);
// A number in the C form as a file writes it (spaces around it aside): a value too small for a
// double reads as 0, as a spreadsheet shows it; anything else, infinities and NaN among them,
// throws.
double numberValue(std::string_view text);

// text += more, refused past kMaxCellTextBytes: checked while a cell's text grows, not at its end.
void appendCellText(std::string& text, std::string_view more);

// Puts a copy of the cell into the sheet unless the place is taken (a repeated range does not
// replace what is there), keeping its last row and column; refused, before the copy is made, past
// kMaxCells or kMaxTextBytes (formulas count as text).
void putCell(SheetData& sheet, int row, int column, const SheetCell& cell);
// The used range reaches row at least.
void useRow(SheetData& sheet, int row);

// The parts of a zip workbook by their names, read through liborcus' archive once the sizes the
// archive declares are checked.
class ZipParts {
public:
    explicit ZipParts(std::string_view bytes);
    ~ZipParts();
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    bool has(std::string_view name) const;
    // The part's bytes; throws when it is missing or cannot be read.
    std::vector<unsigned char> read(std::string_view name) const;

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

// The first sheet of a workbook held in memory, read in this process; throws with the reason.
// path names the same file for libfreexl, which opens .xls files itself.
SheetData readWorkbook(std::string_view bytes, const std::string& path);
SheetData readZipWorkbook(std::string_view bytes);
SheetData readOds(const ZipParts& parts);
SheetData readXlsx(const ZipParts& parts);
SheetData readXls(const std::string& path);

// What a contained read may take before the child is ended.
struct ChildLimits {
    std::chrono::milliseconds time {std::chrono::seconds(60)};
    // Resident memory the child may add to what it holds when its job comes; far more than a
    // sheet at the bounds above takes, under the sanitizers too.
    size_t memoryBytes = size_t {1} << 30;
};

// A read the child runs: a plain function, as the child is forked before it is given its job.
using ContainedRead = SheetData (*)(std::string_view bytes, const std::string& path);

// Runs read(bytes, path) in a child process (forked at the first read and kept for the next ones
// while they come) and returns its sheet, or throws SheetError: with the reason the read threw,
// or when the child took too long, grew past its memory or ended any other way. A library that
// trusts what a file says cannot take the program down with it.
SheetData readContained(ContainedRead read, std::string_view bytes, const std::string& path,
                        const ChildLimits& limits = {});

}  // namespace platform::sheet_import
