#include "platform/spreadsheet/sheet_import.h"

#include "platform/spreadsheet/ooxml_escapes.h"

#include "platform/byte_order.h"

#include <orcus/exception.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::sheet_import {

namespace {

namespace ss = orcus::spreadsheet;

// The workbook's strings, which text cells refer to by index, as their cells show them.
class SharedStrings : public ss::iface::import_shared_strings {
public:
    const std::string& at(size_t index) const
    {
        if (index >= strings_.size())
            throw std::runtime_error("A cell refers to a string the workbook does not hold.");
        return strings_[index];
    }

    size_t append(std::string_view s) override
    {
        strings_.push_back(ooxml::decodeText(s));
        return strings_.size() - 1;
    }
    size_t add(std::string_view s) override
    {
        std::string text = ooxml::decodeText(s);
        const auto [at, added] = index_.try_emplace(text, strings_.size());
        if (added)
            strings_.push_back(std::move(text));
        return at->second;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    void append_segment(std::string_view s) override { segments_ += s; }
    size_t commit_segments() override
    {
        const size_t index = append(segments_);
        segments_.clear();
        return index;
    }

private:
    std::vector<std::string> strings_;
    std::unordered_map<std::string, size_t> index_;
    std::string segments_;
};

class Sheet;

// A formula cell: its text and its stored result arrive one by one, then commit.
class FormulaCell : public ss::iface::import_formula {
public:
    explicit FormulaCell(Sheet& sheet) : sheet_(sheet) {}

    void set_position(ss::row_t row, ss::col_t col) override
    {
        row_ = row;
        col_ = col;
        cell_ = {};
        hasResult_ = false;
    }
    void set_formula(ss::formula_grammar_t, std::string_view formula) override { cell_.formula = formula; }
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override
    {
        cell_.kind = SheetCell::Kind::Text;
        cell_.text = ooxml::decodeText(value);
        hasResult_ = true;
    }
    void set_result_value(double value) override
    {
        cell_.kind = SheetCell::Kind::Number;
        cell_.number = value;
        hasResult_ = true;
    }
    void set_result_bool(bool value) override { set_result_value(value ? 1 : 0); }
    void set_result_empty() override { hasResult_ = false; }
    void commit() override;

private:
    Sheet& sheet_;
    ss::row_t row_ = 0;
    ss::col_t col_ = 0;
    SheetCell cell_;
    bool hasResult_ = false;
};

// An array formula: one formula over a range, each cell of it with its own stored result, placed
// from the range's first cell.
class ArrayFormulaCells : public ss::iface::import_array_formula {
public:
    explicit ArrayFormulaCells(Sheet& sheet) : sheet_(sheet) {}

    void set_range(const ss::range_t& range) override
    {
        first_ = range.first;
        formula_.clear();
    }
    void set_formula(ss::formula_grammar_t, std::string_view formula) override { formula_ = formula; }
    void set_result_string(ss::row_t row, ss::col_t col, std::string_view value) override
    {
        put(row, col, {SheetCell::Kind::Text, ooxml::decodeText(value), 0, formula_});
    }
    void set_result_value(ss::row_t row, ss::col_t col, double value) override
    {
        put(row, col, {SheetCell::Kind::Number, {}, value, formula_});
    }
    void set_result_bool(ss::row_t row, ss::col_t col, bool value) override { set_result_value(row, col, value ? 1 : 0); }
    void set_result_empty(ss::row_t, ss::col_t) override {}
    void commit() override {}

private:
    void put(ss::row_t row, ss::col_t col, SheetCell cell);

    Sheet& sheet_;
    ss::address_t first_ {};
    std::string formula_;
};

// One worksheet; only the first keeps its cells.
class Sheet : public ss::iface::import_sheet {
public:
    Sheet(const SharedStrings& strings, SheetData* keep)
        : strings_(strings), keep_(keep), formula_(*this), arrayFormula_(*this)
    {
    }

    void put(ss::row_t row, ss::col_t col, SheetCell cell)
    {
        if (keep_)
            putCell(*keep_, row + 1, col + 1, std::move(cell));
    }

