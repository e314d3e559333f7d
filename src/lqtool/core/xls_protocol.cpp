/*
 * Builds the calibration protocol as an in-memory workbook and saves it as a new file that is then
 * opened. The kInfoRows table ties each sheet row to a caption field and a value field, so the
 * caption pass and the value pass stay aligned. The calls run in a fixed order: XlsCreateProtocol
 * first, then the info and data writes, and XlsCloseProtocol last. ExportProtocolToExcel runs this
 * whole sequence for one export.
 */
#include "src/lqtool/core/xls_protocol.h"

#include "src/lqtool/shared/xls.h"

#include <charconv>

namespace lqtool {

namespace {

// Captions go in column 9 and their values in column 12 of the same row.
constexpr int kCaptionColumn = 9;  // I
constexpr int kValueColumn = 12;   // L

// The rows of the sheet's captions and values: each value stands beside its own caption.
struct InfoRow {
    // The sheet row shared by a caption and its value; row 18 stays empty between SN and
    // PerfSealNum.
    int row;
    const char* key;
    std::string ProtocolCaptions::*caption;
    std::string ProtocolInfo::*value;
};
constexpr InfoRow kInfoRows[] = {
    {3, "str_XlsCompany", &ProtocolCaptions::str_XlsCompany, &ProtocolInfo::Company},
    {4, "str_XlsAgentFIO", &ProtocolCaptions::str_XlsAgentFIO, &ProtocolInfo::AgentFIO},
    {5, "str_XlsVehBrand", &ProtocolCaptions::str_XlsVehBrand, &ProtocolInfo::VehBrand},
    {6, "str_XlsVehType", &ProtocolCaptions::str_XlsVehType, &ProtocolInfo::VehType},
    {7, "str_XlsVehModel", &ProtocolCaptions::str_XlsVehModel, &ProtocolInfo::VehModel},
    {8, "str_XlsGosNum", &ProtocolCaptions::str_XlsGosNum, &ProtocolInfo::GosNum},
    {9, "str_XlsVehYear", &ProtocolCaptions::str_XlsVehYear, &ProtocolInfo::VehYear},
    {10, "str_XlsTankVolume", &ProtocolCaptions::str_XlsTankVolume, &ProtocolInfo::TankVolume},
    {11, "str_XlsTankHeight", &ProtocolCaptions::str_XlsTankHeight, &ProtocolInfo::TankHeight},
    {12, "str_XlsSondLen", &ProtocolCaptions::str_XlsSondLen, &ProtocolInfo::SondLen},
    {13, "str_XlsPerFIO", &ProtocolCaptions::str_XlsPerFIO, &ProtocolInfo::PerFIO},
    {14, "str_XlsSondExec", &ProtocolCaptions::str_XlsSondExec, &ProtocolInfo::SondExec},
    {15, "str_XlsCoarse", &ProtocolCaptions::str_XlsCoarse, &ProtocolInfo::Coarse},
    {16, "str_XlsFine", &ProtocolCaptions::str_XlsFine, &ProtocolInfo::Fine},
    {17, "str_XlsSN", &ProtocolCaptions::str_XlsSN, &ProtocolInfo::SN},
    {19, "str_XlsPerfSealNum", &ProtocolCaptions::str_XlsPerfSealNum, &ProtocolInfo::PerfSealNum},
};

// The litres as the fitter typed them: the shortest decimal that reads back as the same float,
// not the float's binary tail (12.3, not 12.3000001907349).
double typedLitres(float litres)
{
    // For example, 12.3f is stored as about 12.3000001907; to_chars writes the shortest text that
    // rounds back to that float, "12.3", and from_chars turns it into the double nearest 12.3. If
    // parsing fails, value keeps the plain widening of litres.
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, litres);
    double value = litres;
    std::from_chars(buf, written.ptr, value);
    return value;
}

}  // namespace

