#include "platform/ini_file.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::IniFile;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// The bytes of a UTF-16LE text, spelled out here rather than by the codec under test.
std::string utf16le(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The same for a UTF-8 text of the Basic Multilingual Plane.
std::string utf16le(std::string_view utf8)
{
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
        auto unit = static_cast<char16_t>(more == 0 ? lead : more == 1 ? lead & 0x1F : lead & 0x0F);
        for (int k = 0; k < more; ++k)
            unit = static_cast<char16_t>(unit << 6 | (static_cast<unsigned char>(utf8[i++]) & 0x3F));
        units.push_back(unit);
    }
    return utf16le(units);
}

}  // namespace

TEST(IniFile, ReadsLikeTheProfileFunctions)
{
    testsupport::TempDir dir;
    const auto path = dir.file("a.ini");
    writeFile(path, "; comment\r\n[Uart]\r\n  Num = /dev/ttyUSB0  \r\nBAUD=0x4B00\r\nName=\"quoted\"\r\n"
                    "[Other]\nBAUD=7\n[uart]\nBAUD=1\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("UART", "num", "x"), "/dev/ttyUSB0");
    EXPECT_EQ(ini.readInteger("uart", "Baud", 0), 19200);
    EXPECT_EQ(ini.readString("UART", "Name", ""), "quoted");
    EXPECT_EQ(ini.readString("UART", "missing", "def"), "def");
    EXPECT_EQ(ini.readInteger("Other", "Baud", 0), 7);
    EXPECT_EQ(ini.readInteger("UART", "Name", -1), -1);  // not a number
    EXPECT_EQ(ini.readSections(), (std::vector<std::string> {"Uart", "Other", "uart"}));
    EXPECT_EQ(ini.readSection("uart"), (std::vector<std::string> {"Num", "BAUD", "Name"}));
    EXPECT_EQ(IniFile(dir.file("none.ini")).readString("a", "b", "d"), "d");
}

TEST(IniFile, WritesInPlaceAndKeepsTheRest)
{
    testsupport::TempDir dir;
    const auto path = dir.file("b.ini");
    writeFile(path, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString("a", "X", "5"));
    ASSERT_TRUE(ini.writeString("A", "z", "new"));
    ASSERT_TRUE(ini.writeInteger("C", "n", -3));
    EXPECT_EQ(readFile(path), "; keep me\n[A]\nX=5\nz=new\n\n[B]\ny=2\n\n[C]\nn=-3\n");
    ASSERT_TRUE(ini.deleteKey("A", "z"));
    ASSERT_TRUE(ini.eraseSection("b"));
    EXPECT_EQ(readFile(path), "; keep me\n[A]\nX=5\n\n[C]\nn=-3\n");
    EXPECT_FALSE(ini.valueExists("B", "y"));
}

TEST(IniFile, ReadBackIsLimitedTo2047Characters)
{
    testsupport::TempDir dir;
    IniFile ini(dir.file("c.ini"));
    ASSERT_TRUE(ini.writeString("S", "long", std::string(3000, 'A')));
    EXPECT_EQ(ini.readString("S", "long", "").size(), IniFile::kMaxValueChars);
    // The file holds no more than reading returns.
    EXPECT_EQ(readFile(dir.file("c.ini")), "[S]\nlong=" + std::string(IniFile::kMaxValueChars, 'A') + "\n");

    // A longer value another hand wrote reads cut; read to a character more, it shows where.
    // Enclosing quotes and edge blanks are no characters of it.
    const std::string longest(IniFile::kMaxValueChars - 1, 'A');
    writeFile(dir.file("c.ini"), "[S]\nlonger=" + longest + "ЖB\nquoted=\"" + longest + "Ж\"\nblanks=" + longest +
                                     "Ж  \n");
    const platform::IniSnapshot file = ini.snapshot();
    EXPECT_EQ(file.readString("S", "longer", ""), longest + "Ж");
    const struct {
        const char* key;
        std::string more;
    } cases[] = {{"longer", longest + "ЖB"}, {"quoted", longest + "Ж"}, {"blanks", longest + "Ж"}, {"missing", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(file.readString("S", c.key, "", IniFile::kMaxValueChars + 1), c.more) << c.key;
}

// Whatever a field held reads back as it was, and never becomes another line, section or key of
// the file, through a single write and a batch alike, in every encoding the writer keeps. A line
// break, which no line can hold, reads back as a blank.
TEST(IniFile, AValueReadsBackAsItWasWritten)
{
    const std::string longest = std::string(IniFile::kMaxValueChars - 3, 'x');
    const struct {
        std::string given, readsBack;
    } values[] = {
        {"ООО Ромашка", "ООО Ромашка"},
        {"Әлия Ғалымқызы", "Әлия Ғалымқызы"},  // no Windows-1251 form: such a file is written whole in UTF-8
        {"\"ООО Ромашка\"", "\"ООО Ромашка\""},
        {"'single'", "'single'"},
        {"\"\"", "\"\""},
        {"\"", "\""},
        {"  spaces at both ends  ", "  spaces at both ends  "},
        {"\ttab", "\ttab"},
        {"", ""},
        {"first line\n[WorkSheet]\nGosNum=injected\r\nlast line", "first line [WorkSheet] GosNum=injected last line"},
        {"ends in a line feed\n", "ends in a line feed "},
        {"\r", " "},
        {" C:\\new\\rates\\n and \\\\server ", " C:\\new\\rates\\n and \\\\server "},
        {"\"C:\\new\\\"", "\"C:\\new\\\""},
        {longest + "\n\"\\", longest + " \"\\"},
        {longest + "yz\"\\", longest + "yz\""},  // cut to what reading returns
    };
    const struct {
        const char* what;
        std::string start;
        std::string k;  // what the file held before
    } files[] = {{"new", "", ""},
                 {"Windows-1251", "[A]\r\nk=\xC0\r\n", "А"},
                 {"UTF-16LE", utf16le(u"\uFEFF[A]\nk=v\n"), "v"}};
    for (const auto& file : files) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(file.what) + (batch ? ", batch" : ", single"));
            testsupport::TempDir dir;
            const auto path = dir.file("s.ini");
            if (!file.start.empty())
                writeFile(path, file.start);
            IniFile ini(path);
            for (size_t i = 0; i < std::size(values); ++i) {
                const std::string key = "Company" + std::to_string(i);
                if (batch) {
                    const platform::IniEdit edits[] = {{"WorkSheet", key, values[i].given}, {"WorkSheet", "GosNum", "A123"}};
                    ASSERT_TRUE(ini.writeBatch(edits));
                } else {
                    ASSERT_TRUE(ini.writeString("WorkSheet", key, values[i].given));
                    ASSERT_TRUE(ini.writeString("WorkSheet", "GosNum", "A123"));
                }
            }
            for (size_t i = 0; i < std::size(values); ++i)
                EXPECT_EQ(ini.readString("WorkSheet", "Company" + std::to_string(i), "?"), values[i].readsBack) << i;
            EXPECT_EQ(ini.readString("WorkSheet", "GosNum", ""), "A123");
            EXPECT_EQ(ini.readString("A", "k", ""), file.k);
            EXPECT_EQ(ini.readSections().size(), file.start.empty() ? 1u : 2u);
            EXPECT_EQ(ini.readSection("WorkSheet").size(), std::size(values) + 1);
        }
    }
}

