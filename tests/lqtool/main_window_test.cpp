/*
 * Drives the tool's main window against a simulated LQ20 on a pty. Each test writes settings and
 * language files into a FormBench folder, shows the form, and checks widgets, the dialogs that
 * ScriptedDialogs records, the settings file, and the simulator's traffic and state. The helpers
 * build a 100-point table, cut the line at a chosen write request, open the tank page, and wait
 * for the reconnection that the poll's link check starts. The last two tests follow an interrupted
 * table write through a reconnection or a reopened port. They check that the page keeps the
 * fitter's table until a write stores it or the fitter takes the device's table instead.
 */
#include "tests/lqtool/core/lq20_bench.h"
#include "tests/lqtool/form_bench.h"

#include "src/lqtool/shared/uart_settings_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using lqtool::Unit_Main::TForm1;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A device's table: 100 points over 100 l.
sensor::HubDataV2 hundredPoints()
{
    // The length, volume and point count are set before the points, and seal() runs only after
    // every field is set; the tests later require isValid() of tables like this one.
    sensor::HubDataV2 hub;
    hub.setLength(sensor::HubDataV2::kSize);
    hub.setTankVolume(100.0f);
    hub.setPointCount(100);
    for (uint16_t i = 0; i < 100; ++i)
        hub.setPoint(i, static_cast<uint16_t>(100 * (i + 1)), static_cast<uint16_t>(i * 65535 / 100));
    hub.seal();
    return hub;
}

// The write's request that `fault` names goes unanswered, and the line is dead from the error box
// on, so the poll that follows hands over to the link check; a poll the page sent before the write
// is answered.
void cutLineAtWrite(Lq20Bench& lq, testsupport::ScriptedDialogs& dialogs, const sim::Fault& fault)
{
    // The caller's fault decides which request of the write goes unanswered.
    lq.sim.faults().add(fault);
    // The lambda holds lq by reference and silences the line again on every dialog. Tests
    // therefore clear it with onRequest({}) before clearing the faults; otherwise the next message
    // box would cut the line once more.
    dialogs.onRequest([&lq](const platform::DialogRequest&) { lq.sim.faults().add({sim::FaultKind::Silence, -1, -1}); });
}

// A device holding hundredPoints() with its table output on, the form connected to it and its tank
// page read.
bool openOnTankPage(Lq20Bench& lq, FormBench& bench)
{
    lq.device().withState([](sim::Lq20Device::State& s) {
        s.hubData = hundredPoints();
        s.flags2 = 0x08;
    });
    // The port, baud and address match the Lq20Bench default config, so pressing Open reaches the
    // simulator.
    writeFile(bench.ini(), "[UART]\nNUM=" + lq.sim.path() + "\nBAUD=115200\nADDR=1\n");
    TForm1& f = bench.show();
    f.BtnOpen->click();
    // The serial number in the info field shows the first page was read; failure is returned
    // rather than asserted, so the caller's ASSERT reports it.
    if (!waitUntil([&] { return f.EditLQ20_v100_SN->text() == "004321"; }))
        return false;
    // Switching to the tank page locks it while the table is read, so the wait for the unlock
    // means the table is on the page.
    f.PageControl1->setCurrentIndex(TForm1::PageTare);
    return waitUntil([&] { return !f.pageLocked(); });
}

// The poll found the line dead and handed over to the link check, which asks for the device's
// information until it answers.
bool linkChecked(Lq20Bench& lq)
{
    // Every request logged since the log was last cleared is scanned; callers clear it just before
    // the write, so earlier traffic does not match.
    const auto requests = lq.sim.traffic().requests();
    return std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r[2] == 0x41; });
}

// The tool connected again: the pages made anew, with a record of their own.
bool pagesMadeAnew(TForm1& f, const std::shared_ptr<lqtool::DeviceRecord>& before)
{
    // The record must be non-null and a different object from the one noted before the cut, with
    // the info page current; only then has a new connection built the pages.
    return waitUntil(
        [&] {
            const auto now = f.commands().Record();
            return now && now != before && f.PageControl1->currentIndex() == TForm1::PageInfo;
        },
        10000);
}

}  // namespace

