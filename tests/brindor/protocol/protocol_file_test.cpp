/*
 * These tests check how protocol files are read and written. A protocol file has a header whose
 * texts are stored as '#' plus decimal character codes, a [Point] section with Stop_Point, and
 * numbered point keys under [Protocol_Date]. Each file test builds the file's text with the
 * helpers below, writes it into a TempDir, opens it through ProtocolFile and checks what header(),
 * points(), readProtocolPoints() or an editing call returns, often rereading the bytes too. The
 * text helpers for coding, litre fields, plain numbers and flaw messages are checked without a
 * file. Table-driven tests name each case with SCOPED_TRACE.
 */
#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/protocol/protocol_file.h"
#include "src/brindor/protocol/protocol_session.h"
#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/texts/number_format.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using brindor::ProtocolFile;
using testsupport::readFile;
using testsupport::writeFile;

// A protocol file of these lines: a marked header, then the rest.
std::string protocol(const std::string& rest, const std::string& version = "Version=100\n")
{
    // Passing an empty version leaves out the Version line, which gives the legacy form the first
    // test reads.
    return "[Protocol]\nMarking=OK\n" + version + rest;
}

// One point's seven keys.
std::string point(int i, int time, int N, const std::string& litres, const std::string& status = "User Save")
{
    // Every key of point i ends in i, and FilterC and Sistem_Time are built from i too: i = 4
    // gives FilterC4=30004 and Sistem_Time4=9:05:04. The deletion test uses these values to tell
    // which point moved where.
    const std::string n = std::to_string(i);
    return "Time" + n + "=" + std::to_string(time) + "\nFilterN" + n + "=" + std::to_string(N) + "\nFilterC" + n +
           "=3000" + n + "\nSistem_Time" + n + "=9:05:0" + n + "\nliter" + n + "=" + litres + "\nTetmo" + n +
           "=+21\nStatus_Save" + n + "=" + status + "\n";
}

// Stop_Point and the number of points are set apart so cases can put keys past Stop_Point or
// Stop_Point past the keys. Point i gets Time 10*i, FilterN 100*i and litres "00" followed by 10+i
// and ",00", so i = 3 gives Time3=30, FilterN3=300, liter3=0013,00.
std::string points(int count, int stop)
{
    std::string keys = "[Point]\nStop_Point=" + std::to_string(stop) + "\n[Protocol_Date]\n";
    for (int i = 0; i < count; ++i)
        keys += point(i, 10 * i, 100 * i, "00" + std::to_string(10 + i) + ",00");
    return keys;
}

// With "#0101", which loads as 'e', this builds coded header texts whose length grows in steps of
// five characters.
std::string repeated(const std::string& code, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += code;
    return text;
}

// Keeps the order points() returns, so a case can compare the whole sequence of indices at once.
std::vector<int> indices(const ProtocolFile& file)
{
    std::vector<int> found;
    for (const auto& p : file.points())
        found.push_back(p.index);
    return found;
}

}  // namespace

