/*
 * Exercises the translation editor window, TForm9, through real mouse clicks and key events, with
 * a recording host standing in for the main window. The fixture fills the English caption table
 * from an empty temporary folder, so the editor's own texts are the built-in English ones.
 * Translator.ini appears only once something is saved. Saved texts are read back through
 * TIniFileWork by stored().
 */
#include "src/quarvel/editor/translation_editor.h"

#include "src/quarvel/lang/gui/apply_language.h"
#include "src/quarvel/lang/ini_file_work.h"
#include "src/quarvel/lang/translation_file.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace quarvel;

namespace {

// The main window as the editor sees it, recording what the editor asks of it.
class RecordingHost : public TranslationEditorHost {
public:
    explicit RecordingHost(std::string folder) : folder_(std::move(folder)) {}

    // Keeps every enable request in order, so tests can check the show-then-close sequence false,
    // true.
    void setMainWindowEnabled(bool enabled) override { enabledCalls.push_back(enabled); }
    std::optional<lang::Language> checkedLanguage() const override { return language; }
    std::string StartupFolder() const override { return folder_; }
    // Counts calls and refills the caption table for the current language from the host's folder;
    // closing the editor triggers one such call.
    void ApplyLanguage() override
    {
        ++applyCount;
        lang::fillCaptionTable(language, folder_);
    }

    // Set this before show to change the language the editor lists; it is English unless a test
    // changes it.
    std::optional<lang::Language> language = lang::Language::English;
    std::vector<bool> enabledCalls;
    int applyCount = 0;

private:
    std::string folder_;
};

class TranslationEditorTest : public ::testing::Test {
protected:
    // Fills the table before the editor is built, so the editor's captions are English.
    TranslationEditorTest() { lang::fillCaptionTable(lang::Language::English, temp.path().string()); }

    // Returns an empty string for an entry that was not stored.
    QString stored(const char* section, int entry) const
    {
        return lang::TIniFileWork(temp.file("Translator.ini"))
            .ReadUnicodeString(QString::fromLatin1(section), lang::captionKey(entry), QString());
    }

