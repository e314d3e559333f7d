/*
 * Tests the single-sensor tare editor on an EditorBench. Its grid starts from the slot's table
 * read from the simulated hub, and its level column follows the sensor's polled level. OK checks
 * the grid, then copies it with its count and volume into the session and the bench's line edits,
 * while Cancel leaves all of them as they were. The simulator's fault list silences the level
 * requests (code 0x06) to show that an unanswered poll keeps the last level. Export writes an xlsx
 * workbook and reports why a save failed.
 */
#include "tests/hrm2/editor_bench.h"

#include "src/hrm2/tare_editor.h"
#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/text_format.h"
#include "tests/support/file_size_limit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using hrm2::Unit_Tare::TForm_Tare1;
using testsupport::waitUntil;

namespace {

// One 10-bit sensor at address 2 with no group.
sim::Hrm2Hub::Config tenBitSensor() { return HubBench::config(115200, 1, {{2, 10, 0}}); }

}  // namespace

TEST(HubTForm_Tare1, ShowsTheSlotsTableAndKeepsTheLastLevelWhenAPollFails)
{
    EditorBench bench(tenBitSensor());
    // 1023 is the top code of a 10-bit sensor, so the bar reaches its full height of 327.
    bench.setLevel(0, 1023);
    TForm_Tare1 e(bench.links(), bench.sensor(0), nullptr);
    e.show();
    EXPECT_EQ(rowsOf(e.grid(0)), (std::vector<std::string> {"10.0/102", "50.0/511", "100.0/1023"}));
    EXPECT_EQ(e.column(0).level->max->text(), "1023");
    ASSERT_TRUE(waitUntil([&] { return e.column(0).level->value->text() == "1023"; }));
    EXPECT_EQ(e.column(0).level->bar->height(), 327);

    // Polls that get no answer leave the last value, which the next add uses.
    bench.sim.faults().add({sim::FaultKind::Silence, 0x06, -1});
    bench.setLevel(0, 500);
    bench.sim.traffic().clear();
    // The wait allows 30 s because each unanswered poll waits out the editor's 2000 ms deadline.
    ASSERT_TRUE(waitUntil([&] { return bench.polledAddresses().size() >= 3; }, 30000));
    EXPECT_EQ(e.column(0).level->value->text(), "1023");
    // lastPoll keeps the last answered level, and it is the value the next add would use.
    EXPECT_EQ(e.lastPoll().levelN, 1023u);
    bench.sim.faults().clear();
    ASSERT_TRUE(waitUntil([&] { return e.column(0).level->value->text() == "500"; }));
    // With the faults cleared, 500 gives a bar of 500 * 64 / 200 = 160 pixels.
    EXPECT_EQ(e.column(0).level->bar->height(), 500 * 64 / 200);
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
}

TEST(HubTForm_Tare1, OkWritesTheSlotsTableCountAndVolumeAndCancelChangesNothing)
{
    EditorBench bench(tenBitSensor());
    // The zero point needs an empty table, so the slot's table is cleared first.
    bench.emptyTable(0);
    bench.setLevel(0, 100);
    {
        TForm_Tare1 e(bench.links(), bench.sensor(0), nullptr);
        e.show();
        ASSERT_TRUE(waitUntil([&] { return e.column(0).level->value->text() == "100"; }));
        // The zero point takes the current level, 100, as the code for 0 l.
        e.gb_tare->btn_zero_point->click();
        EXPECT_EQ(rowsOf(e.grid(0)), std::vector<std::string> {"0.0/100"});
        e.btn_Cancel->click();
        EXPECT_EQ(e.result(), QDialog::Rejected);
    }
    // After Cancel the session's table is still empty, nothing is marked modified and the count
    // edit stays blank.
    EXPECT_EQ(bench.session.tables()[0][0].code, 0);
    EXPECT_FALSE(bench.session.SettingsModified());
    EXPECT_EQ(bench.length[0].text(), "");

    TForm_Tare1 e(bench.links(), bench.sensor(0), nullptr);
    e.show();
    ASSERT_TRUE(waitUntil([&] { return e.column(0).level->value->text() == "100"; }));
    e.gb_tare->btn_zero_point->click();
    bench.setLevel(0, 300);
    ASSERT_TRUE(waitUntil([&] { return e.column(0).level->value->text() == "300"; }));
    // A portion of 12.5 l added at level 300 gives the second row 12.5/300.
    e.gb_tare->edit_portion->setText("12.5");
    e.gb_tare->btn_add->click();
    EXPECT_EQ(rowsOf(e.grid(0)), (std::vector<std::string> {"0.0/100", "12.5/300"}));
    // "Yes" is queued for the volume question that OK asks, so the volume is filled from the last
    // point.
    bench.dialogs.pushButton(QMessageBox::Yes);
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Заполнить объем бака автоматически?"});
    EXPECT_EQ(e.result(), QDialog::Accepted);
    const hrm2::HubTable& t = bench.session.tables()[0];
    EXPECT_EQ(t[0].code, 100);
    EXPECT_EQ(t[1].code, 300);
    EXPECT_FLOAT_EQ(t[1].litres, 12.5f);
    // The entry after the last point stays at code 0, which ends the hub's table.
    EXPECT_EQ(t[2].code, 0);
    EXPECT_EQ(bench.length[0].text(), "2");
    EXPECT_EQ(bench.volume[0].text(), "12.5");
    EXPECT_TRUE(bench.session.SettingsModified());
}

