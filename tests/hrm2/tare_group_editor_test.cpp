/*
 * Tests the group tare editors, TForm_Tare2 for two sensors and TForm_Tare3 for three, on an
 * EditorBench whose sensors share group 1. The editor polls its sensors round by address. Unlike
 * the single editor, it shows 0 for a sensor whose poll goes unanswered. A pour splits its litres
 * over every sensor whose code rose enough, and OK writes each slot's table, count and volume. A
 * point typed in the add dialog lands in the grid it was opened from. Each column names its device
 * and address in its captions, its accessible names and OK's refusal messages.
 */
#include "tests/hrm2/editor_bench.h"

#include "src/hrm2/tare_group_editor.h"
#include "src/lqtool/shared/gui/point_dialog.h"
#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/gui/tare_level_group.h"
#include "src/lqtool/shared/gui/tare_table_group.h"
#include "src/lqtool/shared/text_format.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using hrm2::Unit_Tare2::TForm_Tare2;
using hrm2::Unit_Tare3::TForm_Tare3;
using testsupport::waitUntil;

namespace {

// Three sensors of 10, 12 and 16 bits in group 1.
sim::Hrm2Hub::Config threeInAGroup() { return HubBench::config(115200, 1, {{2, 10, 1}, {3, 12, 1}, {4, 16, 1}}); }

}  // namespace

TEST(HubGroupEditor, PollsItsSensorsInOrderAndShowsZeroForOneThatFails)
{
    // Sensors of 10, 12 and 16 bits at addresses 2, 3 and 4.
    EditorBench bench(threeInAGroup());
    bench.setLevel(0, 1023);
    bench.setLevel(1, 2000);
    bench.setLevel(2, 40000);
    TForm_Tare3 e(bench.links(), {bench.sensor(0), bench.sensor(1), bench.sensor(2)}, nullptr);
    bench.sim.traffic().clear();
    e.show();
    const auto level = [&e](size_t k) { return e.column(k).level; };
    // Each column's maximum is the top code of its sensor's bit width.
    EXPECT_EQ(level(0)->max->text(), "1023");
    EXPECT_EQ(level(1)->max->text(), "4095");
    EXPECT_EQ(level(2)->max->text(), "65535");
    ASSERT_TRUE(waitUntil([&] {
        return level(0)->value->text() == "1023" && level(1)->value->text() == "2000" &&
               level(2)->value->text() == "40000";
    }));
    // Bar heights for these levels are 327 for 1023 of 1023, 160 for 2000 of 4095, and 200 for
    // 40000 of 65535.
    EXPECT_EQ(level(0)->bar->height(), 327);
    EXPECT_EQ(level(1)->bar->height(), 160);
    EXPECT_EQ(level(2)->bar->height(), 200);
    const std::vector<uint8_t> polled = bench.polledAddresses();
    ASSERT_GE(polled.size(), 3u);
    // Polls go round in column order starting from address 2, so poll i asks address 2 + i % 3.
    for (size_t i = 0; i < polled.size(); ++i)
        EXPECT_EQ(polled[i], 2 + i % 3) << "poll " << i;

    // With every level request silenced, each column drops to 0 instead of keeping its last value.
    bench.sim.faults().add({sim::FaultKind::Silence, 0x06, -1});
    // Each unanswered poll waits out the editor's deadline.
    ASSERT_TRUE(waitUntil(
        [&] {
            return level(0)->value->text() == "0" && level(1)->value->text() == "0" && level(2)->value->text() == "0";
        },
        30000));
    EXPECT_EQ(level(0)->bar->height(), 0);
    // The last poll of the third sensor also records code 0.
    EXPECT_EQ(e.lastPoll(2).codeC, 0u);
}

