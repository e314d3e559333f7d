/*
 * Drives the tank-table editor TForm_Tare1 through EditorBench, which owns the table the editor
 * stores into, the length and volume edits it fills, and a record of the codes it posts: 120 on
 * showing, 119 on leaving by Cancel or the close box. ScriptedDialogs answers file choices and
 * questions from queued texts and buttons, and records every message box, so each test queues its
 * answers before the click that needs them. The tests cover the grid's view of the table and the
 * live level, adding points, the checks OK makes before storing, workbook import and export with
 * their messages, deleting rows and typed points. The last test checks the TForm_Add dialog on its
 * own, through a recording Target.
 */
#include "tests/lqtool/form_bench.h"
#include "tests/lqtool/shared/tare_workbook.h"
#include "tests/support/stored_zip.h"

#include "platform/gui/qt_translations.h"
#include "src/lqtool/shared/gui/point_dialog.h"
#include "src/lqtool/shared/gui/tare_actions_group.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/gui/tare_level_group.h"
#include "src/lqtool/shared/gui/tare_table_group.h"
#include "src/lqtool/shared/xls.h"
#include "src/lqtool/shared/text_format.h"
#include "src/lqtool/tare_editor.h"

#include <QAccessible>
#include <QAction>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using lqtool::TarePoint;
using lqtool::Unit_Tare::TForm_Tare1;

namespace {

// An editor over a table of its own, recording the codes it posts.
struct EditorBench {
    // capacity is the number of points the editor's table can store; a table of 2 makes OK refuse
    // a three-row grid with a message naming 2.
    explicit EditorBench(std::vector<TarePoint> points = {}, size_t capacity = 120) : table(std::move(points))
    {
        // Resizing fills the unused slots with zero points, which is why a slot past the stored
        // rows reads code 0 after OK.
        table.resize(capacity);
    }
    TForm_Tare1& show()
    {
        // The setup passes the table, a callback recording each posted code, the codes 120 and
        // 119, the length and volume edits, and a language file path in the temp dir; where no
        // test writes that file, the Russian texts the other tests expect are shown.
        editor = std::make_unique<TForm_Tare1>(
            lqtool::Unit_Tare::TareEditorSetup {table, [this](int code) { posted.push_back(code); }, 120, 119, &length,
                                                &volume, dir.file("LQ20_Install.lng")},
            nullptr);
        editor->show();
        // The bench keeps ownership of the editor, so the returned reference stays valid until the
        // bench ends.
        return *editor;
    }
    // The grid's data rows as "litres/code".
    std::vector<std::string> rows() const
    {
        std::vector<std::string> r;
        const auto& grid = editor->grid();
        // Grid row 0 holds the titles, so the data rows run from 1 to LastRow.
        for (int row = 1; row <= grid.LastRow(); ++row)
            r.push_back(grid.Litres(row) + "/" + grid.Code(row));
        return r;
    }
    // A workbook of (litres, code) rows to import.
    std::string workbook(const std::string& name, const std::vector<std::pair<std::string, std::string>>& points)
    {
        // The workbook lands in the bench's temp dir; its path is what a test queues as the answer
        // to the import's file choice.
        return writeTareWorkbook(dir.file(name), points);
    }

    // Members are destroyed in reverse order, so the editor, declared last, goes before the table,
    // the edits and the dialogs it refers to.
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    std::vector<TarePoint> table;
    std::vector<int> posted;
    QLineEdit length, volume;
    std::unique_ptr<TForm_Tare1> editor;
};

}  // namespace

