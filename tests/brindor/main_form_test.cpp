/*
 * Tests of the main form as a whole, each built through the Forms fixture with its own settings
 * store. Some check settings read at start and written on close, including settings files the
 * store must refuse; some check language switching, captions and that pages and status panels lie
 * whole within the form. The rest open the port on a simulated sensor, wait with waitUntil up to
 * kReplyWaitMs, and read the exchange back from the terminal form's Memo1 and the sensor's state.
 * ScriptedDialogs collects message boxes and input requests so nothing waits on a person, and
 * answers them as a test has queued.
 */
#include "tests/brindor/forms_fixture.h"

#include "src/brindor/about_box.h"
#include "src/brindor/language_ref.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/main_form.h"
#include "src/brindor/pages/calibration_page.h"
#include "src/brindor/pages/coordination_page.h"
#include "src/brindor/pages/engineering_checks_panel.h"
#include "src/brindor/pages/fsm_scale_page.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"
#include "src/brindor/pages/protocol_data_page.h"
#include "src/brindor/pages/up_down.h"
#include "src/brindor/probe_length_form.h"
#include "src/brindor/progress_form.h"
#include "src/brindor/terminal_form.h"
#include "src/brindor/texts/text_bindings.h"
#include "src/brindor/texts/ui_texts.h"

#include "tests/support/hostile_file.h"
#include "tests/support/modal_steps.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

#include <fstream>

namespace {

using brindortest::kReplyWaitMs;
using testsupport::waitUntil;
using brindor::TForm1;
using brindortest::Forms;

// Every visible control of the page lies within it at no less than its smallest size, and the
// page lies within the form, above its status bar.
void expectWholeWithinTheForm(const TForm1& m, const QWidget* page)
{
    // The page's rectangle is mapped into form coordinates so it can be compared with the form and
    // its status bar.
    const QRect onForm(page->mapTo(&m, QPoint()), page->size());
    EXPECT_TRUE(m.rect().contains(onForm));
    EXPECT_LT(onForm.bottom(), m.statusBar()->geometry().top());
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        // Hidden, unnamed and Qt-internal (qt_ prefixed) children are skipped, so only the page's
        // own named controls are measured.
        if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(page->rect().contains(QRect(w->mapTo(page, QPoint()), w->size())));
        const QSize least = w->minimumSizeHint();
        EXPECT_GE(w->width(), least.width());
        // A height-for-width widget needs a height that depends on its actual width, so that is
        // what it is compared with instead of its size hint.
        EXPECT_GE(w->height(), w->hasHeightForWidth() ? w->heightForWidth(w->width()) : least.height());
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            QStyleOptionFrame frame;
            frame.initFrom(edit);
            // The frame width has to be set for subElementRect to give the text area inside the
            // frame.
            frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
            const QRect text = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
            // The edit keeps two pixels either side of its text.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), text.width() - 4) << edit->text().toStdString();
        }
    }
}

TEST(MainForm, StartsFromItsSettingsAndStoresThemOnClosing)
{
    Forms f;
    brindor::MainFormSettings stored;
    // View 1 shows as N22 checked with N5 visible, and vallatguage 1 gives LanguageIndex 1 with
    // Rus1 checked and the Russian closed-port status.
    stored.View = 1;
    stored.RTS = true;
    stored.vallatguage = 1;
    f.store.writeMainForm(stored);
    f.start();
    TForm1& m = *f.form1;
    EXPECT_TRUE(m.N22->isChecked());
    EXPECT_TRUE(m.N5->isVisible());
    EXPECT_TRUE(m.cbRTS->isChecked());
    // The stored RTS reaches the port's properties; DTR stays off because it was stored false.
    EXPECT_TRUE(m.FPort.ComProp.EnableRTS);
    EXPECT_FALSE(m.FPort.ComProp.EnableDTR);
    EXPECT_EQ(brindor::LanguageIndex, 1);
    EXPECT_TRUE(m.Rus1->isChecked());
    EXPECT_EQ(m.StatusPanels[0]->text(), QString::fromUtf8("Порт закрыт"));

    // View, DTR and language are each changed before close, so each of the three read-back values
    // differs from what was stored.
    m.N21->trigger();
    m.cbDTR->setChecked(true);
    m.English1->trigger();
    m.close();
    const brindor::MainFormSettings s = f.store.readMainForm();
    EXPECT_EQ(s.View, 0);
    EXPECT_TRUE(s.RTS);
    EXPECT_TRUE(s.DTR);
    EXPECT_EQ(s.vallatguage, 0);
}

