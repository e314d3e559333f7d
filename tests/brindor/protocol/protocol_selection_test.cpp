/*
 * Tests the protocol selection form through a Calibration fixture that holds a settings store, a
 * fake view, the session and the main window. The form keeps a ring of nine recent protocol paths
 * under Protocol_Name as PName0 to PName8, with IndexPName as the slot the next new protocol
 * takes. Each test seeds files and that ring, then drives the form's handlers. FormCreate runs
 * first because it fills the fake view's entries from the store, and the button handlers act on
 * those entries. The checks read the fake view, the stored settings, the session and the files on
 * disk.
 */
#include "tests/brindor/protocol/calibration_fixture.h"

#include "src/brindor/texts/ui_texts.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

using brindortest::Calibration;
using testsupport::readFile;
using testsupport::writeFile;

// Gives the fixture's full path for a name as a QString, the form in which the fake view's entries
// and the stored PName values are compared.
QString entry(const Calibration& c, const std::string& name) { return QString::fromStdString(c.path(name)); }

// The stored ring: names 0 .. 8 and the slot.
void storeRing(Calibration& c, const std::array<QString, 9>& names, int slot)
{
    // Writes each of the nine names as PName0 to PName8; a caller that brace-initialises fewer
    // names leaves the remaining slots as empty strings.
    for (size_t j = 0; j < names.size(); ++j)
        c.store.setValue(brindor::settings::Protocol_Name, QStringLiteral("PName%1").arg(j), names[j]);
    // IndexPName is stored as given, out of range or not, so that FormCreate's handling of it can
    // be tested.
    c.store.setValue(brindor::settings::Protocol_Name, QStringLiteral("IndexPName"), slot);
}

}  // namespace

TEST(ProtocolSelection, TheRingKeepsTheProtocolsThatExistAndTheNextTakesItsSlot)
{
    // Each case gives the files that exist, the slot the store claims and the slot the next new
    // protocol must actually take.
    struct Case {
        const char* name;
        std::vector<int> existing;  // which of the nine stored files exist
        int storedSlot;
        int slot;  // the entry the next new protocol takes
    };
    // In the first case the five existing files move up into entries 0 to 4, so the new protocol
    // takes entry 5 whatever the stored slot says. With no files it takes 0, and a stored slot of
    // 17 falls back to 0.
    const Case cases[] = {
        {"five existing and four missing", {0, 2, 3, 6, 8}, 0, 5},
        {"all nine", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, 4},
        {"all nine, slot 8 stored", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, 8},
        {"all nine, a slot out of range", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 17, 0},
        {"none", {}, 3, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Calibration c;
        std::array<QString, 9> names;
        for (size_t j = 0; j < names.size(); ++j)
            names[j] = entry(c, "old" + std::to_string(j) + ".bdx");
        // Only the listed files are written; the other stored names point to files that do not
        // exist.
        for (int j : k.existing)
            writeFile(c.path("old" + std::to_string(j) + ".bdx"), "[Protocol]\nMarking=OK\n");
        storeRing(c, names, k.storedSlot);
        c.selection.FormCreate();
        // Entries keep the stored order of the files that exist, with the missing ones dropped and
        // the tail empty; {0, 2, 3, 6, 8} yields old0, old2, old3, old6, old8, then four empty
        // entries.
        for (size_t j = 0; j < 9; ++j)
            EXPECT_EQ(c.fake.entries[j],
                      j < k.existing.size() ? names[static_cast<size_t>(k.existing[j])] : QString()) << j;

        // The answer is typed without an extension, and the checks below expect ".bdx" to have
        // been added.
        c.fake.fileAnswers = {entry(c, "new")};
        c.selection.BitBtn1Click();
        ASSERT_TRUE(c.session.open());
        EXPECT_EQ(c.fake.entries[static_cast<size_t>(k.slot)], entry(c, "new.bdx"));
        EXPECT_EQ(c.store.value(brindor::settings::Protocol_Name, QStringLiteral("PName%1").arg(k.slot), {}).toString(),
                  entry(c, "new.bdx"));
        // After a new protocol the slot advances by one and wraps after the last entry: slot 5
        // stores 6, and slot 8 stores 0.
        EXPECT_EQ(c.store.value(brindor::settings::Protocol_Name, QStringLiteral("IndexPName"), -1).toInt(),
                  k.slot == 8 ? 0 : k.slot + 1);
        // SPName records the path of the protocol just created.
        EXPECT_EQ(c.store.value(brindor::settings::Protocol_Name, QStringLiteral("SPName"), {}).toString(),
                  entry(c, "new.bdx"));
    }
}

TEST(ProtocolSelection, ANewProtocolIsWrittenAfreshAndNeverOverAnotherFile)
{
    Calibration c;
    c.selection.FormCreate();
    c.fake.general.CompanyName = QStringLiteral("old");
    c.session.LastUserSaveN = 500;

    // An empty answer list stands for a cancelled save dialog; nothing opens and the general data
    // stays as it was.
    c.fake.fileAnswers = {};  // cancelled
    c.selection.BitBtn1Click();
    EXPECT_FALSE(c.session.open());
    EXPECT_EQ(c.fake.general.CompanyName, QStringLiteral("old"));

    // A file "taken.xlsx" exists beside the typed name "taken", and the form refuses with text 366
    // and opens nothing.
    writeFile(c.path("taken.xlsx"), "");
    c.fake.fileAnswers = {entry(c, "taken")};
    c.selection.BitBtn1Click();
    EXPECT_EQ(c.fake.messages, QStringList {brindor::uiText(366)});
    EXPECT_FALSE(c.session.open());

    // A name typed with ".bdx" is not given a second extension.
    c.fake.fileAnswers = {entry(c, "fresh.bdx")};  // typed with its extension
    c.fake.selectionShown = true;
    c.selection.BitBtn1Click();
    EXPECT_EQ(c.session.ProtocolPath, entry(c, "fresh.bdx"));
    EXPECT_EQ(readFile(c.path("fresh.bdx")), "[Protocol]\nMarking=OK\nVersion=100\n");
    // A fresh protocol resets the session's counters and the general data: LastUserSaveN becomes
    // -1, the point index becomes 0, the company name is cleared and Year gets "1960".
    EXPECT_EQ(c.session.LastUserSaveN, -1);
    EXPECT_EQ(c.session.NextPointIndex, 0);
    EXPECT_EQ(c.fake.general.CompanyName, QString());
    EXPECT_EQ(c.fake.general.Year, QStringLiteral("1960"));
    EXPECT_FALSE(c.fake.selectionShown);
    EXPECT_EQ(c.main.view.controls["TabSheet2"].enabled, true);
    // The proposed name ends in a space followed by fourteen zero-padded digits, year through
    // seconds.
    EXPECT_TRUE(brindor::proposedProtocolName(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7)))
                    .endsWith(QStringLiteral(" 20240305090507")));
}

