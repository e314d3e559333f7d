#include "platform/gui/qt_translations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// The texts Qt draws itself: a message box's buttons and a file dialog's labels.
TEST(QtTranslations, QtsOwnTextsFollowTheDesktopsLanguage)
{
    ASSERT_TRUE(platform::loadQtTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Сохранить"));
}