// QSettings would block the start in open() on a FIFO for ever and end it on a huge file: the
// store refuses such a file, the form starts with the defaults, and its close writes nothing over it.
// The fitter is told, once, that the settings are not being kept.
TEST(MainForm, ASettingsFileThatIsNoFileGivesTheDefaultsAndIsNeverWrittenOver)
{
    // Each hostile kind gets its own temp dir and dialogs, so the single-message check counts one
    // round only.
    for (const testsupport::Hostile kind : {testsupport::Hostile::Fifo, testsupport::Hostile::HugeSparseFile}) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        testsupport::ScriptedDialogs dialogs;
        testsupport::TempDir dir;
        const std::string path = dir.file("Brindor.ini");
        testsupport::makeHostile(kind, path);
        // The file's identity is taken before the form exists and compared after it is gone, so
        // any write or replacement by the close would show.
        const struct stat before = testsupport::identityOf(path);
        {
            // The inner scope destroys the form and store before the file is checked.
            brindor::SettingsStore store(QString::fromStdString(path));
            TForm1 m(store, QString::fromStdString(dir.file("FMSParameter.ini")));
            brindor::TForm3 terminal(&m);
            brindor::TAboutBox about(&m);
            m.attachForms(&terminal, &about);
            brindor::Language_Ref();
            m.show();
            EXPECT_TRUE(m.N21->isChecked());
            EXPECT_EQ(brindor::LanguageIndex, 0);
            // Switching the view gives the close something it would otherwise store.
            m.N22->trigger();
            m.close();
        }
        EXPECT_TRUE(testsupport::sameFile(testsupport::identityOf(path), before));
        // LanguageIndex is a global, reset here so the next round and later tests start from
        // English.
        brindor::LanguageIndex = 0;
        const QStringList shown = dialogs.messages();
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.front().startsWith(
            QStringLiteral("The settings could not be written to %1.\n").arg(QString::fromStdString(path))))
            << shown.front().toStdString();
    }
}

TEST(MainForm, AStoredPositionBeyondTheScreensIsFittedToThem)
{
    Forms f;
    brindor::MainFormSettings stored;
    // The extremes of int for left and top; the form must still come up inside the available
    // screen area.
    stored.Form1_Left = 2147483647;
    stored.Form1_Top = -2147483647;
    f.store.writeMainForm(stored);
    f.start();
    const QRect screen = f.form1->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(f.form1->pos())) << f.form1->x() << "," << f.form1->y();
}

TEST(MainForm, LanguageAndViewDefaultsAndOutOfRangeValues)
{
    // 0 writes nothing, so the defaults are read; -3 falls back to English and 7 is taken as
    // Russian, as the expectation below shows.
    for (int stored : {-3, 0, 1, 7}) {
        SCOPED_TRACE(stored);
        Forms f;
        if (stored != 0) {
            brindor::MainFormSettings s;
            s.vallatguage = stored;
            f.store.writeMainForm(s);
        }
        f.start();
        EXPECT_EQ(brindor::LanguageIndex, stored >= 1 ? 1 : 0);
        EXPECT_TRUE(f.form1->N21->isChecked());
        EXPECT_FALSE(f.form1->N5->isVisible());
        EXPECT_FALSE(f.form1->cbRTS->isVisibleTo(f.form1.get()));
    }
}

TEST(MainForm, CreationFillsTheListsAndHidesTheSensorPages)
{
    Forms f;
    // Written before start so the form reads Name3 for item 3; item 7 has no name and shows its
    // number.
    std::ofstream(f.dir.file("FMSParameter.ini")) << "[SET_FSN_PARAM]\nName3=abc\n";
    f.start();
    TForm1& m = *f.form1;
    EXPECT_EQ(m.TabSheet6->cbFMSCALCPARAM->itemText(3), QStringLiteral("abc"));
    EXPECT_EQ(m.TabSheet6->cbFMSCALCPARAM->itemText(7), QStringLiteral("7"));
    // The set-address list holds 256 entries with 255 chosen, the inclinometer list 255, and the
    // year list runs 1960 to 2008.
    EXPECT_EQ(m.TabSheet1->cbSetingAdres->count(), 256);
    EXPECT_EQ(m.TabSheet1->cbSetingAdres->currentText(), QStringLiteral("255"));
    EXPECT_EQ(m.TabSheet1->cbVisableIncAdr->count(), 255);
    EXPECT_EQ(m.TabSheet4->cbYear->itemText(0), QStringLiteral("1960"));
    EXPECT_EQ(m.TabSheet4->cbYear->itemText(m.TabSheet4->cbYear->count() - 1), QStringLiteral("2008"));
    EXPECT_EQ(m.TabSheet1->meSN->text(), QStringLiteral("000000"));
    EXPECT_FALSE(m.COM2->isEnabled());
    // Until a sensor is identified only the first tab is visible.
    for (int i = 1; i < m.PageControl->count(); ++i)
        EXPECT_FALSE(m.PageControl->isTabVisible(i)) << i;
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Brindor v.1.0.1.43"));
}

