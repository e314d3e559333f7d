// The documents Brindor builds from a calibration protocol (.bdx) on any contents: the workbook
// with the user-saved or with every point, the calibration report and the VIGIL export. Nothing
// throws; every cell lies on the sheet and every point that reads is either on it or counted as
// left out; the report has a line and the export a pair per user-saved point that reads.

#include "fuzz/fuzz_input.h"

#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/reports/calibration_report.h"
#include "src/brindor/reports/protocol_workbook.h"
#include "src/brindor/reports/vigil_export.h"

#include <QGuiApplication>
#include <QTextTable>

#include <algorithm>
#include <cstdlib>

namespace {

void checkWorkbook(const brindor::ProtocolBook& made, size_t pointsTaken)
{
    const platform::Worksheet& sheet = made.book.sheets().front();
    size_t rows = 0;
    for (const auto& [at, cell] : sheet.cells()) {
        if (at.first < 1 || at.first > platform::kLastSheetRow || at.second < 1)
            fuzzinput::fail("every cell lies on the sheet");
        // Column 8 holds a point's status (row 1 its caption, no header row reaches column 8).
        if (at.second == 8 && at.first > 1)
            ++rows;
    }
    if (made.pointsLeftOut < 0 || rows + static_cast<size_t>(made.pointsLeftOut) != pointsTaken)
        fuzzinput::fail("every point the workbook takes is on the sheet or counted as left out");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The report lays its text out with Qt's fonts.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzinput::writeInputFile(data, size, "protocol.bdx");
    const brindor::ProtocolFile protocol(QString::fromStdString(path));
    const std::vector<brindor::StoredPoint> points = protocol.points();
    size_t read = 0;
    size_t users = 0;
    for (const brindor::StoredPoint& p : points)
        if (const auto values = brindor::readPoint(p).values) {
            ++read;
            users += values->userSaved() ? 1 : 0;
        }

    checkWorkbook(brindor::ProtocolWorkbook(protocol, brindor::WorkbookPoints::UserSaved, {}), users);
    checkWorkbook(brindor::ProtocolWorkbook(protocol, brindor::WorkbookPoints::All, {}), read);

    const auto report = brindor::CalibrationReport(protocol);
    const QTextTable* table = report->rootFrame()->childFrames().isEmpty()
                                  ? nullptr
                                  : qobject_cast<QTextTable*>(report->rootFrame()->childFrames().front());
    if (!table || static_cast<size_t>(table->rows()) != users + 1)
        fuzzinput::fail("the report has a line per user-saved point under its title line");

    for (const bool integerMode : {false, true}) {
        brindor::VigilOptions options;
        options.integerMode = integerMode;
        const auto file = brindor::vigilFile(points, options);
        if (!file)
            fuzzinput::fail("the default prefix and suffix can be written");
        const std::string pairs = brindor::vigilPairs(points, integerMode);
        if (static_cast<size_t>(std::count(pairs.begin(), pairs.end(), ':')) != (users == 0 ? 0 : 2 * users - 1))
            fuzzinput::fail("the export holds a level and litres pair per user-saved point");
    }
    return 0;
}
