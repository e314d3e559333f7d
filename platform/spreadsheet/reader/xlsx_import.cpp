#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/spreadsheet/reader/ooxml_escapes.h"
#include "platform/spreadsheet/reader/xml_part.h"

#include <charconv>
#include <optional>
#include <unordered_map>

// An .xlsx's first worksheet and its shared strings are read here over liborcus' archive and XML
// parser: the workbook part through the package's relationships, its first sheet through the
// workbook's. Elements and attributes are matched by their local names, so the strict form of the
// format reads as the transitional one. Formulas come by their stored results alone: a range a
// formula names (shared, array) allocates nothing.
namespace platform::sheet_import {

namespace {

// The attributes of the element about to start. The parser keeps even a decoded (transient)
// value until the element's start has been handled, so views are enough.
class Attributes {
public:
    void add(const orcus::sax::parser_attribute& a) { list_.push_back({a.ns, a.name, a.value}); }
    void clear() { list_.clear(); }
    // An attribute without a prefix, as the format's own are.
    std::optional<std::string_view> plain(std::string_view name) const
    {
        for (const Attribute& a : list_)
            if (a.prefix.empty() && a.name == name)
                return a.value;
        return std::nullopt;
    }
    // r:id, the relationship an element names, whatever its prefix.
    std::string_view relationshipId() const
    {
        for (const Attribute& a : list_)
            if (a.name == "id" && !a.prefix.empty() && a.prefix != "xmlns")
                return a.value;
        return {};
    }

private:
    struct Attribute {
        std::string_view prefix, name, value;
    };
    std::vector<Attribute> list_;
};

// A base for the handlers: attributes collected, characters ignored unless a handler wants them.
class PartHandler {
public:
    void attribute(const orcus::sax::parser_attribute& a) { attributes_.add(a); }
    void characters(std::string_view, bool) {}

protected:
    Attributes attributes_;
};

// The part a relationship's target names, from the part that holds the relationship: a target
// is relative to that part's folder unless it starts at the package's root.
std::string partName(std::string_view source, std::string_view target)
{
    std::string path;
    if (target.starts_with('/'))
        path = target.substr(1);
    else
        path = std::string(source.substr(0, source.rfind('/') + 1)) + std::string(target);
    std::vector<std::string_view> segments;
    for (size_t at = 0; at <= path.size();) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string_view segment = std::string_view(path).substr(at, end - at);
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string name;
    for (const std::string_view segment : segments) {
        if (!name.empty())
            name += '/';
        name += segment;
    }
    return name;
}

// The relationships of a part live in _rels/NAME.rels beside it.
std::string relationshipsPartOf(std::string_view part)
{
    const size_t slash = part.rfind('/') + 1;
    return std::string(part.substr(0, slash)) + "_rels/" + std::string(part.substr(slash)) + ".rels";
}

struct Relationship {
    std::string id, type, target;
};

class RelationshipsReader : public PartHandler {
public:
    std::vector<Relationship> relationships;

    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "Relationship" && attributes_.plain("TargetMode").value_or("") != "External")
            relationships.push_back({std::string(attributes_.plain("Id").value_or("")),
                                     std::string(attributes_.plain("Type").value_or("")),
                                     std::string(attributes_.plain("Target").value_or(""))});
        attributes_.clear();
    }
    void end_element(const orcus::sax::parser_element&) {}
};

std::vector<Relationship> readRelationships(const ZipParts& parts, const std::string& part)
{
    RelationshipsReader reader;
    parseXmlPartByNames(parts.read(part), reader);
    return std::move(reader.relationships);
}

// The target of the first relationship whose type ends in typeName ("/officeDocument").
std::optional<std::string> targetOfType(const std::vector<Relationship>& relationships, std::string_view typeName)
{
    for (const Relationship& r : relationships)
        if (std::string_view(r.type).ends_with(typeName))
            return r.target;
    return std::nullopt;
}

