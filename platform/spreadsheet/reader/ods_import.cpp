#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/spreadsheet/reader/xml_part.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

// The cells of an .ods are read from its content.xml here, over liborcus' archive and XML parser:
// liborcus' own .ods import drops cells typed as a time, a percentage, a currency or a boolean, and
// its contexts reach for interfaces an import of values has no use for.
namespace platform::sheet_import {

namespace {

constexpr std::string_view kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kCalcExtNs = "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";
constexpr std::string_view kManifestNs = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";

// The most spaces one text:s element puts into a cell.
constexpr int64_t kMaxSpaces = 1024;

// A count of the file's own; anything that is not one reads as 1, as a missing count does.
int64_t countOf(std::string_view text, int64_t limit)
{
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1)
        return 1;
    return std::min(n, limit);
}

// What a cell says of itself before its text arrives.
struct CellAttributes {
    int64_t repeat = 1;
    std::string valueType;
    std::string value, dateValue, timeValue, booleanValue, stringValue;
    bool hasStringValue = false;
    bool error = false;  // a formula's error, whose cell shows its text ("#DIV/0!")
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
                appendCellText(text_, "\n");
        } else if (isIn(e.ns, kTextNs) && paragraphDepth_ > 0) {
            if (e.name == "s")
                appendCellText(text_, std::string(static_cast<size_t>(countOf(attributeOf(kTextNs, "c"), kMaxSpaces)), ' '));
            else if (e.name == "tab")
                appendCellText(text_, "\t");
            else if (e.name == "line-break")
                appendCellText(text_, "\n");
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
            appendCellText(text_, s);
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
        rowUsed_ = false;
        column_ = 0;
    }

    void endRow()
    {
        const int64_t copies = std::min(rowRepeat_, kSheetRows - row_) - 1;
        // A row repeated with values (identical rows in a row) gives its values in every copy.
        if (!rowCells_.empty()) {
            int64_t cellsInRow = 0;
            size_t bytesInRow = 0;
            for (const CellRun& run : rowCells_) {
                cellsInRow += run.count;
                bytesInRow += static_cast<size_t>(run.count) * (run.cell.text.size() + run.cell.formula.size());
            }
            makeRoom(copies * cellsInRow, static_cast<size_t>(copies) * bytesInRow);
            for (int64_t copy = 1; copy <= copies; ++copy)
                for (const CellRun& run : rowCells_)
                    for (int64_t k = 0; k < run.count; ++k)
                        putCell(sheet_, static_cast<int>(row_ + copy + 1), static_cast<int>(run.column + k), run.cell);
        }
        if (rowUsed_ && copies > 0)
            useRow(sheet_, static_cast<int>(row_ + copies + 1));
        row_ += rowRepeat_;
    }

