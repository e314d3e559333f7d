/*
 * Tests CheckedSettings, a store over an INI file in QSettings form. Values set or removed during
 * a run reach the file on save and can be read back, both by QSettings and by a new store. A save
 * takes in what another program wrote to the file meanwhile, does not rewrite an unchanged file,
 * and keeps the run's values when it fails, so a later save still stores them. statOf supplies the
 * inode that shows whether a save replaced the file.
 */
#include "platform/settings/checked_settings.h"

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include <sys/stat.h>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// lstat looks at the link itself; a changed inode means the save put a new file in place.
struct stat statOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    return st;
}

}  // namespace

TEST(CheckedSettings, ValuesGoToTheFileInQSettingsFormAndComeBack)
{
    testsupport::TempDir dir;
    // The folder in this path does not exist until the first save creates it.
    const std::string path = dir.file("Norvik/Quarvel.ini");  // the folder is made on the first save
    {
        platform::CheckedSettings store(q(path));
        // A missing key gives back the default passed in.
        EXPECT_EQ(store.value("FormPosition/Top", 148).toInt(), 148);
        store.setValue("FormPosition/Top", 40);
        // A byte array holding a zero byte must survive the trip to the file and back unchanged.
        store.setValue("ProffileUser/ProffileReferens", QByteArray("\x90\x00\x07", 3));
        store.setValue("Gone/Key", 1);
        // A key removed before the save never appears in the file.
        store.remove("Gone/Key");
        EXPECT_EQ(store.value("FormPosition/Top").toInt(), 40);
        std::string reason;
        ASSERT_TRUE(store.save(&reason)) << reason;
    }
    QSettings written(q(path), QSettings::IniFormat);
    EXPECT_EQ(written.value("FormPosition/Top").toInt(), 40);
    EXPECT_EQ(written.value("ProffileUser/ProffileReferens").toByteArray(), QByteArray("\x90\x00\x07", 3));
    EXPECT_FALSE(written.contains("Gone/Key"));

    const platform::CheckedSettings again(q(path));
    EXPECT_EQ(again.value("ProffileUser/ProffileReferens").toByteArray(), QByteArray("\x90\x00\x07", 3));
}

TEST(CheckedSettings, ASaveKeepsWhatAnotherProgramStoredMeanwhileAndWritesNothingUnchanged)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("Brindor.ini");
    testsupport::writeFile(path, "[AvtoSave]\nSave=1\n");
    // The store is opened before the other writer, so its save must take in that writer's key
    // rather than overwrite it.
    platform::CheckedSettings store(q(path));
    {
        QSettings other(q(path), QSettings::IniFormat);
        other.setValue("UserOption/NameUser0", "Ivanov");
    }
    store.setValue("AvtoSave/Save", 0);
    ASSERT_TRUE(store.save());
    QSettings written(q(path), QSettings::IniFormat);
    EXPECT_EQ(written.value("AvtoSave/Save").toInt(), 0);
    EXPECT_EQ(written.value("UserOption/NameUser0").toString(), "Ivanov");

    const struct stat before = statOf(path);
    ASSERT_TRUE(store.save());
    // Nothing changed since the last save, so the file keeps its inode: it was not replaced.
    EXPECT_EQ(statOf(path).st_ino, before.st_ino) << "a save without changes replaced the file";
}

// A save that fails while taking in what another program stored (its private copy cannot be
// written, as on a full disk) keeps this run's values, and the next save stores them.
TEST(CheckedSettings, AFailedSaveKeepsTheRunsValues)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("Brindor.ini");
    testsupport::writeFile(path, "[AvtoSave]\nSave=1\n");
    platform::CheckedSettings store(q(path));
    store.setValue("AvtoSave/ConstSave", 5);
    // Another program grows the file with a 200-character value, so taking it in needs more room
    // than the 64-byte limit below allows.
    testsupport::writeFile(path, "[AvtoSave]\nSave=1\n[UserOption]\nNameUser0=" + std::string(200, 'I') + "\n");
    {
        // While this limit holds, writing the private copy fails, and the save must give a reason.
        const testsupport::FileSizeLimit full(64);
        std::string reason;
        EXPECT_FALSE(store.save(&reason));
        EXPECT_FALSE(reason.empty());
    }
    // The failed save dropped neither this run's value nor the store's ability to save it later.
    EXPECT_EQ(store.value("AvtoSave/ConstSave").toInt(), 5);
    ASSERT_TRUE(store.save());
    QSettings written(q(path), QSettings::IniFormat);
    EXPECT_EQ(written.value("AvtoSave/ConstSave").toInt(), 5);
    // The next save stores both this run's value and the other program's full 200-character name.
    EXPECT_EQ(written.value("UserOption/NameUser0").toString().size(), 200);
}

// Where the temporary folder takes no private copy (full, or TMPDIR naming no folder), the copy is
// made beside the file: the file's values are read and a save stores the run's, leaving nothing
// behind.
TEST(CheckedSettings, AHealthyFileIsReadAndSavedWithoutATemporaryFolder)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("Norvik/Brindor.ini");
    // An empty file stands where TMPDIR points, so no temporary folder can be used there.
    testsupport::writeFile(dir.file("not-a-folder"), "");
    ASSERT_EQ(::mkdir(dir.file("Norvik").c_str(), 0700), 0);
    testsupport::writeFile(path, "[AvtoSave]\nSave=1\n");
    // The old TMPDIR is kept; isNull below tells an unset variable from an empty one when
    // restoring it.
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(dir.file("not-a-folder")));
    {
        platform::CheckedSettings store(q(path));
        EXPECT_EQ(store.value("AvtoSave/Save").toInt(), 1);
        store.setValue("AvtoSave/ConstSave", 5);
        std::string reason;
        EXPECT_TRUE(store.save(&reason)) << reason;
    }
    // Restored before the checks, so a failed check cannot leave later tests with this TMPDIR.
    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmpdir);
    QSettings written(q(path), QSettings::IniFormat);
    EXPECT_EQ(written.value("AvtoSave/Save").toInt(), 1);
    EXPECT_EQ(written.value("AvtoSave/ConstSave").toInt(), 5);
    // Only the settings file stays in its folder: the copy made beside it was removed.
    EXPECT_EQ(QDir(q(dir.file("Norvik"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList {"Brindor.ini"});
}
