/*
 * Checks SheetTexts, which turns a platform::SheetFailure into a message. Refusal joins the kind's
 * sentence, naming the file, to the reason's sentence, naming the failure's value, and adds the
 * failure's system text as a third line when there is one. The texts are exposed through fields()
 * as key and text-pointer pairs, so ReadLngTexts can replace them from a language file's selected
 * section before Refusal is called.
 */
#include "src/lqtool/shared/sheet_texts.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::SheetReason;

}  // namespace

// A refused workbook is told in the tools' language: the kind's sentence naming the file, the
// reader's reason with the value it names, and a system's own words on a line of their own.
TEST(SheetTexts, WordsEachRefusalInTheInterfacesLanguage)
{
    const lqtool::SheetTexts texts;
    // A failure holds the reason, the value its sentence names and the system's own text; only
    // ReaderNotStarted here uses all three, giving the reader's path and the error on lines of
    // their own.
    const struct {
        platform::SheetFailure failure;
        std::string message;
    } cases[] = {
        {{SheetReason::ColumnPastSheet, "XFE2", {}},
         "Файл t.xlsx не является книгой .xlsx, .ods или .xls либо повреждён.\n"
         "Ссылка на ячейку (XFE2) лежит за последним столбцом листа, XFD."},
        {{SheetReason::TooMuchText, {}, {}},
         "Книга t.xlsx больше, чем может прочитать программа.\nЛист содержит больше текста, чем читает программа."},
        {{SheetReason::ReaderInterrupted, {}, {}}, "Чтение книги t.xlsx прервано.\nПрограмма чтения книг завершена извне."},
        {{SheetReason::TakesTooLong, {}, {}},
         "Книга t.xlsx читается слишком долго.\nЧтение остановлено по истечении отведённого на него времени."},
        {{SheetReason::ReaderNotStarted, "/opt/bin/workbook_reader", "No such file or directory"},
         "Книга t.xlsx не прочитана: не удаётся запустить программу чтения книг.\n"
         "Программа чтения книг: /opt/bin/workbook_reader.\nNo such file or directory"},
        {{SheetReason::FileMissing, {}, {}}, "Не удаётся прочитать файл t.xlsx.\nФайл не существует."},
        {{SheetReason::PasswordProtected, {}, {}},
         "Не удаётся прочитать файл t.xlsx.\nКнига защищена паролем: сохраните её без пароля и повторите импорт."},
        {{SheetReason::XlsUnreadable, "-8", {}},
         "Файл t.xlsx не является книгой .xlsx, .ods или .xls либо повреждён.\n"
         "Книга .xls повреждена или неизвестной версии (код ошибки libfreexl -8)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts.Refusal("t.xlsx", c.failure), c.message);
}

// Every reason has a text of its own under a key of its own, which a language file replaces.
TEST(SheetTexts, ALanguageFileGivesEachTextItsOwnKey)
{
    lqtool::SheetTexts texts;
    std::set<std::string> keys;
    for (const lqtool::LngText& t : texts.fields()) {
        // insert reports false for a key already seen, so a duplicate fails here with that key
        // printed.
        EXPECT_TRUE(keys.insert(t.key).second) << t.key;
        EXPECT_FALSE(t.text->empty()) << t.key;
    }
    // One key per reason plus six more, so adding a reason without its own text changes this
    // count.
    EXPECT_EQ(keys.size(), platform::kSheetReasonCount + 6u);

    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("LQ20_Install.lng"),
                           "[LANG]\nSELECTED=English\n[English]\nmsg_import_not_workbook=%s is no workbook.\n"
                           "msg_sheet_column_past_sheet=The cell %s lies past column XFD.\n");
    lqtool::ReadLngTexts(lqtool::LngFile(dir.file("LQ20_Install.lng")), texts.fields());
    // Both replaced texts take %s: the kind's sentence gets the file name and the reason's
    // sentence gets XFE2.
    EXPECT_EQ(texts.Refusal("t.xlsx", {SheetReason::ColumnPastSheet, "XFE2", {}}),
              "t.xlsx is no workbook.\nThe cell XFE2 lies past column XFD.");
}
