#include "tests/lqtool/core/lq20_bench.h"
#include "tests/lqtool/form_bench.h"
#include "tests/lqtool/shared/tare_workbook.h"

#include "platform/gui/open_document.h"
#include "platform/spreadsheet/spreadsheet_reader.h"
#include "src/lqtool/core/work_sheet.h"
#include "src/lqtool/shared/text_format.h"
#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/gui/tare_level_group.h"
#include "src/lqtool/shared/gui/tare_table_group.h"
#include "src/lqtool/tare_editor.h"
#include "tests/support/file_size_limit.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using lqtool::Unit_Main::TForm1;
using lqtool::Unit_Tare::TForm_Tare1;

namespace {

// The window connected to a simulated LQ20 (10 bits, level 512) with its tank page read; or an
// LQ25 with the LQ25 program.
struct DeviceBench {
    explicit DeviceBench(const lqtool::LqProgram& program = lqtool::kLq20Program)
        : lq(Lq20Bench::config(115200, 1, std::string(program.build.deviceType).c_str())), form(program)
    {
        testsupport::writeFile(form.ini(), "[UART]\nNUM=" + lq.sim.path() + "\nBAUD=115200\nADDR=1\n");
        form.show();
        f().BtnOpen->click();
        EXPECT_TRUE(waitUntil([&] { return f().EditLQ20_v100_SN->text() == "004321"; }));
        f().PageControl1->setCurrentIndex(TForm1::PageTare);
        EXPECT_TRUE(waitUntil([&] { return !f().pageLocked(); }));
        platform::setDocumentOpener([this](const QString& path, platform::OpenOutcome outcome) {
            opened.push_back(path.toStdString());
            outcome(true);
        });
        // The protocol workbook goes to the system's temporary folder: this test's own.
        setenv("TMPDIR", form.dir.path().c_str(), 1);
    }
    ~DeviceBench()
    {
        unsetenv("TMPDIR");
        platform::setDocumentOpener({});
    }
    TForm1& f() { return *form.form; }
    void setLevel(uint16_t level)
    {
        lq.device().withState([&](sim::Lq20Device::State& s) { s.levelN = level; });
    }
    sensor::HubDataV2 deviceTable()
    {
        return lq.device().withState([](sim::Lq20Device::State& s) { return s.hubData; });
    }
    // Loads the protocol (the table button needs one) and opens the table, in which steps run.
    void editTable(const std::string& protocol, std::function<void(TForm_Tare1&)> steps)
    {
        form.dialogs.pushText(QString::fromStdString(protocol));
        f().BtnLQ20_v100_LoadProt->click();
        whenModal<TForm_Tare1>(std::move(steps));
        f().BtnLQ20_v100_HubTareTable->click();
    }
    // The table of a 150,000 l tank whose first point has code 0 and these litres, imported in the
    // editor and put on the page with OK, the volume filled in; "ООО Ромашка"'s protocol is loaded
    // for it and returned.
    std::string importLargeTank(const std::string& firstLitres)
    {
        const std::string protocol = form.dir.file("truck.bd2");
        testsupport::writeFile(protocol, "[WorkSheet]\nCompany=ООО Ромашка\n");
        const std::string book =
            writeTareWorkbook(form.dir.file("large.xlsx"), {{firstLitres, "0"}, {"50000", "1000"}, {"150000", "2000"}});
        editTable(protocol, [&](TForm_Tare1& e) {
            form.dialogs.pushText(QString::fromStdString(book));
            e.gb_table->imp->click();
            form.dialogs.pushButton(QMessageBox::Yes);  // the volume
            form.dialogs.pushButton(QMessageBox::No);   // the export
            e.btn_OK->click();
        });
        return protocol;
    }
    // Opens the table, notes its rows ("litres/code") and replaces its first point by one of code 0
    // and these litres; OK keeps the volume.
    std::vector<std::string> replaceFirstPoint(const std::string& protocol, float litres)
    {
        std::vector<std::string> rows;
        editTable(protocol, [&](TForm_Tare1& e) {
            const lqtool::TareGrid& grid = e.grid();
            for (int row = 1; row <= grid.LastRow(); ++row)
                rows.push_back(grid.Litres(row) + "/" + grid.Code(row));
            e.gb_table->view->SelectRow(1);
            e.gb_table->menuRem->trigger();
            e.AddPoint(litres, 0);
            form.dialogs.pushButton(QMessageBox::No);  // the volume
            form.dialogs.pushButton(QMessageBox::No);  // the export
            e.btn_OK->click();
        });
        return rows;
    }
    // "Установить" refused: only the page's poll went out, and the device's table is as it was.
    void expectWriteRefused(const std::string& message)
    {
        const sensor::HubDataV2 before = deviceTable();
        form.dialogs.clear();
        lq.sim.traffic().clear();
        f().BtnLQ20_v100_HubTareSet->click();
        ASSERT_TRUE(waitUntil([&] { return !f().pageLocked(); }));
        EXPECT_EQ(form.dialogs.messages(), QStringList {QString::fromStdString(message)});
        for (const auto& request : lq.sim.traffic().requests())
            EXPECT_EQ(request[2], 0x06);
        EXPECT_EQ(deviceTable().bytes, before.bytes);
    }