TEST(ProtocolSelection, ContinuingLoadsTheSelectedEntryAndAFileThatIsNoProtocolIsRefused)
{
    Calibration c;
    // NameUser is stored as "#" followed by the decimal code of each character, and SN is
    // zero-padded to six digits.
    writeFile(c.path("good.bdx"), "[Protocol]\nMarking=OK\nVersion=100\n[User_Option]\nNameUser=#1051\nUpDown2=700\n"
                                  "LengthProbe=380\nSN=012345\n");
    writeFile(c.path("foreign.bdx"), "[Protocol]\nMarking=NO\n");
    // Only two names are given, so entries 2 to 8 of the ring are empty.
    storeRing(c, {entry(c, "foreign.bdx"), entry(c, "good.bdx")}, 2);
    c.selection.FormCreate();
    c.fake.selectionShown = true;
    // With no entry selected, continuing does nothing.
    c.selection.BitBtn2Click();  // nothing selected
    EXPECT_FALSE(c.session.open());

    // Entry 0 is foreign.bdx, whose Marking is not OK: it is refused with one message, and the
    // selection stays shown.
    c.fake.selected = 0;
    c.selection.BitBtn2Click();
    EXPECT_FALSE(c.session.open());
    EXPECT_TRUE(c.fake.selectionShown) << "the selection stays for another choice";
    EXPECT_EQ(c.fake.messages.size(), 1);

    c.fake.selected = 1;
    c.selection.BitBtn2Click();
    EXPECT_EQ(c.session.ProtocolPath, entry(c, "good.bdx"));
    // "#1051" reads back as that single character, as the expected value shows.
    EXPECT_EQ(c.fake.general.NameUser, QString::fromUtf8("Л"));
    EXPECT_EQ(c.fake.general.UpDown2, 700);
    EXPECT_EQ(c.session.DateProtokol.LengthProbe, QStringLiteral("380"));
    // The serial is read as a number, so the leading zero of "012345" is lost.
    EXPECT_EQ(c.session.DateProtokol.SerialNamProtocol, 12345);
    // A protocol with no points leaves the next point at 0 and adds nothing to the level chart.
    EXPECT_EQ(c.session.NextPointIndex, 0) << "no points, no phantom point";
    EXPECT_TRUE(c.fake.level.empty());
    EXPECT_FALSE(c.fake.selectionShown);

    // A cancelled open dialog keeps the protocol that is already loaded.
    c.fake.fileAnswers = {};  // the open dialog cancelled
    c.selection.SpeedButton1Click();
    EXPECT_EQ(c.session.ProtocolPath, entry(c, "good.bdx"));
}