TEST(MainForm, LanguageSwitchRelabelsEveryFormAndQtsOwnDialogs)
{
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    // Index 3 is chosen before the switch so the test can see the choice survive the relabelling
    // in both directions.
    m.TabSheet2->cbFlesh->setCurrentIndex(3);
    m.Rus1->trigger();
    EXPECT_EQ(m.PageControl->tabText(0), QString::fromUtf8("Информация"));
    EXPECT_EQ(m.GroupBox5->title(), QString::fromUtf8("  Настройки порта  "));
    EXPECT_EQ(m.N1->title(), QString::fromUtf8("&Файл"));
    EXPECT_EQ(m.COM1->text(), QString::fromUtf8("Открыть COM порт"));
    EXPECT_EQ(f.form3->windowTitle(), QString::fromUtf8("Терминальное окно"));
    EXPECT_EQ(f.about->windowTitle(), QString::fromUtf8("О программе"));
    EXPECT_EQ(m.TabSheet2->cbFlesh->currentText(), QString::fromUtf8("440 (365мм < L < 455мм)"));
    // Qt's own Yes and No buttons follow the program's language too.
    EXPECT_EQ(testsupport::yesNoTexts(), (QStringList {"&Да", "&Нет"}));

    m.English1->trigger();
    EXPECT_EQ(testsupport::yesNoTexts(), (QStringList {"&Yes", "&No"}));
    EXPECT_FALSE(m.Rus1->isChecked());
    EXPECT_EQ(m.PageControl->tabText(0), QStringLiteral("Information"));
    EXPECT_EQ(m.PageControl->tabText(6), QStringLiteral("Data protocol"));
    EXPECT_EQ(m.GroupBox5->title(), QStringLiteral("  Port tuning  "));
    EXPECT_EQ(m.N2->title(), QStringLiteral("&Options"));
    EXPECT_EQ(m.N10->text(), QStringLiteral("About..."));
    EXPECT_EQ(m.bbDublComOpen->text(), QStringLiteral("Open"));
    EXPECT_EQ(f.form3->windowTitle(), QStringLiteral("Terminal windows"));
    EXPECT_EQ(f.about->windowTitle(), QStringLiteral("About Brindor"));
    EXPECT_EQ(m.TabSheet2->cbFlesh->currentIndex(), 3);
    EXPECT_EQ(m.TabSheet2->cbFlesh->currentText(), QStringLiteral("440 (365mm < L < 455mm)"));
}

TEST(MainForm, GeneralPageCaptionsFollowTheLanguageAndTellTheTwoAddressesApart)
{
    // Each case names a control on the pages with its expected caption in either language.
    struct Case {
        const char* control;
        const char* english;
        const char* russian;
    };
    // The identity and mode buttons and the search button have fixed Russian captions.
    const Case cases[] = {
        {"Label2", "Network address", "Сетевой адрес устройства"},
        {"lbNewAdres", "New network address", "Новый сетевой адрес"},
        {"Label43", "Network address", "Сетевой адрес"},
        {"Label70", "Mode frequency output", "Режим частотного выхода"},
        {"cbModeFreqOut", "On. Mode frequency output", "Вкл. Режим частотного выхода"},
        {"bbNewAdres", "Apply", "Применить"},
        {"bbReadAvtomod", "Reset", "Сброс"},
        {"bbResetRef", "Factory settings", "Заводские установки"},
        {"bbReadSN", "Обновить", "Обновить"},
        {"bbWriteSN", "Запись", "Запись"},
        {"bbPeriod", "Запись", "Запись"},
        {"bbConnect", "Авто поиск устройства", "Авто поиск устройства"},
    };
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    for (int language : {0, 1}) {
        (language == 1 ? m.Rus1 : m.English1)->trigger();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.control);
            // Exactly one control of that name may exist under the pages, so a duplicate name
            // fails here.
            const QList<QWidget*> found = m.PageControl->findChildren<QWidget*>(QLatin1String(c.control));
            ASSERT_EQ(found.size(), 1);
            QString text;
            if (auto* label = qobject_cast<QLabel*>(found[0]))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(found[0]))
                text = button->text();
            EXPECT_EQ(text, QString::fromUtf8(language == 1 ? c.russian : c.english));
        }
    }
    // The buddies tie each address label to its own control, which keeps the current and the new
    // address apart.
    EXPECT_EQ(m.TabSheet1->Label2->buddy(), m.TabSheet1->cbSetingAdres);
    EXPECT_EQ(m.TabSheet1->lbNewAdres->buddy(), m.TabSheet1->cbDublSetingAdres);
    EXPECT_EQ(m.TabSheet3->Label43->buddy(), m.TabSheet3->Label48);
    EXPECT_EQ(m.TabSheet3->Label70->buddy(), m.TabSheet3->Label71);
}

