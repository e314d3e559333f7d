/*
 * Tests saving a calibration record under a name the fitter types. RecordingMainView hands
 * saveProtocolUnderName a queued name and a queued Yes/No answer, and the test reads the written
 * bytes back from a temporary directory. The stored header keeps the last row index, not the row
 * count, as a little-endian 16-bit value at bytes 2 and 3. The record's in-memory RowCount stays
 * as it was. protocolFileName's extension rule is checked on its own.
 */
#include "tests/quarvel/record/protocol_fixture.h"

#include "src/quarvel/record/protocol_file.h"
#include "src/quarvel/record/protocol_save.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quarvel;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

class ProtocolSave : public ::testing::Test {
protected:
    void SetUp() override { fixture::useEnglishCaptions(); }

    uint16_t storedRowCount(const std::string& path)
    {
        const std::vector<uint8_t> b = fixture::readBytes(path);
        // Combines bytes 2 and 3 little-endian, so bytes 0x02, 0x00 give 2. A file of fewer than
        // four bytes yields 0xDEAD instead of reading out of range.
        return b.size() > 3 ? static_cast<uint16_t>(b[2] | (b[3] << 8)) : 0xDEAD;
    }

    testsupport::TempDir dir;
    testsupport::RecordingMainView dialogs;
};

TEST(ProtocolFileName, AppendsTheExtensionUnlessItEndsInItExactly)
{
    // The extension is added unless the name ends in ".qvrn" exactly and case-sensitively, so
    // "tank.QVRN" and "tank.qvrn.txt" gain one, "qvrn" without its dot gains one, and ".qvrn"
    // alone is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"p", "p.qvrn"},
        {"qvrn", "qvrn.qvrn"},
        {".qvrn", ".qvrn"},
        {"/home/fitter/tank.qvrn", "/home/fitter/tank.qvrn"},
        {"tank.QVRN", "tank.QVRN.qvrn"},
        {"tank.qvrn.txt", "tank.qvrn.txt.qvrn"},
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(protocolFileName(chosen), QString(expected)) << chosen;
}

TEST_F(ProtocolSave, StoresTheLastRowIndexAndKeepsTheRowCount)
{
    for (const size_t rows : {size_t {0}, size_t {1}, size_t {3}, size_t {500}}) {
        auto record = fixture::points(rows);
        const std::string name = dir.file("rows" + std::to_string(rows));
        dialogs.pushText(q(name));
        saveProtocolUnderName(*record, dialogs);
        EXPECT_EQ(record->RowCount, rows);
        // For 0 rows, rows - 1 wraps and the cast gives 65535, so an empty record stores 0xFFFF;
        // for 500 rows the field holds 499.
        EXPECT_EQ(storedRowCount(name + ".qvrn"), static_cast<uint16_t>(rows - 1)) << rows;

        auto loaded = std::make_unique<CalibrationProtocol>();
        ASSERT_EQ(LoadProtocolFile(*loaded, q(name + ".qvrn")), ProtocolLoad::Loaded);
        // rowsFromLastIndex turns the stored index back into a count, so loading restores every
        // size tried, zero included.
        EXPECT_EQ(CalibrationProtocol::rowsFromLastIndex(loaded->RowCount), rows);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ProtocolSave, CancelledOrDeclinedWritesNothing)
{
    auto record = fixture::threePoints();
    // pushCancel queues an empty name, which the stub returns as a cancelled save dialog.
    dialogs.pushCancel();
    saveProtocolUnderName(*record, dialogs);
    EXPECT_EQ(record->RowCount, 3);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    const std::vector<uint8_t> old(CalibrationProtocol::kSize, 0x11);
    fixture::writeBytes(dir.file("tank.qvrn"), old);
    dialogs.pushText(q(dir.file("tank")));
    // A No to the replace question must leave the earlier 0x11 bytes and the record untouched.
    dialogs.pushAnswer(false);
    saveProtocolUnderName(*record, dialogs);
    EXPECT_EQ(dialogs.messages(), QStringList {"A file with that name exists. Replace it?"});
    EXPECT_EQ(fixture::readBytes(dir.file("tank.qvrn")), old);
    EXPECT_EQ(record->RowCount, 3);

    dialogs.clear();
    // A name already ending in ".qvrn" is used as typed, so the question concerns the same file;
    // Yes overwrites it, and three rows store a last index of 2.
    dialogs.pushText(q(dir.file("tank.qvrn")));
    dialogs.pushAnswer(true);
    saveProtocolUnderName(*record, dialogs);
    EXPECT_EQ(storedRowCount(dir.file("tank.qvrn")), 2);
}

TEST_F(ProtocolSave, AsksAboutTheFinalNameOnly)
{
    // Only the extensionless "tank" exists, while the save goes to "tank.qvrn", so no question is
    // asked and "tank" keeps its three bytes.
    fixture::writeBytes(dir.file("tank"), {1, 2, 3});
    auto record = fixture::threePoints();
    dialogs.pushText(q(dir.file("tank")));
    saveProtocolUnderName(*record, dialogs);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(storedRowCount(dir.file("tank.qvrn")), 2);
    EXPECT_EQ(fixture::readBytes(dir.file("tank")), (std::vector<uint8_t> {1, 2, 3}));
}

}  // namespace