    ss::iface::import_formula* get_formula() override { return &formula_; }
    ss::iface::import_array_formula* get_array_formula() override { return &arrayFormula_; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        put(row, col, {SheetCell::Kind::Text, ooxml::decodeText(s), 0, {}});
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        put(row, col, {SheetCell::Kind::Text, strings_.at(index), 0, {}});
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        put(row, col, {SheetCell::Kind::Number, {}, value, {}});
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override { set_value(row, col, value ? 1 : 0); }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        const auto date = std::chrono::year(year) / std::chrono::month(static_cast<unsigned>(month)) /
                          std::chrono::day(static_cast<unsigned>(day));
        if (!date.ok())
            throw std::runtime_error("A cell holds a date that does not exist.");
        put(row, col, {SheetCell::Kind::Number, {}, dayCount(date, hour * 3600.0 + minute * 60.0 + second), {}});
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override
    {
        if (!keep_)
            return;
        const SheetCell* source = keep_->at(row + 1, col + 1);
        if (!source)
            return;
        const SheetCell copy = *source;
        for (ss::row_t i = 1; i <= count; ++i)
            put(row + i, col, copy);
    }
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

private:
    const SharedStrings& strings_;
    SheetData* keep_;
    FormulaCell formula_;
    ArrayFormulaCells arrayFormula_;
};

void FormulaCell::commit()
{
    if (hasResult_)
        sheet_.put(row_, col_, std::move(cell_));
}

void ArrayFormulaCells::put(ss::row_t row, ss::col_t col, SheetCell cell)
{
    sheet_.put(first_.row + row, first_.column + col, std::move(cell));
}

// Cell addresses in the A1 form (with or without $), as .xlsx names its cells and ranges.
class A1Addresses : public ss::iface::import_reference_resolver {
public:
    ss::src_address_t resolve_address(std::string_view address) override
    {
        size_t at = 0;
        const ss::src_address_t cell = parse(address, at);
        if (at != address.size())
            throw orcus::invalid_arg_error("not a cell address: " + std::string(address));
        return cell;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        size_t at = 0;
        const ss::src_address_t first = parse(range, at);
        if (at == range.size())
            return {first, first};
        if (range[at++] != ':')
            throw orcus::invalid_arg_error("not a range: " + std::string(range));
        const ss::src_address_t last = parse(range, at);
        if (at != range.size())
            throw orcus::invalid_arg_error("not a range: " + std::string(range));
        return {first, last};
    }

private:
    static ss::src_address_t parse(std::string_view s, size_t& at)
    {
        constexpr int kMaxColumns = 16384;
        constexpr int kMaxRows = 1048576;
        long column = 0;
        long row = 0;
        if (at < s.size() && s[at] == '$')
            ++at;
        const size_t lettersFrom = at;
        for (; at < s.size() && s[at] >= 'A' && s[at] <= 'Z' && column <= kMaxColumns; ++at)
            column = column * 26 + (s[at] - 'A' + 1);
        if (at < s.size() && s[at] == '$')
            ++at;
        const size_t digitsFrom = at;
        for (; at < s.size() && s[at] >= '0' && s[at] <= '9' && row <= kMaxRows; ++at)
            row = row * 10 + (s[at] - '0');
        if (at == lettersFrom || at == digitsFrom || column > kMaxColumns || row < 1 || row > kMaxRows)
            throw orcus::invalid_arg_error("not a cell address: " + std::string(s));
        return {0, static_cast<ss::row_t>(row - 1), static_cast<ss::col_t>(column - 1)};
    }
};

// What liborcus fills while it reads an .xlsx: the sheets, the shared strings and the cell
// addresses, and the formulas' results. The other parts it reads (styles, views, names, tables,
// filters, conditional formats, pivot caches) are offered no interface: the library skips a part
// whose interface is missing, and a part skipped cannot refuse a workbook the library would
// misread (it refuses LibreOffice's conditional formats). Array formulas it does not skip: their
// interface is used unchecked, so it must be there.
class Factory : public ss::iface::import_factory {
public:
    explicit Factory(SheetData& first) : first_(first) {}

    ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &addresses_;
    }

    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        sheets_.push_back(std::make_unique<Sheet>(strings_, sheets_.empty() ? &first_ : nullptr));
        names_.emplace_back(name);
        (void)index;
        return sheets_.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name)
                return sheets_[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < sheets_.size() ? sheets_[static_cast<size_t>(index)].get()
                                                                          : nullptr;
    }
    void finalize() override {}

private:
    SheetData& first_;
    SharedStrings strings_;
    A1Addresses addresses_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::vector<std::string> names_;
};

// liborcus allocates each entry by the sizes the archive's central directory declares, before it
// inflates anything, and this version takes them as they are: a kilobyte could ask for gigabytes.
// Every central directory an end record of the archive points to is checked first (the library
// takes one of them): a compressed size within the archive, no ZIP64 marker (the library has no
// ZIP64), a deflate ratio that deflate can reach, and no entry larger than a workbook of these
// programs could need.
void checkEntrySizes(std::string_view archive)
{
    constexpr std::string_view kEndRecord("PK\x05\x06", 4);
    constexpr std::string_view kEntry("PK\x01\x02", 4);
    constexpr size_t kEntryHeader = 46;
    constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
    constexpr uint16_t kDeflated = 8;
    constexpr uint32_t kMaxDeflateRatio = 1032;  // deflate's own limit
    constexpr uint32_t kMaxEntryBytes = 256u << 20;  // more than a sheet of kMaxCells cells takes
    const auto* bytes = reinterpret_cast<const uint8_t*>(archive.data());
    std::unordered_set<size_t> checked;  // entries already checked, so each is walked once
    for (size_t end = archive.find(kEndRecord); end != std::string_view::npos && end + 20 <= archive.size();
         end = archive.find(kEndRecord, end + 1)) {
        size_t at = platform::getU32(bytes + end + 16);
        while (at + kEntryHeader <= archive.size() && archive.substr(at, 4) == kEntry && checked.insert(at).second) {
            const uint32_t compressed = platform::getU32(bytes + at + 20);
            const uint32_t uncompressed = platform::getU32(bytes + at + 24);
            const bool deflated = platform::getU16(bytes + at + 10) == kDeflated;
            if (compressed == kZip64Marker || uncompressed == kZip64Marker || compressed > archive.size() ||
                uncompressed > kMaxEntryBytes ||
                (deflated && uncompressed > uint64_t {compressed} * kMaxDeflateRatio))
                throw std::runtime_error("The workbook is damaged or larger than this program reads.");
            at += kEntryHeader + platform::getU16(bytes + at + 28) + platform::getU16(bytes + at + 30) +
                  platform::getU16(bytes + at + 32);
        }
    }
}

}  // namespace

SheetData readZipWorkbook(std::string_view bytes)
{
    checkEntrySizes(bytes);
    const auto* blob = reinterpret_cast<const unsigned char*>(bytes.data());
    if (orcus::orcus_ods::detect(blob, bytes.size()))
        return readOds(bytes);
    if (!orcus::orcus_xlsx::detect(blob, bytes.size()))
        throw std::runtime_error("The file is not a workbook (.xlsx, .ods or .xls), or it is damaged.");
    SheetData sheet;
    Factory factory(sheet);
    orcus::orcus_xlsx(&factory).read_stream(bytes);
    return sheet;
}

}  // namespace platform::sheet_import