// From the workbook part: its date system and its first sheet.
class WorkbookReader : public PartHandler {
public:
    bool date1904 = false;
    std::optional<std::string> firstSheet;  // the relationship id of the first sheet

    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "workbookPr") {
            const std::string_view value = attributes_.plain("date1904").value_or("");
            date1904 = value == "1" || value == "true";
        } else if (e.name == "sheet" && !firstSheet) {
            firstSheet = attributes_.relationshipId();
        }
        attributes_.clear();
    }
    void end_element(const orcus::sax::parser_element&) {}
};

// The workbook's shared strings, each as its cells show it: the text of its <t>, or of its runs'
// <t> joined, phonetic guides (<rPh>) left out; an entry without text is an empty text.
class SharedStrings : public PartHandler {
public:
    size_t size() const { return ends_.size(); }
    std::string_view at(size_t index) const
    {
        const size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(texts_).substr(begin, ends_[index] - begin);
    }

    void start_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "si") {
            inEntry_ = true;
            entry_.clear();
        } else if (e.name == "rPh") {
            ++phonetic_;
        } else if (e.name == "t" && inEntry_ && phonetic_ == 0) {
            inText_ = true;
        }
        attributes_.clear();
    }
    void end_element(const orcus::sax::parser_element& e)
    {
        if (e.name == "t") {
            inText_ = false;
        } else if (e.name == "rPh") {
            --phonetic_;
        } else if (e.name == "si" && inEntry_) {
            inEntry_ = false;
            const std::string text = ooxml::decodeText(entry_);
            if (ends_.size() >= kMaxCells || text.size() > kMaxTextBytes - texts_.size())
                refuse(SheetReason::TooMuchText);
            texts_ += text;
            ends_.push_back(texts_.size());
        }
    }
    void characters(std::string_view s, bool)
    {
        if (inText_)
            appendCellText(entry_, s);
    }

private:
    std::string texts_;        // the entries one after the other
    std::vector<size_t> ends_;  // where each ends in texts_
    std::string entry_;
    bool inEntry_ = false, inText_ = false;
    int phonetic_ = 0;
};

// A cell reference such as "B7": its row and column from 1, refused outside the sheet.
std::pair<int, int> cellReference(std::string_view ref)
{
    const std::string shown = shownText(ref);
    int column = 0;
    size_t at = 0;
    for (; at < ref.size() && ref[at] >= 'A' && ref[at] <= 'Z' && column <= kSheetColumns; ++at)
        column = column * 26 + (ref[at] - 'A' + 1);
    long long row = 0;
    const auto [end, ec] = std::from_chars(ref.data() + at, ref.data() + ref.size(), row);
    if (at == 0 || (ec != std::errc() && ec != std::errc::result_out_of_range) || end != ref.data() + ref.size() ||
        ref[at] == '-' || ref[at] == '+')
        refuse(SheetReason::ReferenceUnreadable, shown);
    if (column > kSheetColumns)
        refuse(SheetReason::ColumnPastSheet, shown);
    if (ec != std::errc() || row < 1 || row > kSheetRows)
        refuse(SheetReason::ReferenceOutsideRows, shown);
    return {static_cast<int>(row), column};
}

int rowNumber(std::string_view text)
{
    long long row = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range) || text.empty())
        refuse(SheetReason::RowUnreadable, shownText(text));
    if (ec != std::errc() || row < 1 || row > kSheetRows)
        refuse(SheetReason::RowOutsideSheet, shownText(text));
    return static_cast<int>(row);
}

// The elements of a worksheet's data, told apart once per element: a sheet holds thousands.
enum class Tag { Other, SheetData, Row, Cell, Value, Formula, Inline, Text, Phonetic };

Tag tagOf(std::string_view name)
{
    switch (name.size()) {
    case 1:
        switch (name[0]) {
        case 'c':
            return Tag::Cell;
        case 'v':
            return Tag::Value;
        case 'f':
            return Tag::Formula;
        case 't':
            return Tag::Text;
        default:
            return Tag::Other;
        }
    case 2:
        return name == "is" ? Tag::Inline : Tag::Other;
    case 3:
        return name == "row" ? Tag::Row : name == "rPh" ? Tag::Phonetic : Tag::Other;
    case 9:
        return name == "sheetData" ? Tag::SheetData : Tag::Other;
    default:
        return Tag::Other;
    }
}