// Codes below 10000 take four digits and codes from 10000 take five. A character outside the basic
// plane is two codes, one per surrogate. A lone surrogate loads as U+FFFD, text without '#' codes
// loads unchanged, and a three-digit group is not read as a code.
TEST(ProtocolText, HeaderTextsInTheCodedAndTheLegacyForm)
{
    struct Case {
        const char* name;
        std::string stored;   // the value's bytes in the file
        bool coded;           // a file of version 100, else one without Version
        QString text;         // how it loads
        bool writtenSo;       // the coded form gives exactly these bytes
    };
    // Cut cases, reading 2,047 characters: 450 codes of five end at 2,250, and the 409 whole codes
    // fill 2,045 characters, so the tail "#0" is dropped. After 2,000 characters of 'e', 7
    // six-character codes reach 2,042. The next code, cut to "#4403", is dropped rather than read
    // as a four-digit code. Likewise a pair cut after its first half is dropped, not turned into
    // U+FFFD. 2,000 + 12 + 35 fills exactly 2,047 characters, so nothing is lost.
    const Case cases[] = {
        {"Ab", "#0065#0098", true, QStringLiteral("Ab"), true},
        {"Л", "#1051", true, QString::fromUtf8("Л"), true},
        {"Иванов", "#1048#1074#1072#1085#1086#1074", true, QString::fromUtf8("Иванов"), true},
        {"n.d.", "#0110#0046#0100#0046", true, QStringLiteral("n.d."), true},
        {"a five-digit code", "#10084#0033", true, QString(QChar(0x2764)) + QLatin1Char('!'), true},
        {"a surrogate pair", "#55357#56832", true, QString::fromUtf8("😀"), true},
        // Half a character, as a hand may have left it, never reaches a field or a document.
        {"half a character", "#0065#55357#0066", true, QStringLiteral("A\uFFFDB"), false},
        {"a second half alone", "#56832", true, QStringLiteral("\uFFFD"), false},
        {"edited by hand", "Петров", true, QString::fromUtf8("Петров"), false},
        {"a group of three digits", "#065", true, QStringLiteral("#065"), false},
        // Longer than reading takes (2,047 characters): the characters of the codes read whole.
        {"450 letters, cut inside a code", repeated("#0101", 450), true, QString(409, QLatin1Char('e')), false},
        {"a code of five digits cut after four", repeated("#0101", 400) + repeated("#44032", 8), true,
         QString(400, QLatin1Char('e')) + QString(7, QChar(0xAC00)), false},
        {"a pair cut after its first half", repeated("#0101", 401) + repeated("#55357#56832", 5), true,
         QString(401, QLatin1Char('e')) + QString::fromUtf8("😀😀😀"), false},
        {"cut after a whole code of four digits", repeated("#0101", 400) + repeated("#44032", 2) + repeated("#1040", 20),
         true, QString(400, QLatin1Char('e')) + QString(2, QChar(0xAC00)) + QString(7, QChar(0x0410)), false},
        {"the longest, not cut", repeated("#0101", 400) + repeated("#44032", 2) + repeated("#1040", 7), true,
         QString(400, QLatin1Char('e')) + QString(2, QChar(0xAC00)) + QString(7, QChar(0x0410)), true},
        {"edited by hand, cut", std::string(3000, 'x'), true, QString(2047, QLatin1Char('x')), false},
        {"0xCB", "\xCB", false, QString::fromUtf8("Л"), false},
        {"0xA8", "\xCB\xA8", false, QString::fromUtf8("ЛЁ"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.file("p.bdx");
        // c.coded decides whether the file has Version=100, which chooses between reading the
        // value as codes and reading it as legacy bytes.
        writeFile(path, protocol("[User_Option]\nCompanyName=" + c.stored + "\n", c.coded ? "Version=100\n" : ""));
        const ProtocolFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.isProtocol());
        EXPECT_EQ(file.header().general.CompanyName, c.text);
        if (c.writtenSo) {
            // The check runs only where the stored bytes are in canonical coded form, so coding
            // the loaded text must give those bytes back.
            EXPECT_EQ(brindor::StrToUTF16(c.text), c.stored);
        }
    }
    // An empty text codes to an empty string, not to any marker.
    EXPECT_EQ(brindor::StrToUTF16({}), "");
}

TEST(ProtocolFile, TheHeaderIsWrittenCodedAndReadsBack)
{
    testsupport::TempDir dir;
    const QString path = QString::fromStdString(dir.file("p.bdx"));
    ProtocolFile file(path);
    ASSERT_TRUE(file.create());
    brindor::GeneralData g;
    g.NameUser = QString::fromUtf8("Иванов");
    g.Year = QStringLiteral("2008");
    g.UpDown2 = 600;
    // The test expects CompanyName to come back as n.d. and TypeMashine to stay empty after this
    // call, so it does not fill every field.
    brindor::fillNotDefined(g);
    brindor::SensorHeader s;
    s.TypeProbe = QStringLiteral("abc");
    s.ZeroProbeLength = QStringLiteral("10,0000");
    s.Version_H = 5;
    ASSERT_TRUE(file.writeHeader(g, s));
    // The probe values land in different keys: "01000" is written as CAPOFF, "440" reads back as
    // Flesh, "  380" as LengthProbe, and the serial "012345" as SN 12345.
    ASSERT_TRUE(file.writeStart(g, brindor::ProbeHeader {QStringLiteral("440"), QStringLiteral("20"),
                                                         QStringLiteral("01000"), QStringLiteral("  380")},
                                QStringLiteral("012345")));
    const std::string text = readFile(path.toStdString());
    // Even plain ASCII such as n.d. is stored coded, while CAPOFF keeps its leading zero because
    // it is not a coded text.
    EXPECT_NE(text.find("NameUser=#1048#1074#1072#1085#1086#1074\n"), std::string::npos);
    EXPECT_NE(text.find("CompanyName=#0110#0046#0100#0046\n"), std::string::npos);
    EXPECT_NE(text.find("CAPOFF=01000\n"), std::string::npos);

    // A new ProtocolFile rereads the file, so these values come from the bytes on disk rather than
    // from the object that wrote them.
    const brindor::ProtocolHeader h = ProtocolFile(path).header();
    EXPECT_EQ(h.version, 100);
    EXPECT_EQ(h.general.NameUser, QString::fromUtf8("Иванов"));
    EXPECT_EQ(h.general.CompanyName, QStringLiteral("n.d."));
    EXPECT_EQ(h.general.TypeMashine, QString());
    EXPECT_EQ(h.general.UpDown2, 600);
    EXPECT_EQ(h.SN, 12345);
    EXPECT_EQ(h.LengthProbe, QStringLiteral("380"));  // without the blanks its field pads it with
    EXPECT_EQ(h.Flesh, QStringLiteral("440"));
    EXPECT_EQ(h.TypeProbe, QStringLiteral("abc"));
    EXPECT_EQ(h.Version_H, 5);
    EXPECT_FALSE(h.UpCodeCapacyty20 == std::nullopt);

    // The longest text a header field takes reads back whole, in the narrowest and the widest coded
    // form: 409 letters of five characters, 341 of six.
    for (const QString& longest : {QString(409, QChar(u'a')), QString(341, QChar(0xAC00))}) {
        SCOPED_TRACE(longest.size());
        g.CompanyName = longest;
        // 409 five-character codes take 2,045 characters and 341 six-character codes take 2,046.
        // Both fit within kHeaderTextCoded, so each should read back whole.
        ASSERT_LE(brindor::StrToUTF16(longest).size(), brindor::kHeaderTextCoded);
        ASSERT_TRUE(file.writeHeader(g, s));
        EXPECT_EQ(ProtocolFile(path).header().general.CompanyName, g.CompanyName);
    }
}

// What a character of a header text takes of the coded form: five characters a unit below code
// 10000, six from it.
TEST(ProtocolText, ACharacterTakesWhatItsCodedFormTakes)
{
    const struct {
        QString character;
        size_t coded;
    } cases[] = {{QStringLiteral("a"), 5}, {QString::fromUtf8("Ж"), 5}, {QString(QChar(9999)), 5},
                 {QString(QChar(10000)), 6}, {QString::fromUtf8("😀"), 12}};
    for (const auto& c : cases) {
        // A character outside the basic plane counts as two six-character codes, 12 in all.
        // codedSize must match the length StrToUTF16 produces, or length checks before writing
        // would disagree with what is written.
        EXPECT_EQ(brindor::codedSize(c.character), c.coded) << c.character.toStdString();
        EXPECT_EQ(brindor::codedSize(c.character), brindor::StrToUTF16(c.character).size());
    }
}

TEST(ProtocolFile, ThePointsAreThoseUpToStopPointThatHaveKeys)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<int> points;
        int drawn;  // how many of them can be drawn
    };
    std::string lettersInTime3 = points(5, 4);
    // Time3=30 becomes Time3=3x, so point 3 is still listed but cannot be drawn. That gives five
    // points and four drawn.
    lettersInTime3.replace(lettersInTime3.find("Time3=30"), 8, "Time3=3x");
    // Stop_Point is the last index taken, and a huge or overflowing value is limited by the keys
    // present. With no [Point] section or a negative Stop_Point, no point is listed. A missing
    // index is skipped, not filled in. The last case expects point 4, which only TIME4 can supply,
    // and no point 5, so Time05 is not read as index 5.
    const Case cases[] = {
        {"Stop_Point 2 with keys to 5", protocol(points(6, 2)), {0, 1, 2}, 3},
        {"letters in Time3", protocol(lettersInTime3), {0, 1, 2, 3, 4}, 4},
        {"an empty protocol", protocol(""), {}, 0},
        {"keys without Stop_Point", protocol(points(3, 0).substr(points(3, 0).find("[Protocol_Date]"))), {}, 0},
        {"a huge Stop_Point", protocol(points(3, INT_MAX)), {0, 1, 2}, 3},
        {"a Stop_Point beyond any number", protocol("[Point]\nStop_Point=99999999999999\n" +
                                                    points(3, 0).substr(points(3, 0).find("[Protocol_Date]"))),
         {0, 1, 2}, 3},
        {"a negative Stop_Point", protocol(points(3, -5)), {}, 0},
        {"an index without keys", protocol(points(2, 3) + point(3, 30, 300, "0013,00")), {0, 1, 3}, 3},
        {"a key of another form", protocol(points(2, 9) + "Time05=50\nTIME4=40\n"), {0, 1, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        writeFile(dir.file("p.bdx"), c.file);
        const ProtocolFile file(QString::fromStdString(dir.file("p.bdx")));
        EXPECT_EQ(indices(file), c.points);
        const brindor::ProtocolPoints drawn = brindor::readProtocolPoints(file);
        EXPECT_EQ(static_cast<int>(drawn.drawn.size()), c.drawn);
        // lastIndex is the last listed index, or -1 when no point is listed.
        EXPECT_EQ(drawn.lastIndex, c.points.empty() ? -1 : c.points.back());
    }

    // Keys placed by hand away from their point's are gathered to it, the first of a key counting.
    testsupport::TempDir dir;
    // Point 1's Time1 and FilterN1 are scattered between other points' keys, yet they are still
    // gathered into point 1. Point 2 keeps Time 20 because its first Time2 counts and the later
    // Time2=99 is ignored.
    writeFile(dir.file("p.bdx"), protocol("[Point]\nStop_Point=2\n[Protocol_Date]\n" + point(2, 20, 200, "0012,00") +
                                          "Time1=10\n" + point(0, 0, 0, "0010,00") + "Time2=99\nFilterN1=100\n"));
    const std::vector<brindor::StoredPoint> gathered = ProtocolFile(QString::fromStdString(dir.file("p.bdx"))).points();
    ASSERT_EQ(gathered.size(), 3u);
    EXPECT_EQ(gathered[1].index, 1);
    EXPECT_EQ(gathered[1].Time, "10");
    EXPECT_EQ(gathered[1].FilterN, "100");
    EXPECT_EQ(gathered[1].liter, std::nullopt);
    EXPECT_EQ(gathered[2].Time, "20");
}

TEST(ProtocolFile, APointReadsItsNumbersInEitherFormOrIsLeftOutForWhatItLacks)
{
    struct Values {
        int time, N;
        double litres;
        const char* status;
    };
    struct Case {
        const char* name;
        std::string keys;  // point 1's lines, after a point 0 as the program writes it
        std::optional<Values> read;
        std::vector<std::string> missing, unreadable;
        bool noStatus = false;
    };
    // Point 1 needs only these four keys to be drawn; the missing FilterC, Sistem_Time and Tetmo
    // make no flaw.
    const std::string full = "Time1=10\nFilterN1=1234\nliter1=0037,05\nStatus_Save1=User Save\n";
    // Replaces only the first match of from, so each case changes one key of the full set.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string keys = full;
        return keys.replace(keys.find(from), from.size(), to);
    };
    // A comma and a point both work as the decimal separator, and leading zeros are ignored. A
    // blank liter counts as missing, not unreadable. A value with both separators, or a fraction
    // in FilterN, counts as unreadable. A point without Status_Save is still drawn as Auto Save
    // but flagged noStatus.
    const Case cases[] = {
        {"a comma", full, Values {10, 1234, 37.05, "User Save"}, {}, {}},
        {"a point", with("0037,05", "0037.05"), Values {10, 1234, 37.05, "User Save"}, {}, {}},
        {"leading zeros", with("Time1=10\nFilterN1=1234", "Time1=0010\nFilterN1=01234"),
         Values {10, 1234, 37.05, "User Save"}, {}, {}},
        {"no FilterN", with("FilterN1=1234\n", ""), std::nullopt, {"FilterN"}, {}},
        {"no liter", with("liter1=0037,05\n", ""), std::nullopt, {"liter"}, {}},
        {"a blank liter", with("0037,05", ""), std::nullopt, {"liter"}, {}},
        {"no Time", with("Time1=10\n", ""), std::nullopt, {"Time"}, {}},
        {"no Status_Save", with("Status_Save1=User Save\n", ""), Values {10, 1234, 37.05, "Auto Save"}, {}, {}, true},
        {"litres that are no number", with("0037,05", "37,05x"), std::nullopt, {}, {"liter"}},
        {"both separators", with("0037,05", "1.037,05"), std::nullopt, {}, {"liter"}},
        {"a fraction in the level code", with("1234", "1234.0"), std::nullopt, {}, {"FilterN"}},
        {"only a status", "Status_Save1=User Save\n", std::nullopt, {"Time", "FilterN", "liter"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        // Point 0 carries all seven keys, so it is always drawn without a flaw and only point 1
        // varies.
        const std::string text =
            protocol("[Point]\nStop_Point=1\n[Protocol_Date]\n" + point(0, 0, 100, "0010,00") + c.keys);
        writeFile(dir.file("p.bdx"), text);
        const brindor::ProtocolPoints read =
            brindor::readProtocolPoints(ProtocolFile(QString::fromStdString(dir.file("p.bdx"))));
        EXPECT_EQ(read.lastIndex, 1);
        ASSERT_EQ(read.drawn.size(), c.read ? 2u : 1u);
        if (c.read) {
            const brindor::PointValues& p = read.drawn[1];
            EXPECT_EQ(p.time, c.read->time);
            EXPECT_EQ(p.N, c.read->N);
            EXPECT_EQ(p.litres, c.read->litres);
            EXPECT_EQ(p.status, QString::fromLatin1(c.read->status));
        }
        const bool flawed = !c.missing.empty() || !c.unreadable.empty() || c.noStatus;
        ASSERT_EQ(read.flaws.size(), flawed ? 1u : 0u);
        if (flawed) {
            EXPECT_EQ(read.flaws[0].index, 1);
            // The lists are compared as ordered vectors, so missing keys must come in the order
            // Time, FilterN, liter.
            EXPECT_EQ(std::vector<std::string>(read.flaws[0].missing.begin(), read.flaws[0].missing.end()), c.missing);
            EXPECT_EQ(std::vector<std::string>(read.flaws[0].unreadable.begin(), read.flaws[0].unreadable.end()),
                      c.unreadable);
            EXPECT_EQ(read.flaws[0].noStatus, c.noStatus);
        }
        // Reading must leave the file's bytes unchanged.
        EXPECT_EQ(readFile(dir.file("p.bdx")), text) << "reading writes nothing";
    }
}

TEST(ProtocolText, TheFitterIsToldOfTenPointsLeftOutAndOfTwentyTakenAsAutoSavedThenOfHowManyMore)
{
    std::vector<brindor::PointFlaws> flaws;
    for (int i = 0; i < 12; ++i)
        flaws.push_back({i, {"liter"}, {}, true});
    for (int i = 12; i < 37; ++i)
        flaws.push_back({i, {}, {}, true});
    flaws[1].unreadable = {"Time", "FilterN"};
    const QStringList lines = brindor::pointFlawsText(flaws).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[2], QStringLiteral("point 1: no liter; not a number: Time, FilterN"));
    EXPECT_EQ(lines[10], QStringLiteral("point 9: no liter"));
    EXPECT_EQ(lines[11], QStringLiteral("and 2 more points"));
    EXPECT_EQ(lines[12], QString::fromUtf8("Points without Status_Save count as auto-saved (Auto Save): 12, 13, 14, "
                                           "15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31 … "
                                           "(25 in all)."));
    // With no flaws there is no text at all, not even a heading.
    EXPECT_EQ(brindor::pointFlawsText({}), QString());
}

TEST(ProtocolFile, DeletingAPointMovesTheLaterOnesDownInOneReplace)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("p.bdx");
    std::string keys = points(9, 8);
    // Removing FilterC6 checks that a gap moves down with its point rather than being filled from
    // a neighbour.
    keys.erase(keys.find("FilterC6=30006\n"), 15);  // a key the point lacks stays absent
    writeFile(path, protocol(keys));
    ProtocolFile file(QString::fromStdString(path));
    // Deleting point 3 leaves indices 0 to 7. Each later point's keys move down by one, so the
    // values seen at index 3 are those written for point 4.
    ASSERT_TRUE(file.deletePoint(3));

    const std::vector<brindor::StoredPoint> after = file.points();
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after.back().index, 7);
    EXPECT_EQ(*after[3].Time, "40");
    EXPECT_EQ(*after[3].FilterC, "30004");
    EXPECT_EQ(*after[3].Sistem_Time, "9:05:04");
    EXPECT_EQ(*after[3].Status_Save, "User Save");
    EXPECT_EQ(after[5].FilterC, std::nullopt);
    EXPECT_EQ(*after[7].liter, "0018,00");
    const std::string text = readFile(path);
    // Stop_Point drops from 8 to 7, and no key with the old last index 8 remains.
    EXPECT_NE(text.find("Stop_Point=7\n"), std::string::npos);
    EXPECT_EQ(text.find("Time8="), std::string::npos);
    EXPECT_EQ(text.find("Status_Save8="), std::string::npos);
}