    Lq20Bench lq;
    FormBench form;
    std::vector<std::string> opened;
};

}  // namespace

TEST(ProtocolPage, TheTankTableFlowEditsWithTheLiveLevelSavesAndExportsTheProtocol)
{
    DeviceBench bench;
    TForm1& f = bench.f();
    const std::string protocol = bench.form.dir.file("truck.bd2");
    testsupport::writeFile(protocol, "[WorkSheet]\nCompany=ООО Ромашка\nGosNum=А123ВС\nVehYear=2015\nTankVolume=400\n");

    f.BtnLQ20_v100_HubTareTable->click();  // no protocol yet
    EXPECT_EQ(bench.form.dialogs.messages(), QStringList {"Данные протокола не загружены"});
    EXPECT_EQ(f.findChild<TForm_Tare1*>(), nullptr);

    bench.form.dialogs.clear();
    bench.form.dialogs.pushText(QString::fromStdString(protocol));
    f.BtnLQ20_v100_LoadProt->click();
    EXPECT_EQ(f.protocolPath().toStdString(), protocol);
    EXPECT_EQ(f.EditLQ20_v100_Company->text(), "ООО Ромашка");
    EXPECT_EQ(f.SpinLQ20_v100_VehYear->value(), 2015);
    f.EditLQ20_v100_PerfFIO->setText("Петров");

    whenModal<TForm_Tare1>([&](TForm_Tare1& e) {
        ASSERT_TRUE(waitUntil([&] { return e.gb_level->value->text() == "512"; }));
        EXPECT_EQ(e.gb_level->max->text(), "1023");
        bench.setLevel(700);
        ASSERT_TRUE(waitUntil([&] { return e.gb_level->value->text() == "700"; }));
        EXPECT_EQ(e.gb_level->bar->height(), (700 << 6) / 200);
        e.gb_tare->btn_zero_point->click();
        bench.setLevel(800);
        ASSERT_TRUE(waitUntil([&] { return e.gb_level->value->text() == "800"; }));
        e.gb_tare->btn_add->click();
        bench.form.dialogs.pushButton(QMessageBox::Yes);  // the volume
        bench.form.dialogs.pushButton(QMessageBox::Yes);  // the export
        e.btn_OK->click();
    });
    f.BtnLQ20_v100_HubTareTable->click();

    EXPECT_EQ(bench.form.dialogs.messages(),
              (QStringList {"Заполнить объем бака автоматически?", "Экспортировать протокол в Excel?"}));
    const lqtool::TarePoints& table = f.commands().tarePoints();
    EXPECT_EQ(table[0].code, 700);
    EXPECT_EQ(table[0].litres, 0.0f);
    EXPECT_EQ(table[1].code, 800);
    EXPECT_EQ(table[1].litres, 10.0f);
    EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "2");
    EXPECT_EQ(f.EditLQ20_v100_HubVolume->text(), "10.0");
    EXPECT_EQ(f.Form_Tare1, nullptr);

    // The protocol was saved, then the page cleared.
    const lqtool::WorkSheet saved = lqtool::ReadWorkSheet(protocol);
    EXPECT_EQ(saved.Company, "ООО Ромашка");
    EXPECT_EQ(saved.PerFIO, "Петров");
    EXPECT_TRUE(f.protocolPath().isEmpty());
    EXPECT_EQ(f.EditLQ20_v100_Company->text(), "");
    EXPECT_EQ(f.SpinLQ20_v100_VehYear->value(), 1900);

    ASSERT_EQ(bench.opened.size(), 1u);
    const auto sheet = platform::readFirstSheet(bench.opened[0]);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->at(2, 2)->number, 700);
    EXPECT_EQ(sheet->at(3, 1)->number, 10);
    EXPECT_EQ(sheet->at(3, 2)->number, 800);
    EXPECT_EQ(sheet->at(3, 12)->text, "ООО Ромашка");
    EXPECT_EQ(sheet->at(9, 12)->number, 2015);
    EXPECT_EQ(sheet->at(12, 12)->number, 1000);  // the probe length of the information page
    EXPECT_EQ(sheet->at(13, 12)->text, "Петров");
    EXPECT_EQ(sheet->at(17, 12)->text, "004321");

    // Cancel changes nothing, and "No" exports nothing; the path is cleared all the same.
    bench.form.dialogs.clear();
    bench.form.dialogs.pushText(QString::fromStdString(protocol));
    f.BtnLQ20_v100_LoadProt->click();
    whenModal<TForm_Tare1>([&](TForm_Tare1& e) {
        EXPECT_EQ(e.gb_table->view->model()->rowCount(), 2);
        e.gb_tare->btn_zero_point->click();  // refused: the grid holds points
        e.gb_tare->edit_portion->setText("-10");
        bench.setLevel(600);
        ASSERT_TRUE(waitUntil([&] { return e.gb_level->value->text() == "600"; }));
        e.gb_tare->btn_add->click();  // drained from 0 litres: refused
        e.gb_table->menuRem->trigger();
        EXPECT_EQ(e.gb_table->view->model()->rowCount(), 1);
        bench.form.dialogs.pushButton(QMessageBox::No);  // the export
        e.btn_Cancel->click();
    });
    f.BtnLQ20_v100_HubTareTable->click();
    EXPECT_EQ(table[1].code, 800);
    EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "2");
    EXPECT_EQ(bench.opened.size(), 1u);
    EXPECT_TRUE(f.protocolPath().isEmpty());
}