// Files an earlier build or a hand wrote read as the profile functions read them: one pair of
// enclosing quotes comes off and nothing else changes, whatever backslashes the value holds; a
// value read and written back (as saving a protocol over its file does) reads the same again.
TEST(IniFile, HandWrittenQuotesAndBackslashesReadAsBefore)
{
    const struct {
        const char* key;
        std::string utf8Line;
        std::string cp1251Line;
        std::string reads;
    } lines[] = {
        {"Company", "Company=\"C:\\new\\Ромашка\"", "Company=\"C:\\new\\\xD0\xEE\xEC\xE0\xF8\xEA\xE0\"",
         "C:\\new\\Ромашка"},
        {"VehType", "VehType=\"\\\\server\\share\"", "VehType=\"\\\\server\\share\"", "\\\\server\\share"},
        {"PerFIO", "PerFIO=\"Иванов\\reports\"", "PerFIO=\"\xC8\xE2\xE0\xED\xEE\xE2\\reports\"", "Иванов\\reports"},
        {"BtnOpen", "BtnOpen=\"Открыть C:\\new\\port\"",
         "BtnOpen=\"\xCE\xF2\xEA\xF0\xFB\xF2\xFC C:\\new\\port\"", "Открыть C:\\new\\port"},
        {"plain", "plain=C:\\temp\\new", "plain=C:\\temp\\new", "C:\\temp\\new"},
        {"single", "single='a\\nb'", "single='a\\nb'", "a\\nb"},
        {"spaced", "spaced=\" \\r\\n \"", "spaced=\" \\r\\n \"", " \\r\\n "},
        {"open", "open=\"half", "open=\"half", "\"half"},
    };
    std::string utf8 = "[WorkSheet]\r\n";
    std::string cp1251 = utf8;
    for (const auto& line : lines) {
        utf8 += line.utf8Line + "\r\n";
        cp1251 += line.cp1251Line + "\r\n";
    }
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {{"UTF-8", utf8}, {"Windows-1251", cp1251}, {"UTF-16LE", utf16le(u"\uFEFF") + utf16le(utf8)}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        testsupport::TempDir dir;
        const auto path = dir.file("old.bd2");
        writeFile(path, file.bytes);
        IniFile ini(path);
        std::vector<platform::IniEdit> saved;
        for (const auto& line : lines) {
            EXPECT_EQ(ini.readString("WorkSheet", line.key, ""), line.reads) << line.key;
            saved.push_back({"WorkSheet", line.key, ini.readString("WorkSheet", line.key, "")});
        }
        ASSERT_TRUE(ini.writeBatch(saved));
        for (const auto& line : lines)
            EXPECT_EQ(ini.readString("WorkSheet", line.key, ""), line.reads) << line.key << ", saved";
    }
}

