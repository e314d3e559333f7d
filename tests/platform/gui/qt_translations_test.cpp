/*
 * Checks that switching the interface language through platform::useInterfaceLanguage retranslates
 * Qt's own texts and dates, including those of widgets made before the switch, while
 * QLocale::system keeps the desktop's settings. The cases run Russian, Ukrainian, then English, so
 * the loop ends back in English. A second test reads Qt's translation contexts and a replace
 * question captured by ScriptedDialogs. A third checks platform::languageNamed against English and
 * native names.
 */
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_translations.h"
#include "tests/support/modal_steps.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>

// The texts Qt draws itself (a message box's buttons, also of a box already open) and the dates
// of a window made before the switch, language after language and back.
TEST(QtTranslations, QtsOwnTextsAndDatesFollowTheInterfaceLanguage)
{
    // Taken before any switch, so each case can check that the system locale was left alone.
    const QLocale desktop = QLocale::system();
    // Made before the first switch, so its Yes button shows whether an already open box is
    // retranslated.
    QMessageBox open(QMessageBox::Question, {}, {}, QMessageBox::Yes | QMessageBox::No);
    QDateEdit date(QDate(2016, 1, 1));
    // MMM puts the month's abbreviated name into the text, the part that follows the language; in
    // the English case 2016-01-01 shows as 1 Jan 2016.
    date.setDisplayFormat(QStringLiteral("d MMM yyyy"));
    struct Case {
        QLocale::Language language;
        QStringList yesNo;
        const char* date;
    };
    const Case cases[] = {
        {QLocale::Russian, {"&Да", "&Нет"}, "1 янв. 2016"},
        {QLocale::Ukrainian, {"Т&ак", "&Ні"}, "1 січ. 2016"},
        {QLocale::English, {"&Yes", "&No"}, "1 Jan 2016"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
        EXPECT_TRUE(platform::useInterfaceLanguage(c.language));
        QCoreApplication::processEvents();  // the open box hears of the change
        EXPECT_EQ(testsupport::yesNoTexts(), c.yesNo);
        EXPECT_EQ(open.button(QMessageBox::Yes)->text(), c.yesNo[0]);
        EXPECT_EQ(date.text(), QString::fromUtf8(c.date));
        // The default QLocale follows the interface language while QLocale::system does not.
        EXPECT_EQ(QLocale().language(), c.language);
        EXPECT_EQ(QLocale::system(), desktop) << "numbers keep the desktop's format";
    }
}

TEST(QtTranslations, TheReplaceQuestionSpeaksTheInterfaceLanguage)
{
    // ASSERT, since every later check relies on the Russian translations being in place.
    ASSERT_TRUE(platform::useInterfaceLanguage(QLocale::Russian));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Сохранить"));

    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("backup.q25"), "earlier");
    testsupport::ScriptedDialogs dialogs;
    // The scripted dialogs answer Yes, so confirmReplace returns true without a real window.
    dialogs.pushButton(QMessageBox::Yes);
    EXPECT_TRUE(platform::confirmReplace(nullptr, {}, QString::fromStdString(dir.file("backup.q25"))));
    const platform::DialogRequest question = dialogs.requests().front();
    // The question opens with the file name alone, not its folder or full path.
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("backup.q25"))) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QStringLiteral("Заменить"))) << question.text.toStdString();
}

// Names match regardless of case and edge blanks, in English or in the language itself; an unknown
// name, a locale name such as C and the empty string give no language.
TEST(QtTranslations, ALanguageIsNamedInEnglishOrInItself)
{
    const std::pair<const char*, std::optional<QLocale::Language>> cases[] = {
        {"Russian", QLocale::Russian}, {" english ", QLocale::English}, {"Українська", QLocale::Ukrainian},
        {"РУССКИЙ", QLocale::Russian}, {"Deutsch", QLocale::German},     {"Elvish", std::nullopt},
        {"C", std::nullopt},            {"", std::nullopt},
    };
    for (const auto& [name, language] : cases)
        EXPECT_EQ(platform::languageNamed(QString::fromUtf8(name)), language) << name;
}