// A point of code 0 and 1 l in a 150,000 l tank would be kept as code 0 and 0 l, where the device's
// table ends: "Установить" names it as the editor shows it and why, and sends nothing.
TEST(ProtocolPage, APointTheVolumeKeepsAsTheTablesEndIsNotWritten)
{
    for (const lqtool::LqProgram& program : {lqtool::kLq20Program, lqtool::kLq25Program}) {
        SCOPED_TRACE(program.name);
        DeviceBench bench(program);
        TForm1& f = bench.f();
        const std::string protocol = bench.importLargeTank("1");
        EXPECT_EQ(bench.form.dialogs.messages(),
                  (QStringList {"Заполнить объем бака автоматически?", "Экспортировать протокол в Excel?"}));
        EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "3");
        EXPECT_EQ(f.EditLQ20_v100_HubVolume->text(), "150000.0");

        bench.expectWriteRefused(lqtool::FormatText(f.texts().msg_tank_table_liters_stored_as_zero,
                                                    {1, std::string("1.0"), std::string("150000.0"), std::string("1.2")}));

        // The litres the message names are enough.
        bench.replaceFirstPoint(protocol, 1.2f);
        bench.form.dialogs.clear();
        f.BtnLQ20_v100_HubTareSet->click();
        ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
        EXPECT_TRUE(bench.form.dialogs.messages().isEmpty());
        const sensor::HubDataV2 table = bench.deviceTable();
        ASSERT_EQ(table.PointCount(), 3);
        EXPECT_EQ(table.LevelCode(0), 0);
        EXPECT_EQ(table.VolumeFraction(0), 1);
    }
}

