/*
 * Checks the main window with no sensor identified. It covers first-run defaults, fields named by
 * their labels for accessibility, and language switching with overrides from Translator.ini. It
 * also covers Qt's own dialog texts and the date per language, an export that waits for the
 * desktop's answer, and the translation editor holding the window. The last checks are the K-line
 * switch, the code C display, and the file dialogs the core asks the window for.
 */
#include "tests/quarvel/window/main_window_fixture.h"

#include "src/quarvel/editor/translation_editor.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/lang/ini_file_work.h"
#include "src/quarvel/window/category_panel.h"

#include "platform/gui/open_document.h"
#include "tests/support/modal_steps.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

using namespace quarvel;

namespace {

using MainWindowStartTest = MainWindowTest;

TEST_F(MainWindowStartTest, TheFirstRunOpensWithTheDesignDefaultsAndTheSimulatorsPortListed)
{
    startSensor(sensorConfig("LQ11", 1));
    // SERIAL_EXTRA_PORTS is read while the window is built, so it is set just before makeWindow
    // and removed right after; the pty path must then be listed in cbComPort.
    setenv("SERIAL_EXTRA_PORTS", sensor->path().c_str(), 1);
    TForm1& w = makeWindow();
    unsetenv("SERIAL_EXTRA_PORTS");

    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quarvel (beta)"));
    EXPECT_EQ(w.pos(), QPoint(329, 148));
    EXPECT_EQ(w.size(), QSize(793, 536));
    EXPECT_TRUE(w.N6->isChecked());
    EXPECT_TRUE(w.bbLanguage1->isChecked());
    EXPECT_TRUE(w.N9->isChecked());
    EXPECT_FALSE(w.lbCloseCom->isEnabled());
    EXPECT_FALSE(w.cpRefCOMPort->collapsed());
    EXPECT_TRUE(w.cpFindDevise->isHidden());
    EXPECT_EQ(w.edCodeCLoad->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.statusText().isEmpty());
    EXPECT_EQ(w.lbOpenCom->text(), lang::builtinCaption(8, lang::Language::Russian));

    // There are eight speed entries; the last one is a caption from the table, not a number.
    ASSERT_EQ(w.cbSpeedCOMPort->count(), 8);
    EXPECT_EQ(w.cbSpeedCOMPort->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(w.cbSpeedCOMPort->itemText(7), lang::builtinCaption(97, lang::Language::Russian));
    EXPECT_GE(w.cbComPort->findText(QString::fromStdString(sensor->path())), 0);
}

// The side panels' fields are named by their labels, for the keyboard and a screen reader (which
// finds a field's label through its label relation); the device panel's edits only show
// what the sensor said.
TEST_F(MainWindowStartTest, EachFieldOfTheSidePanelsIsNamedByItsLabel)
{
    TForm1& w = makeWindow();
    const std::pair<QLabel*, QWidget*> fields[] = {
        {w.lbComPort, w.cbComPort},        {w.lbSpeedCOMPort, w.cbSpeedCOMPort},
        {w.lbDateManufact, w.dtpManuf},     {w.lbSN, w.edSN},
        {w.lbtypeDev, w.edTypeDev},         {w.lbCodeCLoad, w.edCodeCLoad},
        {w.lbOffSetScaleBegin, w.edOffSetReal},
    };
    // Each field must name its label twice: as the label's buddy and as the single accessibility
    // label relation.
    for (const auto& [label, field] : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), field);
        EXPECT_FALSE(label->text().isEmpty());
        const auto labels = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), label);
    }
    // These three edits only show sensor values, so their accessible state must be read-only.
    for (QLineEdit* edit : {w.edSN, w.edTypeDev, w.edCodeCLoad})
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(edit)->state().readOnly) << edit->objectName().toStdString();
}

