#pragma once

#include "platform/atomic_file.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// How a cell looks. Equal formats share one style in the file.
struct CellFormat {
    enum class HAlign { General, Left, Center, Right };
    enum class VAlign { Bottom, Center, Top };

    std::string numberFormat;       // a format code such as "0.0"; empty is General
    int builtinNumberFormat = -1;   // one of the spreadsheet's built-in formats by index (22: the
                                    // reader's own date and time form); wins over numberFormat
    bool bold = false;
    bool border = false;            // a thin line on all four sides
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;

    bool operator==(const CellFormat&) const = default;
};

// The last row a worksheet of the .xlsx form holds.
inline constexpr int kLastSheetRow = 1048576;

// One worksheet of a Workbook. Rows and columns count from 1, as the spreadsheet shows them;
// writing a cell again replaces it.
class Worksheet {
public:
    explicit Worksheet(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setColumnWidth(int column, double width) { widths_[column] = width; }
    // Text is UTF-8; it reads back as given, a sequence that .xlsx uses as an escape included.
    void setText(int row, int column, std::string text, const CellFormat& format = {});
    void setNumber(int row, int column, double value, const CellFormat& format = {});
    // The value is stored as the formula's result, so the file shows it before any recalculation.
    void setFormula(int row, int column, std::string formula, double value, const CellFormat& format = {});

    struct Cell {
        enum class Kind : uint8_t { Text, Number, Formula } kind = Kind::Text;
        uint16_t format = 0;  // its index in formats()
        double number = 0;
        std::string text;     // the text, or the formula
    };
    const std::map<std::pair<int, int>, Cell>& cells() const { return cells_; }
    // The distinct formats of the cells, the default first (a cell keeps only its index, which
    // keeps a large sheet small).
    const std::vector<CellFormat>& formats() const { return formats_; }
    const std::map<int, double>& columnWidths() const { return widths_; }

private:
    void put(int row, int column, Cell::Kind kind, std::string text, double number, const CellFormat& format);

    std::string name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::vector<CellFormat> formats_ {CellFormat {}};
    std::map<int, double> widths_;
};

// A workbook built in memory and written as .xlsx in one go.
class Workbook {
public:
    // An empty name gives the spreadsheet's own (Sheet1, Sheet2, ...).
    Worksheet& addSheet(std::string name = {});
    const std::deque<Worksheet>& sheets() const { return sheets_; }

    // Writes the file beside the target and renames it into place, so a failed save leaves
    // whatever was there. False with the reason in error (in English: the system's reason for a
    // failed file operation, else the library's own words).
    bool save(const std::string& path, std::string* error = nullptr) const;
    // Writes the .xlsx through a descriptor of a new, empty file.
    bool writeTo(int fd, std::string& error) const;

private:
    std::deque<Worksheet> sheets_;
};

// The workbook as the contents of a file for replaceFile or saveAndOpen.
FileFiller asXlsx(const Workbook& book);

}  // namespace platform
