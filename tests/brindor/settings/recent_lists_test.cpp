/*
 * Adds eleven names to a recent-names list kept in an ini-backed settings store and checks that
 * ten slots remain, with the eleventh name written over the first.
 */
#include "src/brindor/settings/recent_lists.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

TEST(RecentNames, TheEleventhNameTakesTheFirstSlotAgain)
{
    testsupport::TempDir dir;
    brindor::SettingsStore store(QString::fromStdString(dir.file("Brindor.ini")));
    brindor::RecentNames names(store, QStringLiteral("Name"));
    for (int n = 1; n <= 11; ++n)
        names.add(QStringLiteral("fitter %1").arg(n));
    const QStringList items = names.items();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[0], QStringLiteral("fitter 11"));
    EXPECT_EQ(items[9], QStringLiteral("fitter 10"));
    // Eleven adds over ten slots leave the stored NameIndex at 11 mod 10, that is 1.
    EXPECT_EQ(store.value(brindor::settings::UserOption, QStringLiteral("NameIndex"), -1).toInt(), 1);
    EXPECT_TRUE(brindor::RecentNames(store, QStringLiteral("NameMashine")).items().join(QString()).isEmpty());
}