TEST(TForm1, StartsWithDefaultsWhenNoFilesExist)
{
    FormBench bench;
    TForm1& f = bench.show();
    // The title carries the program's name and version; the LQ25 check below shows it follows the
    // program.
    EXPECT_EQ(f.windowTitle(), "LQ20 Install v.1.0.0.3");
    // With no language file the language list stays empty.
    EXPECT_EQ(f.CmbLang->count(), 0);
    EXPECT_EQ(f.CmbBaud->currentText(), "19200");
    EXPECT_EQ(f.EditAddr->text(), "1");
    EXPECT_EQ(f.mailbox().settings().NUM, lqtool::kDefaultPort);
    EXPECT_EQ(f.StatusPanels[0]->text(), "Порт закрыт");
    EXPECT_EQ(f.StatusPanels[1]->text(), "Статус устройства: ОК");
    EXPECT_EQ(f.BtnOpen->text(), "Открыть");
    EXPECT_EQ(f.PageControl1->currentIndex(), 0);
    EXPECT_TRUE(f.PageControl1->isTabVisible(0));
    // Before a connection, only the program page's tab is visible.
    for (int i = 1; i < TForm1::PageCount; ++i)
        EXPECT_FALSE(f.PageControl1->isTabVisible(i)) << i;
    EXPECT_EQ(f.CmbLQ20_v100_MlPerBit->count(), 5);
    EXPECT_EQ(f.CmbLQ20_v100_MlPerBit->itemText(4), "10л/бит");
    EXPECT_TRUE(bench.dialogs.requests().empty());

    FormBench lq25(lqtool::kLq25Program);
    EXPECT_EQ(lq25.show().windowTitle(), "LQ25 Install v.1.0.0.4");
    // Both file paths are the program's name plus an extension in the bench folder.
    EXPECT_EQ(lq25.form->iniPath().toStdString(), lq25.ini());
    EXPECT_EQ(lq25.form->lngPath().toStdString(), lq25.lng());
}

TEST(TForm1, LanguageFileNamesTheLanguagesAndCaptionsControlsByName)
{
    FormBench bench;
    // LANG3 is missing, and the list below holds two languages, so LANG4 after the gap is not
    // read. Only the SELECTED section's keys are applied to the controls.
    writeFile(bench.lng(), "[LANG]\nSELECTED=Russian\nLANG1=English\nLANG2=Russian\nLANG4=Deutsch\n"
                           "[English]\nBtnOpen=Open\n"
                           "[Russian]\nBtnOpen=Открыть порт\nGroupBoxPort=Порт и скорость\nTsProgram=Программа!\n"
                           "LabelCom=COM-порт\nChkLQ20_v100_HubActive=Таблица включена\nBtnClose=\n"
                           "sta_port_closed=Закрыт\nstr_CmbBits0=10 разрядов\n");
    TForm1& f = bench.show();
    ASSERT_EQ(f.CmbLang->count(), 2);
    EXPECT_EQ(f.CmbLang->itemText(0), "English");
    EXPECT_EQ(f.CmbLang->currentText(), "Russian");
    EXPECT_EQ(child<QPushButton>(f, "BtnOpen")->text(), "Открыть порт");
    EXPECT_EQ(child<QGroupBox>(f, "GroupBoxPort")->title(), "Порт и скорость");
    EXPECT_EQ(f.PageControl1->tabText(0), "Программа!");
    EXPECT_EQ(child<QLabel>(f, "LabelCom")->text(), "COM-порт");
    EXPECT_EQ(child<QCheckBox>(f, "ChkLQ20_v100_HubActive")->text(), "Таблица включена");
    EXPECT_EQ(child<QPushButton>(f, "BtnClose")->text(), "Закрыть");  // an empty key keeps the caption
    EXPECT_EQ(f.StatusPanels[0]->text(), "Закрыт");
    EXPECT_EQ(f.CmbLQ20_v100_Bits2->itemText(0), "10 разрядов");
    // A key the section lacks keeps the built-in text.
    EXPECT_EQ(f.CmbLQ20_v100_Bits2->itemText(1), "12 бит");
    EXPECT_TRUE(bench.dialogs.requests().empty());  // filling the list is not a choice

    // Choosing a language rewrites SELECTED in the file and asks for a restart; the captions are
    // not changed now.
    f.CmbLang->setCurrentIndex(0);
    ASSERT_EQ(bench.dialogs.messages(),
              QStringList {"Необходимо перезапустить программу, чтобы изменения вступили в силу"});
    EXPECT_NE(readFile(bench.lng()).find("SELECTED=English"), std::string::npos);
    EXPECT_EQ(f.BtnOpen->text(), "Открыть порт");  // takes effect at the next start
}