TEST(MainForm, TheLanguageSwitchCaptionsTheFormsOwnControlsNotThoseOfItsDialog)
{
    // The probe-length dialog reuses eight of the main form's names; made before the form's own
    // controls, its controls are the first a plain search by name meets.
    testsupport::TempDir dir;
    // A bare widget named TForm1 stands for the main form; the dialog is made first as its child,
    // then the page.
    brindor::SettingsStore store {QString::fromStdString(dir.file("Brindor.ini"))};
    QWidget form;
    form.setObjectName(QStringLiteral("TForm1"));
    brindor::TForm9 dialog(store, [](const brindor::ProbeConstants&) {}, &form);
    auto* page = new QWidget(&form);
    // The caption is a group box title, a button text or otherwise a label text.
    const auto caption = [](const QObject* control) {
        if (const auto* box = qobject_cast<const QGroupBox*>(control))
            return box->title();
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            return button->text();
        return qobject_cast<const QLabel*>(control)->text();
    };
    // Looks the expected text up in the binding table by form and control name; an unbound pair
    // gives an empty string.
    const auto boundText = [](const char* formName, const QString& control) {
        for (const brindor::TextBinding& b : brindor::textBindings())
            if (QLatin1String(b.form) == QLatin1String(formName) && QLatin1String(b.control) == control)
                return brindor::uiText(b.text);
        return QString();
    };
    const QStringList shared = {"GroupBox1", "Label1", "Label2", "Label7", "Label8", "BitBtn1", "BitBtn2", "BitBtn3"};
    // Labels with the eight shared names go on the page, after the dialog, so a plain search by
    // name meets the dialog's first.
    for (const QString& name : shared)
        (new QLabel(page))->setObjectName(name);

    // The dialog's captions are taken after its own texts are applied, as the baseline the form's
    // pass must leave alone.
    brindor::applyTexts(&dialog);
    QStringList dialogCaptions;
    for (const QString& name : shared)
        dialogCaptions << caption(dialog.findChild<QObject*>(name));
    EXPECT_EQ(dialog.Label7->text(), boundText("TForm9", QStringLiteral("Label7")));
    brindor::applyTexts(&form);
    for (int i = 0; i < shared.size(); ++i) {
        SCOPED_TRACE(shared[i].toStdString());
        // The page's labels must get the TForm1 texts while the dialog's same-named controls keep
        // their own.
        EXPECT_EQ(page->findChild<QLabel*>(shared[i])->text(), boundText("TForm1", shared[i]));
        EXPECT_EQ(caption(dialog.findChild<QObject*>(shared[i])), dialogCaptions[i]);
    }
}

TEST(MainForm, AProgrammaticAddressChoiceRunsNoHandlerButTheFittersDoes)
{
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    // Setting the address from code leaves the reset interval at 3000 ms and its label empty; only
    // the activated signal, as sent by a user choice, changes them.
    m.TabSheet1->setCurrentAddress(7);
    EXPECT_EQ(m.TabSheet1->currentAddress(), 7);
    EXPECT_EQ(m.machine->TimerReset.interval(), 3000);
    EXPECT_TRUE(m.TabSheet1->lbTimeReset->text().isEmpty());
    emit m.TabSheet1->cbSetingAdres->activated(7);
    // Choosing address 7 sets the reset interval to 5000 ms and the label to "5 s.".
    EXPECT_EQ(m.machine->TimerReset.interval(), 5000);
    EXPECT_EQ(m.TabSheet1->lbTimeReset->text(), QStringLiteral("5 s."));
}