TEST(ProtocolFile, PointsAndCorrectionsAreWrittenAsTheMonitorStoresThem)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("p.bdx");
    writeFile(path, protocol(points(2, 1)));
    ProtocolFile file(QString::fromStdString(path));
    const brindor::PointRecord stop[] = {
        {2, 70, 512, 30500, QStringLiteral("9:05:07"), QStringLiteral("0125,50"), QStringLiteral("-3"),
         brindor::kSaveBeforeExit},
        {3, 70, 512, 30500, QStringLiteral("9:05:07"), QStringLiteral("0125,50"), QStringLiteral("-3"),
         brindor::kSaveBeforeExit}};
    // Points 2 and 3 are appended after the existing 0 and 1, and lastIndex follows the highest
    // stored index.
    ASSERT_TRUE(file.storePoints(stop));
    const auto last = file.point(3);
    ASSERT_TRUE(last);
    EXPECT_EQ(*last->liter, "0125,50");
    EXPECT_EQ(*last->Tetmo, "-3");
    EXPECT_EQ(file.lastIndex(), 3);

    // Adding 2.5 from point 1 turns 0011,00 into 13,5 and 0125,50 into 128. The corrected values
    // are written in plain form, not in the padded field form, and point 0 stays as it was.
    const auto corrected = file.correctLitres(1, 2.5, true);
    EXPECT_TRUE(corrected.written);
    ASSERT_TRUE(corrected.lastLitres);
    EXPECT_DOUBLE_EQ(*corrected.lastLitres, 128);
    EXPECT_EQ(*file.point(1)->liter, "13,5");
    EXPECT_EQ(*file.point(2)->liter, "128");
    EXPECT_EQ(*file.point(0)->liter, "0010,00");
}