// Qt's texts follow the tool's: the built-in Russian ones where the file has no section for the
// chosen language, the section's language where Qt knows its name, else the desktop's.
TEST(TForm1, QtsOwnDialogsSpeakTheLanguageOfTheToolsTexts)
{
    // Each case starts a fresh form in its own folder, and the Qt texts are read as that start-up
    // installed them.
    struct Case {
        const char* name;
        const char* lng;  // none: no language file
        QStringList yesNo;
        QStringList openDialog;  // the title and the file-name label
    };
    const QStringList russian = {"&Да", "&Нет"};
    const QStringList russianOpen = {"Открыть", "&Имя файла:"};
    const Case cases[] = {
        {"English name", "[LANG]\nSELECTED=Russian\n[Russian]\nBtnOpen=Открыть\n", russian, russianOpen},
        {"no section of its texts", "[LANG]\nSELECTED=English\n", russian, russianOpen},
        {"own name", "[LANG]\nSELECTED=Українська\n[Українська]\nBtnOpen=Відкрити\n", {"Т&ак", "&Ні"},
         {"Відкрити", "&Ім'я файлу:"}},
        {"no file", nullptr, russian, russianOpen},
        // The tests' desktop speaks English.
        {"no language Qt knows", "[LANG]\nSELECTED=Elvish\n[Elvish]\nBtnOpen=Edro\n", {"&Yes", "&No"},
         {"Open", "File &name:"}},
    };
    // The cases cover four outcomes: a section named in English, a file without the chosen
    // section, a name Qt knows in its own language, and no file at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormBench bench;
        if (c.lng)
            writeFile(bench.lng(), c.lng);
        bench.show();
        EXPECT_EQ(testsupport::yesNoTexts(), c.yesNo);
        EXPECT_EQ(testsupport::openDialogTexts(), c.openDialog);
    }
}

TEST(TForm1, AddressIsClampedAndEveryLinkSettingSaved)
{
    FormBench bench;
    // ADDR=300 is over the limit and is clamped to 255 on load, while the port name is kept even
    // though the system does not list it.
    writeFile(bench.ini(), "[UART]\nNUM=/dev/pts/77\nBAUD=9600\nADDR=300\n");
    TForm1& f = bench.show();
    EXPECT_EQ(f.EditAddr->text(), "255");
    EXPECT_EQ(f.CmbBaud->currentText(), "9600");
    EXPECT_EQ(f.CmbCom->currentIndex(), -1);  // not a port the system lists
    EXPECT_EQ(f.mailbox().settings().NUM, "/dev/pts/77");

    struct Case {
        QString typed, shown;
        uint32_t stored;
    };
    // The order matters: "abc" and "" cannot be parsed, so the field shows them but the stored
    // address stays at the 17 set by the case before.
    const Case cases[] = {{"300", "255", 255}, {"-5", "0", 0}, {"17", "17", 17}, {"abc", "abc", 17}, {"", "", 17}};
    // Each parsed entry is clamped to 0..255 and written to the settings and to the file at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f.EditAddr->setText(c.typed);
        EXPECT_EQ(f.EditAddr->text(), c.shown);
        EXPECT_EQ(f.mailbox().settings().ADDR, c.stored);
        EXPECT_EQ(lqtool::ReadUartSettings(bench.ini()).ADDR, c.stored);
    }
    // The up and down buttons stop at the limits: 254 goes to 255 and stays there, and 1 goes to 0
    // and stays there.
    f.EditAddr->setText("254");
    f.SbAddrUp->click();
    f.SbAddrUp->click();
    EXPECT_EQ(f.EditAddr->text(), "255");
    f.EditAddr->setText("1");
    f.SbAddrDown->click();
    f.SbAddrDown->click();
    EXPECT_EQ(f.EditAddr->text(), "0");
    EXPECT_EQ(lqtool::ReadUartSettings(bench.ini()).ADDR, 0u);

    // Changing the baud saves at once, and the saved port name is left as it was.
    f.CmbBaud->setCurrentIndex(f.CmbBaud->findText("115200"));
    EXPECT_EQ(lqtool::ReadUartSettings(bench.ini()).BAUD, 115200u);
    EXPECT_EQ(lqtool::ReadUartSettings(bench.ini()).NUM, "/dev/pts/77");
}