TEST(MainForm, StartCheckUnderAPointLocaleKeepsTheProgramOpen)
{
    // English (US) uses a point as decimal separator; the default locale is put back to C at the
    // end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    f.form1->show();
    // The start check is over once TimerStartWindows is off; the form must still be shown and no
    // dialog asked for.
    ASSERT_TRUE(waitUntil([&] { return !f.form1->machine->TimerStartWindows.enabled(); }, kReplyWaitMs));
    EXPECT_FALSE(f.form1->machine->TimerStartWindows.enabled());
    EXPECT_TRUE(f.form1->isVisible());
    EXPECT_TRUE(dialogs.requests().empty());
    QLocale::setDefault(QLocale::c());
}

TEST(MainForm, OpensTheSimulatedSensorFindsItAndClosesAgain)
{
    brindortest::Sensor sensor(sim::PtyServer::Options {}, brindortest::sensorConfig(0x45));
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    // With no port listed, opening shows message 206 and goes no further.
    m.cbComNum->clear();
    m.COM1Click();
    EXPECT_EQ(dialogs.messages(), QStringList {brindor::uiText(206)});

    // A path that does not exist leaves the port closed, names the path in the status and keeps
    // the open item enabled.
    m.cbComNum->addItem(QStringLiteral("/dev/brindor-no-such-port"));
    m.COM1Click();
    EXPECT_FALSE(m.FPort.Connected());
    EXPECT_EQ(m.StatusPanels[0]->text(), QStringLiteral("Error port /dev/brindor-no-such-port"));
    EXPECT_TRUE(m.COM1->isEnabled());

    m.cbComNum->clear();
    m.cbComNum->addItem(QString::fromStdString(sensor.path()));
    m.COM1Click();
    EXPECT_TRUE(m.FPort.Connected());
    EXPECT_EQ(m.StatusPanels[0]->text(), QString::fromStdString(sensor.path()) + QStringLiteral(" successfully opened"));
    EXPECT_FALSE(m.COM1->isEnabled());
    // Six lines in the terminal cover the search request, its reply, the probe variant request and
    // the first poll.
    ASSERT_TRUE(waitUntil([&] { return f.form3->Memo1->blockCount() >= 6; }, kReplyWaitMs));
    const QStringList lines = f.form3->Memo1->toPlainText().split(QLatin1Char('\n'));
    // The first request goes to address FF with command 41, and the reply comes from address 01.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("<= 31  FF  41  ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("=> 3E   01   41   ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("<= 31  01  4D  ")));  // the probe variant of a KT 0800
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("<= 31  01  06  ")));  // polled at its own address
    EXPECT_FALSE(m.machine->TimerStart.enabled());
    EXPECT_TRUE(m.PageControl->isVisibleTo(&m));
    EXPECT_FALSE(m.GroupBox5->isVisibleTo(&m));

    // Closing brings the port settings back and stops the data poll.
    m.COM2Click();
    EXPECT_FALSE(m.FPort.Connected());
    EXPECT_TRUE(m.COM1->isEnabled());
    EXPECT_TRUE(m.GroupBox5->isVisibleTo(&m));
    EXPECT_FALSE(m.machine->TimerReadData.enabled());
    EXPECT_EQ(m.StatusPanels[0]->text(), QStringLiteral("Port closed"));
}

TEST(MainForm, TerminalMenuItemFollowsTheWindow)
{
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    // N5 opens the terminal; closing the terminal window itself must uncheck the item and restore
    // its caption.
    m.N5Click();
    EXPECT_TRUE(f.form3->isVisible());
    EXPECT_TRUE(m.N5->isChecked());
    EXPECT_EQ(m.N5->text(), QStringLiteral("Hide terminal windows"));
    f.form3->close();
    EXPECT_FALSE(f.form3->isVisible());
    EXPECT_FALSE(m.N5->isChecked());
    EXPECT_EQ(m.N5->text(), QStringLiteral("&Show terminal window"));
}