TEST(TForm_Tare1, ShowsTheTableAndTheLiveLevelAndPostsItsCodes)
{
    // The middle point {0, 0} is the empty point the grid must keep in place.
    EditorBench bench({{1000, 10.0f}, {0, 0}, {2000, 20.5f}});
    // The language file overrides only the keys it lists; the zero-point button and the code
    // column keep their Russian texts.
    testsupport::writeFile(bench.dir.file("LQ20_Install.lng"),
                           "[LANG]\nSELECTED=English\n[English]\nForm_Tare1=Tank table\nbtn_add=Add\n"
                           "sg_tare_column1=Litres\nMenu_Rem=Delete row\n");
    TForm_Tare1& e = bench.show();
    // Showing the editor posts 120 once and nothing else.
    EXPECT_EQ(bench.posted, std::vector<int> {120});
    EXPECT_EQ(e.windowTitle(), "Tank table");
    EXPECT_EQ(e.gb_tare->btn_add->text(), "Add");
    EXPECT_EQ(e.gb_table->menuRem->text(), "Delete row");
    EXPECT_EQ(e.gb_tare->btn_zero_point->text(), "Пустой бак");
    EXPECT_EQ(e.gb_table->view->model()->headerData(1, Qt::Horizontal).toString(), "Litres");
    EXPECT_EQ(e.gb_table->view->model()->headerData(2, Qt::Horizontal).toString(), "Код");
    // An empty point before others keeps its place, so that a row number names the table's point.
    EXPECT_EQ(bench.rows(), (std::vector<std::string> {"10.0/1000", "0.0/0", "20.5/2000"}));
    // Column 0 numbers the rows from 1, so model row 2 shows "3".
    EXPECT_EQ(e.gb_table->view->model()->index(2, 0).data().toString(), "3");
    // Before any level arrives, the maximum shows 65535.
    EXPECT_EQ(e.gb_level->max->text(), "65535");

    // The bar's height follows the third value, and the bar stays anchored 2 pixels above the
    // bottom of its box.
    e.ShowTareLevel(1023, 700, 224);
    EXPECT_EQ(e.gb_level->max->text(), "1023");
    EXPECT_EQ(e.gb_level->value->text(), "700");
    EXPECT_EQ(e.gb_level->bar->height(), 224);
    EXPECT_EQ(e.gb_level->bar->geometry().bottom(), e.gb_level->box->height() - 2);

    e.gb_tare->btn_add->click();  // filling needs the level to rise from the last row's code
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Изменение кода не превышает установленной чувствительности"});
    // Cancel rejects the dialog, posts 119 and leaves both the table and the length edit
    // untouched.
    e.btn_Cancel->click();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_EQ(bench.posted, (std::vector<int> {120, 119}));
    EXPECT_EQ(bench.table[0].code, 1000);
    EXPECT_EQ(bench.table[1].code, 0);
    EXPECT_EQ(bench.length.text(), "");

    // Closing by the close box posts the same 119 as Cancel.
    EditorBench closed;
    closed.show().close();  // the window's close box
    EXPECT_EQ(closed.posted, (std::vector<int> {120, 119}));
}

TEST(TForm_Tare1, OkStoresTheGridAndOffersTheLastLitresAsTheVolume)
{
    EditorBench bench;
    TForm_Tare1& e = bench.show();
    e.ShowTareLevel(65535, 1500, 7);
    // The zero point takes the live code 1500 with 0 litres; the Add click then takes the
    // portion's 12.5 litres at the new code 1600.
    e.gb_tare->btn_zero_point->click();
    e.ShowTareLevel(65535, 1600, 8);
    e.gb_tare->edit_portion->setText("12.5");
    e.gb_tare->btn_add->click();
    EXPECT_EQ(bench.rows(), (std::vector<std::string> {"0.0/1500", "12.5/1600"}));
    // The queued Yes answers the question whether to fill in the tank's volume.
    bench.dialogs.pushButton(QMessageBox::Yes);
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Заполнить объем бака автоматически?"});
    EXPECT_EQ(e.result(), QDialog::Accepted);
    EXPECT_EQ(bench.table[0].code, 1500);
    EXPECT_EQ(bench.table[0].litres, 0.0f);
    EXPECT_EQ(bench.table[1].code, 1600);
    EXPECT_EQ(bench.table[1].litres, 12.5f);
    // The slot after the stored points stays a zero point.
    EXPECT_EQ(bench.table[2].code, 0);
    // The length edit receives the number of stored points, 2, and the volume edit the last row's
    // litres, 12.5.
    EXPECT_EQ(bench.length.text(), "2");
    EXPECT_EQ(bench.volume.text(), "12.5");
    EXPECT_EQ(bench.posted, (std::vector<int> {120, 119}));

    // With no edit made OK asks nothing, yet it still writes the point count 1 and keeps the
    // volume already typed.
    EditorBench unchanged({{100, 1.0f}});
    unchanged.volume.setText("250.0");
    unchanged.show().btn_OK->click();
    EXPECT_TRUE(unchanged.dialogs.requests().empty()) << "nothing changed: no question";
    EXPECT_EQ(unchanged.length.text(), "1");
    EXPECT_EQ(unchanged.volume.text(), "250.0");
}