// The rows and cells of the sheet data, each cell by its type: a number, an index into the
// shared strings, an inline string, a formula's text result, a boolean, an error's text or an
// ISO date; a formula's cell by the value it holds.
class WorksheetReader : public PartHandler {
public:
    WorksheetReader(SheetData& sheet, const SharedStrings& strings, std::chrono::sys_days dayZero)
        : sheet_(sheet), strings_(strings), dayZero_(dayZero)
    {
    }

    void start_element(const orcus::sax::parser_element& e)
    {
        const Tag tag = tagOf(e.name);
        if (tag == Tag::SheetData)
            ++inData_;
        else if (tag == Tag::Row && inData_ > 0)
            startRow();
        else if (tag == Tag::Cell && inRow_)
            startCell();
        else if (inCell_)
            startInCell(tag);
        attributes_.clear();
    }

    void end_element(const orcus::sax::parser_element& e)
    {
        switch (tagOf(e.name)) {
        case Tag::SheetData:
            --inData_;
            break;
        case Tag::Row:
            inRow_ = false;
            break;
        case Tag::Cell:
            if (inCell_)
                endCell();
            break;
        case Tag::Phonetic:
            --phonetic_;
            break;
        case Tag::Inline:
            inInline_ = false;
            break;
        case Tag::Value:
        case Tag::Formula:
        case Tag::Text:
            text_ = nullptr;
            break;
        case Tag::Other:
            break;
        }
    }

    void characters(std::string_view s, bool)
    {
        if (text_)
            appendCellText(*text_, s);
    }

private:
    void startRow()
    {
        if (inRow_)
            refuse(SheetReason::XmlMisnested);
        inRow_ = true;
        const std::optional<std::string_view> r = attributes_.plain("r");
        if (!r && row_ == kSheetRows)
            refuse(SheetReason::TooManyRows);
        row_ = r ? rowNumber(*r) : row_ + 1;
        column_ = 0;
    }

    void startCell()
    {
        if (inCell_)
            refuse(SheetReason::XmlMisnested);
        inCell_ = true;
        if (const std::optional<std::string_view> r = attributes_.plain("r")) {
            std::tie(cellRow_, column_) = cellReference(*r);
        } else {
            if (column_ == kSheetColumns)
                refuse(SheetReason::TooManyColumns);
            cellRow_ = row_;
            ++column_;
        }
        type_ = attributes_.plain("t").value_or("n");
        value_.clear();
        formula_.clear();
        inline_.clear();
        hasValue_ = hasFormula_ = hasInline_ = false;
        sharedIndex_.reset();
    }

    void startInCell(Tag tag)
    {
        if (tag == Tag::Value) {
            hasValue_ = true;
            text_ = &value_;
        } else if (tag == Tag::Formula) {
            hasFormula_ = true;
            text_ = &formula_;
            if (attributes_.plain("t").value_or("") == "shared")
                if (const auto si = attributes_.plain("si"))
                    sharedIndex_ = std::string(*si);
        } else if (tag == Tag::Inline) {
            hasInline_ = inInline_ = true;
        } else if (tag == Tag::Phonetic) {
            ++phonetic_;
        } else if (tag == Tag::Text && inInline_ && phonetic_ == 0) {
            text_ = &inline_;
        }
    }

    void endCell()
    {
        inCell_ = false;
        text_ = nullptr;
        // The first cell of a shared formula holds its text; the others name it by its index.
        if (sharedIndex_ && !formula_.empty())
            sharedFormulas_.insert_or_assign(*sharedIndex_, formula_);
        if (!hasValue_ && !hasFormula_ && !hasInline_)
            return;  // a cell with a format only
        useRow(sheet_, cellRow_);
        // Shared texts go in by view: the sheet copies them only for a cell it keeps.
        if (const std::optional<Value> v = value())
            putCell(sheet_, cellRow_, column_, v->kind, v->text, v->number, formula());
    }