TEST_F(MainWindowStartTest, ALanguageSwitchRelabelsTheMainWindowWithTheTranslationFilesOverrides)
{
    TForm1& w = makeWindow();
    // Language2 is English; menu and panel titles follow it, while the Russian item keeps its own
    // name.
    w.bbLanguage2Click();
    EXPECT_EQ(w.lbOpenCom->text(), QStringLiteral("Open port"));
    EXPECT_EQ(w.N3->title(), QStringLiteral("Port"));
    EXPECT_EQ(w.cpRefCOMPort->title(), QStringLiteral("Port management"));
    EXPECT_EQ(w.bbLanguage1->text(), QStringLiteral("Русский"));
    EXPECT_FALSE(w.CategoryPanelGroup1->isHidden());

    // Writing Caption8 under Language2 in the temp folder's Translator.ini overrides entry 8 for
    // English.
    lang::TIniFileWork(temp.file("Translator.ini"))
        .WriteUnicodeString(QStringLiteral("Language2"), QStringLiteral("Caption8"), QStringLiteral("Open it"));
    w.bbLanguage2Click();  // the checked item again picks up the file's new text
    EXPECT_EQ(w.lbOpenCom->text(), QStringLiteral("Open it"));
    // N8 uses the same entry 8 as lbOpenCom, so both take the override.
    EXPECT_EQ(w.N8->text(), QStringLiteral("Open it"));

    w.bbLanguage3Click();
    EXPECT_EQ(w.lbOpenCom->text(), lang::builtinCaption(8, lang::Language::Ukrainian));
    EXPECT_TRUE(w.bbLanguage3->isChecked());
    EXPECT_FALSE(w.bbLanguage2->isChecked());
}

TEST_F(MainWindowStartTest, QtsOwnDialogsTheDevicePanelsDateAndTheTextsBeyondTheTableFollowTheLanguage)
{
    TForm1& w = makeWindow();
    w.dtpManuf->setDate(QDate(2016, 1, 1));
    // Each row picks a language and lists Qt's Yes/No texts, the date text where it is fixed, and
    // texts that come from outside the caption table.
    struct Case {
        void (TForm1::*choose)();
        QStringList yesNo;
        const char* date;  // checked where it does not depend on the desktop's country
        const char* saved;
        const char* codeC;
        const char* interrupted;
    };
    const Case cases[] = {
        {&TForm1::bbLanguage2Click, {"&Yes", "&No"}, nullptr, "The file was saved", "Code C:",
         "The probe procedure was interrupted."},
        {&TForm1::bbLanguage3Click, {"Т&ак", "&Ні"}, nullptr, "Файл збережено", "Код C:",
         "Процедуру налаштування зонда перервано."},
        {&TForm1::bbLanguage1Click, {"&Да", "&Нет"}, "01.01.2016", "Файл сохранён", "Код C:",
         "Процедура настройки зонда прервана."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        (w.*c.choose)();
        // yesNoTexts reads the texts Qt's own message box buttons show now.
        EXPECT_EQ(testsupport::yesNoTexts(), c.yesNo);
        if (c.date) {
            EXPECT_EQ(w.dtpManuf->text(), QString::fromUtf8(c.date));
        }
        // startsWith is used because the saved message goes on with the file path and more text.
        EXPECT_TRUE(localText(lang::kDocumentSavedNotOpened).startsWith(QString::fromUtf8(c.saved)));
        EXPECT_EQ(w.lbCodeCLoad->text(), QString::fromUtf8(c.codeC));
        EXPECT_EQ(localText(lang::kProcedureInterrupted), QString::fromUtf8(c.interrupted));
    }
}

// "Экспортировать в Exel", which the end of a calibration runs too: the desktop answers only once
// xdg-open has ended, and a workbook no application took is named as saved then.
TEST_F(MainWindowStartTest, AnExportedWorkbookNoApplicationOpensIsNamedOnceTheDesktopSaysSo)
{
    // Replaces the document opener for the test's lifetime: it records each path offered and
    // answers "not opened" on a later event-loop turn.
    struct Desktop {
        QStringList offered;
        Desktop()
        {
            platform::setDocumentOpener([this](const QString& path, platform::OpenOutcome opened) {
                offered << path;
                QTimer::singleShot(0, [opened] { opened(false); });
            });
        }
        // Clearing the opener when the test ends keeps later code from calling into this destroyed
        // object.
        ~Desktop() { platform::setDocumentOpener({}); }
    } desktop;
    // TMPDIR sends the export into the temp folder, so the workbook path starts with Protocol-
    // there.
    setenv("TMPDIR", temp.path().c_str(), 1);
    TForm1& w = makeWindow();
    w.bbExportToExel->click();
    unsetenv("TMPDIR");
    // Nothing may be said at the click itself, because the desktop answers only on a later turn.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "told before the desktop answered";
    ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().isEmpty(); }));
    ASSERT_EQ(desktop.offered.size(), 1);
    EXPECT_TRUE(desktop.offered[0].startsWith(QString::fromStdString(temp.file("Protocol-"))));
    // The message gives the saved path and says no application is set for this file type.
    EXPECT_EQ(dialogs.messages(), QStringList {QString::fromUtf8("Файл сохранён: ") + desktop.offered[0] +
                                               QString::fromUtf8("\nНе назначено приложение для открытия файлов "
                                                                 "этого типа.")});
}

