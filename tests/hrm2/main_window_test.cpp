/*
 * Drives the HRM2 main window against a simulated hub through WindowBench. It checks how the slot
 * controls enable with the device type, how connecting fills the pages from the hub's blocks, and
 * how the hub write and the parameters write reach the simulator's state. Message boxes and file
 * dialogs are answered by scripted answers pushed before the click that raises them. whenModal
 * callbacks act inside the editor a button opens. The helpers count request frames by their code
 * byte and build hub blocks whose first point of slot 0 is empty.
 */
#include "tests/hrm2/editor_bench.h"
#include "tests/hrm2/window_bench.h"

#include "platform/byte_order.h"
#include "src/hrm2/core/hub_file.h"
#include "src/hrm2/hub_tare_editor.h"
#include "src/lqtool/shared/gui/tare_grid_view.h"
#include "src/lqtool/shared/text_format.h"
#include "src/lqtool/shared/uart_settings_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using hrm2::Form_Main::TForm1;
using testsupport::waitUntil;

namespace {

// The object name of the editor the button opens (closed again at once), empty when none opens.
QString editorOpenedBy(QPushButton* button)
{
    // The timer fires every 10 ms inside the modal loop that click() enters. It finds the editor,
    // records its object name and rejects it, so click returns. If no HubTareEditor becomes the
    // active modal widget, name stays empty.
    QString name;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&name] {
        if (auto* editor = qobject_cast<hrm2::HubTareEditor*>(QApplication::activeModalWidget())) {
            name = editor->objectName();
            editor->reject();
        }
    });
    closer.start();
    button->click();
    return name;
}

// requestFrames cuts the frames by the request code in their third byte, and that byte is compared
// here. Each match adds 1, since the bool converts to 0 or 1.
size_t requestsOf(sim::TrafficLog& traffic, uint8_t code)
{
    size_t n = 0;
    for (const auto& f : requestFrames(traffic))
        n += f[2] == code;
    return n;
}

// "Записать" refused with the message: nothing written to the hub, whose blocks are as they were.
void expectHubWriteRefused(WindowBench& bench, const std::string& message)
{
    // held copies the simulator's raw data block out under withState, so the blocks before and
    // after the click compare as plain values.
    const auto held = [&bench] { return bench.hub().withState([](sim::Hrm2Hub::State& s) { return s.data; }); };
    const auto before = held();
    // Dialogs and traffic are cleared first, so the message list holds only the refusal and the
    // request counts cover only this click.
    bench.dialogs.clear();
    bench.sim.traffic().clear();
    bench.form->btn_hub_write->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {QString::fromStdString(message)});
    // 0x6C is the request the main window sends when "Yes" writes the settings before an editor
    // opens. None of these codes may appear, so the refusal happens before any exchange starts.
    for (const int code : {0x6C, 0x6E, 0x6F})
        EXPECT_EQ(requestsOf(bench.sim.traffic(), static_cast<uint8_t>(code)), 0u) << code;
    EXPECT_EQ(held(), before);
}

// The hub's blocks with slot 0's first point made code 0 and 0 l, the check word sealed again.
hrm2::HubBlocks withEmptyFirstPoint(sim::Hrm2Hub::State& s)
{
    // Builds the blocks from the state's raw settings and data bytes. It then changes entry (0,
    // 0), reseals the data block and stores it back into the state. A caller that only wants the
    // blocks must restore the state afterwards.
    hrm2::HubBlocks b;
    b.settings.bytes = s.settings;
    b.data.bytes = s.data;
    b.data.setEntry(0, 0, 0);
    b.data.seal();
    s.data = b.data.bytes;
    return b;
}

}  // namespace