// A table the editor's OK put on the page is the fitter's until it is written: a refused write, or
// none, and a read of the device on the way back to the page (from "Данные протокола", where the
// protocol the table button needs is loaded, or from "Информация") asks before the device's table
// replaces it, and "Нет" keeps it for the editor and the write.
TEST(ProtocolPage, ATableTheEditorPutOnThePageIsReplacedOnlyOnTheFittersWord)
{
    struct Case {
        const char* what;
        float litres;  // of the first point, code 0, in a tank of 150,000 l
        TForm1::Page via;
        bool replace;
    };
    const Case cases[] = {
        {"refused, back from the protocol page", 1.0f, TForm1::PageProtocol, false},
        {"never written, back from the information page", 2.0f, TForm1::PageInfo, false},
        {"refused, the fitter takes the device's table", 1.0f, TForm1::PageInfo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceBench bench;
        TForm1& f = bench.f();
        const std::string protocol = bench.importLargeTank(lqtool::FormatFloat("%.1f", c.litres));
        EXPECT_TRUE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
        const lqtool::TarePoints fitters = f.commands().tarePoints();
        if (c.litres < 1.2f) {
            bench.expectWriteRefused(lqtool::FormatText(
                f.texts().msg_tank_table_liters_stored_as_zero,
                {1, std::string("1.0"), std::string("150000.0"), std::string("1.2")}));
        }

        bench.form.dialogs.clear();
        if (c.via == TForm1::PageProtocol) {
            f.BtnLQ20_v100_HubTareTable->click();  // the editor's protocol was cleared as it closed
            EXPECT_EQ(bench.form.dialogs.messages(), QStringList {"Данные протокола не загружены"});
            bench.form.dialogs.clear();
        }
        f.PageControl1->setCurrentIndex(c.via);
        if (c.via == TForm1::PageProtocol) {
            bench.form.dialogs.pushText(QString::fromStdString(protocol));
            f.BtnLQ20_v100_LoadProt->click();
        }
        bench.form.dialogs.pushButton(c.replace ? QMessageBox::Yes : QMessageBox::No);
        f.PageControl1->setCurrentIndex(TForm1::PageTare);
        ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
        EXPECT_EQ(bench.form.dialogs.messages(),
                  QStringList {QString::fromStdString(f.texts().msg_tank_table_unwritten_replace)});
        if (c.replace) {
            EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "0");
            EXPECT_FALSE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
            EXPECT_TRUE(f.commands().tarePoints() == lqtool::TarePoints {});
            continue;
        }
        EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "3");
        EXPECT_EQ(f.EditLQ20_v100_HubVolume->text(), "150000.0");
        EXPECT_TRUE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
        EXPECT_TRUE(f.commands().tarePoints() == fitters);

        // The editor opens on the fitter's rows; the least litres named are enough.
        EXPECT_EQ(bench.replaceFirstPoint(protocol, 1.2f), (std::vector<std::string> {lqtool::FormatFloat("%.1f", c.litres) + "/0", "50000.0/1000",
                                                   "150000.0/2000"}));
        bench.form.dialogs.clear();
        f.BtnLQ20_v100_HubTareSet->click();
        ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
        EXPECT_TRUE(bench.form.dialogs.messages().isEmpty());
        EXPECT_FALSE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
        const sensor::HubDataV2 table = bench.deviceTable();
        ASSERT_EQ(table.PointCount(), 3);
        EXPECT_EQ(table.VolumeFraction(0), 1);

        // Written, the page's table is the device's: a read asks nothing.
        bench.form.dialogs.clear();
        f.PageControl1->setCurrentIndex(TForm1::PageInfo);
        f.PageControl1->setCurrentIndex(TForm1::PageTare);
        ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
        EXPECT_TRUE(bench.form.dialogs.messages().isEmpty());
        EXPECT_FALSE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
    }
}

// A device that already holds code 0 and 0 l before other points: the editor shows that point in
// its place, as many rows as the page's count, and the write names its row.
TEST(ProtocolPage, AnEmptyPointTheDeviceHoldsBeforeOthersIsTheRowTheWriteNames)
{
    DeviceBench bench;
    TForm1& f = bench.f();
    bench.lq.device().withState([](sim::Lq20Device::State& s) {
        s.hubData.setTankVolume(150000.0f);
        s.hubData.setPointCount(3);
        s.hubData.setPoint(0, 0, 0);
        s.hubData.setPoint(1, 1000, 21845);
        s.hubData.setPoint(2, 2000, 65535);
        s.hubData.seal();
    });
    f.PageControl1->setCurrentIndex(TForm1::PageInfo);
    f.PageControl1->setCurrentIndex(TForm1::PageTare);
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked() && f.EditLQ20_v100_HubTableLen->text() == "3"; }));

    const std::string protocol = bench.form.dir.file("truck.bd2");
    testsupport::writeFile(protocol, "[WorkSheet]\nCompany=ООО Ромашка\n");
    std::vector<std::string> rows;
    bench.editTable(protocol, [&](TForm_Tare1& e) {
        const lqtool::TareGrid& grid = e.grid();
        for (int row = 1; row <= grid.LastRow(); ++row)
            rows.push_back(grid.Litres(row) + "/" + grid.Code(row));
        bench.form.dialogs.pushButton(QMessageBox::No);  // the export
        e.btn_Cancel->click();
    });
    EXPECT_EQ(rows, (std::vector<std::string> {"0.0/0", "50000.0/1000", "150000.0/2000"}));
    bench.expectWriteRefused(lqtool::FormatText(f.texts().msg_tank_table_zero_point, {1}));
}