TEST(HubGroupEditor, PourAddsAPointPerRisenSensorAndOkWritesEveryTable)
{
    // Two sensors of 10 and 12 bits, both in group 1.
    EditorBench bench(HubBench::config(115200, 1, {{2, 10, 1}, {3, 12, 1}}));
    bench.emptyTable(0);
    bench.emptyTable(1);
    bench.setLevel(0, 100);
    // Sensor 2 starts at level 0, so the zero point below adds nothing for it.
    bench.setLevel(1, 0);
    {
        TForm_Tare2 cancelled(bench.links(), {bench.sensor(0), bench.sensor(1)}, nullptr);
        cancelled.show();
        ASSERT_TRUE(waitUntil([&] { return cancelled.column(0).level->value->text() == "100"; }));
        cancelled.gb_tare->btn_zero_point->click();
        cancelled.btn_Cancel->click();
    }
    EXPECT_EQ(bench.session.tables()[0][0].code, 0);
    EXPECT_FALSE(bench.session.SettingsModified());

    TForm_Tare2 e(bench.links(), {bench.sensor(0), bench.sensor(1)}, nullptr);
    e.show();
    ASSERT_TRUE(waitUntil([&] { return e.column(0).level->value->text() == "100"; }));
    e.gb_tare->btn_zero_point->click();  // a level of 0 adds nothing to its grid
    EXPECT_EQ(rowsOf(e.grid(0)), std::vector<std::string> {"0.0/100"});
    // The empty grid 1 still shows one blank row.
    EXPECT_EQ(rowsOf(e.grid(1)), std::vector<std::string> {"/"});

    // Sensor 1 (10 bit) rose by 10, weight 640; sensor 2 (12 bit) by 1000, weight 16000.
    bench.setLevel(0, 110);
    bench.setLevel(1, 1000);
    ASSERT_TRUE(waitUntil([&] {
        return e.column(0).level->value->text() == "110" && e.column(1).level->value->text() == "1000";
    }));
    // Sensitivity 5 makes the second add, with no rise since the first, fall below it.
    e.gb_tare->edit_accuracy->setText("5");
    e.gb_tare->btn_add->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty()) << bench.dialogs.messages().join("; ").toStdString();
    // The 10 l pour is split by weight: 640 of the 16640 total gives 0.4 l and 16000 gives 9.6 l.
    EXPECT_EQ(rowsOf(e.grid(0)), (std::vector<std::string> {"0.0/100", "0.4/110"}));
    EXPECT_EQ(rowsOf(e.grid(1)), std::vector<std::string> {"9.6/1000"});
    e.gb_tare->btn_add->click();  // nothing rose since
    // A negative portion is a drain, which the group editor refuses. The zero point is refused
    // because the tables are no longer empty.
    e.gb_tare->edit_portion->setText("-10");
    e.gb_tare->btn_add->click();
    e.gb_tare->btn_zero_point->click();
    EXPECT_EQ(bench.dialogs.messages(),
              (QStringList {"Изменение кода не превышает установленной чувствительности",
                            "Тарировка методом слива недоступна для многобаковой конфигурации",
                            "Установка нуля возможна только при пустых таблицах"}));

    bench.dialogs.clear();
    bench.dialogs.pushButton(QMessageBox::Yes);
    // "Yes" fills both volumes from their tables' last points. Slot 1's entry after its single
    // point stays at code 0.
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Заполнить объем баков автоматически?"});
    const hrm2::HubTables& t = bench.session.tables();
    EXPECT_EQ(t[0][1].code, 110);
    EXPECT_FLOAT_EQ(t[0][1].litres, 0.4f);
    EXPECT_EQ(t[1][0].code, 1000);
    EXPECT_FLOAT_EQ(t[1][0].litres, 9.6f);
    EXPECT_EQ(t[1][1].code, 0);
    EXPECT_EQ(bench.length[0].text(), "2");
    EXPECT_EQ(bench.length[1].text(), "1");
    EXPECT_EQ(bench.volume[0].text(), "0.4");
    EXPECT_EQ(bench.volume[1].text(), "9.6");
    EXPECT_TRUE(bench.session.SettingsModified());
}