// Qt's texts follow the tool's: the chosen section's language, or the built-in Russian texts'
// where there is no language file.
TEST(Hrm2MainWindow, QtsOwnDialogsSpeakTheLanguageOfTheToolsTexts)
{
    // The nullptr entry runs the same checks with no language file. The built-in Russian texts
    // must then give Qt's buttons and file dialog the same words as the chosen section does.
    const char* const files[] = {"[LANG]\nSELECTED=Russian\n[Russian]\nbtn_COM_open=Открыть\n", nullptr};
    for (const char* lng : files) {
        SCOPED_TRACE(lng ? "language file" : "none");
        WindowBench bench;
        // The file is written before show(), which is where this test expects the window to take
        // its texts.
        if (lng)
            testsupport::writeFile(bench.dir.file("HRM2_Install.lng"), lng);
        bench.show();
        EXPECT_EQ(testsupport::yesNoTexts(), (QStringList {"&Да", "&Нет"}));
        EXPECT_EQ(testsupport::openDialogTexts(), (QStringList {"Открыть", "&Имя файла:"}));
    }
}

TEST(Hrm2MainWindow, SlotControlsFollowTheType)
{
    WindowBench bench;
    TForm1& w = bench.show();
    // Slot 2 starts with no device, its address disabled, and showing the window leaves the
    // settings unmodified.
    EXPECT_EQ(w.cmb_dev_type[2]->currentText(), "НЕТ");
    EXPECT_FALSE(w.spin_dev_addr[2]->isEnabled());
    EXPECT_FALSE(w.session().SettingsModified());

    struct Case {
        int type;
        bool device, fuelSensor;
    };
    // Each case pairs a type index with whether the device controls enable and whether the
    // fuel-sensor controls enable. Index 0 disables both.
    for (const Case& c : {Case {1, true, true}, Case {3, true, false}, Case {0, false, false}, Case {4, true, false}}) {
        // The group is set to 2 before each type change. The group check can then tell a type that
        // keeps it from one that resets it.
        w.cmb_dev_group[2]->setCurrentIndex(2);
        w.cmb_dev_type[2]->setCurrentIndex(c.type);
        SCOPED_TRACE(w.cmb_dev_type[2]->currentText().toStdString());
        for (QWidget* control : std::initializer_list<QWidget*> {w.spin_dev_addr[2], w.cmb_dev_bits[2], w.spin_dev_to[2],
                                                                 w.edit_dev_name[2]})
            EXPECT_EQ(control->isEnabled(), c.device) << control->objectName().toStdString();
        for (QWidget* control : std::initializer_list<QWidget*> {w.cmb_dev_group[2], w.edit_dev_vol[2],
                                                                 w.btn_open_table[2], w.edit_table_len[2]})
            EXPECT_EQ(control->isEnabled(), c.fuelSensor) << control->objectName().toStdString();
        // A type without the fuel-sensor controls drops the group back to index 0. A type with
        // them keeps the 2 set above.
        EXPECT_EQ(w.cmb_dev_group[2]->currentIndex(), c.fuelSensor ? 2 : 0);
        EXPECT_TRUE(w.session().SettingsModified());
        // Slot 3 is never touched, so changing slot 2 must not enable anything in its neighbour.
        EXPECT_FALSE(w.spin_dev_addr[3]->isEnabled());
    }
}

TEST(Hrm2MainWindow, ConnectReadsTheHubAndTheHubWriteSendsThePage)
{
    // Sensors at addresses 2, 3 and 4 of 10, 12 and 16 bits. The first two are in group 1 and the
    // third is in group 0.
    WindowBench bench(HubBench::config(115200, 1, {{2, 10, 1}, {3, 12, 1}, {4, 16, 0}}));
    TForm1& w = bench.show();
    EXPECT_EQ(w.StatusPanels[0]->text(), "Статус порта: Порт закрыт");
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    bench.connect();
    EXPECT_EQ(w.StatusPanels[0]->text(), "Статус порта: Порт открыт");
    EXPECT_EQ(w.StatusPanels[1]->text(), "Статус устройства: ОК");
    EXPECT_EQ(w.edit_hub_version->text(), "1.00");
    EXPECT_EQ(w.edit_dev_name[1]->text(), "Sensor 3");
    EXPECT_EQ(w.cmb_dev_bits[2]->currentText(), "16");
    EXPECT_EQ(w.cmb_dev_group[0]->currentText(), "1");
    // Slot 0 shows the three points of the simulator's table, and its table button enables. Slot 3
    // has no sensor, so its button stays disabled.
    EXPECT_EQ(w.edit_table_len[0]->text(), "3");
    EXPECT_TRUE(w.btn_open_table[0]->isEnabled());
    EXPECT_FALSE(w.btn_open_table[3]->isEnabled());
    EXPECT_FALSE(w.session().SettingsModified()) << "showing the blocks changes nothing";
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());

    // Each edit marks the settings modified. A write that raises no message clears the mark.
    w.edit_dev_name[1]->setText("Left tank");
    w.spin_dev_to[2]->setValue(9);
    EXPECT_TRUE(w.session().SettingsModified());
    w.btn_hub_write->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty()) << bench.dialogs.messages().join("; ").toStdString();
    EXPECT_FALSE(w.session().SettingsModified());
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        // The raw blocks in the simulator now hold the new name and the timeout of 9, so one write
        // carried changes from both blocks.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.data[32 + 16])), "Left tank");
        EXPECT_EQ(s.settings[16 + 2 * 12 + 3], 9);
    });
    // The progress bar returns to 0 once the write is over.
    EXPECT_EQ(w.ProgressBar1->value(), 0);
}