    // The fitter's own input: a mouse click on a row or a button, typing that replaces an edit.
    void clickRow(int row)
    {
        QListWidget* list = editor.lbItemCaptions;
        // Scrolls first so the row's rectangle lies inside the viewport where the click lands.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting all and deleting clears the edit, so the typed text replaces the old text
        // instead of adding to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text)  // keyClicks knows only Latin letters
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Declaration order matters here: host takes the temp path and editor takes host, so each must
    // come after what it uses.
    testsupport::TempDir temp;
    testsupport::ScriptedDialogs dialogs;
    RecordingHost host {temp.path().string()};
    TForm9 editor {host};
};

TEST_F(TranslationEditorTest, ShowingListsEveryEntryButTheThirdAndHoldsTheMainWindow)
{
    lang::TIniFileWork(temp.file("Translator.ini"))
        .WriteUnicodeString(QStringLiteral("Language2"), QStringLiteral("Caption4"), QStringLiteral("Serial port"));
    editor.show();
    EXPECT_EQ(host.enabledCalls, std::vector<bool> {false});
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor language"));
    EXPECT_EQ(editor.bbSave->text(), QStringLiteral("Save"));
    // 221 rows cover entries 0 to 221 without entry 3. So row 3 shows entry 4, and row 220 shows
    // entry 221.
    ASSERT_EQ(editor.lbItemCaptions->count(), 221);
    EXPECT_EQ(editor.lbItemCaptions->item(0)->text(), QStringLiteral("Language"));
    EXPECT_EQ(editor.lbItemCaptions->item(3)->text(), QStringLiteral("Serial port"));  // entry 4
    EXPECT_EQ(editor.lbItemCaptions->item(220)->text(), lang::builtinCaption(221, lang::Language::English));
    // Nothing is selected after show.
    EXPECT_EQ(editor.lbItemCaptions->currentRow(), -1);

    editor.close();
    EXPECT_EQ(host.enabledCalls, (std::vector<bool> {false, true}));
    EXPECT_EQ(host.applyCount, 1);
    EXPECT_TRUE(editor.isHidden());
}

TEST_F(TranslationEditorTest, WithUkrainianCheckedTheListShowsTheRussianTexts)
{
    host.language = lang::Language::Ukrainian;
    editor.show();
    // Row 4 holds entry 5, whose Russian text is the one listed for Ukrainian.
    EXPECT_EQ(editor.lbItemCaptions->item(4)->text(), lang::builtinCaption(5, lang::Language::Russian));
}

TEST_F(TranslationEditorTest, SaveWritesOnlyChangedNonEmptyTextsOfTheSelectedRow)
{
    editor.show();
    type(editor.edTranslite1, QStringLiteral("Порт!"));
    click(editor.bbSave);  // no row selected
    // A save with no row selected writes nothing, so the file is not even created.
    EXPECT_FALSE(std::filesystem::exists(temp.file("Translator.ini")));

    clickRow(3);  // entry 4
    EXPECT_EQ(editor.edTranslite1->text(), lang::builtinCaption(4, lang::Language::Russian));
    EXPECT_EQ(editor.edTranslite2->text(), QStringLiteral("Port"));
    click(editor.bbSave);  // both equal what the file gives: nothing written
    EXPECT_FALSE(std::filesystem::exists(temp.file("Translator.ini")));

    type(editor.edTranslite1, {});
    type(editor.edTranslite2, QStringLiteral("Serial port"));
    click(editor.bbSave);
    EXPECT_TRUE(stored("Language1", 4).isEmpty());  // an empty edit is never written
    EXPECT_EQ(stored("Language2", 4), QStringLiteral("Serial port"));
    EXPECT_EQ(editor.lbItemCaptions->item(3)->text(), QStringLiteral("Port"));  // the list is not refreshed

    type(editor.edTranslite1, QStringLiteral("typed"));
    click(editor.bbClose);  // drops the unsaved text, the window stays
    EXPECT_EQ(editor.edTranslite1->text(), lang::builtinCaption(4, lang::Language::Russian));
    EXPECT_EQ(editor.edTranslite2->text(), QStringLiteral("Serial port"));
    EXPECT_TRUE(editor.isVisible());
}

// Clicking the row already selected reads it again: the saved text appears, typing is dropped.
TEST_F(TranslationEditorTest, ClickingTheSelectedRowAgainReloadsItsTexts)
{
    editor.show();
    clickRow(0);
    type(editor.edTranslite2, QStringLiteral("Tongue"));
    click(editor.bbSave);
    type(editor.edTranslite1, QStringLiteral("unsaved"));
    clickRow(0);
    EXPECT_EQ(editor.edTranslite1->text(), lang::builtinCaption(0, lang::Language::Russian));
    EXPECT_EQ(editor.edTranslite2->text(), QStringLiteral("Tongue"));
    EXPECT_EQ(editor.lbItemCaptions->item(0)->text(), QStringLiteral("Language"));

    // Without a mouse: the arrow key chooses the next row and shows its texts.
    editor.lbItemCaptions->setFocus();
    QTest::keyClick(editor.lbItemCaptions, Qt::Key_Down);
    // Row 1 holds entry 1, shown in the second edit in English.
    EXPECT_EQ(editor.edTranslite2->text(), lang::builtinCaption(1, lang::Language::English));
}

TEST_F(TranslationEditorTest, AFileThatCannotBeWrittenIsReportedAndTheSaveEnds)
{
    // A directory under the file's name makes the write fail.
    std::filesystem::create_directory(temp.file("Translator.ini"));
    editor.show();
    clickRow(0);
    type(editor.edTranslite1, QStringLiteral("Язык!"));
    type(editor.edTranslite2, QStringLiteral("Tongue"));
    click(editor.bbSave);
    // Exactly one message appears, naming the file, and the save stops there.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("Translator.ini")));
}

}  // namespace