TEST(MainForm, IdentifiesTheSensorAndAppliesItsGeneralParametersOnTheWire)
{
    // Firmware 0x83 is shown as "v.8.3" and serial 12345 as the six digits "012345".
    auto config = brindortest::sensorConfig(0x83, 1);
    config.typeByte = 176;  // KW2
    config.serial = 12345;
    brindortest::Sensor sensor(sim::PtyServer::Options {}, config);
    sensor.device().withState([](sim::SensorDevice::State& s) {
        s.periodAuto = 4;
        s.reportModeA = 0x91;  // periodic, averaging, 19200, 12 bit
        s.reportMode2 = 0x48;  // hub, automatic FSM reference
        s.reportMode3 = 0x41;  // 16 bit, inclinometer output off
        s.inclinometerAddress = 3;
    });
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    f.open(sensor.path());
    // Waiting for the inclinometer address read means the values checked below have all arrived.
    ASSERT_TRUE(waitUntil([&] { return m.machine->reads.inclAddress; }, kReplyWaitMs));

    brindor::GeneralPage& g = *m.TabSheet1;
    EXPECT_EQ(g.edType->text(), QStringLiteral("KW2"));
    EXPECT_EQ(g.edVersionPo->text(), QStringLiteral("v.8.3"));
    EXPECT_EQ(g.meSN->text(), QStringLiteral("012345"));
    // The page shows the stored period plus one: 4 in the sensor reads as 5, and setting 10 below
    // stores 9.
    EXPECT_EQ(g.UpDown3->value(), 5);
    EXPECT_TRUE(g.cbCenter->isChecked());
    EXPECT_TRUE(g.widthItems[3]->isChecked());
    EXPECT_FALSE(g.cbModeIncl->isChecked());
    EXPECT_EQ(g.cbVisableIncAdr->currentIndex(), 3);
    EXPECT_TRUE(m.TabSheet6->cbHUBonOff->isChecked());
    EXPECT_TRUE(m.TabSheet6->rbFRMAutoRef->isChecked());
    // After identification the pages come in this order, with the page at index 1 hidden.
    const QWidget* order[] = {m.TabSheet3, m.TabSheet1, m.TabSheet6, m.TabSheet7, m.TabSheet4};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.PageControl->widget(i), order[i]) << i;
    EXPECT_FALSE(m.PageControl->isTabVisible(1));

    m.TabSheet3->BitBtn5->click();
    EXPECT_EQ(m.PageControl->currentWidget(), m.TabSheet1);
    // The general page stops the poll; the apply goes out once no reply is due.
    ASSERT_TRUE(waitUntil(
        [&] { return f.form3->Memo1->toPlainText().split(QLatin1Char('\n')).last().startsWith(QStringLiteral("=> ")); },
        kReplyWaitMs));
    // Only lines from here on are counted; mid(before - 1) starts at the last earlier line, which
    // is a reply and adds no code.
    const int before = f.form3->Memo1->blockCount();
    g.UpDown3->setValue(10);
    g.SpinEdit1->setValue(16);
    g.bbNewAdres->click();
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().isEmpty(); }, kReplyWaitMs));
    EXPECT_EQ(dialogs.messages(), QStringList {brindor::uiText(452)});

    std::vector<uint8_t> written;
    const QStringList lines = f.form3->Memo1->toPlainText().split(QLatin1Char('\n')).mid(before - 1);
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("<= ")))
            written.push_back(static_cast<uint8_t>(line.split(QStringLiteral("  ")).value(2).toInt(nullptr, 16)));
    using brindor::Comander;
    // The apply writes these seven commands in this order and no others.
    const std::vector<uint8_t> chain = {Comander.SET_ADDR,      Comander.SET_REP_MODE,     Comander.SET_AVRG_TIME,
                                        Comander.SET_PERIOD,    Comander.SET_REP_MODE_3,   Comander.SET_INCL_LAN_ADR,
                                        Comander.SET_AUTO_MODE};
    EXPECT_EQ(written, chain);
    sensor.device().withState([](sim::SensorDevice::State& s) {
        EXPECT_EQ(s.periodAuto, 9);
        EXPECT_EQ(s.timerAvanteg, 16);
        // The modes are written back as they were read, so the sensor's values stay as set above.
        EXPECT_EQ(s.reportModeA, 0x91);
        EXPECT_EQ(s.reportMode2, 0x48);
        EXPECT_EQ(s.reportMode3, 0x41);
        EXPECT_EQ(s.inclinometerAddress, 3);
    });

    // The identity reset asks for the password in a field that hides it.
    dialogs.pushCancel();
    g.bbOutput->click();
    const auto requests = dialogs.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().kind, platform::DialogRequest::Kind::InputText);
    EXPECT_TRUE(requests.back().hidden);
    // The port is closed before the fixture is torn down.
    m.COM2Click();
}

TEST(MainForm, TheEngineeringViewOffersTheReferenceSearchesAndTheChecks)
{
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    // N22 shows the reference search buttons and the checks panel; N21 hides them again.
    m.N22->trigger();
    EXPECT_TRUE(m.TabSheet2->bbCalZH->isVisibleTo(m.TabSheet2));
    EXPECT_TRUE(m.TabSheet1->checks->isVisibleTo(m.TabSheet1));
    m.N21->trigger();
    EXPECT_FALSE(m.TabSheet2->bbCalZL->isVisibleTo(m.TabSheet2));
    EXPECT_FALSE(m.TabSheet1->checks->bbZoom->isVisibleTo(m.TabSheet1));
}

