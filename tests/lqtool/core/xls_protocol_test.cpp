/*
 * Checks the Excel protocol export. ExportProtocolToExcel lays out captions, a ProtocolInfo and a
 * 120-entry tare table as a sheet, saves it under the given folder and passes the path and an
 * OpenOutcome to the open callback; the second callback receives the path of a saved file that no
 * application took. The first test reads the saved sheet back and checks each cell's place and
 * kind. The second checks that each failure names the system's reason, that a failed save never
 * reaches the opener and leaves no file, and that a default XlsProtocol refuses to write or close.
 */
#include "src/lqtool/core/xls_protocol.h"

#include "platform/spreadsheet/spreadsheet_reader.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// Fills the fields whose cells the first test looks up. SondLen and VehYear are read back as
// numbers, and SN as text, so its leading zeros survive.
lqtool::ProtocolInfo someInfo()
{
    lqtool::ProtocolInfo info;
    info.Company = "ООО Ромашка";
    info.GosNum = "А123ВС";
    info.VehYear = "2015";
    info.TankVolume = "400";
    info.SondLen = "1000";
    info.SN = "004321";
    info.PerfSealNum = "77";
    return info;
}

}  // namespace

TEST(XlsProtocol, TheSheetListsTheTableBesideTheProtocol)
{
    testsupport::TempDir dir;
    // Only the first three points are set. The rest stay zeroed, and the test expects them to
    // write no row: row 5 stays empty.
    std::array<lqtool::TarePoint, 120> points {};
    points[0] = {1000, 10.0f};
    points[1] = {2000, 20.3f};
    points[2] = {3000, 30.5f};
    std::vector<std::string> opened;
    // The open callback records the path and drops its OpenOutcome, so the not-opened callback is
    // never reached in this test.
    const platform::SaveAndOpenResult done = lqtool::ExportProtocolToExcel(
        lqtool::ProtocolCaptions {}, someInfo(), points, dir.path().string(),
        [&](const std::string& path, platform::OpenOutcome) { opened.push_back(path); }, [](const std::string&) {});
    ASSERT_TRUE(done) << done.reason;
    ASSERT_EQ(opened.size(), 1u);
    const auto sheet = platform::readFirstSheet(opened[0]);
    ASSERT_TRUE(sheet);
    const auto text = [&](int row, int column) {
        const platform::SheetCell* cell = sheet->at(row, column);
        return cell && cell->kind == platform::SheetCell::Kind::Text ? cell->text : std::string("<none>");
    };
    const auto number = [&](int row, int column) {
        const platform::SheetCell* cell = sheet->at(row, column);
        return cell && cell->kind == platform::SheetCell::Kind::Number ? cell->number : -1.0;
    };
    // Row 1 holds the two column captions, and point i goes to row i + 2. For example, {2000,
    // 20.3f} lands in row 3, with 20.3 in column 1 and 2000 in column 2.
    EXPECT_EQ(text(1, 1), "Пользовательские");
    EXPECT_EQ(text(1, 2), "Измеренные");
    const double litres[] = {10, 20.3, 30.5};
    for (int i = 0; i < 3; ++i) {
        // Widened directly, 20.3f would be 20.299999237..., which differs from the double 20.3 the
        // check expects.
        EXPECT_EQ(number(i + 2, 1), litres[i]) << "row " << i + 2;  // as typed, not the float's tail
        EXPECT_EQ(number(i + 2, 2), 1000.0 * (i + 1));
    }
    EXPECT_EQ(sheet->at(5, 1), nullptr);
    // Each value beside its own caption.
    EXPECT_EQ(text(3, 9), "Название компании");
    EXPECT_EQ(text(3, 12), "ООО Ромашка");
    EXPECT_EQ(text(8, 9), "Государственный номер");
    EXPECT_EQ(text(8, 12), "А123ВС");
    EXPECT_EQ(text(9, 9), "Год выпуска");
    EXPECT_EQ(number(9, 12), 2015);
    EXPECT_EQ(number(12, 12), 1000);
    EXPECT_EQ(text(17, 12), "004321");  // a serial number keeps its zeros
    EXPECT_EQ(text(18, 9), "<none>");
    EXPECT_EQ(text(19, 9), "Номер пломбы");
    EXPECT_EQ(number(19, 12), 77);
    EXPECT_EQ(sheet->at(14, 12), nullptr);  // probe execution, coarse and fine stay empty
    // The sheet ends at column 12, the value column, and at row 19, the seal number's row.
    EXPECT_EQ(sheet->lastColumn, 12);
    EXPECT_EQ(sheet->lastRow, 19);
}

TEST(XlsProtocol, FailuresSayWhatFailed)
{
    testsupport::TempDir dir;
    std::array<lqtool::TarePoint, 120> points {};
    points[0] = {1000, 10.0f};
    int opens = 0;
    std::vector<platform::OpenOutcome> outcomes;
    const auto open = [&](const std::string&, platform::OpenOutcome outcome) {
        ++opens;
        outcomes.push_back(std::move(outcome));
    };
    std::vector<std::string> notOpened;
    const auto told = [&](const std::string& path) { notOpened.push_back(path); };

    // An empty ProtocolInfo is enough here; only the save and open path is under test.
    const platform::SaveAndOpenResult saved =
        lqtool::ExportProtocolToExcel(lqtool::ProtocolCaptions {}, {}, points, dir.path().string(), open, told);
    ASSERT_TRUE(saved) << saved.reason;
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(notOpened.empty());
    // Reporting that no application took the file must pass exactly the saved path to the second
    // callback, once.
    outcomes[0](false);
    EXPECT_EQ(notOpened, std::vector<std::string> {saved.path});
    EXPECT_TRUE(std::filesystem::exists(saved.path)) << saved.path;  // kept, for the fitter to open

    const platform::SaveAndOpenResult notSaved =
        lqtool::ExportProtocolToExcel(lqtool::ProtocolCaptions {}, {}, points, dir.file("missing"), open, told);
    EXPECT_FALSE(notSaved);
    EXPECT_EQ(notSaved.reason, std::strerror(ENOENT));
    {
        // The limit holds only for this scope, capping written files at 1024 bytes so the
        // workbook's write fails with EFBIG.
        const testsupport::FileSizeLimit full(1024);
        const platform::SaveAndOpenResult onFullDisk =
            lqtool::ExportProtocolToExcel(lqtool::ProtocolCaptions {}, {}, points, dir.path().string(), open, told);
        EXPECT_FALSE(onFullDisk);
        EXPECT_EQ(onFullDisk.reason, std::strerror(EFBIG));
    }
    // Three exports ran but only the first saved, so neither failed save reached the opener.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no file of a failed save";

    // A default-constructed XlsProtocol has no workbook open, so both writing a cell and closing
    // report failure.
    lqtool::XlsProtocol nothing;
    EXPECT_FALSE(nothing.XlsWriteProtocolData(2, 1, 1));
    EXPECT_FALSE(nothing.XlsCloseProtocol(dir.path().string(), open, told));
}