    std::string_view formula() const
    {
        if (!formula_.empty() || !sharedIndex_)
            return formula_;
        const auto it = sharedFormulas_.find(*sharedIndex_);
        return it == sharedFormulas_.end() ? std::string_view() : std::string_view(it->second);
    }

    // A cell's value: a text is a view of the shared string or of the cell's decoded text.
    struct Value {
        SheetCell::Kind kind;
        std::string_view text;
        double number;
    };

    std::optional<Value> value()
    {
        const auto text = [](std::string_view t) -> std::optional<Value> {
            if (t.empty())
                return std::nullopt;
            return Value {SheetCell::Kind::Text, t, 0};
        };
        const auto number = [](double n) { return Value {SheetCell::Kind::Number, {}, n}; };
        if (type_ == "inlineStr")
            return text(decoded_ = ooxml::decodeText(hasInline_ ? inline_ : value_));
        if (value_.find_first_not_of(" \t\r\n") == std::string::npos)
            return std::nullopt;  // no stored result
        if (type_ == "s")
            return text(sharedString());
        if (type_ == "str" || type_ == "e")
            return text(decoded_ = ooxml::decodeText(value_));
        if (type_ == "b")
            return number(booleanValue());
        if (type_ == "d")
            return number(isoDateValue(value_, dayZero_));
        return number(numberValue(value_));
    }

    std::string_view sharedString() const
    {
        size_t index = 0;
        const std::string_view v = value_;
        const size_t first = v.find_first_not_of(' ');
        const size_t last = v.find_last_not_of(' ') + 1;
        const auto [end, ec] = std::from_chars(v.data() + first, v.data() + last, index);
        if (ec != std::errc() || end != v.data() + last || index >= strings_.size())
            refuse(SheetReason::MissingString);
        return strings_.at(index);
    }

    double booleanValue() const
    {
        const std::string_view v = value_;
        if (v == "1" || v == "true")
            return 1;
        if (v == "0" || v == "false")
            return 0;
        refuse(SheetReason::BadTruthValue);
    }

    SheetData& sheet_;
    const SharedStrings& strings_;
    const std::chrono::sys_days dayZero_;
    int inData_ = 0;
    bool inRow_ = false, inCell_ = false, inInline_ = false;
    int phonetic_ = 0;
    int row_ = 0, cellRow_ = 0, column_ = 0;
    std::string type_;
    std::string value_, formula_, inline_;
    std::string decoded_;  // the current cell's text with its escapes decoded
    bool hasValue_ = false, hasFormula_ = false, hasInline_ = false;
    std::string* text_ = nullptr;  // where the characters go
    std::optional<std::string> sharedIndex_;
    std::unordered_map<std::string, std::string> sharedFormulas_;
};

}  // namespace

SheetData readXlsx(const ZipParts& parts)
{
    std::string workbook = "xl/workbook.xml";
    if (parts.has("_rels/.rels"))
        if (const auto target = targetOfType(readRelationships(parts, "_rels/.rels"), "/officeDocument"))
            workbook = partName("", *target);
    WorkbookReader book;
    parseXmlPartByNames(parts.read(workbook), book);
    if (!book.firstSheet)
        refuse(SheetReason::NoWorksheet);

    const std::vector<Relationship> relationships = readRelationships(parts, relationshipsPartOf(workbook));
    std::optional<std::string> sheetPart;
    for (const Relationship& r : relationships)
        if (r.id == *book.firstSheet)
            sheetPart = partName(workbook, r.target);
    if (!sheetPart)
        refuse(SheetReason::NoSheetPart);

    SharedStrings strings;
    if (const auto target = targetOfType(relationships, "/sharedStrings"))
        parseXmlPartByNames(parts.read(partName(workbook, *target)), strings);

    constexpr std::chrono::sys_days k1900 = std::chrono::year(1899) / 12 / 30;
    constexpr std::chrono::sys_days k1904 = std::chrono::year(1904) / 1 / 1;
    SheetData sheet;
    WorksheetReader reader(sheet, strings, book.date1904 ? k1904 : k1900);
    parseXmlPartByNames(parts.read(*sheetPart), reader);
    return sheet;
}

}  // namespace platform::sheet_import
