#pragma once

#include "platform/spreadsheet/reader/sheet_data.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The readers of each format, which the workbook reader program runs. Every cost is bounded as the input grows, so
// a few bytes of a file that ask for millions of cells or gigabytes of text are refused before
// anything of that size is made.
namespace platform::sheet_import {

// A workbook of these programs holds a few thousand short cells.
constexpr size_t kMaxCells = 2'000'000;             // cells with a value, each repeat counted
constexpr size_t kMaxTextBytes = 16u << 20;         // their texts and formulas together
constexpr size_t kMaxCellTextBytes = 1u << 20;      // one cell's text or formula, far past the
                                                    // 32,767 characters a spreadsheet keeps
constexpr int kMaxXmlDepth = 256;                   // elements open at once in one XML part
// What a sheet keeps of a cell's text or formula, far more than a grid cell shows: the reader may
// take a megabyte for a cell, but a program gets no more than this of it.
constexpr size_t kMaxKeptTextBytes = 256;
// What a refusal shows of a text from the file (a part's name, a cell's reference) or of a
// library's words, which may quote the file: every part name and message a workbook's refusal
// meets fits whole, and a longer one costs the program and its window no more than a plain book.
constexpr size_t kMaxShownBytes = 128;

// A refusal, thrown by the readers and carried out of the reader program.
class SheetError {
public:
    explicit SheetError(SheetFailure failure) : failure_(std::move(failure)) {}
    const SheetFailure& failure() const { return failure_; }

private:
    SheetFailure failure_;
};

[[noreturn]] void refuse(SheetReason reason, std::string value = {}, std::string systemText = {});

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
// A cell's text or formula as the sheet keeps it: whole up to kMaxKeptTextBytes; a longer one
// without the spaces and tabs at its ends that a number may carry (as the tank table's number
// parse skips them), so "15" and 255 spaces is still "15", and what is still longer cut at a
// character's start and ended with "…" within them, so it is seen to be cut and never reads as a
// number ("15" and many spaces before a letter is no number, nor is what is kept of it).
std::string keptText(std::string_view text);
// A text a refusal names (its value, a library's words) as it shows it: whole up to
// kMaxShownBytes, a longer one cut at a character's start and ended with "…" within them.
std::string shownText(std::string_view text);

// Puts a cell into the sheet unless the place is taken (a repeated place or range keeps what is
// there, and nothing of the new cell is copied), keeping its last row and column and what it keeps
// of its texts (keptText); refused past kMaxCells or kMaxTextBytes (formulas count as text) before
// its texts are copied, so a long text that many cells name costs only the copies the sheet keeps.
void putCell(SheetData& sheet, int row, int column, SheetCell::Kind kind, std::string_view text, double number,
             std::string_view formula);
void putCell(SheetData& sheet, int row, int column, const SheetCell& cell);
// The used range reaches row at least.
void useRow(SheetData& sheet, int row);
// The sheet as the table takes it: refused when its values reach past the table's rows, the cells
// past its columns left out.
void fitTable(SheetData& sheet, const SheetTable& table);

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

// The first sheet of a workbook, read in this process; throws with the reason.
SheetData readZipWorkbook(std::string_view bytes);
SheetData readOds(const ZipParts& parts);
SheetData readXlsx(const ZipParts& parts);
SheetData readXls(const std::string& path);
// Whether a compound file (the container of .xls) holds an encrypted OOXML package: an .xlsx saved
// with a password.
bool isEncryptedPackage(std::string_view bytes);

}  // namespace platform::sheet_import
