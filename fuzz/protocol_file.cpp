// Quarvel's calibration protocol file (.qvrn) on any contents, as a protocol and as the autosave:
// a refused file leaves the record as it was, a loaded one is written back byte for byte, and what
// the device window, the text export and the workbook take from it stays inside the tables.

#include "fuzz/fuzz_input.h"

#include "src/quarvel/record/calibration_view.h"
#include "src/quarvel/record/protocol_file.h"
#include "src/quarvel/record/protocol_load.h"
#include "src/quarvel/record/spreadsheet_export.h"
#include "src/quarvel/record/text_export.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

// A device window's calibration page with the spin edits' range.
class Page : public quarvel::CalibrationView {
public:
    explicit Page(Family family) : family_(family) {}

    Family viewFamily() const override { return family_; }
    void clearChartSeries() override { points_ = 0; }
    void addChartPoint(double, double) override
    {
        if (++points_ > quarvel::CalibrationProtocol::kTableRows)
            fuzzinput::fail("the chart shows at most one table of points");
    }
    void setBottomAxisMaximum(double) override {}
    void setDrinkFuel(int litres) override { drinkFuel_ = std::clamp(litres, 0, 99999); }
    int drinkFuel() const override { return drinkFuel_; }
    void setOllFuel(int) override {}
    void SetChartRange(int) override {}
    void ClearTableGrid() override {}
    void AddTableGridRow(uint16_t, float) override {}

private:
    Family family_;
    size_t points_ = 0;
    int drinkFuel_ = 0;
};

void useRecord(const quarvel::CalibrationProtocol& record)
{
    for (const auto family : {quarvel::CalibrationView::Family::KT, quarvel::CalibrationView::Family::KW,
                              quarvel::CalibrationView::Family::KM}) {
        Page page(family);
        quarvel::showLoadedProtocol(page, record, record.Device);
    }
    const size_t rows = quarvel::CalibrationProtocol::rowsFromLastIndex(record.RowCount);
    (void)quarvel::calibrationTextTable(record, rows, quarvel::kFileTextHeader, QStringLiteral(","));
    (void)quarvel::protocolWorkbook(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzinput::writeInputFile(data, size, "Temp.qvrn");
    const QString name = QFile::decodeName(path.c_str());
    const QString folder = QFile::decodeName(path.substr(0, path.rfind('/')).c_str());

    // The records are 24 KB each: on the heap, as the program keeps them.
    auto record = std::make_unique<quarvel::CalibrationProtocol>();
    record->RowCount = 7;
    record->StepLitres = 2.5f;
    const std::vector<uint8_t> kept = record->encode();
    for (const bool autosave : {false, true}) {
        const quarvel::ProtocolLoad result =
            autosave ? quarvel::LoadTempProtocol(*record, folder) : quarvel::LoadProtocolFile(*record, name);
        if (result != quarvel::ProtocolLoad::Loaded) {
            if (record->encode() != kept)
                fuzzinput::fail("a refused file leaves the record as it was");
            continue;
        }
        const std::vector<uint8_t> written = record->encode();
        if (written.size() != size || !std::equal(written.begin(), written.end(), data))
            fuzzinput::fail("a loaded record is written back byte for byte");
        useRecord(*record);
        *record = quarvel::CalibrationProtocol::decode(kept.data());
    }
    return 0;
}
