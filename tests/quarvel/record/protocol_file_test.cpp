/*
 * Tests saving and loading protocol files in a temporary folder. SaveProtocolFile writes exactly
 * the record's encoded bytes, either to a named path or, with an empty name, to Temp.qvrn in the
 * startup folder. LoadProtocolFile and LoadTempProtocol read those bytes back. A refused or
 * missing file must leave the record in memory byte for byte as it was, and a failed save must
 * report the error and leave the old file in place. Messages are captured by a recording main view
 * and compared against English captions.
 */
#include "tests/quarvel/record/protocol_fixture.h"

#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>

using namespace quarvel;

namespace {

// Paths are built as std::string and passed to the Qt-based functions as QString.
QString q(const std::string& s) { return QString::fromStdString(s); }

class ProtocolFile : public ::testing::Test {
protected:
    // The captions are set to English so that message texts can be compared literally.
    void SetUp() override { fixture::useEnglishCaptions(); }
    testsupport::TempDir dir;
    testsupport::RecordingMainView dialogs;
};

TEST_F(ProtocolFile, SavedRecordLoadsBackByteForByte)
{
    auto saved = fixture::threePoints();
    saved->RowCount = 2;  // the file form
    ASSERT_TRUE(SaveProtocolFile(*saved, q(dir.file("p.qvrn")), {}, dialogs));
    EXPECT_EQ(fixture::readBytes(dir.file("p.qvrn")), saved->encode());

    auto loaded = std::make_unique<CalibrationProtocol>();
    ASSERT_EQ(LoadProtocolFile(*loaded, q(dir.file("p.qvrn"))), ProtocolLoad::Loaded);
    EXPECT_EQ(loaded->encode(), saved->encode());
    // A save and load that succeed show no dialog.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ProtocolFile, AnEmptyNameIsTheAutosaveInTheStartupFolder)
{
    auto saved = fixture::points(500);
    saved->RowCount = 500;  // as a finish leaves it
    // An empty file name together with a folder makes the save go to Temp.qvrn in that folder.
    ASSERT_TRUE(SaveProtocolFile(*saved, {}, q(dir.path().string()), dialogs));
    EXPECT_TRUE(std::filesystem::exists(dir.file("Temp.qvrn")));

    auto loaded = std::make_unique<CalibrationProtocol>();
    ASSERT_EQ(LoadTempProtocol(*loaded, q(dir.path().string())), ProtocolLoad::Loaded);
    EXPECT_EQ(loaded->encode(), saved->encode());
    // A named protocol holds the index of its last row, so 500 is past the tables there.
    EXPECT_EQ(LoadProtocolFile(*loaded, q(dir.file("Temp.qvrn"))), ProtocolLoad::NotAProtocol);
}

TEST_F(ProtocolFile, ARefusedFileLeavesTheRecordExactlyAsItWas)
{
    std::vector<uint8_t> good = fixture::threePoints()->encode();
    // Bytes 2 and 3 hold the last-row index in little-endian form; here it is 2, for three rows.
    good[2] = 2;
    good[3] = 0;
    // withIndex writes the index low byte first, so 500 becomes 0xF4 0x01.
    auto withIndex = [&](uint16_t index) {
        std::vector<uint8_t> b = good;
        b[2] = static_cast<uint8_t>(index);
        b[3] = static_cast<uint8_t>(index >> 8);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ProtocolLoad expected;
    };
    // Files one byte too short and one byte too long: only exactly kSize bytes are accepted.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> oversized = good;
    oversized.push_back(0);
    const std::string text = "N Code       Litre\r\n100\t       10.00\r\n";
    const Case cases[] = {
        {"truncated", truncated, ProtocolLoad::NotAProtocol},
        {"oversized", oversized, ProtocolLoad::NotAProtocol},
        {"empty", {}, ProtocolLoad::NotAProtocol},
        {"foreign", std::vector<uint8_t>(text.begin(), text.end()), ProtocolLoad::NotAProtocol},
        {"row index 500", withIndex(500), ProtocolLoad::NotAProtocol},
        {"row index 65534", withIndex(65534), ProtocolLoad::NotAProtocol},
    };
    // A record in memory with non-zero padding, so that a partial overwrite would show.
    std::vector<uint8_t> before(CalibrationProtocol::kSize);
    // The values i * 7 + 3 fill almost every byte with nonzero data, so a load that wrote even
    // part of the record would show up in encode.
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<uint8_t>(i * 7 + 3);
    // Index 5 is a valid one, so the starting record itself would pass the row check.
    before[2] = 5;
    before[3] = 0;
    // For each case the record must be refused and must still encode to exactly the bytes it had
    // before.
    for (const Case& c : cases) {
        fixture::writeBytes(dir.file("bad.qvrn"), c.bytes);
        auto record = std::make_unique<CalibrationProtocol>(CalibrationProtocol::decode(before.data()));
        EXPECT_EQ(LoadProtocolFile(*record, q(dir.file("bad.qvrn"))), c.expected) << c.what;
        EXPECT_EQ(record->encode(), before) << c.what;
    }
    auto record = std::make_unique<CalibrationProtocol>(CalibrationProtocol::decode(before.data()));
    // A missing named file and a folder with no Temp.qvrn both give NotOpened, and neither one
    // changes the record.
    EXPECT_EQ(LoadProtocolFile(*record, q(dir.file("missing.qvrn"))), ProtocolLoad::NotOpened);
    EXPECT_EQ(LoadTempProtocol(*record, q(dir.path().string())), ProtocolLoad::NotOpened);
    EXPECT_EQ(record->encode(), before);

    // 65535 (no rows), 0 and 499 are the accepted edge indices, and RowCount takes the stored
    // value unchanged.
    for (const uint16_t index : {uint16_t {65535}, uint16_t {0}, uint16_t {499}}) {
        fixture::writeBytes(dir.file("ok.qvrn"), withIndex(index));
        EXPECT_EQ(LoadProtocolFile(*record, q(dir.file("ok.qvrn"))), ProtocolLoad::Loaded) << index;
        EXPECT_EQ(record->RowCount, index);
    }
}

TEST_F(ProtocolFile, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    auto record = fixture::threePoints();
    // The missing folder makes the write fail with ENOENT, and the message gives the path and the
    // system's text for that error.
    EXPECT_FALSE(SaveProtocolFile(*record, q(dir.file("no/such/folder/p.qvrn")), {}, dialogs));
    EXPECT_EQ(dialogs.messages(), QStringList {"It is not possible to create a calibration file\nThe file " +
                                               q(dir.file("no/such/folder/p.qvrn")) + " could not be written.\n" +
                                               std::strerror(ENOENT)});

    const std::vector<uint8_t> old(CalibrationProtocol::kSize, 0x55);
    fixture::writeBytes(dir.file("Temp.qvrn"), old);
    // A read-only autosave makes the second save fail as well, which adds a second message.
    std::filesystem::permissions(dir.file("Temp.qvrn"), std::filesystem::perms::owner_read);
    EXPECT_FALSE(SaveProtocolFile(*record, {}, q(dir.path().string()), dialogs));
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(fixture::readBytes(dir.file("Temp.qvrn")), old);
    // The folder holds only Temp.qvrn afterwards, so a failed save leaves no extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

}  // namespace