TEST(TForm1, ConnectsToTheDeviceAndFillsItsPages)
{
    // Address 3 matches the ADDR below, so the form reaches this device.
    Lq20Bench lq(Lq20Bench::config(115200, 3));
    lq.device().withState([](sim::Lq20Device::State& s) {
        s.flags |= 0x80;  // 12 bits
        // 4095 is the largest 12-bit code, so the level equals the maximum shown on the info page.
        s.levelN = 4095;
    });
    // The variable is set only around show(), the start-up that fills the port list, so the pty
    // can be selected there.
    setenv("SERIAL_EXTRA_PORTS", lq.sim.path().c_str(), 1);
    FormBench bench;
    writeFile(bench.ini(), "[UART]\nNUM=" + lq.sim.path() + "\nBAUD=115200\nADDR=3\n");
    TForm1& f = bench.show();
    unsetenv("SERIAL_EXTRA_PORTS");
    EXPECT_EQ(f.CmbCom->currentText().toStdString(), lq.sim.path());

    f.BtnOpen->click();
    // The level field reads 4095 only once the info page is filled, and connecting makes every
    // page visible.
    ASSERT_TRUE(waitUntil([&] { return f.EditLQ20_v100_NData->text() == "4095"; }));
    EXPECT_EQ(f.PageControl1->currentIndex(), TForm1::PageInfo);
    for (int i = 0; i < TForm1::PageCount; ++i)
        EXPECT_TRUE(f.PageControl1->isTabVisible(i)) << i;
    EXPECT_EQ(f.StatusPanels[0]->text(), "Порт открыт");
    EXPECT_EQ(f.EditLQ20_v100_SN->text(), "004321");
    EXPECT_EQ(f.EditLQ20_v100_Date->text(), "150319");
    EXPECT_EQ(f.EditLQ20_v100_Ver->text(), "1.20");
    EXPECT_EQ(f.EditLQ20_v100_Addr->text(), "3");
    EXPECT_EQ(f.EditLQ20_v100_Bits->text(), "12");
    EXPECT_EQ(f.EditLQ20_v100_Avrg->text(), "Вкл");
    EXPECT_EQ(f.LblLQ20_v100_Max->text(), "4095");
    EXPECT_EQ(f.ShapeLQ20_v100_Fuel->height(), 327);
    // The fuel bar is anchored at the bottom of its box, two pixels in, and grows upward.
    EXPECT_EQ(f.ShapeLQ20_v100_Fuel->geometry().bottom(), f.ShapeLQ20_v100_Box->height() - 2);

    f.PageControl1->setCurrentIndex(TForm1::PageParams);
    // Each page reads its values from the device when it becomes current, so the test waits for a
    // known value after each switch.
    ASSERT_TRUE(waitUntil([&] { return f.SpinLQ20_v100_Addr2->value() == 3; }));
    EXPECT_EQ(f.CmbLQ20_v100_Baud2->currentText(), "115200");
    EXPECT_EQ(f.CmbLQ20_v100_Bits2->currentIndex(), 1);
    EXPECT_FALSE(f.SpinLQ20_v100_Interval2->isEnabled());  // periodic output off
    f.ChkLQ20_v100_Periodic2->setChecked(true);
    // The interval spin box follows the periodic check box.
    EXPECT_TRUE(f.SpinLQ20_v100_Interval2->isEnabled());

    f.PageControl1->setCurrentIndex(TForm1::PageSond);
    ASSERT_TRUE(waitUntil([&] { return f.EditLQ20_v100_CpuTmpr->text() == "31"; }));
    EXPECT_EQ(f.SpinLQ20_v100_SondLen->value(), 1000);
    EXPECT_EQ(f.EditLQ20_v100_Vcc->text(), "12.000");

    f.PageControl1->setCurrentIndex(TForm1::PageFullScale);
    ASSERT_TRUE(waitUntil([&] { return f.LblLQ20_v100_Fuel2->text() == "30000"; }));
    EXPECT_EQ(f.SpinLQ20_v100_ScaleC->value(), 65535);
    EXPECT_EQ(f.SpinLQ20_v100_ScaleN->value(), 4095);
    EXPECT_EQ(f.SpinLQ20_v100_ScaleF->value(), 1500);
    // Setting the offset in one unit recomputes it in the other three spin boxes.
    f.SpinLQ20_v100_OffsetF->setValue(1000);
    EXPECT_EQ(f.SpinLQ20_v100_OffsetC->value(), 32767);
    EXPECT_EQ(f.SpinLQ20_v100_OffsetN->value(), 2047);
    EXPECT_EQ(f.SpinLQ20_v100_OffsetP->value(), 49);
    f.BtnLQ20_v100_SetFSMScale->click();  // the current code becomes the scale end
    EXPECT_EQ(f.SpinLQ20_v100_ScaleC->value(), 30000);
    f.SpinLQ20_v100_ScaleC->setValue(100);
    // Start 32767 is above end 100, so the set is refused with a message.
    f.BtnLQ20_v100_SetFSM->click();
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Начало шкалы не может быть больше конца шкалы"});

    f.PageControl1->setCurrentIndex(TForm1::PageTare);
    // The page is locked at once while the table is read, and the set button stays disabled until
    // the read ends.
    EXPECT_TRUE(f.pageLocked());
    EXPECT_FALSE(f.BtnLQ20_v100_HubTareSet->isEnabled());
    // A tab switch during the read is undone, leaving the tank page current.
    f.PageControl1->setCurrentIndex(TForm1::PageInfo);  // refused while the table is read
    EXPECT_EQ(f.PageControl1->currentIndex(), TForm1::PageTare);
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
    EXPECT_TRUE(f.BtnLQ20_v100_HubTareSet->isEnabled());
    EXPECT_EQ(f.EditLQ20_v100_HubVersion->text(), "2.00");
    EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "0");

    f.PageControl1->setCurrentIndex(TForm1::PageProtocol);
    EXPECT_EQ(f.PageControl1->currentIndex(), TForm1::PageProtocol);
    // The mailbox must hold no pending command, and queued events must run, before the request
    // count is taken.
    ASSERT_TRUE(waitUntil([&] { return f.mailbox().slot() == lqtool::CmdEmpty; }));
    QApplication::processEvents();
    const size_t quiet = lq.sim.traffic().requests().size();
    // 400 ms without a new request shows the protocol page starts no poll.
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return lq.sim.traffic().requests().size() == quiet; },
                                          std::chrono::milliseconds(400)));
    EXPECT_EQ(lq.sim.traffic().requests().size(), quiet);  // no poll on the protocol page

    // Closing returns to the program page, hides the device pages and drops the record.
    f.BtnClose->click();
    ASSERT_TRUE(waitUntil([&] { return f.PageControl1->currentIndex() == TForm1::PageProgram; }));
    EXPECT_EQ(f.StatusPanels[0]->text(), "Порт закрыт");
    EXPECT_FALSE(f.PageControl1->isTabVisible(TForm1::PageInfo));
    EXPECT_EQ(f.commands().Record(), nullptr);
}