TEST(ProtocolSelection, ALoadLeavesOutThePointsThatDoNotReadNamesThemAndWritesNothing)
{
    Calibration c;
    // Stop_Point is 4. Point 1 lacks FilterN, point 3 lacks Status_Save, point 2 writes its litres
    // with a dot, and point 4's litres read "4x".
    const std::string text = "[Protocol]\nMarking=OK\nVersion=100\n[Point]\nStop_Point=4\n[Protocol_Date]\n"
                             "Time0=0\nFilterN0=100\nliter0=0010,00\nStatus_Save0=User Save\n"
                             "Time1=10\nliter1=0020,00\nStatus_Save1=User Save\n"
                             "Time2=20\nFilterN2=300\nliter2=0037.05\nStatus_Save2=User Save\n"
                             "Time3=30\nFilterN3=400\nliter3=0040,00\n"
                             "Time4=40\nFilterN4=500\nliter4=4x\nStatus_Save4=User Save\n";
    writeFile(c.path("p.bdx"), text);
    ASSERT_TRUE(c.selection.OpenProtocol(entry(c, "p.bdx")));
    EXPECT_EQ(c.fake.messages,
              QStringList {QStringLiteral("Points of the protocol that lack a value or whose value does not read as a "
                                          "number are left out of the chart and of the documents:\n"
                                          "point 1: no FilterN\npoint 4: not a number: liter\n"
                                          "Points without Status_Save count as auto-saved (Auto Save): 3.")});
    // The level chart takes (Time, FilterN) for the points that read: 0, 2 and 3, the auto-saved
    // one included.
    EXPECT_EQ(c.fake.level, (std::vector<std::pair<int64_t, int>> {{0, 100}, {20, 300}, {30, 400}}));
    // Only points 0 and 2 are user points; the mark of point 2 shows its litres with a comma,
    // "37,05".
    ASSERT_EQ(c.fake.user.size(), 2u);
    EXPECT_TRUE(c.fake.user[1].mark.contains(QStringLiteral("37,05"))) << c.fake.user[1].mark.toStdString();
    // The calibration maps a user point's FilterN to its litres, so code 300 gives 37.05, while
    // the auto-saved point 3's code 400 has no entry.
    EXPECT_EQ(c.session.DateProtokol.Calibrate.litresAt(300), 37.05);
    EXPECT_EQ(c.session.DateProtokol.Calibrate.litresAt(400), std::nullopt) << "point 3 is no user point";
    // The next index follows Stop_Point, which is past the skipped point 4.
    EXPECT_EQ(c.session.NextPointIndex, 5) << "a new point goes after the one left out";
    // Loading never rewrites the file, even when points are left out.
    EXPECT_EQ(readFile(c.path("p.bdx")), text);
}

TEST(ProtocolSelection, TheCommandLineOpensAnArgumentEndingInBdxOnly)
{
    // Only an exact lowercase ".bdx" suffix on a real file opens: "c.BDX", "c.txt" and a bare
    // "bdx" are all refused.
    for (const char* name : {"c.bdx", "c.BDX", "c.txt", "bdx"}) {
        SCOPED_TRACE(name);
        Calibration c;
        writeFile(c.path(name), "[Protocol]\nMarking=OK\n");
        c.selection.FormCreate();
        c.main.machine.TimerSetProtocol.start();
        // The bare "bdx" case is passed unchanged rather than as a full path, since only its
        // suffix is under test.
        const QString path = QString::fromLatin1(name) == QLatin1String("bdx") ? QStringLiteral("bdx") : entry(c, name);
        c.selection.openFromCommandLine({path, QStringLiteral("more")});
        // The timer is stopped in every case, whether or not a protocol opened.
        EXPECT_FALSE(c.main.machine.TimerSetProtocol.enabled());
        const bool opened = QString::fromLatin1(name) == QLatin1String("c.bdx");
        EXPECT_EQ(c.session.open(), opened);
        // An opened protocol takes entry 0 of the ring, and a refused one leaves it empty.
        EXPECT_EQ(c.fake.entries[0], opened ? path : QString());
    }
}

TEST(ProtocolSelection, SavingTheGeneralDataNeedsAProtocolAndStartsTheCalibration)
{
    Calibration c;
    // With no protocol open, saving asks once; the "no" answer sends the view to TabSheet3 and
    // leaves the form hidden.
    c.main.view.protocolAnswers = {false};
    c.selection.BitBtn4Click();
    EXPECT_EQ(c.main.view.protocolQuestions, 1);
    EXPECT_EQ(c.main.view.page, brindor::Page::TabSheet3);
    EXPECT_FALSE(c.fake.visible);

    ASSERT_TRUE(c.selection.NewProtocol(entry(c, "p.bdx")));
    c.fake.general.NameUser = QString::fromUtf8("Иванов");
    c.selection.BitBtn4Click();
    // An empty company name is saved as "n.d.".
    EXPECT_EQ(c.fake.general.CompanyName, QStringLiteral("n.d."));
    const std::string text = readFile(c.path("p.bdx"));
    // The user's name is written in the "#code" form, one code per character.
    EXPECT_NE(text.find("NameUser=#1048#1074#1072#1085#1086#1074\n"), std::string::npos);
    EXPECT_NE(text.find("SN=012345\n"), std::string::npos);
    EXPECT_EQ(c.main.view.lastDataOf(0x4E), (std::vector<uint8_t> {4}));  // item 3 ("440")
    // A successful save shows the form in calibration mode and disables TabSheet4.
    EXPECT_TRUE(c.fake.visible);
    EXPECT_TRUE(c.fake.calibrationMode);
    EXPECT_EQ(c.main.view.controls["TabSheet4"].enabled, false);
}