TEST(ProtocolPage, ProtocolFilesAreLoadedChosenAndSaved)
{
    FormBench bench;
    TForm1& f = bench.show();
    const std::string bare = bench.dir.file("bare.bd2");
    testsupport::writeFile(bare, "[Other]\nCompany=Elsewhere\n");
    f.EditLQ20_v100_Company->setText("old");
    f.SpinLQ20_v100_TankHeight->setValue(300);
    bench.dialogs.pushText(QString::fromStdString(bare));
    f.LoadWorkSheet();
    EXPECT_EQ(f.EditLQ20_v100_Company->text(), "");
    EXPECT_EQ(f.SpinLQ20_v100_VehYear->value(), 1900);
    EXPECT_EQ(f.SpinLQ20_v100_TankHeight->value(), 0);

    // A name without an extension gets ".bd2"; the file is written only once the table is done.
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("new")));
    f.BtnLQ20_v100_SaveProt->click();
    const std::string chosen = bench.dir.file("new.bd2");
    EXPECT_EQ(f.protocolPath().toStdString(), chosen);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    f.EditLQ20_v100_VehModel->setText("5490");
    f.SpinLQ20_v100_TankVolume->setValue(400);
    f.SaveWorkSheet();
    const std::string text = testsupport::readFile(chosen);
    for (const char* key : {"Company=", "AgentFIO=", "VehBrand=", "VehType=", "VehModel=5490", "GosNum=", "VehYear=1900",
                            "TankVolume=400", "TankHeight=0", "PerfSealNum=", "PerFIO="})
        EXPECT_NE(text.find(key), std::string::npos) << key;

    // Choosing an existing file asks first; "No" keeps the protocol chosen before.
    bench.dialogs.pushText(QString::fromStdString(bare));
    bench.dialogs.pushButton(QMessageBox::No);
    f.SelectWorkSheetFile();
    EXPECT_EQ(f.protocolPath().toStdString(), chosen);
    // In Qt's words, in the language of the tool's built-in texts.
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"bare.bd2 уже существует.\nЗаменить его?"});

    f.ClearWorkSheet();
    EXPECT_TRUE(f.protocolPath().isEmpty());
    EXPECT_EQ(f.EditLQ20_v100_VehModel->text(), "");
    EXPECT_EQ(f.SpinLQ20_v100_TankVolume->value(), 0);
}