TEST(TForm1, TankTableWriteLocksThePageAndClosingWhilePollingEndsCleanly)
{
    Lq20Bench lq;
    FormBench bench;
    writeFile(bench.ini(), "[UART]\nNUM=" + lq.sim.path() + "\nBAUD=115200\nADDR=1\n");
    TForm1& f = bench.show();
    f.BtnOpen->click();
    ASSERT_TRUE(waitUntil([&] { return f.EditLQ20_v100_SN->text() == "004321"; }));
    f.PageControl1->setCurrentIndex(TForm1::PageTare);
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));

    f.EditLQ20_v100_HubVolume->setText("250");
    f.ChkLQ20_v100_HubActive->setChecked(true);
    f.CmbLQ20_v100_MlPerBit->setCurrentIndex(1);
    // The traffic is cleared so the check below sees only requests from the refused write.
    lq.sim.traffic().clear();
    // The table holds no point: the output is not turned over to it.
    f.BtnLQ20_v100_HubTareSet->click();
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
    EXPECT_EQ(bench.dialogs.messages(),
              QStringList {QString::fromStdString(f.texts().msg_tank_table_empty_hub_active)});
    for (const auto& request : lq.sim.traffic().requests())
        EXPECT_EQ(request[2], 0x06);  // the page's poll alone

    bench.dialogs.clear();
    // The point is put straight into the form's table, bypassing the editor, so the next write has
    // one point.
    f.commands().tarePoints()[0] = {500, 100.0f};
    f.BtnLQ20_v100_HubTareSet->click();
    // The page locks as soon as the write starts.
    EXPECT_TRUE(f.pageLocked());
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
    const sensor::HubDataV2 table = lq.device().withState([](sim::Lq20Device::State& s) { return s.hubData; });
    // The write stores the typed volume and the ml-per-bit choice (index 1 gives 10), and sets the
    // output bit because the box is checked.
    EXPECT_FLOAT_EQ(table.TankVolume(), 250.0f);
    EXPECT_EQ(table.MlPerBit(), 10);
    EXPECT_EQ(table.PointCount(), 1);
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(lq.device().withState([](sim::Lq20Device::State& s) { return s.flags2; }) & 0x08, 0x08);

    // "inf" parses as a float but is refused as a tank volume, before anything is sent.
    f.EditLQ20_v100_HubVolume->setText("inf");
    f.BtnLQ20_v100_HubTareSet->click();
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Неверный объем бака"});

    // Destroying the form while the tank page polls must stop every request: none arrive in the
    // 300 ms after.
    bench.form.reset();  // while the tank page polls
    const size_t after = lq.sim.traffic().requests().size();
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return lq.sim.traffic().requests().size() == after; },
                                          std::chrono::milliseconds(300)));
    EXPECT_EQ(lq.sim.traffic().requests().size(), after);
}

