#include "platform/spreadsheet/sheet_import.h"

#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

// The cells of an .ods are read from its content.xml here, over liborcus' archive and XML parser:
// liborcus' own .ods import drops cells typed as a time, a percentage, a currency or a boolean, and
// its contexts reach for interfaces an import of values has no use for.
namespace platform::sheet_import {

namespace {

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// A sheet's size; rows and columns repeated past it are not there.
constexpr int64_t kSheetRows = 1048576;
constexpr int64_t kSheetColumns = 16384;
// The most spaces one text:s element puts into a cell.
constexpr int64_t kMaxSpaces = 1024;

bool isIn(orcus::xmlns_id_t ns, std::string_view uri) { return ns != orcus::XMLNS_UNKNOWN_ID && uri == ns; }

// A count of the file's own; anything that is not one reads as 1, as a missing count does.
int64_t countOf(std::string_view text, int64_t limit)
{
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        return 1;
    return std::min(n, limit);
}

// Digits from the front of s into n; false when there are none.
bool takeNumber(std::string_view& s, double& n)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n, std::chars_format::fixed);
    if (ec != std::errc() || end == s.data())
        return false;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return true;
}

bool takeWhole(std::string_view& s, int& n)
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

// office:date-value: a date, or a date and a time ("2024-01-31", "2024-01-31T06:00:00.5").
double dateValue(std::string_view s)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    bool ok = takeWhole(s, y) && take(s, '-') && takeWhole(s, mo) && take(s, '-') && takeWhole(s, d);
    if (ok && take(s, 'T'))
        ok = takeWhole(s, h) && take(s, ':') && takeWhole(s, mi) && take(s, ':') && takeNumber(s, sec);
    const auto date = std::chrono::year(y) / std::chrono::month(static_cast<unsigned>(mo)) / std::chrono::day(static_cast<unsigned>(d));
    if (!ok || !s.empty() || !date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec >= 61)
        throw std::runtime_error("A cell holds a date that does not exist.");
    return dayCount(date, h * 3600.0 + mi * 60.0 + sec);
}

// office:time-value, a duration such as "PT12H30M00S" or "-P1DT2H0M0S", as a fraction of days.
double timeValue(std::string_view s)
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
        throw std::runtime_error("A cell holds a time that cannot be read.");
    return negative ? -days : days;
}

// What a cell says of itself before its text arrives.
struct CellAttributes {
    int64_t repeat = 1;
    std::string valueType;
    std::string value, dateValue, timeValue, booleanValue, stringValue;
    bool hasStringValue = false;
    std::string formula;
};

// The SAX handler: the first table's rows and cells, with their repeats.
class ContentReader : public orcus::sax_ns_handler {
public:
    explicit ContentReader(SheetData& sheet) : sheet_(sheet) {}

    void attribute(std::string_view, std::string_view) {}
    void attribute(const orcus::sax_ns_parser_attribute& a) { attributes_.push_back({a.ns, std::string(a.name), std::string(a.value)}); }

    void start_element(const orcus::sax_ns_parser_element& e)
    {
        const Kind parent = stack_.empty() ? Kind::Other : stack_.back();
        Kind kind = Kind::Other;
        if (isIn(e.ns, kOfficeNs) && e.name == "spreadsheet") {
            kind = Kind::Spreadsheet;
        } else if (isIn(e.ns, kTableNs) && e.name == "table" && parent == Kind::Spreadsheet) {
            kind = tablesSeen_++ == 0 ? Kind::FirstTable : Kind::Other;
        } else if (isIn(e.ns, kTableNs) && e.name == "table-row" && inFirstTable_ > 0 && cellDepth_ == 0) {
            kind = Kind::Row;
            startRow();
        } else if (isIn(e.ns, kTableNs) && (e.name == "table-cell" || e.name == "covered-table-cell") && parent == Kind::Row) {
            kind = Kind::Cell;
            startCell();
        } else if (isIn(e.ns, kTextNs) && e.name == "p" && parent == Kind::Cell) {
            kind = Kind::Paragraph;
            if (paragraphs_++ > 0)
                text_ += '\n';
        } else if (isIn(e.ns, kTextNs) && paragraphDepth_ > 0) {
            if (e.name == "s")
                text_.append(static_cast<size_t>(countOf(attributeOf(kTextNs, "c"), kMaxSpaces)), ' ');
            else if (e.name == "tab")
                text_ += '\t';
            else if (e.name == "line-break")
                text_ += '\n';
        }
        attributes_.clear();
        push(kind);
    }

    void end_element(const orcus::sax_ns_parser_element&)
    {
        const Kind kind = stack_.back();
        pop();
        if (kind == Kind::Cell)
            endCell();
        else if (kind == Kind::Row)
            endRow();
    }

    void characters(std::string_view s, bool)
    {
        if (paragraphDepth_ > 0)
            text_ += s;
    }

private:
    enum class Kind { Other, Spreadsheet, FirstTable, Row, Cell, Paragraph };
    // A cell and its copies to the right.
    struct CellRun {
        int column;
        int64_t count;
        SheetCell cell;
    };
    struct Attribute {
        orcus::xmlns_id_t ns;
        std::string name, value;
    };

    std::string_view attributeOf(std::string_view ns, std::string_view name) const
    {
        for (const Attribute& a : attributes_)
            if (isIn(a.ns, ns) && a.name == name)
                return a.value;
        return {};
    }