TEST(Hrm2MainWindow, EditorIsChosenByGroupSizeAndNeedsTheSettingsWritten)
{
    // Slots 0 and 1 form a group of two, slot 2 stands alone, and slots 3 to 5 form a group of
    // three.
    WindowBench bench(
        HubBench::config(115200, 1, {{2, 10, 1}, {3, 12, 1}, {4, 16, 0}, {5, 14, 2}, {6, 12, 2}, {7, 10, 2}}));
    TForm1& w = bench.show();
    bench.connect();
    // The editor depends on group size: a group of two opens Form_Tare2, a lone sensor opens
    // Form_Tare1 and a group of three opens Form_Tare3. Slot 4 opens its whole group's editor.
    EXPECT_EQ(editorOpenedBy(w.btn_open_table[0]), "Form_Tare2");
    EXPECT_EQ(editorOpenedBy(w.btn_open_table[1]), "Form_Tare2");
    EXPECT_EQ(editorOpenedBy(w.btn_open_table[2]), "Form_Tare1");
    EXPECT_EQ(editorOpenedBy(w.btn_open_table[4]), "Form_Tare3");
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());

    // Changed settings: "No" opens nothing and writes nothing; "Yes" writes the hub first.
    w.edit_dev_name[2]->setText("Right");
    // The traffic is cleared so the 0x6C count starts at zero for the two clicks below.
    bench.sim.traffic().clear();
    // The changed name makes the button ask whether to write first. "No" is queued before the
    // click so the question is answered at once.
    bench.dialogs.pushButton(QMessageBox::No);
    EXPECT_EQ(editorOpenedBy(w.btn_open_table[2]), "");
    ASSERT_EQ(bench.dialogs.messages().size(), 1);
    EXPECT_EQ(bench.dialogs.messages()[0],
              "Перед открытием тарировочной таблицы, необходимо записать настройки в концентратор.\n"
              "Записать настройки сейчас?");
    EXPECT_EQ(requestsOf(bench.sim.traffic(), 0x6C), 0u);
    bench.dialogs.pushButton(QMessageBox::Yes);
    // After "Yes" there is exactly one 0x6C request, the editor opens, and the settings are no
    // longer marked modified.
    EXPECT_EQ(editorOpenedBy(w.btn_open_table[2]), "Form_Tare1");
    EXPECT_EQ(requestsOf(bench.sim.traffic(), 0x6C), 1u);
    EXPECT_FALSE(w.session().SettingsModified());
}

