/*
 * Tests the UTF-16LE text table of calibration points and the two ways of writing it.
 * exportProtocolText writes from the record in memory, and exportProtocolFileText writes from a
 * saved .qvrn file picked in an open dialog. calibrationTextTable, given a row count, header and
 * decimal separator, builds the expected bytes, and each test compares whole files with it. The
 * fixture restores the C default locale after each test, since one test changes that default.
 */
#include "tests/quarvel/record/protocol_fixture.h"

#include "src/quarvel/record/protocol_file.h"
#include "src/quarvel/record/text_export.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cerrno>
#include <cstring>
#include <filesystem>

using namespace quarvel;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QByteArray fileBytes(const std::string& path)
{
    const std::vector<uint8_t> b = fixture::readBytes(path);
    // The file bytes are copied into a QByteArray so they compare directly with
    // calibrationTextTable's result.
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

class TextExport : public ::testing::Test {
protected:
    void SetUp() override { fixture::useEnglishCaptions(); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    testsupport::TempDir dir;
    testsupport::RecordingMainView dialogs;
};

TEST(CalibrationTextTable, OneLinePerPointInEitherDecimalSeparator)
{
    auto record = fixture::threePoints();
    // Lines end in CRLF. Each row is the code, a tab, then the litres right-aligned in 12
    // characters with two decimals, as "       10.00".
    const QByteArray dot = calibrationTextTable(*record, 3, kMemoryTextHeader, ".");
    EXPECT_EQ(dot, fixture::utf16le(QStringLiteral("N Code       Litre\r\n"
                                    "100\t       10.00\r\n"
                                    "200\t       20.50\r\n"
                                    "300\t       30.25\r\n")));
    // The output starts with 'N' and a zero byte, so no byte-order mark comes before the header.
    EXPECT_EQ(dot.left(2), QByteArray("N\0", 2)) << "no byte-order mark";

    const QByteArray comma = calibrationTextTable(*record, 3, kMemoryTextHeader, ",");
    EXPECT_EQ(comma, fixture::utf16le(QStringLiteral("N Code       Litre\r\n"
                                      "100\t       10,00\r\n"
                                      "200\t       20,50\r\n"
                                      "300\t       30,25\r\n")));
}

TEST(CalibrationTextTable, StretchedRecordTakesItsCodesFromTheStretchedTable)
{
    auto record = fixture::threePoints();
    record->Device.ModeB = 0x02;
    record->StretchedTable[0].Litres = 999;  // the litres always come from the normal table
    // Codes come from StretchedTable (1000, 2000), while litres stay from NormalTable, so 999
    // never appears. The count 2 limits output to two lines. kFileTextHeader has two spaces fewer
    // before "Litre" than kMemoryTextHeader.
    EXPECT_EQ(calibrationTextTable(*record, 2, kFileTextHeader, "."),
              fixture::utf16le(QStringLiteral("N Code     Litre\r\n1000\t       10.00\r\n2000\t       20.50\r\n")));
}

TEST(FormatLitres, TwoDecimalsAndAnIntegerDigit)
{
    // 1.125 is exact in a float, so "1.13" shows the halfway case rounding up at the second
    // decimal; negatives keep their sign.
    const std::pair<float, const char*> cases[] = {{0.0f, "0.00"}, {0.5f, "0.50"}, {99999.0f, "99999.00"},
                                                   {1.125f, "1.13"}, {-2.0f, "-2.00"}};
    for (const auto& [litres, text] : cases)
        EXPECT_EQ(formatLitres(litres, "."), QString(text)) << litres;
}

TEST_F(TextExport, FromMemoryAppendsTxtAlwaysAndUsesTheUsersSeparator)
{
    // The separator is the desktop's, whatever the interface language (the default locale).
    QLocale::setDefault(QLocale(QLocale::Russian));
    auto record = fixture::threePoints();
    dialogs.pushText(q(dir.file("out")));
    // The German locale passed in gives ',' although the default locale is Russian. The second
    // call passes no locale and writes '.', so the default locale does not decide the separator.
    exportProtocolText(*record, dialogs, QLocale(QLocale::German));
    dialogs.pushText(q(dir.file("again.txt")));
    exportProtocolText(*record, dialogs);

    EXPECT_EQ(fileBytes(dir.file("out.txt")), calibrationTextTable(*record, 3, kMemoryTextHeader, ","));
    // A name that already ends in ".txt" still gains another ".txt".
    EXPECT_EQ(fileBytes(dir.file("again.txt.txt")), calibrationTextTable(*record, 3, kMemoryTextHeader, "."));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_EQ(dialogs.requests()[0].text, "*.txt");
}

TEST_F(TextExport, FromMemoryNeverReadsPastTheTables)
{
    auto record = fixture::points(500);
    // RowCount is one past the 500 filled points, yet the export stops at 500 lines.
    record->RowCount = 501;
    dialogs.pushText(q(dir.file("all")));
    exportProtocolText(*record, dialogs);
    EXPECT_EQ(fileBytes(dir.file("all.txt")), calibrationTextTable(*record, 500, kMemoryTextHeader, "."));
}

TEST_F(TextExport, FromFileWritesRowsUpToTheStoredIndex)
{
    auto record = fixture::threePoints();
    // The stored field is the last row index: 2 gives three lines, 0 gives one, and 65535 (an
    // empty record) gives none.
    const std::pair<uint16_t, size_t> cases[] = {{2, 3}, {0, 1}, {65535, 0}};
    for (const auto& [stored, lines] : cases) {
        record->RowCount = stored;
        // Each round saves the record, then queues the .qvrn name for the open dialog and "p" for
        // the save dialog. Rounds two and three find "p.txt" already there and get a queued Yes,
        // which makes two questions in all.
        SaveProtocolFile(*record, q(dir.file("p.qvrn")), {}, dialogs);
        dialogs.pushText(q(dir.file("p.qvrn")));
        dialogs.pushText(q(dir.file("p")));
        if (std::filesystem::exists(dir.file("p.txt")))
            dialogs.pushAnswer(true);  // the round before's export is replaced
        exportProtocolFileText(dialogs);
        EXPECT_EQ(fileBytes(dir.file("p.txt")), calibrationTextTable(*record, lines, kFileTextHeader, "."))
            << stored;
    }
    EXPECT_EQ(dialogs.messages(), QStringList(2, "A file with that name exists. Replace it?"));
}

// The question is about the name written, ".txt" appended; No keeps the earlier export.
TEST_F(TextExport, AnEarlierExportIsReplacedOnlyWhenTheFitterSaysSo)
{
    auto record = fixture::threePoints();
    // A three-byte file already holds the name the export will write, "out" plus ".txt", so the
    // fitter is asked first.
    fixture::writeBytes(dir.file("out.txt"), {'o', 'l', 'd'});
    dialogs.pushText(q(dir.file("out")));
    dialogs.pushAnswer(false);
    exportProtocolText(*record, dialogs);
    EXPECT_EQ(fileBytes(dir.file("out.txt")), QByteArray("old"));
    EXPECT_EQ(dialogs.messages(), QStringList {"A file with that name exists. Replace it?"});

    dialogs.pushText(q(dir.file("out")));
    dialogs.pushAnswer(true);
    exportProtocolText(*record, dialogs);
    EXPECT_EQ(fileBytes(dir.file("out.txt")), calibrationTextTable(*record, 3, kMemoryTextHeader, "."));
}

TEST_F(TextExport, FromAForeignFileExportsNothing)
{
    fixture::writeBytes(dir.file("notes.qvrn"), {'h', 'e', 'l', 'l', 'o'});
    dialogs.pushText(q(dir.file("notes.qvrn")));
    exportProtocolFileText(dialogs);
    // Once the file is rejected, only the open dialog and the message are recorded. notes.qvrn
    // remains the only entry in the directory.
    ASSERT_EQ(dialogs.requests().size(), 2u) << "the open dialog and the message, no save dialog";
    EXPECT_TRUE(dialogs.messages()[0].startsWith("Incorrect file name"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A full disk (here a file-size limit) or a missing folder: the earlier export stays byte for byte
// and the fitter learns which file and why.
TEST_F(TextExport, AnOutputThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    auto record = fixture::threePoints();
    dialogs.pushText(q(dir.file("missing/out")));
    exportProtocolText(*record, dialogs);
    // The missing folder's message starts with the calibration-file line, then names the path with
    // ".txt" appended and gives ENOENT's text.
    EXPECT_EQ(dialogs.messages(), QStringList {"It is not possible to create a calibration file\nThe file " +
                                               q(dir.file("missing/out.txt")) + " could not be written.\n" +
                                               std::strerror(ENOENT)});

    dialogs.clear();
    fixture::writeBytes(dir.file("out.txt"), {'o', 'l', 'd'});
    dialogs.pushText(q(dir.file("out")));
    dialogs.pushAnswer(true);
    {
        // Within this block a 16-byte limit makes the write fail with EFBIG after the Yes.
        // Afterwards the old three bytes remain, and out.txt is the only file left in the
        // directory.
        const testsupport::FileSizeLimit full(16);
        exportProtocolText(*record, dialogs);
    }
    EXPECT_EQ(fileBytes(dir.file("out.txt")), QByteArray("old"));
    EXPECT_EQ(dialogs.messages().last(), "It is not possible to create a calibration file\nThe file " +
                                             q(dir.file("out.txt")) + " could not be written.\n" + std::strerror(EFBIG));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

}  // namespace