std::vector<LngText> ProtocolCaptions::fields()
{
    // Volume and Code come first because they are the two column headers. The pointers point into
    // this object, so the list is valid only while the object lives.
    std::vector<LngText> f = {{"str_XlsVolume", &str_XlsVolume}, {"str_XlsCode", &str_XlsCode}};
    for (const InfoRow& r : kInfoRows)
        f.push_back({r.key, &(this->*r.caption)});
    return f;
}

bool XlsProtocol::XlsCreateProtocol(const ProtocolCaptions& captions)
{
    // emplace drops any workbook a previous call left open. sheet_ points into book_, so it must
    // be taken again from the new workbook.
    book_.emplace();
    sheet_ = &book_->addSheet();
    platform::Worksheet& sheet = *sheet_;
    sheet.setColumnWidth(1, 18);
    sheet.setColumnWidth(2, 14);
    sheet.setText(1, 1, captions.str_XlsVolume);
    sheet.setText(1, 2, captions.str_XlsCode);
    for (const InfoRow& r : kInfoRows)
        sheet.setText(r.row, kCaptionColumn, captions.*r.caption);
    return true;
}

bool XlsProtocol::XlsWriteProtocolInfo(const ProtocolInfo& info)
{
    if (!book_)
        return false;
    platform::Worksheet& sheet = *sheet_;
    for (const InfoRow& r : kInfoRows) {
        const std::string& value = info.*r.value;
        // An empty value leaves its cell blank instead of writing an empty text.
        if (value.empty())
            continue;
        // CellNumber decides whether the text reads as a number; if it does, the cell gets the
        // number, otherwise the raw text.
        if (const std::optional<double> number = CellNumber(value))
            sheet.setNumber(r.row, kValueColumn, *number);
        else
            sheet.setText(r.row, kValueColumn, value);
    }
    return true;
}

bool XlsProtocol::XlsWriteProtocolData(int row, double litres, unsigned code)
{
    // Row 1 holds the column headers, so data starts at row 2; a row below 1 is refused.
    if (!book_ || row < 1)
        return false;
    sheet_->setNumber(row, 1, litres);
    sheet_->setNumber(row, 2, code);
    return true;
}

bool XlsProtocol::XlsCloseProtocol(const std::string& folder, const platform::DocumentOpen& open,
                                   const platform::NotOpened& notOpened, platform::SaveAndOpenResult* result)
{
    if (!book_)
        return false;
    const platform::SaveAndOpenResult done =
        platform::saveAndOpenNew(folder, "Protocol-", ".xlsx", platform::asXlsx(*book_), open, notOpened);
    // The workbook is dropped whether or not the save worked, so every later write returns false
    // until XlsCreateProtocol runs again.
    book_.reset();
    sheet_ = nullptr;
    if (result)
        *result = done;
    return static_cast<bool>(done);
}

platform::SaveAndOpenResult ExportProtocolToExcel(const ProtocolCaptions& captions, const ProtocolInfo& info,
                                                  std::span<const TarePoint> points, const std::string& folder,
                                                  const platform::DocumentOpen& open,
                                                  const platform::NotOpened& notOpened)
{
    XlsProtocol protocol;
    protocol.XlsCreateProtocol(captions);
    protocol.XlsWriteProtocolInfo(info);
    // Points with both code 0 and litres 0 are skipped but keep their row numbers. For example,
    // point 5 still lands in row 7 even when points 1 to 4 are empty.
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].code != 0 || points[i].litres != 0)
            protocol.XlsWriteProtocolData(static_cast<int>(i) + 2, typedLitres(points[i].litres), points[i].code);
    // Only XlsCloseProtocol fills done. The earlier calls cannot fail once XlsCreateProtocol has
    // run, because every row passed here is at least 2.
    platform::SaveAndOpenResult done;
    protocol.XlsCloseProtocol(folder, open, notOpened, &done);
    return done;
}

}  // namespace lqtool
