/*
 * Checks TIniFileWork, which stores each text in an ini file as an upper-case hex dump of its
 * UTF-16 bytes, low byte first. Raw values are written and read through platform::IniFile, both to
 * see the stored form and to plant broken values. The tests cover odd input, the length limit on
 * reads, case-blind sections and keys, a missing file and a read-only one.
 */
#include "src/quarvel/lang/ini_file_work.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quarvel;

namespace {

using lang::TIniFileWork;

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class IniFileWorkTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // path must follow dir and ini must follow path, because members are built in declaration
    // order.
    const std::string path = dir.file("Translator.ini");
    TIniFileWork ini {path};

    void putRaw(const std::string& value) { ASSERT_TRUE(platform::IniFile(path).writeString("Language1", "Caption7", value)); }
    // All reads share one default text, so any fallback to it is visible.
    QString read() const { return ini.ReadUnicodeString("Language1", "Caption7", "default"); }
};

TEST_F(IniFileWorkTest, WritesTheUpperCaseDumpOfTheUtf16Bytes)
{
    ini.WriteUnicodeString("Language1", "Caption7", "abc");
    // 'a' is 0x0061, stored low byte first as 6100, so three characters give twelve digits.
    EXPECT_EQ(platform::IniFile(path).readString("Language1", "Caption7", "?"), "610062006300");
    EXPECT_EQ(read(), "abc");

    ini.WriteUnicodeString("Language1", "Caption7", QString::fromUtf8("Язык"));
    // Я is 0x042F, so it is stored as 2F04.
    EXPECT_EQ(platform::IniFile(path).readString("Language1", "Caption7", "?"), "2F0437044B043A04");
}

TEST_F(IniFileWorkTest, DecodesStoredValues)
{
    using namespace Qt::Literals::StringLiterals;
    struct Case {
        const char* stored;
        QString expected;
    };
    // The character count is the digit count divided by four, rounded down. 12 digits give 3, 11
    // give 2, and 2 give none, which falls back to the default.
    const Case cases[] = {
        {"610062006300", u"abc"_s},
        {"6A00", u"j"_s},
        {"6a00", u"j"_s},
        {"61006200630", u"ab"_s},         // odd digit and odd byte ignored
        {"61ZZ62006300", QStringView(u"a\0\0", 3).toString()},  // decoding stops at the first broken pair
        {"ZZ00", QString(1, QChar(u'\0'))},  // shows empty but is not the default
        {"", u"default"_s},
        {"6", u"default"_s},
        {"61", u"default"_s},
        {"3DD800DE", QString::fromUtf8("\U0001F600")},  // a surrogate pair, lower case
    };
    for (const Case& c : cases) {
        putRaw(c.stored);
        EXPECT_EQ(read(), c.expected) << c.stored;
    }
}

TEST_F(IniFileWorkTest, RoundTripsTextsUpToTheReadLimit)
{
    const QString embeddedNull = QStringView(u"a\0b", 3).toString();
    ini.WriteUnicodeString("Language2", "Caption1", embeddedNull);
    // An embedded NUL survives the round trip.
    EXPECT_EQ(ini.ReadUnicodeString("Language2", "Caption1", "x"), embeddedNull);

    QString long600;
    for (int i = 0; i < 600; ++i)
        long600.append(QChar(u'А' + i % 32));
    ini.WriteUnicodeString("Language2", "Caption2", long600);
    // Reads stop at 511 characters, so a 600-character text comes back as its first 511.
    EXPECT_EQ(ini.ReadUnicodeString("Language2", "Caption2", "x"), long600.left(511));

    ini.WriteUnicodeString("Language2", "Caption3", "");
    EXPECT_EQ(platform::IniFile(path).readString("Language2", "Caption3", "?"), "");
    // An empty text is stored as an empty value, which then reads as the default.
    EXPECT_EQ(ini.ReadUnicodeString("Language2", "Caption3", "fallback"), "fallback");
}

TEST_F(IniFileWorkTest, MatchesSectionsAndKeysWithoutRegardToCaseAndKeepsOtherKeys)
{
    ini.WriteUnicodeString("Language1", "Caption5", "old");
    ini.WriteUnicodeString("Language1", "Caption6", "other");
    ini.WriteUnicodeString("LANGUAGE1", "caption5", "new");
    EXPECT_EQ(ini.ReadUnicodeString("language1", "CAPTION5", "x"), "new");
    EXPECT_EQ(ini.ReadUnicodeString("Language1", "Caption6", "x"), "other");
    // The second write replaced the first key rather than adding one, so the section still has two
    // keys.
    EXPECT_EQ(platform::IniFile(path).readSection("Language1").size(), 2u);
}

TEST_F(IniFileWorkTest, AMissingFileGivesTheDefaultAndIsNotCreated)
{
    EXPECT_EQ(read(), "default");
    // Reading must not create the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileWorkTest, AReadOnlyFileRaisesTheWriteErrorAndStaysAsItWas)
{
    ini.WriteUnicodeString("Language1", "Caption7", "abc");
    const std::string before = fileText(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    try {
        ini.WriteUnicodeString("Language1", "Caption7", "xyz");
        FAIL() << "the write succeeded";
    } catch (const lang::EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    // The failed write leaves the file byte for byte as it was.
    EXPECT_EQ(fileText(path), before);
    EXPECT_EQ(read(), "abc");
}

}  // namespace