// "Установить" is cut short by the line; the line comes back, the tool reconnects and the table it
// reads back fails its check word. The page still shows the fitter's table, and the write the
// message asks for stores it.
TEST(TForm1, ARepeatedTableWriteAfterACutLineStoresTheFittersTable)
{
    Lq20Bench lq;
    const sensor::HubDataV2 hundred = hundredPoints();
    FormBench bench;
    ASSERT_TRUE(openOnTankPage(lq, bench));
    TForm1& f = *bench.form;
    ASSERT_EQ(f.EditLQ20_v100_HubTableLen->text(), "100");
    ASSERT_TRUE(f.ChkLQ20_v100_HubActive->isChecked());
    // This copy of the page's table is compared with the table after the reconnection.
    const lqtool::TarePoints fitters = f.commands().tarePoints();

    // The line dies after the output switch and eight blocks.
    f.EditLQ20_v100_HubVolume->setText("200");
    lq.sim.traffic().clear();
    cutLineAtWrite(lq, bench.dialogs, {sim::FaultKind::Silence, 0x6E, -1, 0, 8});
    f.BtnLQ20_v100_HubTareSet->click();
    // The message appears only after the write gives up on its unanswered request, hence the
    // longer wait.
    ASSERT_TRUE(waitUntil([&] { return !bench.dialogs.messages().isEmpty(); }, 10000));
    EXPECT_EQ(bench.dialogs.messages(),
              QStringList {QString::fromStdString("Статус устройства: Устройство не отвечает\n" +
                                                  f.texts().msg_tank_table_write_interrupted)});
    ASSERT_TRUE(waitUntil([&] { return linkChecked(lq); }, 10000));
    const std::shared_ptr<lqtool::DeviceRecord> before = f.commands().Record();
    // The dialog hook is dropped before the faults are cleared, so the next message box does not
    // silence the line again.
    bench.dialogs.onRequest({});
    lq.sim.faults().clear();
    ASSERT_TRUE(pagesMadeAnew(f, before));

    bench.dialogs.clear();
    f.PageControl1->setCurrentIndex(TForm1::PageTare);
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
    // The read-back table fails its check word; the page still keeps the fitter's count, volume
    // and points instead of taking it.
    EXPECT_EQ(bench.dialogs.messages(), QStringList {"Неверная CRC структуры HUB_DATA"});
    EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "100");
    EXPECT_EQ(f.EditLQ20_v100_HubVolume->text(), "200");
    EXPECT_TRUE(f.commands().tarePoints() == fitters);

    bench.dialogs.clear();
    // The repeated write runs without a dialog and turns the output on.
    f.BtnLQ20_v100_HubTareSet->click();
    ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
    EXPECT_TRUE(bench.dialogs.messages().isEmpty());
    const auto [flags2, table] =
        lq.device().withState([](sim::Lq20Device::State& s) { return std::pair(s.flags2, s.hubData); });
    EXPECT_EQ(flags2 & 0x08, 0x08);
    ASSERT_TRUE(table.isValid());
    EXPECT_FLOAT_EQ(table.TankVolume(), 200.0f);
    ASSERT_EQ(table.PointCount(), 100);
    for (size_t i = 0; i < 100; ++i) {
        EXPECT_EQ(table.LevelCode(i), hundred.LevelCode(i)) << i;
        // Each fraction is litres * 65535 / volume, so the same litres in a 200 l tank give half
        // of the 100 l fraction. For i = 50: 32767 becomes 16383.5, within 1.
        EXPECT_NEAR(table.VolumeFraction(i), hundred.VolumeFraction(i) / 2.0, 1.0) << i;
    }
}