TEST(HubGroupEditor, TypedPointGoesToTheGridItsDialogWasOpenedFrom)
{
    EditorBench bench(threeInAGroup());
    TForm_Tare3 e(bench.links(), {bench.sensor(0), bench.sensor(1), bench.sensor(2)}, nullptr);
    e.show();
    const std::vector<std::string> before1 = rowsOf(e.grid(0)), before3 = rowsOf(e.grid(2));
    // The dialog answers itself once modal. The test fixes the kind and channel it is opened with
    // for column 1.
    testsupport::whenModal<lqtool::Unit_Add::TForm_Add>([](lqtool::Unit_Add::TForm_Add& dialog) {
        EXPECT_EQ(dialog.tare_kind, 3);
        EXPECT_EQ(dialog.tare_channel, 2);
        dialog.edit_litr->setText("30");
        dialog.edit_code->setText("1000");
        dialog.btn_add->click();
    });
    e.column(1).table->add->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
    // The typed point is placed by code between grid 1's existing rows. The other grids are
    // unchanged and the editor is marked modified.
    EXPECT_EQ(rowsOf(e.grid(1)), (std::vector<std::string> {"10.0/409", "30.0/1000", "50.0/2047", "100.0/4095"}));
    EXPECT_EQ(rowsOf(e.grid(0)), before1);
    EXPECT_EQ(rowsOf(e.grid(2)), before3);
    EXPECT_EQ(e.modified, 1);
}

TEST(HubGroupEditor, EachColumnNamesItsSlotAndAddressAndOkNamesTheRowItRefuses)
{
    EditorBench bench(threeInAGroup());
    // The language file renames only gb_table3, the third column's caption.
    testsupport::writeFile(bench.dir.file("HRM2_Install.lng"), "[LANG]\nSELECTED=Russian\n[Russian]\ngb_table3=Бак\n");
    TForm_Tare3 e(bench.links(), {bench.sensor(0), bench.sensor(1), bench.sensor(2)}, nullptr);
    e.show();
    // A second FormShow must build the names afresh, so each caption carries its device once.
    e.FormShow();  // shown again: the names are made anew, not added to
    struct Column {
        const char* caption;
        const char* device;
    };
    const Column columns[] = {
        {"Таблица", "устройство 0, адрес 2"},
        {"Таблица", "устройство 1, адрес 3"},
        {"Бак", "устройство 2, адрес 4"},
    };
    // Each column's table title, its view, its delete button and its level carry "устройство k,
    // адрес a" for its sensor.
    for (size_t k = 0; k < std::size(columns); ++k) {
        const QString device = QString::fromUtf8(columns[k].device);
        SCOPED_TRACE(device.toStdString());
        const lqtool::TareTableGroup* table = e.column(k).table;
        const lqtool::TareLevelGroup* level = e.column(k).level;
        const QString caption = QString::fromUtf8(columns[k].caption) + ", " + device;
        EXPECT_EQ(table->title(), caption);
        EXPECT_EQ(table->view->accessibleName(), caption);
        EXPECT_EQ(table->del->accessibleName(), QString::fromUtf8("Удалить строку, ") + device);
        EXPECT_EQ(level->accessibleName(), QString::fromUtf8("Уровень, ") + device);
        EXPECT_EQ(level->value->accessibleName(), QString::fromUtf8("Уровень, ") + device);
    }

    // The bad code is in column 1's row 2. The message names device 1 and that row, selects the
    // row and moves focus to its view.
    bench.dialogs.pushText(QString::fromStdString(bench.workbook("wide.xlsx", {{"10", "1000"}, {"20", "70000"}})));
    e.column(1).table->imp->click();
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {QString::fromUtf8("Неверное значение кода\nУстройство 1, строка 2")});
    EXPECT_EQ(e.column(1).table->view->SelectedRows(), std::vector<int> {2});
    EXPECT_EQ(e.focusWidget(), e.column(1).table->view);
    EXPECT_TRUE(e.isVisible());

    bench.dialogs.clear();
    // The empty point is the first row, so the refusal names row 1 and selects it.
    bench.dialogs.pushText(QString::fromStdString(bench.workbook("zero.xlsx", {{"0", "0"}, {"10", "1000"}})));
    e.column(1).table->imp->click();
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(),
              QStringList {QString::fromStdString(
                  lqtool::FormatText(hrm2::TareGroupTexts {}.msg_zero_point_device_row, {'\n', 1, 1}))});
    EXPECT_EQ(e.column(1).table->view->SelectedRows(), std::vector<int> {1});
    EXPECT_TRUE(e.isVisible());
}