// A row of code 0 and 0 litres would end the device's table, so OK names it and stores nothing,
// wherever it stands in the imported sheet.
TEST(TForm_Tare1, OkRefusesARowThatWouldEndTheDevicesTable)
{
    // row is the 1-based grid row the refusal names and selects.
    const struct {
        std::vector<std::pair<std::string, std::string>> rows;
        int row;
    } cases[] = {
        {{{"0", "0"}, {"10.25", "1000"}, {"20", "2000"}, {"30", "3000"}}, 1},
        {{{"10.25", "1000"}, {"20", "2000"}, {"0", "0"}, {"30", "3000"}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The table's point {7, 7} and the length "1" show that a refused OK changes neither.
        EditorBench bench({{7, 7.0f}});
        bench.length.setText("1");
        TForm_Tare1& e = bench.show();
        bench.dialogs.pushText(QString::fromStdString(bench.workbook("zero.xlsx", c.rows)));
        e.gb_table->imp->click();
        e.btn_OK->click();
        EXPECT_EQ(bench.dialogs.messages(),
                  QStringList {QString::fromStdString(lqtool::FormatText(lqtool::TareTexts {}.msg_zero_point_row, {c.row}))});
        EXPECT_EQ(e.gb_table->view->SelectedRows(), std::vector<int> {c.row});
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(bench.table[0], (TarePoint {7, 7.0f}));
        EXPECT_EQ(bench.length.text(), "1");
    }
}

TEST(TForm_Tare1, OkRefusesACodeOutsideSixteenBitsAndATableTooBig)
{
    EditorBench bench({{7, 7.0f}});
    TForm_Tare1& e = bench.show();
    // 70000.2 is neither whole nor within the 16-bit range up to 65535.
    bench.dialogs.pushText(QString::fromStdString(bench.workbook("wide.xlsx", {{"10", "1000"}, {"20", "70000.2"}})));
    e.gb_table->imp->click();
    // The grid shows the sheet's texts as read: "10", not "10.0".
    EXPECT_EQ(bench.rows(), (std::vector<std::string> {"10/1000", "20/70000.2"}));
    e.btn_OK->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Неверное значение кода, строка 2"});
    EXPECT_EQ(e.gb_table->view->SelectedRows(), std::vector<int> {2});
    EXPECT_EQ(e.focusWidget(), e.gb_table->view);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(bench.table[0].code, 7);
    // The refusal keeps the editor open, so nothing is posted beyond the 120 from showing.
    EXPECT_EQ(bench.posted, std::vector<int> {120});

    EditorBench small({}, 2);
    TForm_Tare1& s = small.show();
    small.dialogs.pushText(QString::fromStdString(small.workbook("long.xlsx", {{"1", "1"}, {"2", "2"}, {"3", "3"}})));
    // The menu's import action does the same as the import button.
    s.gb_table->menuImp->trigger();
    s.btn_OK->click();
    EXPECT_EQ(small.dialogs.messages(), QStringList {"Размер тарировочной таблицы превышает 2 записей"});
    EXPECT_TRUE(s.isVisible());
    // A refused table leaves even the first slot at the zero point.
    EXPECT_EQ(small.table[0].code, 0);
}

TEST(TForm_Tare1, WorkbookImportAndExport)
{
    // As the tool's window has done before any editor opens: Qt's own texts in Russian.
    ASSERT_TRUE(platform::useInterfaceLanguage(QLocale::Russian));
    EditorBench bench({{1000, 10.0f}, {2000, 20.0f}});
    TForm_Tare1& e = bench.show();
    // The export saves a chosen .xls as .xlsx, which is why the file is then read at chosen + "x".
    const std::string chosen = bench.dir.file("table.xls");
    bench.dialogs.pushText(QString::fromStdString(chosen));
    e.gb_table->exp->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
    lqtool::CellTable read {{"", "", ""}};
    // A limit of 3 rows covers the two exported points.
    ASSERT_TRUE(lqtool::Xls_To_StringGrid(read, chosen + "x", 3));
    // Litres 10.0 are written as the number 10, so they read back as "10".
    EXPECT_EQ(read, (lqtool::CellTable {{"", "", ""}, {"", "10", "1000"}, {"", "20", "2000"}}));

    // Replacing it asks first; "No" keeps the file.
    const std::string before = testsupport::readFile(chosen + "x");
    bench.dialogs.pushText(QString::fromStdString(chosen + "x"));
    // The queued No declines replacing the existing file, so its bytes stay the same.
    bench.dialogs.pushButton(QMessageBox::No);
    e.gb_table->menuExp->trigger();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"table.xlsx уже существует.\nЗаменить его?"});
    EXPECT_EQ(testsupport::readFile(chosen + "x"), before);

    bench.dialogs.clear();
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("missing/table.xlsx")));
    e.gb_table->exp->click();
    // The folder does not exist, so the message ends with the system's text for ENOENT.
    EXPECT_EQ(bench.dialogs.messages(), QStringList {QString::fromUtf8("Ошибка сохранения файла Excel: ") +
                                                     QString::fromStdString(bench.dir.file("missing/table.xlsx")) + "\n" +
                                                     std::strerror(ENOENT)});

    // A file that cannot be read, or that uses more rows than the table of 120 points and a title
    // row, says why in the interface's language, the reader's reason after it, and keeps the grid;
    // what the reason names from the file it names by its start, so the message stays a few lines
    // whatever the file says. A cancelled choice does nothing. The choice offers every format the
    // reader takes.
    testsupport::writeFile(bench.dir.file("cut.xlsx"), before.substr(0, before.size() / 2));
    // Column XFE lies one past XFD, the last column a sheet can have.
    testsupport::writeFile(bench.dir.file("xfe.xlsx"), testsupport::xlsxWorkbook("<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>"));
    testsupport::ZipEntries longPart = testsupport::xlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    for (auto& [name, bytes] : longPart)
        if (name == "xl/_rels/workbook.xml.rels")
            bytes.replace(bytes.find("sheet1.xml"), 10, std::string(1000000, 'a') + ".xml");
    testsupport::writeFile(bench.dir.file("part.xlsx"), testsupport::storedZip(longPart));
    const std::pair<std::string, QString> refused[] = {
        {bench.dir.file("cut.xlsx"), "Файл cut.xlsx не является книгой .xlsx, .ods или .xls либо повреждён.\n"
                                     "Файл не является ни архивом книги .xlsx или .ods, ни книгой .xls."},
        {bench.dir.file("xfe.xlsx"), "Файл xfe.xlsx не является книгой .xlsx, .ods или .xls либо повреждён.\n"
                                     "Ссылка на ячейку (XFE2) лежит за последним столбцом листа, XFD."},
        {bench.dir.file("part.xlsx"), "Файл part.xlsx не является книгой .xlsx, .ods или .xls либо повреждён.\n"
                                      "В архиве книги нет части xl/worksheets/aaaaaaaa"},
        {bench.dir.file("none.xlsx"), "Не удаётся прочитать файл none.xlsx.\nФайл не существует."},
        {writeFarDownWorkbook(bench.dir.file("far.xlsx")), "Лист книги far.xlsx занимает строк: 1048576, а таблица вмещает не более 121."},
    };
    for (const auto& [file, message] : refused) {
        bench.dialogs.clear();
        bench.dialogs.pushText(QString::fromStdString(file));
        e.gb_table->imp->click();
        ASSERT_EQ(bench.dialogs.messages().size(), 1);
        EXPECT_TRUE(bench.dialogs.messages()[0].startsWith(message)) << bench.dialogs.messages()[0].toStdString();
        // The 400-character bound holds even for the million-character part name.
        EXPECT_LT(bench.dialogs.messages()[0].size(), 400);
        EXPECT_EQ(bench.dialogs.requests()[0].filter, "Excel Files (*.xls *.xlsx *.ods)");
    }
    // A cancelled file choice leaves the grid with the exported points.
    bench.dialogs.pushCancel();
    e.gb_table->imp->click();
    EXPECT_EQ(bench.rows(), (std::vector<std::string> {"10.0/1000", "20.0/2000"}));
}