TEST(Hrm2MainWindow, DeviceParamsPageShowsThePassportAndWritesAddressAndSpeed)
{
    WindowBench bench(HubBench::config(19200));
    // The passport date is put into the simulator's state before the window shows and connects.
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        s.year = 22;
        s.month = 5;
        s.day = 11;
    });
    TForm1& w = bench.show();
    // The parameters write stays disabled until a connection exists.
    EXPECT_FALSE(w.btn_params_write->isEnabled());
    bench.connect();
    w.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(w.PageControl1->currentIndex(), 2);
    EXPECT_EQ(w.edit_ver->text(), "1.10");
    EXPECT_EQ(w.edit_date->text(), "120622");
    EXPECT_EQ(w.edit_sn->text(), "120622");
    EXPECT_EQ(w.cmb_baud2->currentText(), "19200");
    EXPECT_EQ(w.spin_addr2->value(), 1);
    // Percent mode is the default, which keeps the absolute-step combo disabled until rb_Absolut
    // is chosen.
    EXPECT_TRUE(w.rb_Percent->isChecked());
    EXPECT_FALSE(w.cmb_Absolut->isEnabled());
    ASSERT_TRUE(w.btn_params_write->isEnabled());

    w.spin_addr2->setValue(42);
    w.cmb_baud2->setCurrentIndex(w.cmb_baud2->findText("57600"));
    w.rb_Absolut->setChecked(true);
    EXPECT_TRUE(w.cmb_Absolut->isEnabled());
    w.cmb_Absolut->setCurrentIndex(3);
    w.btn_params_write->click();
    EXPECT_TRUE(bench.dialogs.messages().isEmpty()) << bench.dialogs.messages().join("; ").toStdString();
    // The first page's address and speed fields and the ini file all follow the written values, so
    // the next open uses them.
    EXPECT_EQ(w.edit_addr->text(), "42");
    EXPECT_EQ(w.cmb_BAUD->currentText(), "57600");
    const lqtool::UartSettings saved = lqtool::ReadUartSettings(bench.dir.file("HRM2_Install.ini"));
    EXPECT_EQ(saved.ADDR, 42u);
    EXPECT_EQ(saved.BAUD, 57600u);
    // The simulator takes the new speed only after its acknowledgement has gone out, so the test
    // waits for the change rather than checking at once.
    ASSERT_TRUE(waitUntil([&] { return bench.hub().baud() == 57600; }));
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        EXPECT_EQ(s.address, 42);
        EXPECT_EQ(platform::getU16(&s.settings[3]), 1000);
    });
    // The port follows the hub: the page reads it again at its new address and speed.
    w.PageControl1->setCurrentIndex(1);
    w.PageControl1->setCurrentIndex(2);
    EXPECT_EQ(w.spin_addr2->value(), 42);
    EXPECT_EQ(w.cmb_baud2->currentText(), "57600");
    EXPECT_EQ(w.cmb_Absolut->currentText(), "1 л/бит");
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
}

TEST(Hrm2MainWindow, PageStaysWhileAnExchangeRuns)
{
    WindowBench bench(HubBench::config(115200, 1, {{2, 10, 0}}));
    TForm1& w = bench.show();
    bench.connect();
    int pageDuringRead = -1;
    // The single-shot timer fires only once the read's exchange processes events. The switch to
    // page 0 is therefore attempted mid-read and is refused, leaving page 1.
    QTimer::singleShot(0, [&] {
        w.PageControl1->setCurrentIndex(0);
        pageDuringRead = w.PageControl1->currentIndex();
    });
    w.btn_hub_read->click();
    EXPECT_EQ(pageDuringRead, 1);
    EXPECT_EQ(w.PageControl1->currentIndex(), 1);
    w.PageControl1->setCurrentIndex(0);
    // Once the read has returned, the page changes freely.
    EXPECT_EQ(w.PageControl1->currentIndex(), 0) << "the read is over";
}

// A point of code 0 and 1 l in a 150,000 l tank would be kept as code 0 and 0 l, where the hub's
// table ends: "Записать" names it as the editor shows it and why, and writes nothing.
TEST(Hrm2MainWindow, APointTheVolumeKeepsAsTheTablesEndIsNotWritten)
{
    WindowBench bench(HubBench::config(115200, 1, {{2, 16, 0}}));
    TForm1& w = bench.show();
    bench.connect();
    // The first point is code 0 at 1 l. The last is at 150000 l, which the editor's "Yes" copies
    // into the slot's volume.
    const std::string book =
        writeTareWorkbook(bench.dir.file("large.xlsx"), {{"1", "0"}, {"50000", "1000"}, {"150000", "2000"}});
    // The callback runs once the editor is modal. pushText answers the import's file dialog, and
    // "Yes" answers the question OK asks about the volume.
    testsupport::whenModal<hrm2::HubTareEditor>([&](hrm2::HubTareEditor& e) {
        bench.dialogs.pushText(QString::fromStdString(book));
        e.column(0).table->imp->click();
        bench.dialogs.pushButton(QMessageBox::Yes);  // the volume
        e.btn_OK->click();
    });
    w.btn_open_table[0]->click();
    EXPECT_EQ(w.edit_table_len[0]->text(), "3");
    EXPECT_EQ(w.edit_dev_vol[0]->text(), "150000.0");
    // The expected text is built from the session's own template, so only the arguments are under
    // test here.
    expectHubWriteRefused(bench, lqtool::FormatText(w.session().texts().msg_liters_stored_as_zero,
                                                    {std::string("1.0"), std::string("150000.0"),
                                                     std::string("1.2"), '\n', 0, 1}));
}