TEST(MainForm, ProbeLengthSettingsCloseOnlyWithConstantsTheEstimateCanUse)
{
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    brindor::TForm9& settings = *m.Form9;
    m.N9->trigger();
    EXPECT_TRUE(settings.isVisible());
    // The constant is shown with a comma as decimal separator.
    EXPECT_EQ(settings.meCL->text(), QStringLiteral("0,01633"));
    // A zero constant is refused: the dialog stays open with one message, nothing is stored and
    // the machine keeps 0.01633.
    settings.meCL->setText(QStringLiteral("0,00000"));
    settings.BitBtn1->click();
    EXPECT_TRUE(settings.isVisible());
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(f.store.value(brindor::settings::Property_bore, QStringLiteral("CLR1"), QVariant()).isValid());
    EXPECT_DOUBLE_EQ(m.machine->probe.Constants.CLR1, 0.01633);

    // After the factory values only CF1 changes, and closing stores and applies both the factory
    // CLR1 and the new 1.8.
    settings.BitBtn3->click();  // the factory values
    settings.meCF1->setText(QStringLiteral("1,800"));
    settings.close();
    EXPECT_FALSE(settings.isVisible());
    EXPECT_DOUBLE_EQ(f.store.value(brindor::settings::Property_bore, QStringLiteral("CLR1"), 0).toDouble(), 0.01633);
    EXPECT_DOUBLE_EQ(f.store.value(brindor::settings::Property_bore, QStringLiteral("CFK11"), 0).toDouble(), 1.8);
    EXPECT_DOUBLE_EQ(m.machine->probe.Constants.CFK11, 1.8);
}

TEST(MainForm, TheCalibrationPageSetsTheProbeAndTheOffsetsOnTheSensor)
{
    brindortest::Sensor sensor(sim::PtyServer::Options {}, brindortest::sensorConfig(0x54));
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    f.open(sensor.path());
    // The FSM calculation read comes last of those waited for; BitBtn5 then BitBtn6 lead from the
    // first page through the general page to calibration.
    ASSERT_TRUE(waitUntil([&] { return m.machine->reads.fsmCalc; }, kReplyWaitMs));
    m.TabSheet3->BitBtn5->click();
    m.TabSheet1->BitBtn6->click();
    brindor::CalibrationPage& p = *m.TabSheet2;
    ASSERT_EQ(m.PageControl->currentWidget(), &p);
    // Calibration stays off until a probe length is chosen.
    EXPECT_EQ(p.cbFlesh->currentIndex(), 4);  // the sensor's "350"
    EXPECT_FALSE(p.bbCalibration->isEnabled());

    p.cbFlesh->setCurrentIndex(6);
    // Setting the index alone runs no handler, so activated is sent as a user choice would; choice
    // 6 makes the sensor's length class 1.
    emit p.cbFlesh->activated(6);
    EXPECT_TRUE(p.bbCalibration->isEnabled());
    const auto state = [&sensor] { return sensor.device().withState([](auto& s) { return s; }); };
    ASSERT_TRUE(waitUntil([&] { return state().sondLenClass == 1; }, kReplyWaitMs));

    // The coarse offset one step up from what the sensor holds.
    ASSERT_TRUE(waitUntil([&] { return p.meCAPDAC->text() == QStringLiteral("20"); }, kReplyWaitMs));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // One Up key on the spin control raises the offset from 20 to 21, which is then written to the
    // sensor.
    QApplication::sendEvent(p.UpDownCAPDAC, &up);
    EXPECT_EQ(p.meCAPDAC->text(), QStringLiteral("21"));
    ASSERT_TRUE(waitUntil([&] { return state().capDacA == 21; }, kReplyWaitMs));

    // The zero search shows its progress over the main form; its cancel ends it.
    ASSERT_TRUE(waitUntil([&] { return !m.machine->TimerStopedDAC.enabled(); }, kReplyWaitMs));
    p.bbCalibration->click();
    EXPECT_TRUE(m.Form2->isVisible());
    // The progress form runs to 20 steps; its cancel both hides it and clears AvtoCalibration.
    EXPECT_EQ(m.Form2->ProgressBar->maximum(), 20);
    EXPECT_TRUE(m.machine->AvtoCalibration);
    m.Form2->bbForm2Censel->click();
    EXPECT_FALSE(m.Form2->isVisible());
    EXPECT_FALSE(m.machine->AvtoCalibration);
    m.COM2Click();
}

