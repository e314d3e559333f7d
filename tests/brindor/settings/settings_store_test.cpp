/*
 * Runs the settings store against real ini files in a temporary folder. Main-form values written
 * by one store must be read back by a fresh store and land under fixed sections on disk. A save
 * that cannot reach its file must be reported once through the onSaveFailed callback. The FMS
 * parameter list falls back to each slot's own index.
 */
#include "src/brindor/settings/settings_store.h"

#include "tests/support/hostile_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <fstream>

namespace {

TEST(Settings, MainFormValuesRoundTripAndDefaultWhenMissing)
{
    testsupport::TempDir dir;
    const QString file = QString::fromStdString(dir.file("Brindor.ini"));
    {
        brindor::SettingsStore store(file);
        // A store on a file that does not exist yet returns defaults: view zero, RTS off and
        // language zero.
        const brindor::MainFormSettings fresh = store.readMainForm();
        EXPECT_EQ(fresh.View, 0);
        EXPECT_FALSE(fresh.RTS);
        EXPECT_EQ(fresh.vallatguage, 0);
        brindor::MainFormSettings s;
        s.Form1_Top = 40;
        s.Form1_Left = 70;
        s.View = 1;
        s.RTS = true;
        s.vallatguage = 1;
        store.writeMainForm(s);
    }
    // A second store on the same file shows that the values came from disk and not from the first
    // store's memory.
    brindor::SettingsStore again(file);
    const brindor::MainFormSettings s = again.readMainForm();
    EXPECT_EQ(s.Form1_Top, 40);
    EXPECT_EQ(s.Form1_Left, 70);
    EXPECT_EQ(s.View, 1);
    EXPECT_TRUE(s.RTS);
    EXPECT_FALSE(s.DTR);
    EXPECT_EQ(s.vallatguage, 1);
    // Reading the file with plain QSettings checks the section and key names the store writes
    // under.
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("LengRef/vallatguage")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("Terminal_Option/RTS")).toBool(), true);
}

// A change that cannot be saved is reported with the file and the reason, once while saves keep
// failing; a store that saves reports nothing.
TEST(Settings, AFailedSaveIsReportedOnce)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.file("Brindor.ini");
    // A FIFO in place of the ini file makes its saves fail, while good.ini saves normally.
    testsupport::makeHostile(testsupport::Hostile::Fifo, fifo);
    const QString good = QString::fromStdString(dir.file("good.ini"));
    for (const QString& file : {QString::fromStdString(fifo), good}) {
        SCOPED_TRACE(file.toStdString());
        brindor::SettingsStore store(file);
        QStringList reports;
        store.onSaveFailed([&reports](const QString& fileName, const QString& reason) {
            EXPECT_FALSE(reason.isEmpty());
            reports << fileName;
        });
        store.setValue(brindor::settings::AvtoSave, QStringLiteral("ConstSave"), 5);
        store.remove(brindor::settings::AvtoSave, QStringLiteral("ConstSave"));
        // Three changes in a row on the failing file must still produce a single report.
        store.writeMainForm({});
        EXPECT_EQ(reports, file == good ? QStringList {} : QStringList {file});
    }
}

TEST(Settings, FmsParameterItemsFillTheGapsWithTheirIndex)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("FMSParameter.ini");
    // With no file there are eight items named by their indices, and a file that names only Name3
    // replaces just the fourth item.
    EXPECT_EQ(brindor::readFmsCalcParamItems(path), (QStringList {"0", "1", "2", "3", "4", "5", "6", "7"}));
    std::ofstream(path) << "[SET_FSN_PARAM]\nName3=abc\n";
    EXPECT_EQ(brindor::readFmsCalcParamItems(path), (QStringList {"0", "1", "2", "abc", "4", "5", "6", "7"}));
}

}  // namespace