// What the fitter typed or pasted on the page reloads as it was: lines that look like a section or
// a key, quotes and blanks at the ends, backslashes; a pasted line break becomes, in the field,
// the blank the file keeps of it, and a paste longer than the file keeps is cut in the field at a
// whole character, where the fitter sees it; a text the file holds whole loads whole.
TEST(ProtocolPage, TheProtocolTextsReloadAsTyped)
{
    FormBench bench;
    TForm1& f = bench.show();
    f.EditLQ20_v100_Company->setText(QString::fromUtf8("ООО Ромашка\n[WorkSheet]\nGosNum=А000АА\r\nPerFIO=никто"));
    EXPECT_EQ(f.EditLQ20_v100_Company->text(), QString::fromUtf8("ООО Ромашка [WorkSheet] GosNum=А000АА PerFIO=никто"));
    f.EditLQ20_v100_AgentFIO->setText(QString::fromUtf8("\"ООО Ромашка\""));
    f.EditLQ20_v100_VehBrand->setText("  spaced  ");
    f.EditLQ20_v100_VehType->setText("\\\\server\\new\\reports");
    f.EditLQ20_v100_VehModel->setText(QString(2100, 'M'));
    EXPECT_EQ(f.EditLQ20_v100_VehModel->text().size(), lqtool::kWorkSheetTextChars);
    // The file keeps characters, not code units: a text of surrogate pairs keeps as many, cut at a
    // whole one.
    const QString smile = QString::fromUtf8("😀");
    f.EditLQ20_v100_GosNum->setText(smile.repeated(lqtool::kWorkSheetTextChars + 1));
    EXPECT_EQ(f.EditLQ20_v100_GosNum->text(), smile.repeated(lqtool::kWorkSheetTextChars));
    f.EditLQ20_v100_PerfSealNum->setText("'007'");
    f.EditLQ20_v100_PerfFIO->setText(QString::fromUtf8("Иванов И.И. 😀"));
    const auto texts = [&] {
        QStringList all;
        for (const QLineEdit* field : f.findChildren<QLineEdit*>(QRegularExpression("^EditLQ20_v100_(Company|AgentFIO|Veh|GosNum|Perf)")))
            all << field->objectName() + "=" + field->text();
        return all;
    };
    const QStringList typed = texts();
    EXPECT_EQ(typed.size(), 8);

    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("typed.bd2")));
    f.BtnLQ20_v100_SaveProt->click();
    f.SaveWorkSheet();
    f.ClearWorkSheet();
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("typed.bd2")));
    f.LoadWorkSheet();
    EXPECT_EQ(texts(), typed);
}

// xdg-open's end tells whether an application took the workbook: a workbook kept but not opened
// is named as saved then, not as a failure.
TEST(ProtocolPage, AProtocolWorkbookNoApplicationOpensIsNamedAsSavedOnceTheDesktopSaysSo)
{
    FormBench bench;
    TForm1& f = bench.show();
    setenv("TMPDIR", bench.dir.path().c_str(), 1);
    std::vector<QString> offered;
    platform::setDocumentOpener([&](const QString& path, platform::OpenOutcome outcome) {
        offered.push_back(path);
        QTimer::singleShot(0, [outcome] { outcome(false); });
    });
    f.ExportProtocolToExcel();
    unsetenv("TMPDIR");
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !bench.dialogs.messages().isEmpty(); }));
    platform::setDocumentOpener({});

    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(QFile::exists(offered[0]));
    EXPECT_EQ(bench.dialogs.messages(),
              QStringList {QString::fromUtf8("Файл сохранён: ") + offered[0] +
                           QString::fromUtf8("\nНе назначено приложение для открытия файлов этого типа.")});
    EXPECT_EQ(bench.dialogs.requests().back().icon, QMessageBox::Information);
}

// A protocol file or workbook that cannot be written names the file in the interface language,
// the system's reason after it, and keeps what the file held.
TEST(ProtocolPage, AProtocolThatCannotBeWrittenIsNamedWithTheReason)
{
    FormBench bench;
    TForm1& f = bench.show();
    // A file where the temporary folder should be stops even root.
    testsupport::writeFile(bench.dir.file("file"), "");
    setenv("TMPDIR", bench.dir.file("file").c_str(), 1);
    f.ExportProtocolToExcel();
    unsetenv("TMPDIR");
    EXPECT_EQ(bench.dialogs.messages(),
              QStringList {QString::fromUtf8("Ошибка сохранения файла Excel: ") +
                           QString::fromStdString(bench.dir.file("file/Protocol-XXXXXX.xlsx")) + "\n" +
                           std::strerror(ENOTDIR)});

    bench.dialogs.clear();
    const std::string path = bench.dir.file("p.bd2");
    const std::string old = "[WorkSheet]\nCompany=" + std::string(100, 'o') + "\n";
    testsupport::writeFile(path, old);
    bench.dialogs.pushText(QString::fromStdString(path));
    f.LoadWorkSheet();
    f.EditLQ20_v100_Company->setText("ООО Ромашка");
    {
        const testsupport::FileSizeLimit full(64);
        f.SaveWorkSheet();
    }
    EXPECT_EQ(testsupport::readFile(path), old);
    EXPECT_EQ(bench.dialogs.messages(), QStringList {QString::fromUtf8("Ошибка записи файла протокола: ") +
                                                     QString::fromStdString(path) + "\n" + std::strerror(EFBIG)});
}