    // A repeat is refused before it is made when it would take the sheet past its cells or its
    // text: a few bytes of a file can ask for millions of copies of a long text or formula.
    void makeRoom(int64_t cells, size_t bytes) const
    {
        if (cells > static_cast<int64_t>(kMaxCells - std::min(kMaxCells, sheet_.cells.size())))
            refuse(SheetReason::TooManyCells);
        if (bytes > kMaxTextBytes - sheet_.textBytes)
            refuse(SheetReason::TooMuchText);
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
                appendCellText(cell_.stringValue, a.value);
                cell_.hasStringValue = true;
            }
        cell_.error = attributeOf(kCalcExtNs, "value-type") == "error";
        appendCellText(cell_.formula, attributeOf(kTableNs, "formula"));
        text_.clear();
        paragraphs_ = 0;
    }

    void endCell()
    {
        const bool inSheet = row_ < kSheetRows && column_ < kSheetColumns;
        if (inSheet && (!cell_.valueType.empty() || !cell_.formula.empty() || paragraphs_ > 0)) {
            useRow(sheet_, static_cast<int>(row_ + 1));
            rowUsed_ = true;
        }
        if (std::optional<SheetCell> cell = valueOfCell(); cell && inSheet) {
            const int64_t copies = std::min(cell_.repeat, kSheetColumns - column_);
            makeRoom(copies, static_cast<size_t>(copies) * (cell->text.size() + cell->formula.size()));
            for (int64_t k = 0; k < copies; ++k)
                putCell(sheet_, static_cast<int>(row_ + 1), static_cast<int>(column_ + k + 1), *cell);
            if (rowRepeat_ > 1)
                rowCells_.push_back({static_cast<int>(column_ + 1), copies, std::move(*cell)});
        }
        column_ += cell_.repeat;
    }

    // The cell's value by its type; for a formula, its stored result, and for a formula's error
    // the text its cell shows.
    std::optional<SheetCell> valueOfCell()
    {
        SheetCell cell;
        cell.kind = SheetCell::Kind::Number;
        const std::string& type = cell_.valueType;
        if (cell_.error) {
            cell.kind = SheetCell::Kind::Text;
            cell.text = std::move(text_);
        } else if (type == "float" || type == "percentage" || type == "currency") {
            cell.number = numberValue(cell_.value);
        } else if (type == "date") {
            constexpr std::chrono::sys_days kDayZero = std::chrono::year(1899) / 12 / 30;
            cell.number = isoDateValue(cell_.dateValue, kDayZero);
        } else if (type == "time") {
            cell.number = durationValue(cell_.timeValue);
        } else if (type == "boolean") {
            cell.number = cell_.booleanValue == "true" ? 1 : 0;
        } else if (type == "string") {
            cell.kind = SheetCell::Kind::Text;
            cell.text = cell_.hasStringValue ? std::move(cell_.stringValue) : std::move(text_);
        } else {
            return std::nullopt;  // an empty cell
        }
        if (cell.kind == SheetCell::Kind::Text && cell.text.empty())
            return std::nullopt;
        // Cut here, so that the copies of a repeat are counted by what the sheet keeps of them.
        cell.text = keptText(cell.text);
        cell.formula = keptText(cell_.formula);
        return cell;
    }

    SheetData& sheet_;
    std::vector<Kind> stack_;
    std::vector<Attribute> attributes_;  // of the element about to start
    int tablesSeen_ = 0;
    int inFirstTable_ = 0, cellDepth_ = 0, paragraphDepth_ = 0;
    int64_t row_ = 0, rowRepeat_ = 1, column_ = 0;
    std::vector<CellRun> rowCells_;  // the current row's cells, for its repeats
    bool rowUsed_ = false;           // the current row holds a cell with content
    CellAttributes cell_;
    std::string text_;
    int paragraphs_ = 0;
};

// Whether the package's manifest gives any part encryption data: a document saved with a password
// keeps its parts encrypted, and its content would read as damaged XML.
class ManifestReader : public orcus::sax_ns_handler {
public:
    void start_element(const orcus::sax_ns_parser_element& e)
    {
        encrypted = encrypted || (isIn(e.ns, kManifestNs) && e.name == "encryption-data");
    }
    void end_element(const orcus::sax_ns_parser_element&) {}
    void characters(std::string_view, bool) {}
    void attribute(std::string_view, std::string_view) {}
    void attribute(const orcus::sax_ns_parser_attribute&) {}

    bool encrypted = false;
};

// Whether the manifest gives encryption data before any point where it cannot be read. A manifest
// that cannot be read refuses nothing by itself: the content says whether the book can be read.
bool hasEncryptedParts(const ZipParts& parts)
{
    constexpr std::string_view kManifest = "META-INF/manifest.xml";
    if (!parts.has(kManifest))
        return false;
    ManifestReader manifest;
    try {
        parseXmlPart(parts.read(kManifest), manifest);
    } catch (const SheetError&) {
    } catch (const orcus::parse_error&) {
    }
    return manifest.encrypted;
}

}  // namespace

SheetData readOds(const ZipParts& parts)
{
    if (hasEncryptedParts(parts))
        refuse(SheetReason::PasswordProtected);
    if (!parts.has("content.xml"))
        refuse(SheetReason::MissingPart, "content.xml");
    SheetData sheet;
    ContentReader reader(sheet);
    parseXmlPart(parts.read("content.xml"), reader);
    return sheet;
}

}  // namespace platform::sheet_import
