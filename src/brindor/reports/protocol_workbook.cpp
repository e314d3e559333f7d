/*
 * Fills one worksheet from a calibration protocol. The header's captions go to column 9 and its
 * values to column 12, driven by kHeaderRows. The point captions and column widths go to row 1,
 * and rows 20 to 24 take the scale values for generations 5 and 8. One row follows for each point
 * that reads and is wanted. SheetWriter sits between these steps and the sheet: an empty text
 * leaves its cell blank, and a stored value becomes a number cell when it reads as one. Progress
 * reports 1, 4 and 10 of 10 through the header, then each point's index against the last point's
 * index.
 */
#include "src/brindor/reports/protocol_workbook.h"

#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/texts/ui_texts.h"

#include <array>
#include <cstdint>
#include <optional>

namespace brindor {

namespace {

constexpr int kCaptionColumn = 9;
constexpr int kValueColumn = 12;
constexpr int kChartColumn = 4;  // a copy of N the chart of the spreadsheet program draws from
// Row 1 holds the captions, so point 0 goes in row 2.
constexpr int kFirstPointRow = 2;
constexpr int kHeaderSteps = 10;  // the progress through the header, before the points

// Row 1: the points' captions (a text pair's number, or a fixed text) and the column widths.
struct PointColumn {
    int text;            // -1: the fixed caption
    const char* caption;
    // The width is in the spreadsheet's column width units. The diagram column's 0.1 makes it
    // practically invisible.
    double width;
};
// An entry's position plus one gives its column. N therefore lands in column 2 (B), which the
// chart column's "=B<row>" formula refers to.
constexpr std::array<PointColumn, 8> kPointColumns = {{
    {412, nullptr, 22.43},  // litres
    {414, nullptr, 21},     // N
    {128, nullptr, 8.43},   // time
    {-1, "DATA FOR DIAGRAM", 0.1},
    {582, nullptr, 20},     // C
    {268, nullptr, 16.14},  // clock
    {20, nullptr, 13.86},   // temperature
    {-1, nullptr, 14},      // status, no caption
}};

// The header rows 3 to 19: their caption (a text pair's number, or a fixed text) and value.
enum class Value { Text, Integer, Stored };
// text is a text pair's number, or -1 to take caption. key names the value, and form chooses how
// it is read.
struct HeaderRow {
    int row;
    int text;
    const char* caption;
    const char* key;
    Value form;
};
// Rows 3 to 17 and row 19 are listed; row 18 is never written and stays empty.
constexpr std::array<HeaderRow, 16> kHeaderRows = {{
    {3, 88, nullptr, "CompanyName", Value::Text},
    {4, 90, nullptr, "Firma", Value::Text},
    {5, 94, nullptr, "ProizvMashine", Value::Text},
    {6, 96, nullptr, "TypeMashine", Value::Text},
    {7, 98, nullptr, "NameMashine", Value::Text},
    {8, 102, nullptr, "Year", Value::Text},
    {9, 100, nullptr, "NamberMashine", Value::Text},
    {10, 106, nullptr, "UpDown2", Value::Integer},
    {11, 108, nullptr, "UpDown3", Value::Integer},
    {12, 356, nullptr, "LengthProbe", Value::Integer},
    {13, 116, nullptr, "NameUser", Value::Text},
    {14, 62, nullptr, "Flesh", Value::Text},
    {15, 72, nullptr, "CAPDAC", Value::Stored},
    {16, 74, nullptr, "CAPOFF", Value::Stored},
    {17, -1, "SN:", "SN", Value::Stored},
    {19, 114, nullptr, "NambePlomb", Value::Text},
}};

// The sensor generations whose scale values the header shows in rows 20 to 24.
constexpr int kScaleGeneration = 5;
constexpr int kFsmGeneration = 8;

class SheetWriter {
public:
    explicit SheetWriter(platform::Worksheet& sheet) : sheet_(sheet) {}