// The import counts the rows of the sheet's used range that OK would leave out, in the language
// file's text: in an .xls formula cells read empty, which only an .xls's message says; a row of
// formulas alone past the last value is counted too.
TEST(TForm_Tare1, AnImportSaysHowManyRowsOkWouldLeaveOut)
{
    EditorBench bench;
    // The %d and %s placeholders receive the count of rows left out and the file's name.
    testsupport::writeFile(bench.dir.file("LQ20_Install.lng"),
                           "[LANG]\nSELECTED=English\n[English]\nmsg_import_rows_dropped=%d rows of %s lack litres or a code.\n"
                           "msg_import_xls_formulas=Formulas of an .xls read empty.\n"
                           "msg_import_not_workbook=%s is no workbook.\n"
                           "msg_sheet_not_an_archive=Neither a zip workbook nor an .xls.\n");
    TForm_Tare1& e = bench.show();
    const std::pair<QString, QString> said[] = {
        {FIXTURES "/formula_codes.xls", "2 rows of formula_codes.xls lack litres or a code. Formulas of an .xls read empty."},
        {FIXTURES "/formula_rows.xls", "3 rows of formula_rows.xls lack litres or a code. Formulas of an .xls read empty."},
    };
    for (const auto& [file, message] : said) {
        bench.dialogs.clear();
        bench.dialogs.pushText(file);
        e.gb_table->imp->click();
        EXPECT_EQ(bench.rows(), (std::vector<std::string> {"10/", "20/", "30/3000"}));
        EXPECT_EQ(bench.dialogs.messages(), QStringList {message});
    }

    bench.dialogs.clear();
    testsupport::writeFile(bench.dir.file("formulas.xlsx"),
                           testsupport::xlsxWorkbook("<row r=\"1\"><c r=\"A1\"><v>10</v></c><c r=\"B1\"><v>100</v></c></row>"
                                                     "<row r=\"2\"><c r=\"A2\"><f>A1*2</f></c><c r=\"B2\"><f>B1*2</f></c></row>"));
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("formulas.xlsx")));
    e.gb_table->imp->click();
    // The .xlsx's formulas are read yet row 2 still lacks a value, so one row is counted and the
    // .xls sentence is left out.
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"1 rows of formulas.xlsx lack litres or a code."});

    bench.dialogs.clear();
    bench.dialogs.pushText(QString::fromStdString(bench.workbook("whole.xlsx", {{"10", "1000"}, {"20", "2000"}})));
    e.gb_table->imp->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty()) << "nothing to leave out, nothing said";

    // A text file under an .xlsx name is refused with both language-file texts.
    testsupport::writeFile(bench.dir.file("notes.xlsx"), "Litres;Code");
    bench.dialogs.pushText(QString::fromStdString(bench.dir.file("notes.xlsx")));
    e.gb_table->imp->click();
    ASSERT_EQ(bench.dialogs.messages().size(), 1);
    EXPECT_EQ(bench.dialogs.messages()[0], "notes.xlsx is no workbook.\nNeither a zip workbook nor an .xls.");
}

