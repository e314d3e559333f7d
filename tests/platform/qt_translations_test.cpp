#include "platform/gui/dialogs.h"
#include "platform/gui/qt_translations.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// The texts Qt draws itself: a message box's buttons, a file dialog's labels and its question
// before a file is replaced, which the programs ask themselves.
TEST(QtTranslations, QtsOwnTextsFollowTheDesktopsLanguage)
{
    ASSERT_TRUE(platform::loadQtTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Сохранить"));

    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("backup.q25"), "earlier");
    testsupport::ScriptedDialogs dialogs;
    dialogs.pushButton(QMessageBox::Yes);
    EXPECT_TRUE(platform::confirmReplace(nullptr, {}, QString::fromStdString(dir.file("backup.q25"))));
    const platform::DialogRequest question = dialogs.requests().front();
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("backup.q25"))) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QStringLiteral("Заменить"))) << question.text.toStdString();
}