TEST(HubTForm_Tare1, OkRefusesACodePastSixteenBitsAZeroPointAndMoreThan960Points)
{
    EditorBench bench(tenBitSensor());
    TForm_Tare1 e(bench.links(), bench.sensor(0), nullptr);
    e.show();
    // 70000 does not fit in 16 bits. The import itself succeeds and only marks the editor
    // modified.
    bench.dialogs.pushText(QString::fromStdString(bench.workbook("wide.xlsx", {{"10", "1000"}, {"20", "70000"}})));
    e.column(0).table->imp->click();
    EXPECT_EQ(e.modified, 1);
    e.btn_OK->click();
    // OK names and selects the bad row, keeps the editor open and leaves the session's table,
    // whose first code is 102, untouched.
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Неверное значение кода, строка 2"});
    EXPECT_EQ(e.column(0).table->view->SelectedRows(), std::vector<int> {2});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(bench.session.tables()[0][0].code, 102) << "the table stays as it was";

    // Code 0 with 0 litres would end the hub's table: the hub would keep none of the points after it.
    bench.dialogs.clear();
    bench.dialogs.pushText(QString::fromStdString(
        bench.workbook("zero.xlsx", {{"10.25", "100"}, {"0", "0"}, {"20", "200"}, {"30", "300"}})));
    e.column(0).table->imp->click();
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(),
              QStringList {QString::fromStdString(lqtool::FormatText(lqtool::TareTexts {}.msg_zero_point_row, {2}))});
    EXPECT_EQ(e.column(0).table->view->SelectedRows(), std::vector<int> {2});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(bench.session.tables()[0][0].code, 102);
    EXPECT_FALSE(bench.session.SettingsModified());

    // 961 points is one more than the 960 the hub's table holds.
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 1; i <= 961; ++i)
        many.emplace_back(std::to_string(i), std::to_string(i));
    bench.dialogs.clear();
    bench.dialogs.pushText(QString::fromStdString(bench.workbook("long.xlsx", many)));
    e.column(0).table->menuImp->trigger();
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Размер тарировочной таблицы превышает 960 записей"});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(bench.session.tables()[0][0].code, 102);

    // 961 rows were taken in (a sheet may carry a title row); a sheet reaching far past them is not.
    bench.dialogs.clear();
    bench.dialogs.pushText(QString::fromStdString(writeFarDownWorkbook(bench.dir.file("far.xlsx"))));
    e.column(0).table->menuImp->trigger();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Лист книги far.xlsx занимает строк: 1048576, а таблица вмещает не более 961."});
    EXPECT_EQ(e.grid(0).LastRow(), 961);
}

TEST(HubTForm_Tare1, ExportAddsTheExtensionAndSaysWhyASaveFailed)
{
    EditorBench bench(tenBitSensor());
    TForm_Tare1 e(bench.links(), bench.sensor(0), nullptr);
    e.show();
    // A path without an extension is saved as table.xlsx.
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("table")));
    e.column(0).table->exp->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
    lqtool::CellTable read {{"", "", ""}};
    ASSERT_TRUE(lqtool::Xls_To_StringGrid(read, bench.dir.file("table.xlsx"), 3));
    EXPECT_EQ(read.size(), 4u);

    // The .xls name is saved as .xlsx, and the message names that path. The missing folder is not
    // created.
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("missing/table.xls")));
    e.column(0).table->menuExp->trigger();
    const QString saveError = QString::fromUtf8("Ошибка сохранения файла Excel: ");
    const QString missing = QString::fromStdString(bench.dir.file("missing/table.xlsx"));
    EXPECT_EQ(bench.dialogs.messages(), QStringList {saveError + missing + "\n" + std::strerror(ENOENT)});
    EXPECT_FALSE(std::filesystem::exists(bench.dir.file("missing")));

    // On a full disk (here a file-size limit) the workbook saved before stays as it was.
    const std::string before = testsupport::readFile(bench.dir.file("table.xlsx"));
    bench.dialogs.clear();
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("table.xlsx")));
    bench.dialogs.pushButton(QMessageBox::Yes);
    {
        // The file-size limit lasts only for this export, so EFBIG is reported and the earlier
        // workbook must survive unchanged.
        const testsupport::FileSizeLimit full(1024);
        e.column(0).table->exp->click();
    }
    EXPECT_TRUE(testsupport::readFile(bench.dir.file("table.xlsx")) == before) << "the old file was replaced";
    EXPECT_EQ(bench.dialogs.messages().last(), saveError + QString::fromStdString(bench.dir.file("table.xlsx")) + "\n" +
                                                   std::strerror(EFBIG));
}