TEST(TForm_Tare1, DeletesTheSelectedRowsAndTakesTypedPoints)
{
    EditorBench bench({{1, 1.0f}, {2, 2.0f}, {3, 3.0f}, {4, 4.0f}});
    TForm_Tare1& e = bench.show();
    QItemSelectionModel* selection = e.gb_table->view->selectionModel();
    selection->clearSelection();
    // Selecting model rows 0 and 2 deletes the points with codes 1 and 3.
    for (const int row : {0, 2})
        selection->select(e.gb_table->view->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    e.gb_table->del->click();
    EXPECT_EQ(bench.rows(), (std::vector<std::string> {"2.0/2", "4.0/4"}));
    // After deletion the rows are numbered again from 1.
    EXPECT_EQ(e.gb_table->view->model()->index(1, 0).data().toString(), "2");

    // The point 3/3 lands between the rows 2 and 4 rather than at the end.
    e.AddTypedPoint(1, 1, 3.0f, 3);
    e.AddTypedPoint(2, 1, 5.0f, 5);  // another tool's editor kind: not this grid's
    // This point is refused with the code message and adds no row.
    e.AddTypedPoint(1, 1, 1.0f, 9);
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Неверное значение кода"});
    EXPECT_EQ(bench.rows(), (std::vector<std::string> {"2.0/2", "3.0/3", "4.0/4"}));
}

TEST(TForm_Add, HandsTypedPointsToItsEditor)
{
    // Records each point the dialog hands over, so the test can check kind, channel, litres and
    // code.
    struct Recorder : lqtool::Unit_Add::TForm_Add::Target {
        void AddTypedPoint(int kind, int channel, float litres, long long code) override
        {
            points.push_back({kind, channel, litres, code});
        }
        struct Point {
            int kind, channel;
            float litres;
            long long code;
        };
        std::vector<Point> points;
    } recorder;
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    // The language file does not exist, so the dialog shows its Russian texts.
    lqtool::Unit_Add::TForm_Add dialog(recorder, dir.file("none.lng"), nullptr);
    // The kind and the channel pass unchanged into every point the dialog hands over.
    dialog.tare_kind = 3;
    dialog.tare_channel = 2;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Добавить");
    EXPECT_EQ(dialog.edit_litr->text(), "0");
    EXPECT_TRUE(dialog.btn_add->isDefault());
    // A screen reader names each edit by its label.
    for (const auto& [label, edit] :
         {std::pair {dialog.lbl_litr, dialog.edit_litr}, std::pair {dialog.lbl_code, dialog.edit_code}}) {
        EXPECT_EQ(label->buddy(), edit);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name), label->text());
    }

    struct Case {
        const char *litres, *code, *message;
    };
    // A code of 1.5 is not whole, and "12,5" does not parse as litres; the dialog passes the
    // negative code -3 on to its target.
    const Case cases[] = {{"12.5", "1500", nullptr}, {"12.5", "1.5", "Неверное значение кода"},
                          {"12,5", "1500", "Неверное значение литров"}, {"7", "-3", nullptr}};
    for (const Case& c : cases) {
        dialogs.clear();
        dialog.edit_litr->setText(c.litres);
        dialog.edit_code->setText(c.code);
        dialog.btn_add->click();
        EXPECT_EQ(dialogs.messages(), c.message ? QStringList {QString::fromUtf8(c.message)} : QStringList {}) << c.code;
    }
    ASSERT_EQ(recorder.points.size(), 2u);
    EXPECT_EQ(recorder.points[0].kind, 3);
    EXPECT_EQ(recorder.points[0].channel, 2);
    EXPECT_EQ(recorder.points[0].litres, 12.5f);
    EXPECT_EQ(recorder.points[0].code, 1500);
    EXPECT_EQ(recorder.points[1].code, -3);
    // Each accepted point leaves the dialog open, and only the exit button closes it.
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open for further points";
    dialog.btn_exit->click();
    EXPECT_FALSE(dialog.isVisible());
}