TEST(ProtocolText, FieldsAndNumbersOfTheMonitor)
{
    EXPECT_EQ(brindor::litreFieldText(125.5), QStringLiteral("0125,50"));
    EXPECT_EQ(brindor::litreFieldText(9999), QStringLiteral("9999,00"));
    // The litre field is four integer digits, a comma and two decimals. 12345.6 would need an
    // eighth character, so no field is given.
    EXPECT_EQ(brindor::litreFieldText(12345.6), std::nullopt);  // eight characters
    EXPECT_EQ(brindor::litreFieldText(-1), std::nullopt);
    EXPECT_EQ(brindor::fieldValue(QStringLiteral("0042,50"), 4), 42.5);
    EXPECT_EQ(brindor::fieldValue(QStringLiteral("002,00"), 3), 2.0);
    // A blank among the digits rejects the whole field.
    EXPECT_EQ(brindor::fieldValue(QStringLiteral("00 2,00"), 4), std::nullopt);
    EXPECT_EQ(brindor::plainNumber(10.5), QStringLiteral("10,5"));
    // plainNumber gives the shortest decimal that reads back as the same double, so 0.1 + 0.2
    // prints as 0,3 and not with its rounding tail.
    EXPECT_EQ(brindor::plainNumber(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(brindor::plainNumber(12345.6), QStringLiteral("12345,6"));
    // Numbers the general form would give an exponent, which the protocol cannot read back.
    EXPECT_EQ(brindor::plainNumber(0.00001), QStringLiteral("0,00001"));
    EXPECT_EQ(brindor::plainNumber(-0.000123456789), QStringLiteral("-0,000123456789"));
    EXPECT_EQ(brindor::plainNumber(1e15 + 0.25), QStringLiteral("1000000000000000"));
    // Each plain form must read back through storedNumber to within a relative 1e-14 of the value,
    // including 3e20, which plainNumber writes without an exponent.
    for (const double v : {0.00001, -0.000123456789, 1e15 + 0.25, 3e20}) {
        const auto back = brindor::storedNumber(brindor::plainNumber(v).toStdString());
        ASSERT_TRUE(back) << v;
        EXPECT_NEAR(*back, v, 1e-14 * std::fabs(v));
    }
}

TEST(ProtocolText, StoredNumbersReadAsTheFieldsReadAPointAsWellAsAComma)
{
    // The bytes are checked apart from the fields' parser; both must take the same forms, the
    // protocol's reader a "." wherever the fields take a ",".
    for (const char* text : {"0010,50", "12,5", " 7 ", "-3", ",5", "-,5", "12,", "+4", "", ",", "-", "+-1", "1,2,3",
                             "1.5", "0037.05", ".5", "12.", "1.2,3", "1..5", "\xC2\xA0" "37.05", "1e3", "abc",
                             "0012,50\r", "\xD9\xA1\xD9\xA2", "99999999999999999999,9", "0,1", "-0,3",
                             "123456789012345", "1234567890123,45", "0,000000000000001", "9007199254740993",
                             "0,30000000000000004"}) {
        const auto bytes = brindor::storedNumber(text);
        // Turning '.' into ',' hands parseNumber the same text in its own separator. Both parsers
        // must accept or reject the same inputs: blanks, signs, lone separators, exponents, a
        // trailing CR, non-ASCII bytes and values beyond double precision.
        const auto field = brindor::parseNumber(QString::fromUtf8(text).replace(QLatin1Char('.'), QLatin1Char(',')));
        EXPECT_EQ(bytes.has_value(), field.has_value()) << text;
        if (bytes && field) {
            // Exact equality means both parsers round to the same double, for example for
            // 9007199254740993, which a double cannot hold exactly.
            EXPECT_EQ(*bytes, *field) << text;  // the nearest double, both ways
        }
    }
}