TEST(IniFile, ReadsAWindows1251File)
{
    testsupport::TempDir dir;
    const auto path = dir.file("d.ini");
    writeFile(path, "[LANG]\nSELECTED=\xD0\xF3\xF1\xF1\xEA\xE8\xE9\n");
    EXPECT_EQ(IniFile(path).readString("LANG", "SELECTED", ""), "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9");
}

TEST(IniFile, RefusesWritesItCannotMakeAndKeepsTheFile)
{
    testsupport::TempDir dir;
    const auto path = dir.file("ro.ini");
    writeFile(path, "[A]\nx=1\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    IniFile readOnly(path);
    EXPECT_FALSE(readOnly.writeString("A", "x", "2"));
    EXPECT_EQ(readOnly.readString("A", "x", ""), "1");
    EXPECT_FALSE(IniFile(dir.file("missing/folder.ini")).writeString("A", "x", "1"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no stray temp file
}

TEST(IniFile, AWriteKeepsTheFilesEncodingAndEveryByteItDoesNotChange)
{
    // Three copies of one language file (CRLF line endings, no line ending after the last line):
    // UTF-8 with one stray 1251 byte in the Hint line, Windows-1251, and UTF-16 with its mark.
    struct Case {
        const char* fixture;
        std::string selectedLine;  // the line the write replaces, as stored
        std::string newSelectedLine;
        std::string newline;
        std::string hint;  // how the Hint line reads
    };
    const Case cases[] = {
        {"utf8_stray_byte.lng", "SELECTED=Русский", "SELECTED=English", "\r\n", "Порт \xEF\xBF\xBD занят"},
        {"cp1251.lng", "SELECTED=\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "SELECTED=English", "\r\n", "Порт занят"},
        {"utf16le_bom.lng", utf16le(u"SELECTED=Русский"), utf16le(u"SELECTED=English"), utf16le(u"\r\n"),
         "Порт занят"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        testsupport::TempDir dir;
        const std::string path = dir.file(c.fixture);
        const std::string original = readFile(std::string(FIXTURES "/") + c.fixture);
        writeFile(path, original);
        IniFile ini(path);
        EXPECT_EQ(ini.readString("LANG", "SELECTED", ""), "Русский");
        EXPECT_EQ(ini.readString("TEXTS", "BtnOpen", ""), "Открыть");
        EXPECT_EQ(ini.readString("TEXTS", "Hint", ""), c.hint);

        ASSERT_TRUE(ini.writeString("LANG", "SELECTED", "English"));
        std::string expected = original;
        expected.replace(expected.find(c.selectedLine), c.selectedLine.size(), c.newSelectedLine);
        EXPECT_EQ(readFile(path), expected);

        // A new section follows the last line, which gets its line ending first.
        ASSERT_TRUE(ini.writeString("New", "k", "v"));
        const std::string added = c.fixture == std::string("utf16le_bom.lng") ? utf16le(u"[New]") + c.newline + utf16le(u"k=v")
                                                                               : "[New]" + c.newline + "k=v";
        EXPECT_EQ(readFile(path), expected + c.newline + c.newline + added + c.newline);
        EXPECT_EQ(ini.readString("TEXTS", "Last", ""), "конец");
    }
}

namespace {

// One key written alone or as a batch of one.
bool writeOne(IniFile& ini, bool batch, const std::string& section, const std::string& key, const std::string& value)
{
    return batch ? ini.writeBatch(std::vector<platform::IniEdit> {{section, key, value}})
                 : ini.writeString(section, key, value);
}

}  // namespace

// A UTF-16 file cut off inside its last code unit: lines a write adds after it stay aligned, so
// they read back, and the bytes before them are kept.
TEST(IniFile, AWriteAfterAUtf16FileCutInsideACodeUnitReadsBack)
{
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "one key");
        testsupport::TempDir dir;
        const std::string path = dir.file("cut.ini");
        const std::string original = "\xFF\xFE" + utf16le(u"[A]\nk=1\nx") + "\x0A";
        writeFile(path, original);
        IniFile ini(path);
        ASSERT_TRUE(writeOne(ini, batch, "A", "n", "2"));
        ASSERT_TRUE(writeOne(ini, batch, "B", "k", "3"));
        EXPECT_EQ(ini.readString("A", "k", ""), "1");
        EXPECT_EQ(ini.readString("A", "n", ""), "2");
        EXPECT_EQ(ini.readString("B", "k", ""), "3");
        EXPECT_EQ(readFile(path).substr(0, original.size()), original);
    }
}

// A write that removes the bytes the file's encoding was told by would leave the rest reading
// otherwise: the other lines read as before the write.
TEST(IniFile, AWriteKeepsHowTheOtherLinesRead)
{
    struct Case {
        const char* what;
        std::string file;
        const char* other;  // how key v of section B reads, before and after
    };
    const Case cases[] = {
        // 1251: "Аб" fits no UTF-8 character, "Р¬" happens to be one.
        {"1251 whose other bytes form UTF-8", "[A]\nk=\xC0\xE1\n[B]\nv=\xD0\xAC\n", "Р¬"},
        // UTF-8 with a stray byte, its multi-byte characters all in the line written.
        {"UTF-8 with a stray byte", "[A]\nk=Жж\n[B]\nv=\x97\n", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (batch ? ", batch" : ", one key"));
            testsupport::TempDir dir;
            const std::string path = dir.file("file.ini");
            writeFile(path, c.file);
            IniFile ini(path);
            EXPECT_EQ(ini.readString("B", "v", ""), c.other);
            ASSERT_TRUE(writeOne(ini, batch, "A", "k", "x"));
            EXPECT_EQ(ini.readString("A", "k", ""), "x");
            EXPECT_EQ(ini.readString("B", "v", ""), c.other);
        }
    }
}

TEST(IniFile, TheFirstOfTwoEqualNamesCountsAndAChangeOnDiskIsSeen)
{
    testsupport::TempDir dir;
    const auto path = dir.file("e.ini");
    writeFile(path, "[A]\nk=1\nK=2\n[a]\nk=3\nm=4\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString("a", "k", ""), "1");
    EXPECT_EQ(ini.readString("A", "m", "none"), "none");  // only the first [A] is searched
    EXPECT_EQ(ini.readSection("A"), (std::vector<std::string> {"k", "K"}));
    using Entries = std::vector<std::pair<std::string, std::string>>;
    const auto entries = [&](const std::string& section) {
        Entries found;
        ini.snapshot().forEachEntry(section, [&](std::string_view k, std::string_view v) { found.emplace_back(k, v); });
        return found;
    };
    EXPECT_EQ(entries("A"), (Entries {{"k", "1"}, {"K", "2"}}));
    EXPECT_EQ(entries("none"), Entries {});
    writeFile(path, "[A]\nk=changed elsewhere\n");
    EXPECT_EQ(ini.readString("A", "k", ""), "changed elsewhere");
}

TEST(IniFile, ASnapshotKeepsWhatItReadAndALaterReadSeesWhatWasWrittenSince)
{
    testsupport::TempDir dir;
    const auto path = dir.file("s.ini");
    writeFile(path, "[A]\nk=\"1\"\nn=0x10\n");
    IniFile ini(path);
    const platform::IniSnapshot before = ini.snapshot();
    ASSERT_TRUE(ini.writeString("A", "k", "2"));
    writeFile(path, readFile(path) + "b=1\n");  // another writer
    EXPECT_EQ(before.readString("a", "K", ""), "1");
    EXPECT_EQ(before.readInteger("A", "n", 0), 16);
    EXPECT_FALSE(before.readBool("A", "b", false));
    EXPECT_EQ(ini.readString("A", "k", ""), "2");
    const platform::IniSnapshot after = ini.snapshot();
    EXPECT_EQ(after.readString("A", "k", ""), "2");
    EXPECT_TRUE(after.readBool("A", "b", false));
    EXPECT_EQ(before.readString("A", "k", ""), "1");  // the file's cache moved on without it
}

TEST(IniFile, ABatchGivesWhatItsEditsGiveOneByOneInOneReplace)
{
    using platform::IniEdit;
    const std::vector<IniEdit> edits = {
        {"A", "x", "5"},        // in place
        {"A", "y", std::nullopt},  // removed
        {"A", "n1", "a"},       // new in A, after its last non-blank line
        {"New", "k", "v"},      // a new section at the end
        {"B", "gone", "1"},
        {"b", "GONE", std::nullopt},  // added and removed again: nothing
        {"A", "n2", "b"},
        {"New", "k2", "w"},
        {"Missing", "z", std::nullopt},  // nothing to remove
    };
    for (const std::string& original : {std::string("; keep\r\n[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nq=3"),
                                        std::string("[A]\nx=1\ny=2\n\n[B]\nq=3\n"), std::string()}) {
        SCOPED_TRACE(original);
        testsupport::TempDir dir;
        const auto one = dir.file("one.ini");
        const auto batch = dir.file("batch.ini");
        writeFile(one, original);
        writeFile(batch, original);
        IniFile sequential(one);
        for (const IniEdit& e : edits)
            ASSERT_TRUE(e.value ? sequential.writeString(e.section, e.key, *e.value) : sequential.deleteKey(e.section, e.key));
        ASSERT_TRUE(IniFile(batch).writeBatch(edits));
        EXPECT_EQ(readFile(batch), readFile(one));
    }
}