TEST(MainForm, EveryButtonOfThePagesCarriesACaptionInEitherLanguage)
{
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    for (QAction* language : {m.Rus1, m.English1}) {
        language->trigger();
        // A button passes with either a caption or an icon, in each language.
        for (const QPushButton* button : m.PageControl->findChildren<QPushButton*>())
            EXPECT_TRUE(!button->text().isEmpty() || !button->icon().isNull()) << button->objectName().toStdString();
    }
    EXPECT_EQ(m.TabSheet2->BitBtn8->text(), QStringLiteral("Next"));
}

TEST(MainForm, TheGeneralPageOfEachSensorLiesWholeWithinTheForm)
{
    struct Case {
        const char* sensor;
        uint8_t firmware;
        uint8_t type;
        // Member pointer to the language action to trigger for this case.
        QAction* TForm1::*language;
        bool engineering;  // the engineering checks make the form taller than its set height
    };
    const Case cases[] = {
        {"KW2 8.3: 14 and 16 bit, the inclinometer row", 0x83, 176, &TForm1::English1, false},
        {"KW2 8.1: the notice of two addresses", 0x81, 176, &TForm1::Rus1, false},
        {"KT4-0800 5.4", 0x54, 1, &TForm1::Rus1, false},
        {"KT4-0800 5.4, engineering view", 0x54, 1, &TForm1::English1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor);
        auto config = brindortest::sensorConfig(c.firmware);
        config.typeByte = c.type;
        brindortest::Sensor sensor(sim::PtyServer::Options {}, config);
        testsupport::ScriptedDialogs dialogs;
        Forms f;
        f.start();
        TForm1& m = *f.form1;
        (m.*c.language)->trigger();
        if (c.engineering)
            m.N22->trigger();
        m.show();
        f.open(sensor.path());
        ASSERT_TRUE(waitUntil([&] { return m.machine->reads.fsmCalc; }, kReplyWaitMs));
        m.TabSheet3->BitBtn5->click();
        ASSERT_EQ(m.PageControl->currentWidget(), m.TabSheet1);
        // Pending layout requests are sent first so the sizes measured are the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (c.engineering)
            EXPECT_GE(m.height(), brindor::kIdentifiedFormHeight);
        else
            EXPECT_EQ(m.height(), brindor::kIdentifiedFormHeight);
        expectWholeWithinTheForm(m, m.TabSheet1);

        // Tab goes down the sensor's column, then the exchange settings, then back and next.
        const brindor::GeneralPage& g = *m.TabSheet1;
        QList<const QWidget*> chain;
        // Follows the focus chain from edType until it comes round again, so each widget appears
        // once.
        for (const QWidget* w = g.edType; !chain.contains(w); w = w->nextInFocusChain())
            chain << w;
        const QWidget* order[] = {g.edType, g.meSN, g.bbOutput, g.edN, g.edFreq, g.cbSetingAdres, g.bbResetRef,
                                  g.BitBtn9, g.BitBtn6};
        // Each listed widget must come later in the chain than the one before it.
        for (size_t i = 1; i < std::size(order); ++i)
            EXPECT_LT(chain.indexOf(order[i - 1]), chain.indexOf(order[i])) << order[i]->objectName().toStdString();
        m.COM2Click();
    }
}

TEST(MainForm, TheStatusBarPanelsShowTheirTextsWhole)
{
    brindortest::Sensor sensor(sim::PtyServer::Options {}, brindortest::sensorConfig(0x54));
    testsupport::ScriptedDialogs dialogs;
    Forms f;
    f.start();
    TForm1& m = *f.form1;
    m.show();
    // Flushes layouts, then checks that each panel's text fits its contents width and the panel
    // lies within the form.
    const auto expectWhole = [&m] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QLabel* panel : m.StatusPanels) {
            SCOPED_TRACE(panel->text().toStdString());
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width());
            EXPECT_TRUE(m.rect().contains(QRect(panel->mapTo(&m, QPoint()), panel->size())));
        }
    };
    for (QAction* language : {m.Rus1, m.English1}) {
        language->trigger();
        m.cbComNum->clear();
        // A long port name that fails to open puts the longest text in the status panel, checked
        // in each language before and after a real open and close.
        m.cbComNum->addItem(QStringLiteral("/dev/serial/by-id/usb-a-converter-with-a-long-name-if00-port0"));
        m.COM1Click();
        expectWhole();
        f.open(sensor.path());
        ASSERT_TRUE(m.FPort.Connected());
        expectWhole();
        m.COM2Click();
        expectWhole();
    }
}

}  // namespace
