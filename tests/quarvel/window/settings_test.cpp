/*
 * Checks the main window's settings store: where the INI file lies, that geometry, menu marks,
 * language and the profile table saved at close come back at the next start, and how bad stored
 * values are mended. These include marks that leave no choice, a minimised or off-screen window, a
 * short profile value, and a store that is no regular file. Most tests seed the file through
 * store(), make the window, then close and destroy it before reading the file back.
 * radioMarksAfterLoad is checked on its own.
 */
#include "tests/quarvel/window/main_window_fixture.h"

#include "src/quarvel/window/settings.h"

#include "tests/support/hostile_file.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <filesystem>

using namespace quarvel;

namespace {

using SettingsTest = MainWindowTest;

// Opens the same INI file the window uses. Each use sits in its own block, so the QSettings object
// is destroyed, and its writes synced, before the window reads the file.
QSettings store() { return QSettings(settingsFilePath(), QSettings::IniFormat); }

TEST_F(SettingsTest, TheStoreLivesInTheUsersConfigFolder)
{
    // The store sits under the fixture's temporary config folder, so no test touches a real user's
    // settings.
    EXPECT_EQ(settingsFilePath().toStdString(), temp.file("config") + "/Norvik/Quarvel.ini");
}

TEST_F(SettingsTest, WhatIsSavedAtCloseIsLoadedAtTheNextStart)
{
    {
        TForm1& w = makeWindow();
        w.move(100, 120);
        w.resize(700, 500);
        w.N5->setChecked(true);
        w.bbLanguage2Click();
        w.profiles().Bytes[0] = 0x90;
        w.profiles().Bytes[119] = 7;
        w.profiles().Names[5] = QStringLiteral("Мой профиль");
        w.close();
        destroyWindow();
    }
    // Fresh objects, so the profile table the second window shows can only come from the store.
    objects = std::make_unique<QuarvelObjects>();
    TForm1& w = makeWindow();
    EXPECT_EQ(w.pos(), QPoint(100, 120));
    EXPECT_EQ(w.size(), QSize(700, 500));
    EXPECT_TRUE(w.N5->isChecked());
    EXPECT_FALSE(w.N6->isChecked());
    EXPECT_TRUE(w.bbLanguage2->isChecked());
    EXPECT_EQ(w.lbOpenCom->text(), QStringLiteral("Open port"));
    EXPECT_EQ(w.profiles().Bytes[0], 0x90);
    EXPECT_EQ(w.profiles().Bytes[119], 7);
    EXPECT_EQ(w.profiles().Names[5], QStringLiteral("Мой профиль"));
    EXPECT_TRUE(w.profiles().Names[4].isEmpty());
}

TEST_F(SettingsTest, AMaximisedWindowKeepsItsLastNormalSizeInTheStore)
{
    {
        // 640 x 480 is the last normal size an earlier session saved.
        QSettings s = store();
        s.setValue("FormSize/Height", 480);
        s.setValue("FormSize/Width", 640);
    }
    TForm1& w = makeWindow();
    w.setWindowState(Qt::WindowMaximized);
    w.SaveSettings();
    {
        QSettings s = store();
        // The maximised state is saved as 2, while the stored normal size is left as it was and
        // not replaced by the maximised size.
        EXPECT_EQ(s.value("FormSize/WindowState").toInt(), 2);
        EXPECT_EQ(s.value("FormSize/Height").toInt(), 480);
        EXPECT_EQ(s.value("FormSize/Width").toInt(), 640);
    }
    destroyWindow();
    EXPECT_TRUE(makeWindow().isMaximized());
}

TEST_F(SettingsTest, StoredValuesThatLeaveNoChoiceOrAMinimisedWindowAreMended)
{
    {
        // All view and language marks are stored unchecked, the window state is 1, and the profile
        // value is three bytes long; load has to repair each of these.
        QSettings s = store();
        for (const char* key : {"View1", "View2", "Language1", "Language2", "Language3"})
            s.setValue(QStringLiteral("FormMainMenu/") + key, "0");
        s.setValue("FormSize/WindowState", 1);
        s.setValue("ProffileUser/ProffileReferens", QByteArray("\x01\x02\x03", 3));
    }
    // The table is filled with 0xAA before loading, so the bytes the short value does not reach
    // show what load keeps.
    objects->Profiles.Bytes.fill(0xAA);
    TForm1& w = makeWindow();
    EXPECT_TRUE(w.N6->isChecked());
    EXPECT_TRUE(w.bbLanguage1->isChecked());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_EQ(w.profiles().Bytes[0], 1);
    EXPECT_EQ(w.profiles().Bytes[2], 3);
    EXPECT_EQ(w.profiles().Bytes[3], 0xAA);  // a short value fills the table from its start
}

TEST_F(SettingsTest, AStoredGeometryBeyondTheScreensIsFittedToThem)
{
    {
        QSettings s = store();
        // Coordinates and width at the int maximum and a negative height must still give a window
        // inside the available screen area with a positive height.
        s.setValue("FormPosition/Left", 2147483647);
        s.setValue("FormPosition/Top", 2147483647);
        s.setValue("FormSize/Width", 2147483647);
        s.setValue("FormSize/Height", -20);
    }
    TForm1& w = makeWindow();
    const QRect screen = w.screen()->availableGeometry();
    EXPECT_LE(w.width(), screen.width());
    EXPECT_GT(w.height(), 0);
    EXPECT_TRUE(screen.contains(w.pos())) << w.x() << "," << w.y();
    EXPECT_FALSE(w.grab().isNull());  // the first paint allocates for the window's size
}

// QSettings would block the start in open() on a FIFO for ever and end it on a huge file: such a
// store gives the first run's defaults and is never written over at close; the fitter is told.
TEST_F(SettingsTest, AStoreThatIsNoSettingsFileGivesTheDefaultsAndIsNeverWrittenOver)
{
    const std::string path = settingsFilePath().toStdString();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    for (const testsupport::Hostile kind : {testsupport::Hostile::Fifo, testsupport::Hostile::HugeSparseFile}) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        testsupport::makeHostile(kind, path);
        // The file's identity is taken before the start, to show after close that the file was
        // neither replaced nor written.
        const struct stat before = testsupport::identityOf(path);
        TForm1& w = makeWindow();
        // 329,148 is the position the test expects when nothing could be read from the store.
        EXPECT_EQ(w.pos(), QPoint(329, 148));
        EXPECT_TRUE(w.N6->isChecked());
        EXPECT_TRUE(w.bbLanguage1->isChecked());
        // Cleared before close, so only the message about the failed write is checked.
        dialogs.clear();
        w.close();
        destroyWindow();
        EXPECT_TRUE(testsupport::sameFile(testsupport::identityOf(path), before));
        const char* reason = kind == testsupport::Hostile::Fifo ? "Not a regular file" : "File too large";
        EXPECT_EQ(dialogs.messages(),
                  QStringList {QString::fromUtf8("Не удалось записать настройки в ") + settingsFilePath() + ".\n" + reason});
        // Removed so the next kind is made at a free path.
        std::filesystem::remove(path);
    }
}

TEST(RadioMarksAfterLoad, StoredMarksActAsRadioItemsInTheirOrder)
{
    using Marks = std::array<bool, 3>;
    using Stored = std::array<std::optional<bool>, 3>;
    // With nothing stored, the current marks stay.
    EXPECT_EQ(radioMarksAfterLoad(Marks {true, false, false}, Stored {}, 0), (Marks {true, false, false}));
    EXPECT_EQ(radioMarksAfterLoad(Marks {true, false, false}, Stored {false, true, false}, 0),
              (Marks {false, true, false}));
    // When several items are stored true, the last one in order wins.
    EXPECT_EQ(radioMarksAfterLoad(Marks {true, false, false}, Stored {true, true, true}, 0),
              (Marks {false, false, true}));
    // The stored false clears the only mark and the missing ones stay false, so with nothing
    // checked the item at index 0, the last argument, is marked.
    EXPECT_EQ(radioMarksAfterLoad(Marks {false, true, false}, Stored {std::nullopt, false, std::nullopt}, 0),
              (Marks {true, false, false}));
}

}  // namespace