    // An empty text writes nothing, so the cell stays blank rather than holding an empty string.
    void text(int row, int column, const QString& text)
    {
        if (!text.isEmpty())
            sheet_.setText(row, column, text.toStdString());
    }
    // A value as stored: a number when it reads as one, the text otherwise.
    void stored(int row, int column, const std::string& value)
    {
        // "02,10" becomes the number 2.1, while a value that does not read as a number is written
        // as text. An empty value that does not read leaves the cell blank.
        if (const auto number = storedNumber(value))
            sheet_.setNumber(row, column, *number);
        else if (!value.empty())
            sheet_.setText(row, column, value);
    }
    void number(int row, int column, double value) { sheet_.setNumber(row, column, value); }
    void formula(int row, int column, const std::string& formula, double value)
    {
        // The value is passed along with the formula as its result, so a reader that does not
        // recalculate still shows the number.
        sheet_.setFormula(row, column, formula, value);
    }
    void width(int column, double width) { sheet_.setColumnWidth(column, width); }

private:
    platform::Worksheet& sheet_;
};

// -1 selects the fixed caption. A fixed caption of nullptr gives an empty text, which text() then
// skips.
QString headerCaption(int text, const char* fixed) { return text >= 0 ? uiText(text) : QString::fromUtf8(fixed); }

QString decodedText(const ProtocolHeader& h, const char* key)
{
    const GeneralData& g = h.general;
    // The key is matched to a header text by its name. An unknown key returns an empty text, and
    // the cell stays blank.
    const std::pair<const char*, const QString*> texts[] = {
        {"CompanyName", &g.CompanyName}, {"Firma", &g.Firma},       {"ProizvMashine", &g.ProizvMashine},
        {"TypeMashine", &g.TypeMashine}, {"NameMashine", &g.NameMashine}, {"Year", &g.Year},
        {"NamberMashine", &g.NamberMashine}, {"NameUser", &g.NameUser}, {"NambePlomb", &g.NambePlomb},
        {"Flesh", &h.Flesh},             {"TypeProbe", &h.TypeProbe}};
    for (const auto& [name, text] : texts)
        if (std::string_view(name) == key)
            return *text;
    return {};
}

int integerValue(const ProtocolFile& protocol, const ProtocolHeader& h, const char* key)
{
    if (std::string_view(key) == "UpDown2")
        return h.general.UpDown2;
    if (std::string_view(key) == "UpDown3")
        return h.general.UpDown3;
    // Besides UpDown2 and UpDown3, LengthProbe is the only Integer row. It comes from the user
    // options, and a missing option or one that does not read as an integer shows as 0 rather than
    // a blank cell.
    return storedInteger(protocol.userOption(key).value_or("0")).value_or(0);
}

void writeHeader(SheetWriter& out, const ProtocolFile& protocol, const ProtocolHeader& h)
{
    for (const HeaderRow& r : kHeaderRows) {
        out.text(r.row, kCaptionColumn, headerCaption(r.text, r.caption));
        switch (r.form) {
        case Value::Text:
            out.text(r.row, kValueColumn, decodedText(h, r.key));
            break;
        case Value::Integer:
            out.number(r.row, kValueColumn, integerValue(protocol, h, r.key));
            break;
        case Value::Stored:
            // A missing option becomes "", and stored() writes nothing for it.
            out.stored(r.row, kValueColumn, protocol.userOption(r.key).value_or(""));
            break;
        }
    }
}

// Rows 20 to 24: the scale values of the sensor generation the protocol was recorded with; a
// value the protocol lacks is the scale pages' setting.
void writeScaleRows(SheetWriter& out, const ProtocolFile& protocol, const ProtocolHeader& h, const SensorHeader& d)
{
    // A header without Version_H counts as generation 0, which gets no scale rows.
    const int generation = h.Version_H.value_or(0);
    if (generation != kScaleGeneration && generation != kFsmGeneration)
        return;
    // Both capacity captions end in ". " followed by the same code text.
    const QString codeCaption = QStringLiteral(". ") + uiText(488);
    out.text(20, kCaptionColumn, uiText(504) + codeCaption);
    out.text(21, kCaptionColumn, uiText(506) + codeCaption);
    // Generation 5 fills only rows 20 and 21, each from the header when present and otherwise from
    // the defaults.
    if (generation == kScaleGeneration) {
        out.number(20, kValueColumn, h.DownCodeCapacyty.value_or(d.DownCodeCapacyty));
        out.number(21, kValueColumn, h.UpCodeCapacyty.value_or(d.UpCodeCapacyty));
        return;
    }
    out.text(22, kCaptionColumn, uiText(540));
    out.text(23, kCaptionColumn, uiText(542));
    out.text(24, kCaptionColumn, uiText(556));
    out.number(20, kValueColumn, h.DownCodeCapacyty20.value_or(d.DownCodeCapacyty20));
    out.number(21, kValueColumn, h.UpCodeCapacyty20.value_or(d.UpCodeCapacyty20));
    // The header's TypeProbe is used whenever the option exists at all, even when it is empty.
    // Only a missing option takes the default.
    out.text(22, kValueColumn, protocol.userOption("TypeProbe") ? h.TypeProbe : d.TypeProbe);
    out.stored(23, kValueColumn, protocol.userOption("ZeroProbeLength").value_or(d.ZeroProbeLength.toStdString()));
    out.stored(24, kValueColumn, protocol.userOption("OrsanaFuel").value_or(d.OrsanaFuel.toStdString()));
}

// The point's numbers as read; the values it only records (C, the clock, the temperature) as
// stored, none where it lacks them.
void writePoint(SheetWriter& out, int row, const StoredPoint& p, const PointValues& values, bool withC)
{
    // Columns 1 to 8 follow the order of kPointColumns.
    out.number(row, 1, values.litres);
    out.number(row, 2, values.N);
    out.number(row, 3, values.time);
    // Row 5, for example, gets "=B5" with N as its cached result.
    out.formula(row, kChartColumn, "=B" + std::to_string(row), values.N);
    // Without C the column stays blank, and only its caption shows.
    if (withC)
        out.stored(row, 5, p.FilterC.value_or(""));
    out.stored(row, 6, p.Sistem_Time.value_or(""));
    out.stored(row, 7, p.Tetmo.value_or(""));
    out.text(row, 8, values.status);
}

}  // namespace

ProtocolBook ProtocolWorkbook(const ProtocolFile& protocol, WorkbookPoints which, const SensorHeader& defaults,
                              const ReportProgress& progress)
{
    const auto step = [&](int value, int maximum) {
        if (progress)
            progress(value, maximum);
    };
    ProtocolBook result;
    // The workbook holds this single sheet.
    SheetWriter out(result.book.addSheet());
    step(1, kHeaderSteps);
    const ProtocolHeader h = protocol.header();
    writeHeader(out, protocol, h);
    step(4, kHeaderSteps);
    for (size_t c = 0; c < kPointColumns.size(); ++c) {
        const PointColumn& column = kPointColumns[c];
        const int col = static_cast<int>(c) + 1;
        out.text(1, col, column.text >= 0 ? uiText(column.text) : QString::fromUtf8(column.caption));
        out.width(col, column.width);
    }
    step(kHeaderSteps, kHeaderSteps);
    writeScaleRows(out, protocol, h, defaults);

    // Files from version 100 on carry the C column. For older ones it is left blank.
    const bool withC = h.version >= kCodedVersion;
    const std::vector<StoredPoint> points = protocol.points();
    // The last point's index is the progress maximum, and 0 when there are no points.
    const int last = points.empty() ? 0 : points.back().index;
    int64_t nextRow = kFirstPointRow;
    for (const StoredPoint& p : points) {
        const std::optional<PointValues> values = readPoint(p).values;
        std::optional<int64_t> row;
        // With All, point i goes in row i + 2, so indices 0 and 5 take rows 2 and 7 and leave
        // gaps. With UserSaved, the kept points fill consecutive rows. Points that do not read get
        // no row and are not counted as left out.
        if (values && which == WorkbookPoints::All)
            row = int64_t {p.index} + kFirstPointRow;
        else if (values && which == WorkbookPoints::UserSaved && values->userSaved())
            row = nextRow++;
        // The row is held in 64 bits, so index + 2 cannot overflow before it is compared with the
        // sheet's last row.
        if (row && *row > platform::kLastSheetRow)
            ++result.pointsLeftOut;
        else if (row)
            writePoint(out, static_cast<int>(*row), p, *values, withC);
        // Progress advances for every point, including those that are skipped.
        step(p.index, last);
    }
    return result;
}

}  // namespace brindor