// A hub, or a hub file, that holds code 0 and 0 l before other points of a slot: the slot's count
// and its editor's rows agree, that point in its place (the single and the group editor alike),
// and "Записать" names its row; once the row is deleted the write goes through.
TEST(Hrm2MainWindow, AnEmptyPointBeforeOthersIsTheEditorsRowTheWriteNames)
{
    const struct {
        const char* what;
        std::vector<sim::Hrm2Sensor::Config> sensors;
        bool fromFile;
    } cases[] = {
        {"the hub, one sensor", {{2, 16, 0}}, false},
        {"a hub file, a group of two", {{2, 16, 1}, {3, 16, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowBench bench(HubBench::config(115200, 1, c.sensors));
        // held is computed on a copy: the state is restored afterwards, so in the file case the
        // simulator itself keeps its normal table.
        hrm2::HubBlocks held = bench.hub().withState([](sim::Hrm2Hub::State& s) {
            const sim::Hrm2Hub::State kept = s;
            hrm2::HubBlocks b = withEmptyFirstPoint(s);
            s = kept;
            return b;
        });
        // Only the hub case puts the empty point into the simulator; the file case brings it in
        // through btn_imp below.
        if (!c.fromFile)
            bench.hub().withState(withEmptyFirstPoint);
        TForm1& w = bench.show();
        bench.connect();
        if (c.fromFile) {
            const std::string file = bench.dir.file("empty-first.hbd");
            testsupport::writeFile(file, hrm2::HbdFileBytes(held));
            bench.dialogs.pushText(QString::fromStdString(file));
            w.btn_imp->click();
        }
        // The 0 l, code 0 point is counted either way, so the count shows 3 and agrees with the
        // editor's rows.
        EXPECT_EQ(w.edit_table_len[0]->text(), "3");
        expectHubWriteRefused(bench, lqtool::FormatText(w.session().texts().msg_zero_point_in_table, {'\n', 0, 1}));

        std::vector<std::string> rows;
        // Only the imported file leaves the settings modified. Opening the editor then asks to
        // write first, and "Yes" meets the same refusal before the editor opens.
        if (w.session().SettingsModified())
            bench.dialogs.pushButton(QMessageBox::Yes);  // write before the editor opens: refused again
        // The editor deletes row 1, the empty point, and answers "No" to the volume question so
        // the volume stays as it was.
        testsupport::whenModal<hrm2::HubTareEditor>([&](hrm2::HubTareEditor& e) {
            rows = rowsOf(e.grid(0));
            e.column(0).table->view->SelectRow(1);
            e.column(0).table->menuRem->trigger();
            bench.dialogs.pushButton(QMessageBox::No);  // the volumes
            e.btn_OK->click();
        });
        w.btn_open_table[0]->click();
        // The empty point sits in its own place as the first row, ahead of the slot's other
        // points.
        EXPECT_EQ(rows, (std::vector<std::string> {"0.0/0", "50.0/32767", "100.0/65535"}));
        EXPECT_EQ(w.edit_table_len[0]->text(), "2");

        bench.dialogs.clear();
        w.btn_hub_write->click();
        EXPECT_TRUE(bench.dialogs.messages().isEmpty()) << bench.dialogs.messages().join("; ").toStdString();
        // With the empty point gone, the write goes through and the hub's settings hold the count
        // of 2.
        bench.hub().withState([](sim::Hrm2Hub::State& s) { EXPECT_EQ(platform::getU16(&s.settings[16 + 8]), 2); });
    }
}