// "Установить" does not complete, and the device is read again: after the tool's own reconnection
// or the fitter's "Закрыть" and "Открыть". The page keeps what the fitter entered as not yet written
// and asks before the device's table replaces it; the repeated write stores the fitter's table with
// the output the box asks for.
TEST(TForm1, AReadAfterAnIncompleteTableWriteAsksBeforeTheDevicesTableReplacesTheFitters)
{
    // kSwitch and kBlock are the requests the fault targets: the output switch and a table block.
    constexpr int kSwitch = 0x6F, kBlock = 0x6E;
    struct Case {
        const char* what;
        sim::Fault cut;  // the write's request left unanswered
        int points;      // the fitter's table: 0 keeps the device's points, at 200 l
        bool reopen;     // the fitter closes and opens the port
        bool replace;    // the fitter's answer
        bool asked;
    };
    // The two fault kinds separate a request the device never takes from one it takes but does not
    // answer.
    const sim::FaultKind lost = sim::FaultKind::Unheard, unanswered = sim::FaultKind::Silence;
    const Case cases[] = {
        {"dead after the first switch", {lost, kBlock, -1}, 0, false, false, true},
        {"the first switch neither taken nor answered, the port reopened", {lost, kSwitch}, 0, true, false, true},
        {"the closing switch neither taken nor answered", {lost, kSwitch, 1, 0, 1}, 0, false, false, true},
        // Five points lie in the first blocks: the structure is whole after block 8, the output off.
        {"five points, dead after block 8", {lost, kBlock, -1, 0, 8}, 5, false, false, true},
        {"the closing switch taken, its answer lost", {unanswered, kSwitch, 1, 0, 1}, 0, false, false, false},
        {"the fitter takes the device's table", {lost, kBlock, -1}, 0, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lq20Bench lq;
        FormBench bench;
        ASSERT_TRUE(openOnTankPage(lq, bench));
        TForm1& f = *bench.form;
        ASSERT_EQ(f.EditLQ20_v100_HubTableLen->text(), "100");

        f.EditLQ20_v100_HubVolume->setText("200");
        // The points replace the whole table: point i has code 1000 * (i + 1) and 40 * (i + 1) l.
        // With 5 points the last is 5000 and 200 l, the full tank.
        if (c.points > 0) {
            f.commands().tarePoints().fill({});
            for (int i = 0; i < c.points; ++i)
                f.commands().tarePoints()[static_cast<size_t>(i)] = {static_cast<uint16_t>(1000 * (i + 1)),
                                                                       40.0f * static_cast<float>(i + 1)};
            // The count field must match the replaced points for the write to send that many.
            f.EditLQ20_v100_HubTableLen->setText(QString::number(c.points));
        }
        const lqtool::TarePoints fitters = f.commands().tarePoints();
        lq.sim.traffic().clear();
        cutLineAtWrite(lq, bench.dialogs, c.cut);
        f.BtnLQ20_v100_HubTareSet->click();
        ASSERT_TRUE(waitUntil([&] { return !bench.dialogs.messages().isEmpty(); }, 10000));
        // Once the error appears, the page marks its table as not yet written.
        EXPECT_TRUE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
        const std::shared_ptr<lqtool::DeviceRecord> before = f.commands().Record();
        // Closing the port, or waiting for the link check, both lead to a fresh read of the device
        // before the tank page opens again.
        if (c.reopen) {
            f.BtnClose->click();
            ASSERT_TRUE(waitUntil([&] { return f.PageControl1->currentIndex() == TForm1::PageProgram; }, 10000));
        } else {
            ASSERT_TRUE(waitUntil([&] { return linkChecked(lq); }, 10000));
        }
        // The hook is dropped before the faults are cleared, as in the test above.
        bench.dialogs.onRequest({});
        lq.sim.faults().clear();
        if (c.reopen)
            f.BtnOpen->click();
        ASSERT_TRUE(pagesMadeAnew(f, before));

        bench.dialogs.clear();
        // The answer is queued before the switch, since the question comes during the tank page's
        // read.
        bench.dialogs.pushButton(c.replace ? QMessageBox::Yes : QMessageBox::No);
        f.PageControl1->setCurrentIndex(TForm1::PageTare);
        ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
        const QStringList asked = {QString::fromStdString(f.texts().msg_tank_table_unwritten_replace)};
        EXPECT_EQ(bench.dialogs.messages(), c.asked ? asked : QStringList {});
        // "Yes" puts the device's table on the page as read now and clears the unwritten mark.
        if (c.replace) {
            EXPECT_EQ(f.EditLQ20_v100_HubTableLen->text(), "100");
            EXPECT_EQ(f.EditLQ20_v100_HubVolume->text(), "100.0");
            EXPECT_FALSE(f.ChkLQ20_v100_HubActive->isChecked());
            EXPECT_FALSE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
            EXPECT_FALSE(f.commands().tableUnwritten());
            continue;
        }
        // "No" keeps the fitter's volume and output choice; when no question was asked, the mark
        // is not shown either.
        EXPECT_EQ(f.EditLQ20_v100_HubVolume->text().toFloat(), 200.0f);
        EXPECT_TRUE(f.ChkLQ20_v100_HubActive->isChecked());
        if (c.asked) {
            EXPECT_TRUE(f.commands().tarePoints() == fitters);  // as entered, not as decoded
        }
        EXPECT_EQ(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f), c.asked);

        bench.dialogs.clear();
        // The repeated write must succeed without a dialog and clear the unwritten mark.
        f.BtnLQ20_v100_HubTareSet->click();
        ASSERT_TRUE(waitUntil([&] { return !f.pageLocked(); }));
        EXPECT_TRUE(bench.dialogs.messages().isEmpty());
        EXPECT_FALSE(f.LblLQ20_v100_HubUnwritten->isVisibleTo(&f));
        const auto [flags2, table] =
            lq.device().withState([](sim::Lq20Device::State& s) { return std::pair(s.flags2, s.hubData); });
        EXPECT_EQ(flags2 & 0x08, 0x08);
        ASSERT_TRUE(table.isValid());
        EXPECT_FLOAT_EQ(table.TankVolume(), 200.0f);
        // Cases without their own points keep the 100 points read at the start.
        const size_t count = c.points > 0 ? static_cast<size_t>(c.points) : 100;
        ASSERT_EQ(table.PointCount(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(table.LevelCode(i), fitters[i].code) << i;
            // The expected fraction is litres * 65535 / 200. For example, 40 l gives 13107.
            EXPECT_NEAR(table.VolumeFraction(i), fitters[i].litres * 65535.0 / 200.0, 1.0) << i;
        }
    }
}