TEST_F(MainWindowStartTest, TheTranslationEditorHoldsTheMainWindowAndItsSavedTextsApplyWhenItCloses)
{
    TForm1& w = makeWindow();
    TForm9 editor(w);
    w.setTranslationEditor(&editor);
    w.bbLanguage2Click();
    w.bbLanguageRedactionClick();
    EXPECT_TRUE(editor.isVisible());
    // While the editor is shown, the main window is disabled.
    EXPECT_FALSE(w.isEnabled());

    // Rows count from 0 and entries from 1, so row 138 is entry 139.
    editor.lbItemCaptions->setCurrentRow(138);  // entry 139
    editor.edTranslite2->setText(QStringLiteral("Check the cable"));
    // Saving writes the English text. Closing the editor enables the window again, and the table
    // then returns the saved text for entry 139.
    editor.bbSaveClick();
    editor.close();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(lang::captionTable().Caption(139), QStringLiteral("Check the cable"));
}

TEST_F(MainWindowStartTest, KLineSwitchAndCodeDisplay)
{
    TForm1& w = makeWindow();
    // The check box sets the link's K-line flag both ways.
    w.cbKLIneON->setChecked(true);
    EXPECT_TRUE(link().K_Line());
    w.cbKLIneON->setChecked(false);
    EXPECT_FALSE(link().K_Line());

    // Bytes 6 and 7 hold code C low byte first: 0x04D2 is 1234, which the timer handler writes
    // into edCodeCLoad.
    w.state().DataFrame[6] = 0xD2;
    w.state().DataFrame[7] = 0x04;
    w.TimerLoadCCodeTimer();
    EXPECT_EQ(w.edCodeCLoad->text(), QStringLiteral("1234"));
}

}  // namespace

namespace {

TEST_F(MainWindowStartTest, TheCoresFileQuestionsAreTheMainWindowsDialogs)
{
    TForm1& w = makeWindow();
    using Kind = platform::DialogRequest::Kind;
    // proposed is a file name in the home folder, or empty when the dialog starts at the home
    // folder itself.
    struct Case {
        QString (MainView::*ask)();
        Kind kind;
        const char* filter;
        const char* proposed;  // the file name the dialog proposes in the home folder, if any
    };
    const Case cases[] = {
        {&MainView::askProtocolToOpen, Kind::OpenFile, "*.qvrn", ""},
        {&MainView::askProtocolToSave, Kind::SaveFile, "*.qvrn", ""},
        {&MainView::askTextToSave, Kind::SaveFile, "*.txt", "Protocol"},
    };
    for (const Case& c : cases) {
        // Each round clears earlier requests and scripts the text the next dialog returns.
        dialogs.clear();
        dialogs.pushText(QStringLiteral("chosen"));
        EXPECT_EQ((w.view().*c.ask)(), QStringLiteral("chosen"));
        ASSERT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(dialogs.requests()[0].kind, c.kind);
        EXPECT_EQ(dialogs.requests()[0].filter, QString::fromLatin1(c.filter));
        const QString home = QDir::homePath();
        // An empty proposed name is detected by its first character being the terminator.
        EXPECT_EQ(dialogs.requests()[0].initial, *c.proposed ? QDir(home).filePath(c.proposed) : home);
    }
}

}  // namespace