    void push(Kind kind)
    {
        stack_.push_back(kind);
        inFirstTable_ += kind == Kind::FirstTable;
        cellDepth_ += kind == Kind::Cell;
        paragraphDepth_ += kind == Kind::Paragraph;
    }
    void pop()
    {
        const Kind kind = stack_.back();
        stack_.pop_back();
        inFirstTable_ -= kind == Kind::FirstTable;
        cellDepth_ -= kind == Kind::Cell;
        paragraphDepth_ -= kind == Kind::Paragraph;
    }

    void startRow()
    {
        rowRepeat_ = countOf(attributeOf(kTableNs, "number-rows-repeated"), kSheetRows);
        rowCells_.clear();
        column_ = 0;
    }

    void endRow()
    {
        // A row repeated with values (identical rows in a row) gives its values in every copy.
        if (!rowCells_.empty()) {
            int64_t cellsInRow = 0;
            for (const CellRun& run : rowCells_)
                cellsInRow += run.count;
            const int64_t copies = std::min(rowRepeat_, kSheetRows - row_) - 1;
            makeRoom(copies * cellsInRow);
            for (int64_t copy = 1; copy <= copies; ++copy)
                for (const CellRun& run : rowCells_)
                    for (int64_t k = 0; k < run.count; ++k)
                        putCell(sheet_, static_cast<int>(row_ + copy + 1), static_cast<int>(run.column + k), run.cell);
        }
        row_ += rowRepeat_;
    }

    // A repeat is refused before it is made when it would take the sheet past its cells: a few
    // bytes of a file can ask for millions.
    void makeRoom(int64_t cells) const
    {
        if (cells > static_cast<int64_t>(kMaxCells - std::min(kMaxCells, sheet_.cells.size())))
            throw std::runtime_error(kTooManyCells);
    }

    void startCell()
    {
        cell_ = {};
        cell_.repeat = countOf(attributeOf(kTableNs, "number-columns-repeated"), kSheetColumns);
        cell_.valueType = attributeOf(kOfficeNs, "value-type");
        cell_.value = attributeOf(kOfficeNs, "value");
        cell_.dateValue = attributeOf(kOfficeNs, "date-value");
        cell_.timeValue = attributeOf(kOfficeNs, "time-value");
        cell_.booleanValue = attributeOf(kOfficeNs, "boolean-value");
        for (const Attribute& a : attributes_)
            if (isIn(a.ns, kOfficeNs) && a.name == "string-value") {
                cell_.stringValue = a.value;
                cell_.hasStringValue = true;
            }
        cell_.formula = attributeOf(kTableNs, "formula");
        text_.clear();
        paragraphs_ = 0;
    }

    void endCell()
    {
        if (std::optional<SheetCell> cell = valueOfCell(); cell && row_ < kSheetRows && column_ < kSheetColumns) {
            const int64_t copies = std::min(cell_.repeat, kSheetColumns - column_);
            makeRoom(copies);
            for (int64_t k = 0; k < copies; ++k)
                putCell(sheet_, static_cast<int>(row_ + 1), static_cast<int>(column_ + k + 1), *cell);
            if (rowRepeat_ > 1)
                rowCells_.push_back({static_cast<int>(column_ + 1), copies, std::move(*cell)});
        }
        column_ += cell_.repeat;
    }

    // The cell's value by its type; for a formula, its stored result.
    std::optional<SheetCell> valueOfCell() const
    {
        SheetCell cell;
        cell.formula = cell_.formula;
        cell.kind = SheetCell::Kind::Number;
        const std::string& type = cell_.valueType;
        if (type == "float" || type == "percentage" || type == "currency") {
            const auto [end, ec] = std::from_chars(cell_.value.data(), cell_.value.data() + cell_.value.size(), cell.number);
            if (ec != std::errc() || end != cell_.value.data() + cell_.value.size())
                throw std::runtime_error("A cell holds a number that cannot be read.");
        } else if (type == "date") {
            cell.number = dateValue(cell_.dateValue);
        } else if (type == "time") {
            cell.number = timeValue(cell_.timeValue);
        } else if (type == "boolean") {
            cell.number = cell_.booleanValue == "true" ? 1 : 0;
        } else if (type == "string") {
            cell.kind = SheetCell::Kind::Text;
            cell.text = cell_.hasStringValue ? cell_.stringValue : text_;
            if (cell.text.empty())
                return std::nullopt;
        } else {
            return std::nullopt;  // an empty cell
        }
        return cell;
    }

    SheetData& sheet_;
    std::vector<Kind> stack_;
    std::vector<Attribute> attributes_;  // of the element about to start
    int tablesSeen_ = 0;
    int inFirstTable_ = 0, cellDepth_ = 0, paragraphDepth_ = 0;
    int64_t row_ = 0, rowRepeat_ = 1, column_ = 0;
    std::vector<CellRun> rowCells_;  // the current row's cells, for its repeats
    CellAttributes cell_;
    std::string text_;
    int paragraphs_ = 0;
};

}  // namespace

SheetData readOds(std::string_view bytes)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> content;
    if (!archive.read_file_entry("content.xml", content))
        throw std::runtime_error("The workbook (.ods) has no content.");
    // The parser reads a byte past a text that ends inside a declaration; a terminator there is
    // what it then finds, and refuses.
    const size_t size = content.size();
    content.push_back('\0');
    SheetData sheet;
    ContentReader reader(sheet);
    orcus::xmlns_repository namespaces;
    orcus::xmlns_context context = namespaces.create_context();
    orcus::sax_ns_parser<ContentReader> parser(reinterpret_cast<const char*>(content.data()), size, context, reader);
    parser.parse();
    return sheet;
}

}  // namespace platform::sheet_import
